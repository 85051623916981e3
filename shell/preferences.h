// The preferences as the shell knows them: every key of "Orvendal" the program writes, the
// windows' own among them (the reading and writing are shell/preferences.cpp's).
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <string>
#include <utility>
#include <vector>

#include "foundation/preferences_store.h"

class QWidget;

namespace orv {

// The keys of "Orvendal" that the program itself writes, by section: the ones every reset erases
// (DeleteAllPrefs) and no other. The start-up marker is the start's, not a preference; keys the
// program only reads ("Links") and every key it does not know are the user's.
const PrefKeyNames& ProgramKeys();

// Every window's default place (the loader's defaults, with every window at its own default place),
// in pixels of the document area, computed from the sizes the windows' frames have now. The loader
// computes them before the windows are filled and before the User dialog exists; the start places
// the windows that have no place of their own from these.
std::vector<std::pair<std::string, QPoint>> DefaultFramePlaces();

// The frame the window system draws around a top-level window. Before it has drawn one (the window
// not yet shown), a title bar and borders as the style draws them around a frame of its own, no
// thinner than a few pixels: counted as none, the borders of a window sized to the screen would
// stand beyond the screen's edges.
QMargins WindowFrameOf(const QWidget& window);

// The main window's rectangle (without its window frame) brought, frame and all, wholly onto the
// screen that holds most of it, no larger than that screen leaves free; the window goes to that
// screen.
QRect OnTheScreen(QWidget& window, const QRect& client);

}  // namespace orv
