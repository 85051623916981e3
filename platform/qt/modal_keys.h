// The keys at every modal window the platform shows: the message boxes (the start's notices, its
// About box, every question), and the wait for a file another holds. Which keys each takes, and
// which it hands on:
//
// - A message box takes its buttons' letters, plain or with Alt ("n" and Alt+N for No), and answers
//   at once: Qt would first show the button pressed for a tenth of a second, and the keys typed on
//   in that tenth would reach the box and be lost. A letter with Ctrl or Meta answers nothing
//   (Ctrl+Y is not Yes). Escape, Return and the arrows are the box's own, as Qt has them.
// - A box answered is hidden, never closed, and kept until the next box's call begins (or the
//   platform ends): the keys typed in the instant it was answered were read by the window system
//   before it took the focus away, so they come aimed at the box's window after it is hidden, and
//   the window system hands keys only to a window that still exists. The keyboard focus goes from
//   the box straight to the window below, so that no key typed on falls between the two (on X, the
//   server's focus is set at once through QNativeInterface: asked through the window manager, the
//   keys typed before it answers would go to no window of the program). A box shown while another
//   is open stands over the open one and leaves it as it is: only boxes whose calls have returned go.
// - Every key aimed at such a hidden box is handed on to the window it stood over, in its order,
//   as though typed there a moment later: that window is asked to become the active one, and the
//   key goes to it as Qt delivers a typed key, through public calls: the focus widget may claim it
//   first (a box being typed into keeps its letters), then a shortcut of the window's actions
//   acts (Ctrl+Q quits, Ctrl+G toggles its window), or a menu-bar item's Alt+letter opens its
//   menu, else the key goes to the open menu or the focus widget. A window that a modal window
//   still blocks gets none of them, as the window system would give it none.
// - While the program watches for its quit key (its start: see Platform::WatchQuitKey), the quit
//   key is the user's quit wherever it is aimed: at a box or at the wait, at the window a box
//   blocks (a key typed at the main window just before the box came and read once it was up, which
//   Qt lets no shortcut of the blocked window take), or at a box just answered. Every modal window
//   of the platform still shown then goes as its Escape does (the wait as its Go On), and no
//   further box of that start is shown. Each modal window takes the key through a shortcut of
//   application context it owns: the only public way to hear a key aimed at a window a modal
//   window blocks.
//
// No private Qt call is needed: a key is matched against the shortcuts of the window's actions and
// handed to its focus widget, as Qt's own delivery does.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <vector>

class QDialog;
class QKeyEvent;
class QMessageBox;
class QShortcut;
class QWidget;
class QWindow;

namespace orv {

class ModalKeys final : public QObject {
public:
    // Watches the application's events from now on (an application object must exist).
    ModalKeys();
    ~ModalKeys() override;
    ModalKeys(const ModalKeys&) = delete;
    ModalKeys& operator=(const ModalKeys&) = delete;

    // A message box is to come: the boxes whose calls have returned are deleted (before the new box
    // is made, which may be made over one of them).
    void BoxComing();
    // The new box, about to be shown: its keys are this unit's from now on.
    void BoxShown(QMessageBox& box);
    // Its call has returned: it is kept hidden until the next box's call.
    void BoxAnswered(const QMessageBox& box);
    // Another modal window of the platform (the wait for a file), shown; while the quit key is
    // watched for, the key there is the user's quit and the window goes as rejected.
    void ModalShown(QDialog& window);

    // The quit key, watched for until EndWatch (empty: none); whether the user typed it since.
    void WatchQuitKey(const QKeySequence& key);
    void EndWatch();
    bool quitAsked() const { return quitAsked_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    struct Box {
        QPointer<QMessageBox> box;
        bool returned = false;  // its call has returned
    };
    QMessageBox* BoxOf(const QWindow* window) const;
    // Where a key aimed at the hidden box Box goes: the window it stood over, or nullptr.
    QWidget* WindowBelow(const QMessageBox& box) const;
    // Gives Window the quit key's shortcut while the watch is on.
    void TakeQuitKeyAt(QDialog& window);
    // The user typed the quit key: the platform's modal windows still shown go, the innermost first.
    void QuitAsked();
    bool IsQuitKey(const QKeyEvent& key) const;

    std::vector<Box> boxes_;                    // shown by the platform, open or kept hidden
    std::vector<QPointer<QDialog>> modals_;     // every modal window shown during the watch
    std::vector<QPointer<QShortcut>> quitKeys_;  // the quit key's shortcut at each of them
    QKeySequence quitKey_;
    bool quitAsked_ = false;
};

}  // namespace orv
