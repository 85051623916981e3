// Qt's keyboard focus is never left on a hidden window of the program: when a window hides while
// Qt has it (or another hidden one) for the window the keys go to, or Qt takes a hidden window for
// it, the focus goes at once to the window the user sees: the modal window still shown, else the
// window the hidden one stood over, else the window a new one would come over (ModalKeys::WindowAbove:
// the main window).
//
// On X, Qt takes a window for the one the keys go to as soon as it asks the window manager to
// activate it (it reads its own request back), before the manager answers and whether or not it
// does. A manager that declines (or a window hidden before it answered) leaves the X server's
// focus on the window it was on: once the window Qt took is hidden, the server has no change of
// focus to tell, and Qt would deliver every key typed to the hidden window, also after the user
// activates the main window (the server's focus is there already). So the server's focus is set on
// the window the user sees, as it is from an answered box (platform/qt/modal_keys.h), and Qt is
// told the focus is there with the focus event the server sends. Only while the server's focus is
// on a window of the program, or on none: a user gone to another program's window stays there.
#pragma once

#include <QObject>

class QWidget;

namespace orv {

class ModalKeys;

class FocusOnShown final : public QObject {
public:
    // Watches the application's windows from now on (an application object must exist); Keys
    // names the window the user sees.
    explicit FocusOnShown(const ModalKeys& keys);
    ~FocusOnShown() override;
    FocusOnShown(const FocusOnShown&) = delete;
    FocusOnShown& operator=(const FocusOnShown&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    // If Qt's focus window is hidden, the focus goes to the window the user sees.
    void LeaveHiddenWindow();
    // The window the user sees once Hidden (nullptr: none of the program's) is hidden.
    QWidget* ShownWindow(const QWidget* hidden) const;

    const ModalKeys& keys_;
};

}  // namespace orv
