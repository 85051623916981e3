#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <fstream>
#include <string>

#include "foundation/gregorian.h"
#include "foundation/month_grid.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "lunar/lunar_state.h"
#include "lunar/yerm_eras.h"
#include "shell/application.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "sessions_support.h"
#include "support/scratch_folder.h"
#include "ui_test_support.h"

namespace orv {
namespace {

class MonthlyTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2023, 1, 31);
        grid_ = dynamic_cast<Monthly*>(Windows().monthly);
        ASSERT_NE(grid_, nullptr);
        if (!mdi_->WindowItemChecked("CalendarMonth")) mdi_->CalendarMonth_Click();
        grid_->calendars()->setCurrentIndex(Monthly::ISOEntry);
        grid_->calendars()->setCurrentIndex(Monthly::GregorianEntry);
    }
    Monthly* grid_ = nullptr;
    // The day number the time panel shows.
    static double ShownDay() { return Floor(Windows().timeAstro->fixedDayNum()->text().toDouble()); }
};

TEST_F(MonthlyTest, ShowsTheMonthOfTheMomentWithItsDayHighlighted) {
    Show(GregorianToFixed(2024, 2, 10) + 0.5);
    EXPECT_TRUE(mdi_->WindowItemChecked("CalendarMonth"));
    EXPECT_TRUE(mdi_->WindowItemChecked("GregCal"));  // choosing the view opened its window item
    EXPECT_EQ(grid_->monthNames()->currentText(), "February");
    EXPECT_EQ(grid_->changeByYear()->value(), 2024);
    EXPECT_EQ(grid_->thisYear()->text(), "2024");
    // 1 February 2024 is a Thursday: cells 0-3 blank, day 1 in cell 4, day 29 in cell 32.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(grid_->isBlank(i)) << i;
    EXPECT_EQ(grid_->day(4)->text(), "1");
    EXPECT_EQ(grid_->day(32)->text(), "29");
    EXPECT_TRUE(grid_->isBlank(33));
    EXPECT_TRUE(grid_->isHighlighted(13));
    EXPECT_EQ(MonthlyActiveCell, 13);
    EXPECT_EQ(grid_->weekday(0)->text(), "Sunday");  // the Down layout shows full names
}

TEST_F(MonthlyTest, RedrawsOnlyTheCellsThatChange) {
    Show(GregorianToFixed(2023, 7, 10));
    int writes = grid_->cellWrites();
    Show(GregorianToFixed(2023, 7, 20) + 0.3);  // same month: no cell rewritten
    EXPECT_EQ(grid_->cellWrites(), writes);
    EXPECT_TRUE(grid_->isHighlighted(19 + 6));
    // July 2023 (31 days) and April 2023 (30 days) both begin on a Saturday: one cell blanks.
    Show(GregorianToFixed(2023, 4, 5));
    EXPECT_EQ(grid_->cellWrites(), writes + 1);
    EXPECT_TRUE(grid_->isBlank(30 + 6));
    EXPECT_FALSE(grid_->isBlank(29 + 6));
}

TEST_F(MonthlyTest, ClickingADayKeepsTheTimeOfDay) {
    Show(GregorianToFixed(2023, 1, 10) + 0.75);
    grid_->Days_Click(19);  // January 2023 starts in column 0: cell 19 is the 20th
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2023, 1, 20) + 0.75);
    grid_->Days_Click(40);  // a blank cell changes nothing
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2023, 1, 20) + 0.75);
}

TEST_F(MonthlyTest, PagingKeepsTheDayWithinTheNewMonth) {
    struct Case {
        int32_t y;
        int16_t m, d;
        bool next;
        int32_t ty;
        int16_t tm, td;
    };
    for (const Case& c : {Case{2023, 1, 31, true, 2023, 2, 24}, Case{2024, 1, 31, true, 2024, 2, 29},
                          Case{2023, 3, 31, true, 2023, 4, 30}, Case{2023, 12, 15, true, 2024, 1, 15},
                          Case{2023, 1, 15, false, 2022, 12, 15}, Case{2023, 3, 31, false, 2023, 2, 24}}) {
        Show(GregorianToFixed(c.y, c.m, c.d) + 0.4);
        if (c.next)
            grid_->NextMonth_Click();
        else
            grid_->PrevMonth_Click();
        EXPECT_EQ(CurrentMoment, GregorianToFixed(c.ty, c.tm, c.td)) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(grid_->monthNames()->currentIndex(), c.tm - 1);
        EXPECT_EQ(SuspendUpdates, 0);
    }
}

