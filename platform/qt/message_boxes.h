// The message boxes on Qt, and the keys typed as one is answered. Three rules hold only together:
//
// - A box is answered by its button's letter at once ("n" for No): Qt would first show the button
//   pressed for a tenth of a second, and the keys typed on in that tenth would reach the box and
//   be lost.
// - A box answered is hidden, never closed, and is kept until the next box's call begins: the keys
//   typed in the instant it was answered were read by the window system before it took the focus
//   away, so they come aimed at the box's window after it is hidden, even after its call has
//   returned, and the window system hands keys only to a window that still exists (a closed window
//   loses its window-system window at once). The keyboard focus goes from the box straight to the
//   window below, so that no key typed on falls between the two. A box shown while another is open
//   (a notice a timer queued, inside a question) stands over the open one and leaves it as it is:
//   only boxes whose calls have returned go.
// - Keys aimed at such a hidden box belong to the window it stood over, in their order, as though
//   typed a moment later: that window is made the active one, as the window manager makes it, and
//   the keys go to it the way the window system delivers typed keys, its shortcuts tried first
//   (Ctrl+Q quits, Ctrl+G toggles its window). A window that a modal dialog still blocks gets
//   none of them, and the active window stays where it is: the dialog blocks the box's window
//   as well, and the window system's delivery gives no key to a window a modal dialog blocks.
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

#include "platform/platform.h"

class QMessageBox;
class QWidget;
class QWindow;

namespace orv {

class MessageBoxes final : public QObject {
public:
    // Watches the application's events from now on (an application object must exist).
    MessageBoxes();
    ~MessageBoxes() override;
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    // Shows the box over the window above all others (an open box, else the active window) and
    // returns the user's answer; Escape gives the answer of the set's Cancel or No button (OK in a
    // box with OK alone).
    MsgAnswer Show(const MessageRequest& request);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    struct Box {
        QPointer<QMessageBox> box;
        bool returned = false;  // its call has returned
    };
    // The box of this unit whose window is Window, or nullptr.
    QMessageBox* BoxOf(const QWindow* window) const;
    // Where a key aimed at the hidden box Box goes: the window it stood over, or nullptr where
    // there is none.
    QWidget* WindowBelow(const QMessageBox& box) const;
    // Deletes the boxes whose calls have returned.
    void DropAnswered();

    std::vector<Box> boxes_;  // shown by this unit, open or kept hidden
};

}  // namespace orv
