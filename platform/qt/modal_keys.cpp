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
#include <QPointer>
#include <QShortcut>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <cstdlib>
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

}  // namespace

// The X connection the program's windows are on, or nullptr (another window system).
xcb_connection_t* XConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The keyboard focus goes from the box straight to Below, before the box is taken off the screen.
// On X the server's focus is set at once: asked through the window manager (as activateWindow
// asks), the keys typed before the manager chose would go to no window of the program.
void FocusStraightTo(QWidget& below) {
    if (xcb_connection_t* x = XConnection())
        xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(below.winId()), XCB_CURRENT_TIME);
    below.activateWindow();
}

namespace {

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

// Whether a modal window other than Window (or one of its own) keeps the user's input from it; a
// wait whose Go On came (GoneOn) keeps it from none.
bool Blocked(const QWidget& window, const QWidget* goneOn) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != &window && modal != goneOn && !window.isAncestorOf(modal);
}

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::ShortcutOverride: case QEvent::Shortcut:
        case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress: case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick: case QEvent::Wheel: case QEvent::ContextMenu:
        case QEvent::InputMethod: case QEvent::TouchBegin: case QEvent::TouchUpdate: case QEvent::TouchEnd:
        case QEvent::TouchCancel: case QEvent::TabletPress: case QEvent::TabletMove: case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

// The top-level widget of Window (a window the window system delivers to), or nullptr.
QWidget* WidgetOfWindow(const QWindow* window) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) return top;
    return nullptr;
}

// The widget an event's receiver belongs to: the widget itself, the widget a shortcut is made on
// (the wait's Escape is its own), or the top-level widget of a window the window system delivers to.
QWidget* WidgetOf(QObject* receiver) {
    if (auto* w = qobject_cast<QWidget*>(receiver)) return w;
    if (auto* shortcut = qobject_cast<QShortcut*>(receiver)) return qobject_cast<QWidget*>(shortcut->parent());
    if (auto* window = qobject_cast<QWindow*>(receiver)) return WidgetOfWindow(window);
    return nullptr;
}

}  // namespace

ModalKeys::ModalKeys() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        app->installNativeEventFilter(this);
    }
}

ModalKeys::~ModalKeys() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
        app->removeEventFilter(this);
    }
    for (const QPointer<QShortcut>& key : quitKeys_) delete key;
    for (Kept& k : kept_) delete k.window;
    delete waitStayed_;
}

QWidget* ModalKeys::WindowAbove() const {
    const QWidget* stayed = waitStayed_.data();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != stayed) return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active != stayed) return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() == Qt::Window && !qobject_cast<QDialog*>(top)) return top;
    return nullptr;
}

void ModalKeys::ModalShown(QDialog& window) {
    kept_.push_back({&window, false});
    TakeQuitKeyAt(window);
}

void ModalKeys::ModalAnswered(const QDialog& window) {
    // Modal windows shown inside this one's loop came and went meanwhile; this one is kept, hidden.
    for (Kept& k : kept_)
        if (k.window == &window) k.returned = true;
}

void ModalKeys::ModalComing() {
    std::vector<Kept> open;
    for (Kept& k : kept_) {
        if (k.returned) delete k.window;
        else if (k.window) open.push_back(k);
    }
    kept_ = std::move(open);
}

void ModalKeys::WaitShown(QDialog& wait) { TakeQuitKeyAt(wait); }

void ModalKeys::WaitOver(std::unique_ptr<QDialog> wait) {
    if (!wait) return;
    // A wait that stayed and gave way to none (a second wait came meanwhile) is kept hidden.
    if (waitStayed_) {
        waitStayed_->hide();
        kept_.push_back({waitStayed_, true});
    }
    waitStayed_ = wait.release();
    if (QWidget* next = NextAfterWait()) WaitGivesWayTo(*next);
}

void ModalKeys::HandFocusTo(QWidget& next) {
    FocusStraightTo(next);
    focusHandedTo_ = &next;
}

QWidget* ModalKeys::NextAfterWait() const {
    QWidget* next = WindowAbove();
    return next && next->windowHandle() && next->windowHandle()->isExposed() ? next : nullptr;
}

void ModalKeys::WaitGivesWayTo(QWidget& next) {
    HandFocusTo(next);
    waitStayed_->hide();
    // Kept hidden as an answered modal window is: the keys typed on are handed on to Next.
    kept_.push_back({waitStayed_, true, &next});
    waitStayed_ = nullptr;
}

void ModalKeys::WatchQuitKey(const QKeySequence& key) {
    EndWatch();
    quitKey_ = key;
    ReadXKeyboard();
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
    CloseModals();
}

void ModalKeys::CloseModals() {
    for (auto window = modals_.rbegin(); window != modals_.rend(); ++window)
        if (*window && (*window)->isVisible()) (*window)->reject();
}

bool ModalKeys::IsQuitKey(const QKeyEvent& key) const {
    return !quitKey_.isEmpty() && SequenceOf(key) == quitKey_;
}

