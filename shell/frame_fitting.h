// Sizes and places of the child windows' frames. A frame the user has resized (with the mouse held
// on its edges or corners, which belong to the frame, not to its window) keeps that size; the
// program no longer fits it to its content. Frames at their default places are arranged inside
// the document area, clear of one another where the area has the room.
#pragma once

#include <QRect>
#include <vector>

class QEvent;
class QMdiSubWindow;

namespace orv {

// Follows the mouse on a frame: called with every event the frame receives.
void WatchUserSizing(QMdiSubWindow* frame, const QEvent* event);
// Whether the user has resized the frame.
bool UserSized(const QMdiSubWindow* frame);

// A frame to arrange: its default place and size; a flexible one may take any height from its
// minimum up to Wanted, and a width from its minimum up to the default.
struct FrameToPlace {
    QRect rule;
    bool flexible = false;
    QSize minSize;
    int wanted = 0;
};

// Places Frames, in their order, inside Area among the Fixed windows, Gap apart, and returns one
// rectangle per frame. A frame keeps its default place when that lies inside the area clear of
// the windows placed before it, else it takes the nearest clear place, else the place the others
// cover least; a flexible frame takes the free rectangle with the most of its wanted height. When
// that leaves windows covering one another, or the flexible frame short of its wanted height,
// another arrangement in which no window covers another is taken if there is one: one frame
// first, at any place lined up with the area or the fixed windows, the others after it as above;
// more of the wanted height wins, then the places nearest the defaults.
std::vector<QRect> ArrangeFrames(const std::vector<FrameToPlace>& frames, const std::vector<QRect>& fixed,
                                 const QRect& area, int gap);

}  // namespace orv
