// The keys at every modal window the platform shows: the message boxes (the start's notices, its
// About box, every question), the input box, the Save As dialog, the colour dialog, and the wait for
// a file another holds. Which keys each takes, and which it hands on:
//
// - Each comes over the window above all others: the open modal window, else the active window,
//   else the program's shown window that is no dialog (the main window at the start, shown, while
//   the window system has not yet said it is active): a box over nothing would leave the keys
//   typed on as it is answered to no window of the program.
// - A message box takes its buttons' letters, plain or with Alt ("n" and Alt+N for No), and answers
//   at once: Qt would first show the button pressed for a tenth of a second, and the keys typed on
//   in that tenth would reach the box and be lost. A letter with Ctrl or Meta answers nothing
//   (Ctrl+Y is not Yes). Escape, Return and the arrows are the box's own, as Qt has them. The
//   dialogs' keys are their own (the input box's and the Save As dialog's letters are typed into
//   their name boxes).
// - A modal window answered is hidden, never closed, and kept until the next modal window's call
//   begins (or the platform ends): the keys typed in the instant it was answered were read by the
//   window system before it took the focus away, so they come aimed at its window after it is
//   hidden, and the window system hands keys only to a window that still exists. The keyboard
//   focus goes from it straight to the window below, so that no key typed on falls between the two
//   (on X, the server's focus is set at once through the X connection: asked through the window
//   manager, the keys typed before it answers would go to no window of the program). A modal window
//   shown while another is open stands over the open one and leaves it as it is: only those whose
//   calls have returned go. A desktop's own dialog (a platform theme's file or colour dialog) is no
//   window of the program: its keys are the desktop's.
// - Every key aimed at such a hidden window is handed on to the window it stood over, in its order,
//   as though typed there a moment later: that window is asked to become the active one, and the
//   key goes to it as Qt delivers a typed key, through public calls: the focus widget may claim it
//   first (a box being typed into keeps its letters), then a shortcut of the window's actions acts
//   (Ctrl+Q quits, Ctrl+G toggles its window), or a menu-bar item's Alt+letter opens its menu, else
//   the key goes to the open menu or the focus widget. This does not wait for the window system to
//   say that window is active: Qt's own shortcuts act only in the window it has said is. So a key
//   aimed at that window itself, once the focus went there, is handed on the same way while Qt
//   still has a hidden window (or none) for the active one. A window that a modal window still
//   blocks gets none of them, as the window system would give it none.
// - The wait: its Go On (its button, Return, Escape, the close box) stops the wait; it stays shown
//   until another window of the program is on the screen to take the focus straight from it (at
//   the start no other is shown yet, and a key typed on after Go On would reach no window of the
//   program), then it is kept hidden as an answered window is, its keys handed on to that window.
//   Its Go On given, it blocks no window: a key typed at it while it still shows is handed on as
//   at an answered window, to the window above all others once one is shown.
// - While the program watches for its quit key (its start: see Platform::WatchQuitKey), the quit
//   key is the user's quit wherever it is aimed: at a box or at the wait, at a window a modal window
//   blocks (a key typed at the main window just before the box came and read once it was up), or
//   at a window just answered. Every modal window of the platform still shown then goes as its
//   Escape does (the wait as its Go On), and no further box of that start is shown. Qt drops a key
//   aimed at a window a modal window blocks before any event filter sees it; only its shortcut map
//   looks at it, and only while the window system has said some window of the program is active.
//   So the key is heard three ways: by this unit's filter where Qt delivers it, by a shortcut of
//   application context each modal window of the watch owns, and on X by reading the key events
//   the X server sends the program, before Qt: every quit key the program receives during the
//   watch, whichever window it is aimed at. Read from X, the keys typed before it are still to be
//   delivered: the quit is the user's at once, but the windows it closes go once those keys have
//   acted, so that each acts where it was typed (a box's letter answers its box).
// - For one pass of events the program may let the user's input reach one window only (the
//   progress of a report, whose Cancel must work while the report runs): InputOnlyInto below. Input
//   aimed at any other window then goes nowhere, as at a modal window; the window's own shortcuts
//   are its own (the wait's Escape).
//
// No private Qt call is needed: a key is matched against the shortcuts of the window's actions and
// handed to its focus widget, as Qt's own delivery does.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class QDialog;
class QKeyEvent;
class QShortcut;
class QWidget;
class QWindow;
struct xcb_connection_t;

namespace orv {

// The X connection the program's windows are on, or nullptr (another window system).
xcb_connection_t* XConnection();
// The keyboard focus goes straight to Window, which the window system is asked to make the active
// one; on X the server's focus is set at once.
void FocusStraightTo(QWidget& window);

class ModalKeys final : public QObject, public QAbstractNativeEventFilter {
public:
    // Watches the application's events from now on (an application object must exist).
    ModalKeys();
    ~ModalKeys() override;
    ModalKeys(const ModalKeys&) = delete;
    ModalKeys& operator=(const ModalKeys&) = delete;