QDialog* ModalKeys::KeptOf(const QWindow* window) const {
    for (const Kept& k : kept_)
        if (k.window && k.window->windowHandle() == window) return k.window;
    return nullptr;
}

QWidget* ModalKeys::WindowBelow(const QDialog& kept) const {
    const auto it = std::find_if(kept_.begin(), kept_.end(), [&kept](const Kept& k) { return k.window == &kept; });
    if (it != kept_.end() && it->gaveWayTo) return it->gaveWayTo;
    QWidget* below = kept.parentWidget() ? kept.parentWidget()->window() : nullptr;
    // A window shown over one answered before it stood over what that one stood over.
    while (below && !below->isVisible()) {
        const auto* answered = qobject_cast<QDialog*>(below);
        if (!answered || KeptOf(answered->windowHandle()) != answered || !answered->parentWidget()) return nullptr;
        below = answered->parentWidget()->window();
    }
    return below && below->windowHandle() ? below : nullptr;
}

void ModalKeys::ReadXKeyboard() {
    for (auto& symbols : xSymbols_) symbols.clear();
    xcb_connection_t* x = XConnection();
    if (!x) return;
    const xcb_setup_t* setup = xcb_get_setup(x);
    const uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    xcb_get_keyboard_mapping_reply_t* mapping =
        xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, first, static_cast<uint8_t>(count)), nullptr);
    if (!mapping) return;
    const int perKeycode = mapping->keysyms_per_keycode;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    if (xcb_get_keyboard_mapping_keysyms_length(mapping) >= count * perKeycode && perKeycode > 0) {
        xFirstKeycode_ = first;
        // The symbols of the first two layouts come first, two levels each: the first is the key's own.
        for (int layout = 0; layout < 2; ++layout)
            for (int code = 0; code < count; ++code)
                xSymbols_[layout].push_back(2 * layout < perKeycode ? symbols[code * perKeycode + 2 * layout] : 0);
    }
    std::free(mapping);
}

bool ModalKeys::IsQuitKeyOnX(uint8_t keycode, uint16_t state) const {
    if (quitKey_.isEmpty() || xSymbols_[0].empty() || keycode < xFirstKeycode_) return false;
    const QKeyCombination quit = quitKey_[0];
    const int key = quit.key();
    uint32_t wanted = 0;  // the X symbol of the quit key's own key: its letter or digit
    if (key >= Qt::Key_A && key <= Qt::Key_Z) wanted = 'a' + static_cast<uint32_t>(key - Qt::Key_A);
    else if (key >= Qt::Key_0 && key <= Qt::Key_9) wanted = static_cast<uint32_t>(key);
    else return false;
    // The modifiers as X tells them (Caps Lock and Num Lock aside; the fifth is AltGr on most keyboards).
    constexpr uint16_t kShift = XCB_MOD_MASK_SHIFT, kControl = XCB_MOD_MASK_CONTROL, kAlt = XCB_MOD_MASK_1,
                       kMeta = XCB_MOD_MASK_4, kAltGr = XCB_MOD_MASK_5;
    const Qt::KeyboardModifiers modifiers = quit.keyboardModifiers();
    const uint16_t held = (modifiers & Qt::ShiftModifier ? kShift : 0) | (modifiers & Qt::ControlModifier ? kControl : 0) |
                          (modifiers & Qt::AltModifier ? kAlt : 0) | (modifiers & Qt::MetaModifier ? kMeta : 0);
    if ((state & (kShift | kControl | kAlt | kMeta | kAltGr)) != held) return false;
    // The key's symbol in the layout in use; in a layout of another script (Cyrillic, Greek) the
    // key counts by its Latin symbol in the other layout, as Qt's shortcuts count it.
    const size_t code = keycode - xFirstKeycode_;
    const int inUse = (state >> 13) & 1;
    for (const int layout : {inUse, 1 - inUse}) {
        if (code >= xSymbols_[layout].size()) continue;
        uint32_t symbol = xSymbols_[layout][code];
        if (symbol < 0x20 || symbol > 0xff) continue;
        if (symbol >= 'A' && symbol <= 'Z') symbol += 'a' - 'A';
        return symbol == wanted;
    }
    return false;
}

bool ModalKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (quitKey_.isEmpty() || eventType != "xcb_generic_event_t" || !message) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        ReadXKeyboard();
        return false;
    }
    if (type != XCB_KEY_PRESS) return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (!IsQuitKeyOnX(key->detail, key->state)) return false;
    // The keys Qt read before this one are delivered once this filter returns: the quit is the
    // user's at once (no box comes after it), but the windows it closes go after those keys have
    // acted, each at the window it was typed at (a box's letter answers its box).
    quitAsked_ = true;
    QMetaObject::invokeMethod(
        this, [this] {
            if (quitAsked_) CloseModals();
        },
        Qt::QueuedConnection);
    return true;
}

