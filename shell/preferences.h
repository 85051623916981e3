// The preferences as the shell knows them: every key of "Orvendal" the program writes, the
// windows' own among them (the reading and writing are shell/preferences.cpp's).
#pragma once

#include <QPoint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/preferences_store.h"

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

}  // namespace orv