TEST_F(MonthlyTest, YearSpinnerAndKeys) {
    Show(GregorianToFixed(2023, 5, 6) + 0.5);
    grid_->changeByYear()->setValue(2030);
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2030, 5, 6));
    grid_->ThisYear_KeyDown(Qt::Key_PageUp, true, true);
    EXPECT_EQ(CurrentMoment, GregorianToFixed(3030, 5, 6));
    grid_->ThisYear_KeyDown(Qt::Key_Down, true, false);
    EXPECT_EQ(grid_->changeByYear()->value(), 3020);
    grid_->SetYearIncrement(true, false);
    EXPECT_EQ(grid_->changeByYear()->singleStep(), 10);
    grid_->SetYearIncrement(true, true);
    EXPECT_EQ(grid_->changeByYear()->singleStep(), 1000);
}

// A click on the year spinner's arrows steps by the modifiers held with that click: none 1 year,
// Shift 10, Ctrl 100, both 1000; a Ctrl pressed in the year box for a shortcut (Ctrl+J, which
// opens the Julian window) and released there is no Ctrl held at the next click. A turn of the
// wheel over it steps the same way, by the modifiers held with the turn. Reached by the keyboard,
// it steps by the keys' own modifiers, and Tab and Shift+Tab move on from it.
TEST_F(MonthlyTest, TheSpinnersStepFollowsTheModifiersHeldWithTheClick) {
    QSpinBox* spinner = grid_->changeByYear();
    const auto arrow = [spinner](QStyle::SubControl which) {
        QStyleOptionSpinBox option;
        option.initFrom(spinner);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                             QStyle::SC_SpinBoxEditField;
        option.buttonSymbols = spinner->buttonSymbols();
        option.frame = spinner->hasFrame();
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        return spinner->style()->subControlRect(QStyle::CC_SpinBox, &option, which, spinner).center();
    };
    const auto click = [&](QStyle::SubControl which, Qt::KeyboardModifiers held) {
        QTest::mouseClick(spinner, Qt::LeftButton, held, arrow(which));
        QApplication::processEvents();
    };
    QApplication::setActiveWindow(mdi_);
    Show(GregorianToFixed(2026, 5, 6) + 0.5);
    // Ctrl pressed in the year box, J typed with it, and Ctrl let go where the focus went.
    QTest::mouseClick(grid_->thisYear(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), grid_->thisYear());
    QTest::keyPress(mdi_->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(mdi_->windowHandle(), Qt::Key_J, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(mdi_->WindowItemChecked("JulianCal"));
    ASSERT_NE(QApplication::focusWidget(), grid_->thisYear());
    QTest::keyRelease(mdi_->windowHandle(), Qt::Key_Control, Qt::NoModifier);
    QApplication::processEvents();
    click(QStyle::SC_SpinBoxUp, Qt::NoModifier);
    EXPECT_EQ(spinner->value(), 2027) << "a plain click after Ctrl+J";
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2027, 5, 6));
    struct Case {
        const char* what;
        Qt::KeyboardModifiers held;
        int step;
    };
    for (const Case& c : {Case{"plain", Qt::NoModifier, 1}, Case{"Shift", Qt::ShiftModifier, 10},
                          Case{"Ctrl", Qt::ControlModifier, 100},
                          Case{"Shift+Ctrl", Qt::ShiftModifier | Qt::ControlModifier, 1000}}) {
        const int from = spinner->value();
        click(QStyle::SC_SpinBoxUp, c.held);
        EXPECT_EQ(spinner->value(), from + c.step) << c.what << " on the up arrow";
        click(QStyle::SC_SpinBoxDown, c.held);
        EXPECT_EQ(spinner->value(), from) << c.what << " on the down arrow";
    }
    // One notch of the wheel, away from the user (up) or towards (down), over the spinner.
    const auto turn = [spinner](int notches, Qt::KeyboardModifiers held) {
        const QPointF at = QRectF(spinner->rect()).center();
        QWheelEvent wheel(at, spinner->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, held,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(spinner, &wheel);
        QApplication::processEvents();
    };
    // From the largest step down to none: a turn that took the last click's step or the last
    // turn's would step too far.
    for (const Case& c : {Case{"Shift+Ctrl", Qt::ShiftModifier | Qt::ControlModifier, 1000},
                          Case{"Ctrl", Qt::ControlModifier, 100}, Case{"Shift", Qt::ShiftModifier, 10},
                          Case{"plain", Qt::NoModifier, 1}}) {
        const int from = spinner->value();
        turn(1, c.held);
        EXPECT_EQ(spinner->value(), from + c.step) << c.what << " with the wheel turned up";
        turn(-1, c.held);
        EXPECT_EQ(spinner->value(), from) << c.what << " with the wheel turned down";
    }
    click(QStyle::SC_SpinBoxUp, Qt::ShiftModifier | Qt::ControlModifier);
    // Reached by Shift+Tab, the spinner steps as the year box does, by the modifiers typed with
    // the key: not by the step of the last click (Shift+Ctrl above).
    for (const Case& c : {Case{"Up", Qt::NoModifier, 1}, Case{"Shift+Up", Qt::ShiftModifier, 10},
                          Case{"Ctrl+Up", Qt::ControlModifier, 100}}) {
        spinner->setFocus(Qt::BacktabFocusReason);
        const int from = spinner->value();
        QTest::keyClick(mdi_->windowHandle(), Qt::Key_Up, c.held);
        QApplication::processEvents();
        EXPECT_EQ(spinner->value(), from + c.step) << c.what << " in the spinner";
    }
    for (const bool shift : {false, true}) {
        spinner->setFocus(Qt::BacktabFocusReason);
        const int from = spinner->value();
        QTest::keyClick(mdi_->windowHandle(), Qt::Key_Tab, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), spinner) << (shift ? "Shift+Tab" : "Tab") << " kept the focus in the spinner";
        EXPECT_EQ(spinner->value(), from);
    }
}

