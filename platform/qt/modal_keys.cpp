#include "platform/qt/modal_keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <utility>

namespace orv {
namespace {

// The key combination a key event is, as shortcuts are written (the keypad's own flag aside).
QKeySequence SequenceOf(const QKeyEvent& key) {
    return QKeySequence(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(key.key())));
}

// The button of Box whose letter Key is, typed plain or with Alt; none with Ctrl or Meta, where a
// letter is another command, never the box's answer.
QAbstractButton* LetterButton(const QMessageBox& box, const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return nullptr;
    for (QAbstractButton* button : box.buttons()) {
        const QKeySequence letter = button->shortcut();
        if (!letter.isEmpty() && letter[0].key() == key.key() && button->isEnabled() && button->isVisible())
            return button;
    }
    return nullptr;
}

// Clicks the button of Box whose letter Key is, if there is one; whether it did.
bool AnswerByLetter(QMessageBox& box, const QKeyEvent& key) {
    QAbstractButton* button = LetterButton(box, key);
    if (button) button->click();
    return button != nullptr;
}

// The keyboard focus goes from the box straight to Below, before the box is taken off the screen.
// On X the server's focus is set at once: asked through the window manager (as activateWindow
// asks), the keys typed before the manager chose would go to no window of the program.
void FocusStraightTo(QWidget& below) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (xcb_connection_t* x = x11 ? x11->connection() : nullptr)
            xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(below.winId()), XCB_CURRENT_TIME);
    }
    below.activateWindow();
}

// Whether a widget that Object stands for (a widget, or a menu reached from one) is shown in
// Window, where a shortcut of window context acts.
bool ShownIn(const QObject* object, const QWidget& window, int depth = 0) {
    if (!object || depth > 8) return false;
    if (const auto* menu = qobject_cast<const QMenu*>(object)) {
        const QList<QObject*> up = menu->menuAction()->associatedObjects();
        return std::any_of(up.begin(), up.end(), [&](const QObject* o) { return ShownIn(o, window, depth + 1); });
    }
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->isVisible() && widget->isEnabled() && widget->window() == &window;
}

// Whether a shortcut of Context owned by Object acts for a key typed at Window whose focus is Focus.
bool InReach(const QObject* object, Qt::ShortcutContext context, const QWidget& window, const QWidget* focus) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    switch (context) {
        case Qt::WidgetShortcut: return widget && widget == focus && widget->isEnabled();
        case Qt::WidgetWithChildrenShortcut:
            return widget && focus && (widget == focus || widget->isAncestorOf(focus)) && widget->isEnabled();
        case Qt::WindowShortcut:
        case Qt::ApplicationShortcut: return ShownIn(object, window);
    }
    return false;
}

// The shortcut of Window that Key is, acted on as Qt's shortcut map would: an enabled action's, a
// shortcut object's, or a menu-bar item's Alt+letter; whether one acted.
bool ActShortcut(QWidget& window, QWidget* focus, const QKeySequence& key) {
    for (QAction* action : window.findChildren<QAction*>()) {
        if (!action->isEnabled() || !action->shortcuts().contains(key)) continue;
        const QList<QObject*> owners = action->associatedObjects();
        if (std::any_of(owners.begin(), owners.end(),
                        [&](const QObject* o) { return InReach(o, action->shortcutContext(), window, focus); })) {
            action->trigger();
            return true;
        }
    }
    for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        if (shortcut->isEnabled() && shortcut->keys().contains(key) &&
            InReach(shortcut->parent(), shortcut->context(), window, focus)) {
            emit shortcut->activated();
            return true;
        }
    }
    for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        if (!ShownIn(bar, window)) continue;
        for (QAction* item : bar->actions()) {
            if (item->isVisible() && item->isEnabled() && QKeySequence::mnemonic(item->text()) == key) {
                bar->setActiveAction(item);
                return true;
            }
        }
    }
    return false;
}

// Key, typed at Below: Below is asked to become the active window, and the key goes to it as Qt
// delivers a typed key: to an open menu; else the focus widget may claim it, then a shortcut
// acts, else the focus widget has it.
void HandOn(QWidget& below, const QKeyEvent& key) {
    if (QGuiApplication::focusWindow() != below.windowHandle()) below.activateWindow();
    QWidget* target = QApplication::activePopupWidget();
    const bool menuOpen = target != nullptr;
    if (menuOpen) {
        if (QWidget* inMenu = target->focusWidget()) target = inMenu;
    } else {
        target = below.focusWidget() ? below.focusWidget() : &below;
    }
    const auto copy = [&key](QEvent::Type type) {
        return QKeyEvent(type, key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                         key.nativeModifiers(), key.text(), key.isAutoRepeat(), static_cast<quint16>(key.count()));
    };
    if (key.type() == QEvent::KeyPress && !menuOpen) {
        QKeyEvent claim = copy(QEvent::ShortcutOverride);
        claim.ignore();
        QCoreApplication::sendEvent(target, &claim);
        if (!claim.isAccepted() && ActShortcut(below, below.focusWidget(), SequenceOf(key))) return;
    }
    QKeyEvent typed = copy(key.type());
    QCoreApplication::sendEvent(target, &typed);
}