bool ModalKeys::eventFilter(QObject* receiver, QEvent* event) {
    switch (event->type()) {
        case QEvent::Expose:
            WaitGivesWayOnExpose(*receiver);
            return false;
        case QEvent::Close: return KeepOnClose(*receiver, *event);
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: break;
        default: return false;
    }
    auto& key = *static_cast<QKeyEvent*>(event);
    // The window the key is aimed at: its window, or that of a widget in it.
    const QWindow* window = receiver->isWindowType()   ? static_cast<QWindow*>(receiver)
                            : receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window()->windowHandle()
                                                       : nullptr;
    if (!window) return false;
    // Each step takes the key, or leaves it to the next and then to Qt.
    return TakeQuitKey(key) || HandOnKey(*receiver, *window, key) || AnswerBoxLetter(*receiver, *window, key);
}

void ModalKeys::WaitGivesWayOnExpose(const QObject& receiver) {
    // A wait that stayed after its Go On gives way once another window of the program is on the screen.
    if (!waitStayed_ || !receiver.isWindowType() || &receiver == waitStayed_->windowHandle()) return;
    if (QWidget* next = NextAfterWait()) WaitGivesWayTo(*next);
}

bool ModalKeys::KeepOnClose(QObject& receiver, QEvent& event) {
    // A modal window answered (or closed by the window manager) is hidden, not closed; it still
    // hears of the close, and answers it as it would.
    if (!receiver.isWindowType()) return false;
    QDialog* kept = KeptOf(static_cast<QWindow*>(&receiver));
    if (!kept) return false;
    QCloseEvent close;
    QCoreApplication::sendEvent(kept, &close);
    event.setAccepted(close.isAccepted());
    if (close.isAccepted()) {
        // The focus was the window's, or on its way to it (the window system may not yet have
        // told the program that the window it showed has the focus): either way it goes below now.
        if (QWidget* below = WindowBelow(*kept)) HandFocusTo(*below);
        kept->hide();
    }
    return true;
}

bool ModalKeys::TakeQuitKey(QKeyEvent& key) {
    // While the watch is on, the quit key is the user's quit, wherever Qt delivers it.
    if (!IsQuitKey(key)) return false;
    if (key.type() != QEvent::KeyRelease) QuitAsked();
    key.accept();
    return true;
}

bool ModalKeys::HandsOnFrom(const QWindow& window, QWidget*& to) const {
    // Every key the window system aimed at a window now hidden belongs to the window below.
    if (QDialog* kept = KeptOf(&window)) {
        if (kept->isVisible()) return false;
        to = WindowBelow(*kept);
        return true;
    }
    // So does one aimed at a wait that stayed after its Go On: it goes to the window above all
    // others (to none while no other is shown).
    if (waitStayed_ && &window == waitStayed_->windowHandle()) {
        to = WindowAbove();
        return true;
    }
    // And one aimed at the window the focus was handed to, while Qt still has a hidden window (or
    // none) for the active one, where its own shortcuts would not act. No shortcut is looked for
    // with whatever window Qt has for the active one: the key is handed on as typed there (or to
    // no one). (The keys this unit hands on pass here too, on their way to that window.)
    QWidget* handedTo = handingOn_ ? nullptr : focusHandedTo_.data();
    const QWidget* active = QApplication::activeWindow();
    if (!handedTo || (active && active->isVisible()) || WidgetOfWindow(&window) != handedTo) return false;
    to = handedTo;
    return true;
}

bool ModalKeys::HandOnKey(QObject& receiver, const QWindow& window, QKeyEvent& key) {
    QWidget* below = nullptr;
    if (!HandsOnFrom(window, below)) return false;
    if (key.type() == QEvent::ShortcutOverride) {
        key.accept();
        return true;
    }
    if (!receiver.isWindowType()) return true;
    if (below && !Blocked(*below, waitStayed_)) {
        handingOn_ = true;
        HandOn(*below, key);
        handingOn_ = false;
    }
    return true;
}

bool ModalKeys::AnswerBoxLetter(const QObject& receiver, const QWindow& window, QKeyEvent& key) {
    auto* box = qobject_cast<QMessageBox*>(KeptOf(&window));
    if (!box) return false;
    if (key.type() == QEvent::ShortcutOverride) {
        // A button's letter with Alt is the box's, answered at once as the plain letter is, not a
        // shortcut that shows the button pressed first.
        if (!(key.modifiers() & Qt::AltModifier) || !LetterButton(*box, key)) return false;
        key.accept();
        return true;
    }
    return key.type() == QEvent::KeyPress && receiver.isWidgetType() && AnswerByLetter(*box, key);
}

ModalKeys::InputOnlyInto::InputOnlyInto(QWidget* window) : window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

ModalKeys::InputOnlyInto::~InputOnlyInto() { QCoreApplication::instance()->removeEventFilter(this); }

bool ModalKeys::InputOnlyInto::eventFilter(QObject* receiver, QEvent* event) {
    if (!IsUserInput(event->type()) || !window_) return false;
    const QWidget* w = WidgetOf(receiver);
    return !w || w->window() != window_;
}

}  // namespace orv