// Each view's year spinner runs from the view's year of the first supported day to its year of
// the last: at either limit the spinner stands at its end, and paging, spinning and the year keys
// stop there without an error.
class MonthlyBoundsTest : public MonthlyTest {
protected:
    void ExpectBoundedBySupportedDays(int entry) {
        QSpinBox* spinner = grid_->changeByYear();
        grid_->calendars()->setCurrentIndex(entry);
        const std::string what = grid_->calendars()->itemText(entry).toStdString();
        for (const bool last : {false, true}) {
            const std::string end = what + (last ? ", last day" : ", first day");
            ASSERT_NO_THROW(Show(last ? MaxFixedDay : MinFixedDay)) << end;
            EXPECT_EQ(spinner->value(), last ? spinner->maximum() : spinner->minimum()) << end;
            for (int i = 0; i < 14; ++i)
                ASSERT_NO_THROW(last ? grid_->NextMonth_Click() : grid_->PrevMonth_Click()) << end << ", page " << i;
            ASSERT_NO_THROW(last ? spinner->stepUp() : spinner->stepDown()) << end;
            ASSERT_NO_THROW(grid_->ThisYear_KeyDown(last ? Qt::Key_PageUp : Qt::Key_PageDown, true, true)) << end;
            EXPECT_EQ(spinner->value(), last ? spinner->maximum() : spinner->minimum()) << end;
            EXPECT_EQ(CurrentMoment, last ? MaxFixedDay : MinFixedDay) << end;
        }
        // Back to a year in the middle from the last.
        ASSERT_NO_THROW(spinner->setValue((spinner->minimum() + spinner->maximum()) / 2)) << what;
        EXPECT_GT(CurrentMoment, MinFixedDay) << what;
        EXPECT_LT(CurrentMoment, MaxFixedDay) << what;
    }
    testing::ScratchFolder folder_{"orv_monthly_"};
};

TEST_F(MonthlyBoundsTest, EveryViewsYearSpinnerIsBoundedByTheSupportedDays) {
    for (int entry = 0; entry < Monthly::EntryCount; ++entry) ExpectBoundedBySupportedDays(entry);
}

