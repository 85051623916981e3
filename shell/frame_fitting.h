// Sizes and places of the child windows' frames. A frame the user has resized (with the mouse held
// on its edges or corners, which belong to the frame, not to its window) keeps that size; the
// program no longer fits it to its content. Frames at their default places are arranged inside
// the document area, clear of one another where the area has the room; a frame that has to move
// takes the nearest place that buries no title bar.
#pragma once

#include <QRect>
#include <optional>
#include <vector>

class QEvent;
class QMdiSubWindow;

namespace orv {

// Follows the mouse on a frame: called with every event the frame receives.
void WatchUserSizing(QMdiSubWindow* frame, const QEvent* event);
// Whether the user has resized the frame.
bool UserSized(const QMdiSubWindow* frame);
// Whether the user has dragged the frame to another place.
bool UserDragged(const QMdiSubWindow* frame);
// The height of the frame's strip above its window: its title bar.
int TitleBarHeight(const QMdiSubWindow* frame);

// Marks the frame as sized by the user: a size the user gave in an earlier session, given back.
void MarkUserSized(QMdiSubWindow* frame);

// A window standing in the area: its frame and the height of its title bar. A nudgeable one stands
// at its default place and may move to clear a title bar that a window being opened would bury.
struct StandingFrame {
    QRect rect;
    int title = 0;
    bool nudgeable = false;
};

// A frame to arrange: its default place and size and the height of its title bar; a flexible one
// may take any height from its minimum up to Wanted, and a width from its minimum up to the default.
struct FrameToPlace {
    QRect rule;
    int title = 0;
    bool flexible = false;
    QSize minSize;
    int wanted = 0;
};

// Places Frames, in their order, inside Area among the Fixed windows, Gap apart, and returns one
// rectangle per frame. A frame keeps its default place when that lies inside the area clear of
// the windows placed before it, else it takes the nearest clear place, else the place where it
// and the others cover one another least, a covered title bar counting far above covered
// content; a flexible frame takes the free rectangle with the most of its wanted height. When
// that leaves windows covering one another, or the flexible frame short of its wanted height,
// another arrangement in which no window covers another is taken if there is one: one frame
// first, at any place lined up with the area or the fixed windows, the others after it as above;
// more of the wanted height wins, then the places nearest the defaults.
std::vector<QRect> ArrangeFrames(const std::vector<FrameToPlace>& frames, const std::vector<StandingFrame>& fixed,
                                 const QRect& area, int gap);

// A window being opened above the Standing windows (bottom first) at Placed, where it buries a
// title bar: a place for it and the standing windows' rectangles once the nudgeable ones whose
// title bars it would bury have moved to the nearest places clear of every title bar, when that
// leaves less of the title bars covered: the least title bar covered, then the least moving, then
// the least content covered; nothing when no such move helps.
struct Nudged {
    QRect place;
    std::vector<QRect> standing;
};
std::optional<Nudged> NudgeForTitleBars(const FrameToPlace& frame, const QRect& placed,
                                        const std::vector<StandingFrame>& standing, const QRect& area, int gap);

// Whether the window at Index of Frames (bottom first) covers no title bar of the windows below
// it and the windows above it cover none of its own.
bool TitleBarsClear(const std::vector<StandingFrame>& frames, size_t index);
// Where the window at Index of Frames (bottom first), which lies outside Area or buries a title
// bar, goes: the nearest place inside Area where it buries no title bar and none buries its own,
// the one covering the least content of those equally near; with no such place, the place inside
// Area where it and the others bury least title bar of one another; with none inside Area (it is
// larger), as near its own as Area allows.
QPoint ClearPlaceInside(const std::vector<StandingFrame>& frames, size_t index, const QRect& area, int gap);

}  // namespace orv
