// The month grid's handlers that move the displayed moment: day cells, the month list, paging,
// the year spinner and box, the keys of the day cells, of the buttons and of the focus sinks.
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <algorithm>

#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "platform/platform.h"
#include "shell/frame_placement.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"

namespace orv {
namespace {

void Refresh() {
    if (Windows().timeAstro) Windows().timeAstro->UpdateStatus();
}

}  // namespace

double CalendarView::ClickMoment(double dayStart, double moment) { return dayStart + Modulo(moment, 1); }

void Monthly::Days_Click(int index) {
    if (index < 0 || index > 41) return;
    if (looks_[index] != Look::Blank && SelectedCalendar) {
        UnHighlightDay();
        MonthlyDay = static_cast<int16_t>(index - MonthlyFirstColumn + 1);
        GoToGridDate();
    }
    SetFocusOnActiveCell();
}

void Monthly::GoToGridDate() {
    if (!SelectedCalendar) return;
    CurrentMoment = SelectedCalendar->ClickMoment(ViewToFixed(MonthlyYear, MonthlyMonth, MonthlyDay), CurrentMoment);
    Refresh();
}

void Monthly::MonthNames_Click() {
    if (IgnoreMonthClicks >= 1) {
        --IgnoreMonthClicks;
        return;
    }
    UnHighlightDay();
    if (MonthlyDay < 1 || !SelectedCalendar || monthNames_->currentIndex() < 0) return;
    const auto m = static_cast<int16_t>(monthNames_->currentIndex() + 1);
    CurrentMoment = ViewToFixed(MonthlyYear, m, 1);
    const ViewDate d = ViewGetDate();
    MonthlyYear = d.year;
    MonthlyDay = DayKeptInMonth(MonthlyDay, d.daysInMonth);
    CurrentMoment = CurrentMoment + MonthlyDay - 1;
    Refresh();
    FitGridHeight();
}

bool Monthly::PageBeyondYears(int direction) {
    if (direction < 0 ? MonthlyYear > changeByYear_->minimum() : MonthlyYear < changeByYear_->maximum()) return false;
    CurrentMoment = direction < 0 ? MinFixedDay - 1.0 : MaxFixedDay + 1.0;
    Refresh();
    FitGridHeight();
    return true;
}

void Monthly::PrevMonth_Click() {
    UnHighlightDay();
    if (monthNames_->currentIndex() >= 1) {
        monthNames_->setCurrentIndex(monthNames_->currentIndex() - 1);
    } else {
        if (PageBeyondYears(-1)) return;
        const SuspendedUpdates paging;
        changeByYear_->setValue(MonthlyYear - 1);
        platform().PumpEvents(Platform::Pump::Repaint);
        MonthlyMonth = static_cast<int16_t>(monthNames_->count());
        if (monthNames_->currentIndex() == monthNames_->count() - 1)
            MonthNames_Click();  // already on the last entry: the selection changes nothing to signal
        else
            monthNames_->setCurrentIndex(monthNames_->count() - 1);
    }
    GoToGridDate();
    FitGridHeight();
}

void Monthly::NextMonth_Click() {
    UnHighlightDay();
    if (monthNames_->currentIndex() < monthNames_->count() - 1) {
        monthNames_->setCurrentIndex(monthNames_->currentIndex() + 1);
    } else {
        if (PageBeyondYears(1)) return;
        MonthlyMonth = 1;
        const SuspendedUpdates paging;
        changeByYear_->setValue(MonthlyYear + 1);
        platform().PumpEvents(Platform::Pump::Repaint);
        if (monthNames_->currentIndex() == 0)
            MonthNames_Click();
        else
            monthNames_->setCurrentIndex(0);
    }
    GoToGridDate();
    FitGridHeight();
}

void Monthly::ChangeByYear_Change() {
    const int value = changeByYear_->value();
    if (value == MonthlyYear) return;
    const int entry = calendars_->currentIndex();
    const bool noYearZero = entry == JulianEntry || entry == RomanEntry || entry == PersianEntry;
    if (noYearZero && value == 0) {
        changeByYear_->setValue(MonthlyYear < 1 ? 1 : -1);
        return;
    }
    MonthlyYear = value;
    thisYear_->setText(QString::number(value));
    if (!SelectedCalendar) return;
    if (!AltCalendar && SelectedCalendar->MonthNamesTakeYear()) {
        const int before = monthNames_->count();
        SelectedCalendar->SetMonthNames(monthNames_, MonthlyYear);
        if (monthNames_->count() != before && entry == HebrewEntry && MonthlyMonth > 6 && UpdatingMonth == 0)
            MonthlyMonth = static_cast<int16_t>(MonthlyMonth + (before == 12 ? 1 : -1));
    }
    if (UpdatingMonth > 0) return;
    CurrentMoment = ViewToFixed(MonthlyYear, MonthlyMonth, MonthlyDay);
    if (SuspendUpdates == 0) Refresh();
}

void Monthly::ThisYear_KeyDown(int keyCode, bool shift, bool ctrl) {
    const int step = (shift ? 10 : 1) * (ctrl ? 100 : 1);
    int delta = 0;
    switch (keyCode) {
        case Qt::Key_Down:
        case Qt::Key_Minus: delta = -step; break;
        case Qt::Key_Up:
        case Qt::Key_Plus: delta = step; break;
        case Qt::Key_PageUp: delta = std::max(step, 10); break;
        case Qt::Key_PageDown: delta = -std::max(step, 10); break;
        default: return;
    }
    const int value = changeByYear_->value() + delta;
    changeByYear_->setValue(delta < 0 ? std::max(value, changeByYear_->minimum())
                                      : std::min(value, changeByYear_->maximum()));
}

void Monthly::SetYearIncrement(bool shift, bool ctrl) {
    changeByYear_->setSingleStep((shift ? 10 : 1) * (ctrl ? 100 : 1));
}

void Monthly::StepDays(double days) {
    if (Windows().timeAstro) Windows().timeAstro->DayUpDown(days < 0 ? -1 : 1, days < 0 ? -days : days);
}

void Monthly::Days_KeyDown(int index, int keyCode, Qt::KeyboardModifiers modifiers) {
    (void)index;
    const bool across = isAcross();
    const bool keypad = modifiers & Qt::KeypadModifier;
    auto columnMove = [&](int sign) { StepDays(sign * (across ? 1 : 7)); };
    auto rowMove = [&](int sign) { StepDays(sign * (across ? 7 : 1)); };
    switch (keyCode) {
        case Qt::Key_Backspace: StepDays(-1); break;
        case Qt::Key_Minus:
            if (keypad) StepDays(-1);
            break;
        case Qt::Key_Plus:
            if (keypad) StepDays(1);
            break;
        case Qt::Key_Left: columnMove(-1); break;
        case Qt::Key_Right: columnMove(1); break;
        case Qt::Key_Up: rowMove(-1); break;
        case Qt::Key_Down: rowMove(1); break;
        case Qt::Key_4:
            if (keypad) columnMove(-1);
            break;
        case Qt::Key_6:
            if (keypad) columnMove(1);
            break;
        case Qt::Key_8:
            if (keypad) rowMove(-1);
            break;
        case Qt::Key_2:
            if (keypad) rowMove(1);
            break;
        case Qt::Key_PageUp: PrevMonth_Click(); break;
        case Qt::Key_PageDown: NextMonth_Click(); break;
        case Qt::Key_Home: Days_Click(MonthlyFirstColumn); break;
        case Qt::Key_End: Days_Click(MonthlyFirstColumn + MonthlyDaysInMonth - 1); break;
        case Qt::Key_0:
            if (keypad) Days_Click(MonthlyFirstColumn);
            break;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            if (keypad) Days_Click(MonthlyFirstColumn + MonthlyDaysInMonth - 1);
            break;
        case Qt::Key_5:
            if (keypad) Days_Click(static_cast<int>(Ceiling(MonthlyDaysInMonth / 2.0)) - 1 + MonthlyFirstColumn);
            break;
        case Qt::Key_Escape:
            // The time panel takes the focus, and with it comes on top; nothing else happens.
            if (TimeAstro* panel = Windows().timeAstro; panel && panel->isVisible() && panel->fixedDayNum())
                panel->fixedDayNum()->setFocus(Qt::OtherFocusReason);
            return;
        default:
            // Every other key is the time panel's.
            if (Windows().timeAstro) {
                QKeyEvent forwarded(QEvent::KeyPress, keyCode, modifiers);
                QCoreApplication::sendEvent(Windows().timeAstro, &forwarded);
            }
            break;
    }
    SetFocusOnActiveCell();
}

void Monthly::DummySOM_GotFocus() {
    StepDays(-1);
    SetFocusOnActiveCell();
}

void Monthly::DummyEOM_GotFocus() {
    StepDays(1);
    SetFocusOnActiveCell();
}

bool Monthly::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // The spinner steps by the increment of the modifiers held with the click itself (or the
    // wheel's turn): a Ctrl pressed for a shortcut and released in another window is no Ctrl held
    // at the next click.
    if (watched == changeByYear_ && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                                     type == QEvent::Wheel)) {
        const Qt::KeyboardModifiers held = static_cast<QInputEvent*>(event)->modifiers();
        SetYearIncrement(held & Qt::ShiftModifier, held & Qt::ControlModifier);
    }
    if (watched == changeByYear_ && type == QEvent::MouseButtonRelease) {
        // A click on a spinner arrow leaves the year box with the focus and its year selected.
        thisYear_->setFocus(Qt::MouseFocusReason);
        thisYear_->selectAll();
        return false;
    }
    if (watched == thisYear_ && type == QEvent::FocusIn) {
        SelectAllText(thisYear_);
        return false;
    }
    if (type == QEvent::FocusIn && !focusing_) {
        // Only a Tab or Shift+Tab typed in the grid chooses by moving the focus: the next day cell
        // acts as clicked, and the sinks past the month's ends step across them. Any other focus
        // that comes to a sink or to another day's cell (the frame shown, restored or activated
        // again and giving back the control it remembered, a popup or its system menu closed, the
        // focus handed on as the frame hides) chooses nothing: it goes on to the displayed day.
        const auto day = std::find(days_.begin(), days_.end(), watched);
        const bool cell = day != days_.end();
        if (typedTab_) {
            if (watched == dummySOM_) {
                DummySOM_GotFocus();
            } else if (watched == dummyEOM_) {
                DummyEOM_GotFocus();
            } else if (watched == dummy_) {
                SetFocusOnActiveCell();
            } else if (cell) {
                Days_Click(static_cast<int>(day - days_.begin()));
            }
        } else if (cell || watched == dummySOM_ || watched == dummyEOM_ || watched == dummy_) {
            SetFocusOnActiveCell();
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        for (int i = 0; i < 42; ++i)
            if (watched == days_[i]) {
                Days_Click(i);
                return true;
            }
        for (QLabel* header : weekdays_)
            if (watched == header) {
                SetFocusOnActiveCell();
                return true;
            }
    }
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        // Tab and Shift+Tab typed in a day cell or a button move the focus as anywhere; the focus
        // steps they make are the user's (the focus sinks past the month's ends step the day).
        if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            !typedTab_ && (watched == prevMonth_ || watched == nextMonth_ || watched == layout_ ||
                           std::find(days_.begin(), days_.end(), watched) != days_.end())) {
            const QScopedValueRollback<bool> typed(typedTab_, true);
            focusNextPrevChild(k == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (watched == thisYear_ || watched == changeByYear_) {
            // The spinner, reached by Shift+Tab, steps as its year box does, by the modifiers held
            // with the key (not by the increment of the last click).
            if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown ||
                ((k == Qt::Key_Plus || k == Qt::Key_Minus) && (key->modifiers() & Qt::KeypadModifier))) {
                ThisYear_KeyDown(k, key->modifiers() & Qt::ShiftModifier, key->modifiers() & Qt::ControlModifier);
                return true;
            }
            // Typed text is not read; Tab and Shift+Tab move on from the year box as from the
            // spinner.
            if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            return watched == thisYear_;
        }
        if (watched == prevMonth_ || watched == nextMonth_ || watched == layout_) {
            // A button takes only its Space (a click) and Tab moves on from it; the arrows, which
            // would move the focus among the grid's controls, and every other key are the grid's,
            // which hands them to the time panel.
            if (k == Qt::Key_Space || k == Qt::Key_Tab || k == Qt::Key_Backtab) return false;
            keyPressEvent(key);
            return true;
        }
        for (int i = 0; i < 42; ++i)
            if (watched == days_[i]) {
                // Tab and Shift+Tab move the focus, as anywhere: the next day cell acts as
                // clicked, and the focus sinks past the month's first and last day step across
                // its ends.
                if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) &&
                    !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                    return false;
                Days_KeyDown(i, key->key(), key->modifiers());
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void Monthly::keyPressEvent(QKeyEvent* event) {
    // A key the grid's controls leave, or one the grid gets itself (it holds the focus before the
    // user chose one of its controls), is the time panel's.
    if (Windows().timeAstro) QCoreApplication::sendEvent(Windows().timeAstro, event);
}

void Monthly::mousePressEvent(QMouseEvent* event) {
    // A click on the window's background chooses the highlighted day, as a click on a weekday
    // header does, whichever button: the day keys work at once, and Escape only hands the focus on.
    SetFocusOnActiveCell();
    QWidget::mousePressEvent(event);
}

Monthly* CreateMonthGrid(OrvendalMDI* mdi) {
    auto* grid = new Monthly(mdi);
    {
        const SuspendedUpdates building;
        grid->InitCalendars(true);
        if (grid->calendars()->currentIndex() != Monthly::GregorianEntry && !grid->SelectedCalendar)
            grid->calendars()->setCurrentIndex(Monthly::GregorianEntry);  // until the Symmetry view exists
    }
    if (mdi) {
        // The frame takes the grid's whole size at once: the placement of the windows below the
        // grid is computed from it before the first refresh.
        QMdiSubWindow* frame = mdi->AddChild(grid);
        frame->resize(frame->sizeHint());
        frame->hide();
        // Opened, shown again or restored, the grid's keys work at once: the displayed day's cell
        // has the focus, not the grid itself, where the arrows only reach the time panel.
        mdi->placement().FocusGoesTo(grid->objectName().toStdString(),
                                     [grid = QPointer<Monthly>(grid)] { return grid ? grid->ActiveCell() : nullptr; });
    }
    Windows().monthly = grid;
    // A colour pick takes the shown calendar's colours again.
    Hooks().monthlyCalendarsClick = [grid] { grid->Calendars_Click(); };
    return grid;
}

}  // namespace orv