// Under a progressive era file the Yerm view counts its yerms through eras of other lengths, some
// with a yerm 0: era 0 of 25544 days (yerms 0 to 52), era 1 of 25101 (yerms 1 to 52), then eras
// repeated from either end of the file.
TEST_F(MonthlyBoundsTest, TheYermViewIsBoundedUnderAnEraFileToo) {
    const double start = GregorianToFixed(1990, 1, 1);
    std::ofstream(folder_ / "eras.txt", std::ios::binary)
        << "Test eras\r\n0\r\n" << GregorianEpoch << "\r\n0\r\n" << start << "\r\n" << start + 25544 << "\r\n"
        << start + 25544 + 25101 << "\r\n";
    YermEraPath = (folder_ / "eras.txt").string();
    ExpectBoundedBySupportedDays(Monthly::YermEntry);
    EXPECT_EQ(YermEraPath, (folder_ / "eras.txt").string());
    QSpinBox* spinner = grid_->changeByYear();
    struct Case {
        int from, to;  // spinner values in era 0
        int shown;     // the yerm shown then
        int era;
    };
    for (const Case& c : {Case{52, 53, 1, 1}, Case{52, 104, 52, 1}, Case{0, -1, 52, -1}, Case{1, 106, 2, 2}}) {
        Show(start + 10);
        spinner->setValue(c.from);
        ASSERT_EQ(lunar::YermCalendarRecord().EraNumber, 0) << c.from;
        spinner->setValue(c.to);
        EXPECT_EQ(spinner->value(), c.shown) << c.from << " to " << c.to;
        EXPECT_EQ(lunar::YermCalendarRecord().EraNumber, c.era) << c.from << " to " << c.to;
    }
}

// The oriental grid asked for years far beyond its arithmetic (a 16-bit cycle count) stops at the
// years of the supported days: 1 January 12000 lies in the year that began in 11999, since no
// oriental New Year falls before 21 January; 7 September -6937 in the year that began in -6937.
TEST_F(MonthlyTest, TheOrientalGridStopsAtTheYearsOfTheSupportedDays) {
    grid_->calendars()->setCurrentIndex(Monthly::ChineseEntry);
    QSpinBox* spinner = grid_->changeByYear();
    struct Case {
        int year;
        int shown;
    };
    for (const Case& c : {Case{30024, 11999}, Case{100000, 11999}, Case{-100000, -6937}, Case{-30024, -6937}}) {
        Show(GregorianToFixed(2023, 6, 1));
        ASSERT_NO_THROW(spinner->setValue(c.year)) << c.year;
        EXPECT_EQ(spinner->value(), c.shown) << c.year;
        EXPECT_EQ(grid_->thisYear()->text().toInt(), c.shown) << c.year;
        ASSERT_NO_THROW(c.year > 0 ? grid_->NextMonth_Click() : grid_->PrevMonth_Click()) << c.year;
        EXPECT_EQ(spinner->value(), c.shown) << c.year;
    }
}

// The Yerm view's years are yerm numbers of the era of the date shown: the spinner one past the
// era's last yerm goes to the first yerm of the next era, one before its first to the last yerm of
// the era before, never two eras on.
TEST_F(MonthlyTest, TheYermSpinnerStepsOneYermAcrossTheEndsOfAnEra) {
    grid_->calendars()->setCurrentIndex(Monthly::YermEntry);
    QSpinBox* spinner = grid_->changeByYear();
    Show(GregorianToFixed(2023, 6, 1));
    const int16_t era = lunar::YermCalendarRecord().EraNumber;
    struct Case {
        int from, to;  // spinner values
        int shown;     // the yerm shown then
        int eraStep;   // the era it lies in, from the first
    };
    for (const Case& c : {Case{52, 53, 1, 1}, Case{1, 0, 52, -1}, Case{52, 105, 1, 2}, Case{2, -51, 1, -1},
                          Case{2, -52, 52, -2}}) {
        Show(GregorianToFixed(2023, 6, 1));
        spinner->setValue(c.from);
        ASSERT_EQ(lunar::YermCalendarRecord().EraNumber, era) << c.from;
        spinner->setValue(c.to);
        EXPECT_EQ(spinner->value(), c.shown) << c.from << " to " << c.to;
        EXPECT_EQ(lunar::YermCalendarRecord().EraNumber, era + c.eraStep) << c.from << " to " << c.to;
    }
}