    // The window a modal window about to come stands over (nullptr: none of the program's is shown).
    QWidget* WindowAbove() const;
    // A modal window is to come: those whose calls have returned are deleted (before the new one is
    // made, which may be made over one of them).
    void ModalComing();
    // The new modal window, about to be shown: its keys are this unit's from now on, and it is kept
    // until the next modal window comes after its call has returned.
    void ModalShown(QDialog& window);
    // Its call has returned: it is kept hidden until the next modal window's call.
    void ModalAnswered(const QDialog& window);
    // The wait for a file, about to be shown: its keys are this unit's (its quit key while the watch
    // is on); it is the platform's until WaitOver.
    void WaitShown(QDialog& wait);
    // The wait is over: it goes once the focus can go straight from it to another window of the
    // program, at once if one is shown.
    void WaitOver(std::unique_ptr<QDialog> wait);

    // The quit key, watched for until EndWatch (empty: none); whether the user typed it since.
    void WatchQuitKey(const QKeySequence& key);
    void EndWatch();
    bool quitAsked() const { return quitAsked_; }

    // For as long as it lives, the user's input reaches Window and its controls only; aimed anywhere
    // else (a window below it, a menu's shortcut) it goes nowhere.
    class InputOnlyInto final : public QObject {
    public:
        explicit InputOnlyInto(QWidget* window);
        ~InputOnlyInto() override;
        InputOnlyInto(const InputOnlyInto&) = delete;
        InputOnlyInto& operator=(const InputOnlyInto&) = delete;

    protected:
        bool eventFilter(QObject* receiver, QEvent* event) override;

    private:
        QPointer<QWidget> window_;
    };

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    // The key events the X server sends the program, read before Qt reads them.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Kept {
        QPointer<QDialog> window;
        bool returned = false;         // its call has returned
        QPointer<QWidget> gaveWayTo{};  // a wait: the window the focus went to from it
    };
    QDialog* KeptOf(const QWindow* window) const;
    // Where a key aimed at the hidden window Kept goes: the window it stood over, or nullptr.
    QWidget* WindowBelow(const QDialog& kept) const;
    // Gives Window the quit key's shortcut while the watch is on.
    void TakeQuitKeyAt(QDialog& window);
    // The user typed the quit key: the quit is asked for, and the windows of the watch go.
    void QuitAsked();
    // The platform's modal windows of the watch still shown go, the innermost first.
    void CloseModals();
    bool IsQuitKey(const QKeyEvent& key) const;
    // The window of the program that may take the focus from a wait that stayed, now: shown on the
    // screen (nullptr: none yet).
    QWidget* NextAfterWait() const;
    // The wait that stayed goes, the focus straight to Next.
    void WaitGivesWayTo(QWidget& next);
    // The keyboard focus goes straight to Next, from a modal window that goes.
    void HandFocusTo(QWidget& next);
    // On X: the keycodes of the keyboard as they are now, for the quit key read from X's key events.
    void ReadXKeyboard();
    bool IsQuitKeyOnX(uint8_t keycode, uint16_t state) const;

    // The steps of the event filter, one job each. Those of a key (aimed at Window) say whether
    // they took it; a key none takes goes on as Qt delivers it.
    void WaitGivesWayOnExpose(const QObject& receiver);
    bool KeepOnClose(QObject& receiver, QEvent& event);
    bool TakeQuitKey(QKeyEvent& key);
    bool HandOnKey(QObject& receiver, const QWindow& window, QKeyEvent& key);
    // Whether a key aimed at Window is handed on, and To where (nullptr: to no window).
    bool HandsOnFrom(const QWindow& window, QWidget*& to) const;
    bool AnswerBoxLetter(const QObject& receiver, const QWindow& window, QKeyEvent& key);

    std::vector<Kept> kept_;                     // shown by the platform, open or kept hidden
    std::vector<QPointer<QDialog>> modals_;      // every modal window shown during the watch
    std::vector<QPointer<QShortcut>> quitKeys_;  // the quit key's shortcut at each of them
    QPointer<QDialog> waitStayed_;               // a wait whose Go On came, up until another window is shown
    QPointer<QWidget> focusHandedTo_;            // where the focus last went from a modal window
    QKeySequence quitKey_;
    bool quitAsked_ = false;
    bool handingOn_ = false;  // a key is being handed on
    // The X keyboard: the first symbol of each keycode from the first, in the first two layouts.
    uint8_t xFirstKeycode_ = 0;
    std::vector<uint32_t> xSymbols_[2];
};

}  // namespace orv
