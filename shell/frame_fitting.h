// Frames the user has sized: a frame resized while the mouse button is held on it (its edges and
// corners belong to the frame, not to its window) keeps that size; the program no longer fits it
// to its content.
#pragma once

class QEvent;
class QMdiSubWindow;

namespace orv {

// Follows the mouse on a frame: called with every event the frame receives.
void WatchUserSizing(QMdiSubWindow* frame, const QEvent* event);
// Whether the user has resized the frame.
bool UserSized(const QMdiSubWindow* frame);

}  // namespace orv