// The Julian, Roman and Persian calendars have no year 0: the spinner steps over it both ways, and
// paging back from the first month of year 1 shows the last month of year -1.
TEST_F(MonthlyTest, CalendarsWithoutAYearZeroStepOverIt) {
    for (const int entry : {Monthly::JulianEntry, Monthly::RomanEntry, Monthly::PersianEntry}) {
        SCOPED_TRACE(entry);
        grid_->calendars()->setCurrentIndex(entry);
        QSpinBox* year = grid_->changeByYear();
        year->setValue(1);
        ASSERT_EQ(year->value(), 1);
        year->setValue(0);
        EXPECT_EQ(year->value(), -1);
        EXPECT_EQ(MonthlyYear, -1);
        year->setValue(0);
        EXPECT_EQ(year->value(), 1);
        EXPECT_EQ(MonthlyYear, 1);
        grid_->monthNames()->setCurrentIndex(0);
        grid_->PrevMonth_Click();
        EXPECT_EQ(year->value(), -1);
        EXPECT_EQ(grid_->monthNames()->currentIndex(), grid_->monthNames()->count() - 1);
    }
    // The Gregorian view counts a year 0.
    grid_->calendars()->setCurrentIndex(Monthly::GregorianEntry);
    grid_->changeByYear()->setValue(1);
    grid_->changeByYear()->setValue(0);
    EXPECT_EQ(grid_->changeByYear()->value(), 0);
}

TEST_F(MonthlyTest, DayCellKeysFollowTheLayout) {
    Show(GregorianToFixed(2023, 1, 15));  // Down layout after loading
    EXPECT_EQ(grid_->layoutButton()->text(), "&Across");
    grid_->Days_KeyDown(MonthlyActiveCell, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2023, 1, 8));
    grid_->Layout_Click();
    EXPECT_EQ(grid_->layoutButton()->text(), "&Down");
    EXPECT_EQ(grid_->weekday(0)->text(), "Sun");
    EXPECT_EQ(grid_->weekday(0)->toolTip(), "Sunday");
    grid_->Days_KeyDown(MonthlyActiveCell, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2023, 1, 7));
    grid_->Days_KeyDown(MonthlyActiveCell, Qt::Key_End, Qt::NoModifier);
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2023, 1, 31));
    grid_->Days_KeyDown(MonthlyActiveCell, Qt::Key_Home, Qt::NoModifier);
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2023, 1, 1));
    grid_->Days_KeyDown(MonthlyActiveCell, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2023, 1, 16));
    grid_->Days_KeyDown(MonthlyActiveCell, Qt::Key_PageDown, Qt::NoModifier);
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2023, 2, 16));
}

// Tab and Shift+Tab typed in a day cell walk to the next and the previous day, across the ends of
// the month and of the year, in either layout: the day the time panel shows, the highlighted cell
// and the month list follow, and the focus stays in the highlighted cell for the next key.
TEST_F(MonthlyTest, TabAndShiftTabInADayCellWalkTheDays) {
    struct Case {
        const char* what;
        int32_t y;
        int16_t m, d;
        bool back;  // Shift+Tab
        int presses;
        int32_t ty;
        int16_t tm, td;
    };
    const Case cases[] = {
        {"Tab", 2023, 5, 15, false, 1, 2023, 5, 16},
        {"Shift+Tab", 2023, 5, 15, true, 1, 2023, 5, 14},
        {"Tab three times", 2023, 5, 15, false, 3, 2023, 5, 18},
        // April 2023 fills cells 6 to 35: blank cells stand on either side of it.
        {"Tab from the month's last day", 2023, 4, 30, false, 1, 2023, 5, 1},
        {"Tab over the month's end", 2023, 4, 29, false, 3, 2023, 5, 2},
        {"Shift+Tab from the month's first day", 2023, 4, 1, true, 1, 2023, 3, 31},
        {"Shift+Tab over the month's start", 2023, 4, 2, true, 3, 2023, 3, 30},
        {"Tab from the year's last day", 2023, 12, 31, false, 1, 2024, 1, 1},
        {"Shift+Tab from the year's first day", 2024, 1, 1, true, 1, 2023, 12, 31},
    };
    QApplication::setActiveWindow(mdi_);
    for (const bool across : {false, true}) {
        if (grid_->isAcross() != across) grid_->Layout_Click();
        for (const Case& c : cases) {
            Show(GregorianToFixed(c.y, c.m, c.d) + 0.5);
            QTest::mouseClick(grid_->day(MonthlyActiveCell), Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), grid_->day(MonthlyActiveCell)) << c.what;
            const double shown = ShownDay();
            for (int i = 0; i < c.presses; ++i) {
                // Typed on the keyboard: the window system hands the key to the main window.
                if (c.back)
                    QTest::keyClick(mdi_->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
                else
                    QTest::keyClick(mdi_->windowHandle(), Qt::Key_Tab);
                QApplication::processEvents();
            }
            const std::string where = std::string(c.what) + (across ? ", across" : ", down");
            EXPECT_EQ(ShownDay() - shown, GregorianToFixed(c.ty, c.tm, c.td) - GregorianToFixed(c.y, c.m, c.d))
                << where;
            EXPECT_TRUE(grid_->isHighlighted(MonthlyActiveCell)) << where;
            EXPECT_EQ(grid_->day(MonthlyActiveCell)->text(), QString::number(c.td)) << where;
            EXPECT_EQ(grid_->monthNames()->currentIndex(), c.tm - 1) << where;
            EXPECT_EQ(QApplication::focusWidget(), grid_->day(MonthlyActiveCell)) << where;
        }
    }
}

