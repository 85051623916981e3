#include "platform/qt/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>  // keys handed on the way the window system delivers typed ones

#include <xcb/xcb.h>

#include <utility>

namespace orv {
namespace {

QMessageBox::StandardButton ToButton(MsgAnswer a) {
    switch (a) {
        case MsgAnswer::OK: return QMessageBox::Ok;
        case MsgAnswer::Yes: return QMessageBox::Yes;
        case MsgAnswer::No: return QMessageBox::No;
        case MsgAnswer::Cancel: return QMessageBox::Cancel;
        case MsgAnswer::Retry: return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

// Clicks the button of Box whose letter Key is, if there is one; whether it did.
bool AnswerByLetter(QMessageBox& box, const QKeyEvent& key) {
    if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
    for (QAbstractButton* button : box.buttons()) {
        const QKeySequence letter = button->shortcut();
        if (!letter.isEmpty() && letter[0].key() == key.key() && button->isEnabled() && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

// The window system's keyboard focus goes from the box straight to Below, before the box is taken
// off the screen: an X server would otherwise give the keys typed between the box's going and the
// window manager's next choice of a window to no window of the program.
void FocusStraightTo(QWidget& below) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* x = x11 ? x11->connection() : nullptr)
        xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(below.winId()), XCB_CURRENT_TIME);
}

// Key, typed at Window's top-level widget Below: Below becomes the active window (at once for the
// program, and asked of the window system), then the key goes through the window system's own
// delivery, where the shortcuts are matched before any widget sees the key.
void TypeInto(QWidget& below, const QKeyEvent& key) {
    QWindow* window = below.windowHandle();
    if (QGuiApplication::focusWindow() != window) {
        below.activateWindow();
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            window, Qt::ActiveWindowFocusReason);
    }
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, key.timestamp(), key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
        static_cast<ushort>(key.count()));
}

}  // namespace

MessageBoxes::MessageBoxes() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

MessageBoxes::~MessageBoxes() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    for (Box& b : boxes_) delete b.box;
}

MsgAnswer MessageBoxes::Show(const MessageRequest& r) {
    DropAnswered();
    // A box shown while another is open stands over that one, so that the keys typed on as it is
    // answered go back to it (a box over another window would leave them to one the open box blocks).
    QWidget* over = QApplication::activeModalWidget();
    auto* const box = new QMessageBox(over ? over : QApplication::activeWindow());
    boxes_.push_back({box, false});
    box->setWindowTitle(QString::fromStdString(r.title));
    box->setText(QString::fromStdString(r.text));
    switch (r.icon) {
        case MsgIcon::None: box->setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Question: box->setIcon(QMessageBox::Question); break;
        case MsgIcon::Exclamation: box->setIcon(QMessageBox::Warning); break;
        case MsgIcon::Critical: box->setIcon(QMessageBox::Critical); break;
        case MsgIcon::Information: box->setIcon(QMessageBox::Information); break;
    }
    MsgAnswer escape = MsgAnswer::OK;
    switch (r.buttons) {
        case MsgButtons::OK: box->setStandardButtons(QMessageBox::Ok); escape = MsgAnswer::OK; break;
        case MsgButtons::YesNo:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            escape = MsgAnswer::No;
            break;
        case MsgButtons::YesNoCancel:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            escape = MsgAnswer::Cancel;
            break;
        case MsgButtons::RetryCancel:
            box->setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
            escape = MsgAnswer::Cancel;
            break;
    }
    if (r.defaultButton) box->setDefaultButton(ToButton(*r.defaultButton));
    const int answer = box->exec();
    // Boxes shown inside this one's loop came and went meanwhile; this one is kept, hidden.
    for (Box& b : boxes_)
        if (b.box == box) b.returned = true;
    switch (answer) {
        case QMessageBox::Ok: return MsgAnswer::OK;
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        case QMessageBox::Retry: return MsgAnswer::Retry;
        default: return escape;
    }
}

void MessageBoxes::DropAnswered() {
    std::vector<Box> kept;
    for (Box& b : boxes_) {
        if (b.returned) delete b.box;
        else if (b.box) kept.push_back(b);
    }
    boxes_ = std::move(kept);
}

QMessageBox* MessageBoxes::BoxOf(const QWindow* window) const {
    for (const Box& b : boxes_)
        if (b.box && b.box->windowHandle() == window) return b.box;
    return nullptr;
}

QWidget* MessageBoxes::WindowBelow(const QMessageBox& box) const {
    QWidget* below = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    // A box shown over a box answered before it stood over what that one stood over.
    while (below && !below->isVisible()) {
        const auto* answered = qobject_cast<QMessageBox*>(below);
        if (!answered || BoxOf(answered->windowHandle()) != answered || !answered->parentWidget()) return nullptr;
        below = answered->parentWidget()->window();
    }
    return below && below->windowHandle() ? below : nullptr;
}

bool MessageBoxes::eventFilter(QObject* receiver, QEvent* event) {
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
            if (QWidget* below = WindowBelow(*box); below && QGuiApplication::focusWindow() == box->windowHandle())
                FocusStraightTo(*below);
            box->hide();
        }
        return true;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    const auto& key = *static_cast<const QKeyEvent*>(event);
    // A key the window system aimed at a box of ours now hidden: the window below has it, or no one.
    if (receiver->isWindowType()) {
        QMessageBox* box = event->spontaneous() ? BoxOf(static_cast<QWindow*>(receiver)) : nullptr;
        if (!box || box->isVisible()) return false;
        if (QWidget* below = WindowBelow(*box)) TypeInto(*below, key);
        return true;
    }
    if (type != QEvent::KeyPress || !receiver->isWidgetType()) return false;
    auto* box = qobject_cast<QMessageBox*>(static_cast<QWidget*>(receiver)->window());
    return box && box->isVisible() && BoxOf(box->windowHandle()) == box && AnswerByLetter(*box, key);
}

}  // namespace orv
