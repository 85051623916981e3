#include "shell/calendar_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <algorithm>

#include "foundation/colors.h"
#include "foundation/preferences_store.h"
#include "foundation/shell_hooks.h"
#include "shell/frame_placement.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/text_widths.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"

namespace orv {

CalendarWindow::CalendarWindow(OrvendalMDI* mdi, const char* name, const char* caption) : mdi_(mdi) {
    setObjectName(name);
    setWindowTitle(caption);
    // The window itself holds the focus when it is activated (its keys go to the time panel); it
    // keeps it when the main window is activated again, where a window without a focus policy
    // would leave it to its frame, which drops every key.
    setFocusPolicy(Qt::ClickFocus);
    if (mdi_) mdi_->placement().TakesFocusItself(name);
    for (const PlacedWindow& w : PlacedWindows())
        if (QString(w.section) == name) menuItem_ = w.menuItem;
    for (const WindowRegistration& r : CalendarWindows())
        if (QString(r.name) == name) slot_ = r.slot;
    if (mdi_) mdi_->AddChild(this);
}

CalendarWindow::~CalendarWindow() {
    if (slot_ && Windows().*slot_ == this) Windows().*slot_ = nullptr;
}

void CalendarWindow::PickSampleColor(bool background) {
    if (!colorSample_) return;
    PickColor(*colorSample_, background);
    if (HasSetColor()) SetColor(colorSample_->Color(background), background);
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

void CalendarWindow::ReserveWidth(QWidget* control, const std::vector<std::string>& texts, bool bold) {
    if (!control) return;
    int widest = 0;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // A label's size hint takes in its minimum width: a probe with its looks stands in.
        QLabel probe;
        probe.setFont(label->font());
        probe.setFrameStyle(label->frameStyle());
        probe.setMargin(label->margin());
        probe.setIndent(label->indent());
        probe.setAlignment(label->alignment());
        probe.setContentsMargins(label->contentsMargins());
        // The probe gives the allowance for frame, margin and indent; the font's metrics each
        // text's width.
        const QFontMetrics fm(label->font());
        const auto textWidth = [&](const QString& text) {
            return fm.boundingRect(QRect(0, 0, 4000, 400), static_cast<int>(label->alignment()), text).width();
        };
        const QString sample = "0";
        probe.setText(sample);
        const int allowance = probe.sizeHint().width() - textWidth(sample);
        std::vector<QString> all;
        all.reserve(texts.size());
        for (const std::string& t : texts) all.push_back(QString::fromStdString(t));
        for (const size_t i : WidestTextCandidates(label->font(), all)) widest = std::max(widest, textWidth(all[i]));
        widest += allowance;
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // A button measures itself with each text, in each weight it is shown in.
        const QString kept = button->text();
        const QFont keptFont = button->font();
        QFont font = keptFont;
        for (const bool b : {false, bold}) {
            font.setBold(b);
            button->setFont(font);
            for (const std::string& t : texts) {
                button->setText(QString::fromStdString(t));
                widest = std::max(widest, button->sizeHint().width());
            }
        }
        button->setFont(keptFont);
        button->setText(kept);
    }
    control->setMinimumWidth(widest);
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
    } else {
        CloseFrame(mdi_, qobject_cast<QMdiSubWindow*>(parentWidget()));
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