// 1024 x 768: a day cell clicked, then the grid closed by Ctrl+M, minimised or maximised by its
// buttons, its frame hidden, or another window made active: the focus leaves the cell, and the day
// stays where the click put it. Only a Tab or Shift+Tab typed steps across the grid's ends.
class MonthlyFocusTest : public testing::SessionsFixture {
protected:
    static double ShownDay() { return Floor(Windows().timeAstro->fixedDayNum()->text().toDouble()); }
};

TEST_F(MonthlyFocusTest, TheDayStaysAsTheFocusLeavesTheGridWithoutAKey) {
    using testing::placement::FrameState;
    using testing::placement::Through;
    enum class Leave { CtrlM, Minimise, Maximise, MaximiseByDoubleClick, FrameHidden, OtherWindowActive };
    struct Case {
        const char* what;
        Leave leave;
    };
    const Case cases[] = {{"Ctrl+M", Leave::CtrlM},
                          {"the minimise button", Leave::Minimise},
                          {"the maximise button", Leave::Maximise},
                          {"a double-click on the title", Leave::MaximiseByDoubleClick},
                          {"the frame hidden", Leave::FrameHidden},
                          {"the Gregorian window made active", Leave::OtherWindowActive}};
    // The month's first and last days, and one inside: a step would cross to another month there.
    const int16_t days[] = {1, 15, 31};
    for (const Case& c : cases)
        for (const int16_t d : days) {
            const std::string when = std::string(c.what) + ", day " + std::to_string(d);
            platform_->settings.clear();
            Start(QSize(1024, 768));
            auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
            ASSERT_TRUE(grid && Frame("Monthly")->isVisible()) << when;
            CurrentMoment = GregorianToFixed(2025, 12, d) + 0.5;
            Windows().timeAstro->UpdateStatus();
            QLineEdit* cell = grid->day(MonthlyActiveCell);
            testing::ClickAt(cell, cell->rect().center(), cell->rect().center());
            ASSERT_EQ(QApplication::focusWidget(), cell) << when;
            const double day = ShownDay();
            ASSERT_EQ(day, GregorianToFixed(2025, 12, d)) << when;
            switch (c.leave) {
                case Leave::CtrlM:
                    Type(Qt::Key_M);
                    ASSERT_FALSE(grid->isVisible()) << when;
                    break;
                case Leave::Minimise:
                    testing::GiveState(mdi_, Frame("Monthly"), FrameState::Minimised, Through::Button);
                    ASSERT_TRUE(Frame("Monthly")->isMinimized()) << when;
                    break;
                case Leave::Maximise:
                case Leave::MaximiseByDoubleClick:
                    testing::GiveState(mdi_, Frame("Monthly"), FrameState::Maximised,
                                       c.leave == Leave::Maximise ? Through::Button : Through::DoubleClick);
                    ASSERT_TRUE(Frame("Monthly")->isMaximized()) << when;
                    break;
                case Leave::FrameHidden:
                    Frame("Monthly")->hide();
                    QApplication::processEvents();
                    break;
                case Leave::OtherWindowActive:
                    mdi_->area()->setActiveSubWindow(Frame("Gregorian"));
                    QApplication::processEvents();
                    break;
            }
            EXPECT_EQ(ShownDay() - day, 0) << when;
            EXPECT_EQ(CurrentMoment, GregorianToFixed(2025, 12, d) + 0.5) << when;
            QuitAndSave();
        }
}