// Whether a modal window other than Window (or one of its own) keeps the user's input from it.
bool Blocked(const QWidget& window) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != &window && !window.isAncestorOf(modal);
}

}  // namespace

ModalKeys::ModalKeys() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ModalKeys::~ModalKeys() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    for (const QPointer<QShortcut>& key : quitKeys_) delete key;
    for (Box& b : boxes_) delete b.box;
}

void ModalKeys::BoxShown(QMessageBox& box) {
    boxes_.push_back({&box, false});
    TakeQuitKeyAt(box);
}

void ModalKeys::BoxAnswered(const QMessageBox& box) {
    // Boxes shown inside this one's loop came and went meanwhile; this one is kept, hidden.
    for (Box& b : boxes_)
        if (b.box == &box) b.returned = true;
}

void ModalKeys::ModalShown(QDialog& window) { TakeQuitKeyAt(window); }

void ModalKeys::BoxComing() {
    std::vector<Box> kept;
    for (Box& b : boxes_) {
        if (b.returned) delete b.box;
        else if (b.box) kept.push_back(b);
    }
    boxes_ = std::move(kept);
}

void ModalKeys::WatchQuitKey(const QKeySequence& key) {
    EndWatch();
    quitKey_ = key;
}

void ModalKeys::EndWatch() {
    for (const QPointer<QShortcut>& key : quitKeys_) delete key;
    quitKeys_.clear();
    modals_.clear();
    quitKey_ = QKeySequence();
    quitAsked_ = false;
}

void ModalKeys::TakeQuitKeyAt(QDialog& window) {
    if (quitKey_.isEmpty()) return;
    modals_.emplace_back(&window);
    auto* key = new QShortcut(quitKey_, &window);
    key->setContext(Qt::ApplicationShortcut);
    QObject::connect(key, &QShortcut::activated, this, [this] { QuitAsked(); });
    quitKeys_.emplace_back(key);
}

void ModalKeys::QuitAsked() {
    quitAsked_ = true;
    for (auto window = modals_.rbegin(); window != modals_.rend(); ++window)
        if (*window && (*window)->isVisible()) (*window)->reject();
}

bool ModalKeys::IsQuitKey(const QKeyEvent& key) const {
    return !quitKey_.isEmpty() && SequenceOf(key) == quitKey_;
}

QMessageBox* ModalKeys::BoxOf(const QWindow* window) const {
    for (const Box& b : boxes_)
        if (b.box && b.box->windowHandle() == window) return b.box;
    return nullptr;
}

QWidget* ModalKeys::WindowBelow(const QMessageBox& box) const {
    QWidget* below = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    // A box shown over a box answered before it stood over what that one stood over.
    while (below && !below->isVisible()) {
        const auto* answered = qobject_cast<QMessageBox*>(below);
        if (!answered || BoxOf(answered->windowHandle()) != answered || !answered->parentWidget()) return nullptr;
        below = answered->parentWidget()->window();
    }
    return below && below->windowHandle() ? below : nullptr;
}

bool ModalKeys::eventFilter(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    // A box answered (or closed by the window manager) is hidden, not closed; it still hears of the
    // close, and answers it as it would.
    if (type == QEvent::Close && receiver->isWindowType()) {
        QMessageBox* box = BoxOf(static_cast<QWindow*>(receiver));
        if (!box) return false;
        QCloseEvent close;
        QCoreApplication::sendEvent(box, &close);
        event->setAccepted(close.isAccepted());
        if (close.isAccepted()) {
            // The focus was the box's, or on its way to it (the window system may not yet have told
            // the program that the box it showed has the focus): either way it goes below now.
            if (QWidget* below = WindowBelow(*box)) FocusStraightTo(*below);
            box->hide();
        }
        return true;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
    auto& key = *static_cast<QKeyEvent*>(event);
    // The modal window of this unit the key is aimed at: its window, or a widget in it.
    const QWindow* window = receiver->isWindowType()   ? static_cast<QWindow*>(receiver)
                            : receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window()->windowHandle()
                                                       : nullptr;
    if (!window) return false;
    if (IsQuitKey(key) && std::any_of(modals_.begin(), modals_.end(), [window](const QPointer<QDialog>& m) {
            return m && m->windowHandle() == window;
        })) {
        if (type != QEvent::KeyRelease) QuitAsked();
        key.accept();
        return true;
    }
    QMessageBox* box = BoxOf(window);
    if (!box) return false;
    if (!box->isVisible()) {
        // Every key the window system aimed at a box now hidden belongs to the window below: no
        // shortcut is looked for with whatever window is active by now, the key is handed on as
        // typed there (or to no one).
        if (type == QEvent::ShortcutOverride) {
            key.accept();
            return true;
        }
        if (!receiver->isWindowType()) return true;
        if (QWidget* below = WindowBelow(*box); below && !Blocked(*below)) HandOn(*below, key);
        return true;
    }
    if (type == QEvent::ShortcutOverride) {
        // A button's letter with Alt is the box's, answered at once as the plain letter is, not a
        // shortcut that shows the button pressed first.
        if (!(key.modifiers() & Qt::AltModifier) || !LetterButton(*box, key)) return false;
        key.accept();
        return true;
    }
    return type == QEvent::KeyPress && receiver->isWidgetType() && AnswerByLetter(*box, key);
}

}  // namespace orv
