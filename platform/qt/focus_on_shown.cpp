#include "platform/qt/focus_on_shown.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdlib>
#include <cstring>

#include "platform/qt/modal_keys.h"

namespace orv {
namespace {

// Whether the X server's keyboard focus is on a window this program made, or on none.
bool XFocusOnProgram(xcb_connection_t* x) {
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t{XCB_NONE};
    std::free(reply);
    const xcb_setup_t* setup = xcb_get_setup(x);
    return focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
           focus == xcb_setup_roots_iterator(setup).data->root ||
           (focus & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Tells Qt that the X server's focus is in Window, with the event the server sends when the focus
// comes to a window: the server sends none when the focus was there already. An event sent with
// no mask goes to the program that made the window alone.
void TellFocusIn(xcb_connection_t* x, xcb_window_t window) {
    xcb_focus_in_event_t in{};
    in.response_type = XCB_FOCUS_IN;
    in.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    in.event = window;
    in.mode = XCB_NOTIFY_MODE_NORMAL;
    char event[32] = {};  // every event the server sends is 32 bytes long
    std::memcpy(event, &in, sizeof in);
    xcb_send_event(x, false, window, XCB_EVENT_MASK_NO_EVENT, event);
    xcb_flush(x);
}

}  // namespace

FocusOnShown::FocusOnShown(const ModalKeys& keys) : keys_(keys) {
    if (!qGuiApp) return;
    qGuiApp->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { LeaveHiddenWindow(); });
}

FocusOnShown::~FocusOnShown() {
    if (qGuiApp) qGuiApp->removeEventFilter(this);
}

QWidget* FocusOnShown::ShownWindow(const QWidget* hidden) const {
    // A modal window still shown stands over every other.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
    QWidget* below = hidden && hidden->parentWidget() ? hidden->parentWidget()->window() : nullptr;
    return below && below->isVisible() ? below : keys_.WindowAbove();
}

bool FocusOnShown::eventFilter(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Hide && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow())
        LeaveHiddenWindow();
    return false;
}

void FocusOnShown::LeaveHiddenWindow() {
    const QWindow* focus = QGuiApplication::focusWindow();
    if (!focus || focus->isVisible()) return;
    QWidget* shown = ShownWindow(QWidget::find(focus->winId()));
    if (!shown || !shown->isVisible() || !shown->windowHandle()) return;
    xcb_connection_t* x = XConnection();
    if (x && !XFocusOnProgram(x)) return;
    FocusStraightTo(*shown);
    if (x) TellFocusIn(x, static_cast<xcb_window_t>(shown->winId()));
}

}  // namespace orv