// 1024 x 768, February 2026 (28 days) in the Gregorian view: a click on its first, a middle or its
// last day cell, the day perhaps stepped on in the time panel meanwhile (its title clicked, Page
// Up), then Month goes and comes back, or the focus comes back to it: the day never moves, and the
// focus is on the displayed day's cell, where Right steps the day at once and a click on another
// day's cell chooses it.
TEST_F(MonthlyFocusTest, TheDayStaysAndItsCellHasTheFocusAsMonthComesBack) {
    using testing::placement::FrameState;
    using testing::placement::Through;
    enum class Back { CtrlMTwice, CloseBoxThenWindowMenu, MinimiseRestore, MaximiseRestore, SystemMenuEscape,
                      OtherFrameThenTitle };
    struct Route {
        const char* what;
        Back back;
    };
    const Route routes[] = {{"Ctrl+M twice", Back::CtrlMTwice},
                            {"the close box, then the Window menu", Back::CloseBoxThenWindowMenu},
                            {"minimised and restored", Back::MinimiseRestore},
                            {"maximised and restored", Back::MaximiseRestore},
                            {"its system menu opened and closed by Escape", Back::SystemMenuEscape},
                            {"Gregorian made active, then a click on Month's title", Back::OtherFrameThenTitle}};
    const int16_t days[] = {1, 15, 28};
    QAction* monthItem = nullptr;
    for (const Route& r : routes)
        for (const int16_t d : days)
            for (const bool stepped : {false, true}) {
                const std::string when = std::string(r.what) + ", day " + std::to_string(d) +
                                         (stepped ? ", Page Up in the time panel first" : "");
                platform_->settings.clear();
                Start(QSize(1024, 768));
                auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
                QMdiSubWindow* frame = Frame("Monthly");
                ASSERT_TRUE(grid && frame->isVisible()) << when;
                monthItem = mdi_->findChild<QAction*>("CalendarMonth");
                ASSERT_NE(monthItem, nullptr);
                grid->calendars()->setCurrentIndex(Monthly::GregorianEntry);
                CurrentMoment = GregorianToFixed(2026, 2, d) + 0.5;
                Windows().timeAstro->UpdateStatus();
                QApplication::processEvents();
                QLineEdit* cell = grid->day(MonthlyActiveCell);
                testing::ClickAt(cell, cell->rect().center(), cell->rect().center());
                ASSERT_EQ(QApplication::focusWidget(), cell) << when;
                ASSERT_EQ(ShownDay(), GregorianToFixed(2026, 2, d)) << when;
                if (stepped) {
                    QMdiSubWindow* panel = Frame("TimeAstro");
                    testing::ClickFrame(panel, testing::TitleBarButton(panel, QStyle::SC_TitleBarLabel).center());
                    QTest::keyClick(mdi_->windowHandle(), Qt::Key_PageUp);
                    QApplication::processEvents();
                    ASSERT_EQ(ShownDay(), GregorianToFixed(2026, 2, d) + 7) << when;
                }
                const double day = ShownDay();
                switch (r.back) {
                    case Back::CtrlMTwice:
                        Type(Qt::Key_M);
                        ASSERT_FALSE(frame->isVisible()) << when;
                        Type(Qt::Key_M);
                        break;
                    case Back::CloseBoxThenWindowMenu:
                        QTest::qWait(250);  // as a user's mouse reaches the box
                        testing::ClickFrame(frame, testing::TitleBarButton(frame, QStyle::SC_TitleBarCloseButton).center());
                        ASSERT_FALSE(frame->isVisible()) << when;
                        monthItem->trigger();
                        break;
                    case Back::MinimiseRestore:
                    case Back::MaximiseRestore: {
                        const FrameState state =
                            r.back == Back::MinimiseRestore ? FrameState::Minimised : FrameState::Maximised;
                        testing::GiveState(mdi_, frame, state, Through::Button);
                        ASSERT_EQ(testing::StateOf(frame), state) << when;
                        testing::GiveState(mdi_, frame, FrameState::Normal, Through::Button);
                        break;
                    }
                    case Back::SystemMenuEscape: {
                        QTest::qWait(250);
                        testing::ClickFrame(frame, testing::TitleBarButton(frame, QStyle::SC_TitleBarSysMenu).center());
                        QWidget* menu = QApplication::activePopupWidget();
                        ASSERT_NE(menu, nullptr) << when;
                        QTest::keyClick(menu, Qt::Key_Escape);
                        break;
                    }
                    case Back::OtherFrameThenTitle:
                        mdi_->area()->setActiveSubWindow(Frame("Gregorian"));
                        QApplication::processEvents();
                        testing::ClickFrame(frame, testing::TitleBarButton(frame, QStyle::SC_TitleBarLabel).center());
                        break;
                }
                QApplication::processEvents();
                ASSERT_TRUE(frame->isVisible()) << when;
                EXPECT_EQ(testing::StateOf(frame), FrameState::Normal) << when;
                EXPECT_EQ(ShownDay() - day, 0) << when;
                EXPECT_TRUE(grid->isHighlighted(MonthlyActiveCell)) << when;
                EXPECT_EQ(QApplication::focusWidget(), grid->day(MonthlyActiveCell))
                    << when << ": the focus in "
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
                // The keys of the day cells work at once, and a click still chooses a day.
                QTest::keyClick(mdi_->windowHandle(), Qt::Key_Right);
                QApplication::processEvents();
                EXPECT_EQ(ShownDay() - day, grid->isAcross() ? 1 : 7) << when << ", then Right";
                const int other = MonthlyFirstColumn + (MonthlyDay == 3 ? 4 : 2);  // another day: the 3rd or the 5th
                QLineEdit* clicked = grid->day(other);
                testing::ClickAt(clicked, clicked->rect().center(), clicked->rect().center());
                EXPECT_EQ(ShownDay(), GregorianToFixed(MonthlyYear, MonthlyMonth, static_cast<int16_t>(other - MonthlyFirstColumn + 1)))
                    << when << ", then a click on a day";
                EXPECT_EQ(QApplication::focusWidget(), grid->day(MonthlyActiveCell)) << when << ", then a click on a day";
                QuitAndSave();
            }
}

