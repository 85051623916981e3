#include "shell/calendar_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include "foundation/preferences_store.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"

namespace orv {

CalendarWindow::CalendarWindow(OrvendalMDI* mdi, const char* name, const char* caption) : mdi_(mdi) {
    setObjectName(name);
    setWindowTitle(caption);
    for (const PlacedWindow& w : PlacedWindows())
        if (QString(w.section) == name) menuItem_ = w.menuItem;
    for (const WindowRegistration& r : RegisteredWindows())
        if (QString(r.name) == name) slot_ = r.slot;
    if (mdi_) mdi_->AddChild(this);
}

CalendarWindow::~CalendarWindow() {
    if (slot_ && Windows().*slot_ == this) Windows().*slot_ = nullptr;
}

ValueLabel* CalendarWindow::AddValueLabel(const char* name, const char* toolTip) {
    auto* label = new ValueLabel(name, this);
    label->setToolTip(toolTip);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

QLineEdit* CalendarWindow::AddFocusSink() {
    dummy_ = new QLineEdit(this);
    dummy_->setObjectName("Dummy");
    dummy_->setFrame(false);
    dummy_->setFixedSize(1, 1);
    dummy_->installEventFilter(this);
    return dummy_;
}

bool CalendarWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && mdi_) mdi_->ColorPicking(true);
    return QWidget::event(event);
}

bool CalendarWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dummy_) {
        if (event->type() == QEvent::FocusIn) CallHook(Hooks().takeFocus);
        if (event->type() == QEvent::KeyPress) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CalendarWindow::closeEvent(QCloseEvent* event) {
    if (Quitting) {
        event->accept();
        return;
    }
    // Closing is unchecking the Window-menu item: the same toggle runs, with its menu groups and
    // its refresh.
    event->ignore();
    if (mdi_ && mdi_->WindowItemChecked(menuItem_.toUtf8().constData())) {
        mdi_->ClickWindowItem(menuItem_.toUtf8().constData());
    } else if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->hide();
    }
}

void CalendarWindow::keyPressEvent(QKeyEvent* event) {
    // The keyboard steps through time from every calendar window.
    if (Windows().timeAstro) QCoreApplication::sendEvent(Windows().timeAstro, event);
}

void CalendarWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) InfoBox();
    event->accept();
}

}  // namespace orv