TEST_F(MonthlyTest, AcrossLayoutFitsTheHeightToTheWeeks) {
    grid_->Layout_Click();  // Across
    Show(GregorianToFixed(2015, 2, 10));  // 28 days from a Sunday: four week rows
    const int fourRows = grid_->gridHeightTwips();
    Show(GregorianToFixed(2015, 3, 10));  // 31 days from a Sunday: five week rows
    EXPECT_EQ(grid_->gridHeightTwips() - fourRows, kGridCellHeight + 40);
    grid_->Layout_Click();  // Down keeps the full height
    EXPECT_EQ(grid_->gridHeightTwips(), fourRows + 2 * (kGridCellHeight + 40) + 20);
}

TEST_F(MonthlyTest, IsoViewShowsWeekAndWeekday) {
    Show(GregorianToFixed(2020, 12, 31));
    grid_->calendars()->setCurrentIndex(Monthly::ISOEntry);
    EXPECT_EQ(grid_->monthNames()->currentText(), "Week 49-End");
    EXPECT_EQ(grid_->day(0)->text(), "49-1");
    EXPECT_EQ(grid_->day(34)->text(), "53-7");
    EXPECT_TRUE(grid_->isBlank(35));
    EXPECT_TRUE(grid_->isHighlighted(31));
    grid_->NextMonth_Click();  // the next ISO year, same day of the group
    EXPECT_EQ(grid_->changeByYear()->value(), 2021);
    EXPECT_EQ(grid_->monthNames()->currentIndex(), 0);
}

TEST_F(MonthlyTest, HebrewViewNamesTheWeekdayPlanets) {
    Show(GregorianToFixed(2024, 4, 23));
    grid_->calendars()->setCurrentIndex(Monthly::HebrewEntry);
    ASSERT_EQ(grid_->calendars()->currentIndex(), Monthly::HebrewEntry);
    // Down layout: the full name in the header, the planet alone in its tooltip.
    EXPECT_EQ(grid_->weekday(0)->toolTip(), "Chamah = Sun");
    EXPECT_EQ(grid_->weekday(6)->toolTip(), "Shabbtai = Saturn");
    grid_->Layout_Click();  // Across: the full name, then the planet in parentheses
    EXPECT_EQ(grid_->weekday(0)->toolTip(), grid_->weekday(0)->toolTip().section(" (", 0, 0) + " (Chamah = Sun)");
    EXPECT_TRUE(grid_->weekday(0)->toolTip().startsWith("Yom ")) << grid_->weekday(0)->toolTip().toStdString();
    grid_->Layout_Click();
    grid_->calendars()->setCurrentIndex(Monthly::GregorianEntry);
    EXPECT_EQ(grid_->weekday(0)->toolTip(), "");  // no planets outside the Hebrew view
}

TEST_F(MonthlyTest, ClosingHidesAndUnchecks) {
    grid_->close();
    EXPECT_FALSE(mdi_->WindowItemChecked("CalendarMonth"));
    EXPECT_FALSE(grid_->isVisible());
}

}  // namespace
}  // namespace orv
