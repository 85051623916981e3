#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>

#include <utility>
#include <vector>

#include "almanac/startup_state.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"
#include "solar/persian.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_rules.h"
#include "ui_test_support.h"
#include "windows/symmetry_window.h"

namespace orv {
namespace {

using testing::EventListed;
using testing::FindWidget;

class SymmetryWindowTest : public testing::ReportUiTest {
protected:
    void SetUp() override {
        ReportUiTest::SetUp();
        StartOn(2024, 6, 20);
        sym_ = dynamic_cast<Symmetry*>(Windows().symmetry);
        ASSERT_NE(sym_, nullptr);
        platform_->messages.clear();
    }
    QCheckBox* Leap() const { return sym_->findChild<QCheckBox*>("LeapCheckbox"); }
    QString Cell(int row, int col) { return FindWidget<QTableWidget>("SymStatusGrid")->item(row, col)->text(); }
    static void ShowGregorianMonthGrid() {
        auto* grid = static_cast<Monthly*>(Windows().monthly);
        grid->calendars()->setCurrentIndex(Monthly::GregorianEntry);
        ASSERT_EQ(grid->calendars()->currentIndex(), Monthly::GregorianEntry);
    }
    Symmetry* sym_ = nullptr;
};

TEST_F(SymmetryWindowTest, FirstStartShowsTheStandardCalendar) {
    EXPECT_TRUE(mdi_->WindowItemChecked("SymCal"));
    EXPECT_EQ(sym_->windowTitle(), "52/293 Symmetry454 (start Monday), Leap Week end December");
    auto* grid = static_cast<Monthly*>(Windows().monthly);
    EXPECT_EQ(grid->calendars()->currentIndex(), Monthly::SymmetryEntry);
    EXPECT_EQ(grid->calendars()->currentText(), "52/293 Symmetry454");
    EXPECT_FALSE(FindWidget<QComboBox>("LeapChoice")->isEnabled());
    EXPECT_EQ(FindWidget<QComboBox>("LeapChoice")->count(), 10);
}

TEST_F(SymmetryWindowTest, ShowsTheDateAndPostsItsObservances) {
    Show(SymToFixed(2024, 7, 4) + 0.5);
    EXPECT_EQ(FindWidget<ValueLabel>("SymmetryDateBox")->text(), "Thursday, July 4, 2024 ");
    EXPECT_EQ(FindWidget<ValueLabel>("SymCycleInfo")->text(), "266th year of 7th 293-year cycle AD");
    EXPECT_EQ(Cell(1, 1), "3");
    EXPECT_EQ(Cell(1, 2), "7");
    EXPECT_EQ(Cell(3, 4), "4+24=28");
    EXPECT_FALSE(Leap()->isChecked());
    EXPECT_TRUE(EventListed("248th USA Independence Day"));
    Show(SymNewYear(2027, false) - 3);  // in the leap week of 2026
    EXPECT_TRUE(Leap()->isChecked());
    EXPECT_TRUE(EventListed("Leap Week (Semaine de la R\xC3\xA9volution)"));
    Leap()->click();  // read only
    EXPECT_TRUE(Leap()->isChecked());
}

TEST_F(SymmetryWindowTest, JumpsAreEnabledOnlyWhileTheWindowIsShown) {
    for (const char* item : {"PrevMenu_16", "NextMenu_17", "NextMenu_18", "PrevMenu_35"})
        EXPECT_TRUE(mdi_->Item(item)->isEnabled()) << item;
    EXPECT_EQ(mdi_->Item("NextMenu_17")->text(), "52/293 Sym454 New &Year Moment");
    mdi_->SymCal_Click();
    for (const char* item : {"PrevMenu_16", "NextMenu_17", "NextMenu_18", "PrevMenu_35"})
        EXPECT_FALSE(mdi_->Item(item)->isEnabled()) << item;
    mdi_->SymCal_Click();
    Show(SymNewYear(1759, false) + 0.5);
    mdi_->Item("NextMenu_18")->trigger();
    EXPECT_EQ(CurrentMoment, SymNewYear(1759, false) + 0.5 + 107016);
    // A rule without a cycle offers no cycle jump, even once the window is shown again.
    sym_->findChild<QCheckBox*>("SymSoupMix")->click();
    platform_->messageAnswers.push_back(MsgAnswer::No);
    const int moy = FindSymLeapRule("MOY");
    ASSERT_GE(moy, 0);
    auto* leap = sym_->findChild<QComboBox*>("LeapChoice");
    leap->setCurrentIndex(moy);
    emit leap->activated(moy);
    EXPECT_EQ(SymLeapRule, "MOY");
    EXPECT_FALSE(mdi_->Item("NextMenu_18")->isEnabled());
    mdi_->SymCal_Click();
    mdi_->SymCal_Click();
    EXPECT_FALSE(mdi_->Item("PrevMenu_18")->isEnabled());
    EXPECT_TRUE(mdi_->Item("PrevMenu_17")->isEnabled());
    EXPECT_EQ(mdi_->Item("NextMenu_17")->text(), "MOY Sym454 New &Year Moment");
}

// A rule whose year length varies shows the length of the displayed year as soon as it is chosen,
// the same text the next refresh shows; a cycle rule shows its fixed mean.
TEST_F(SymmetryWindowTest, MeanYearShowsTheChosenRulesLength) {
    FindWidget<QCheckBox>("SymSoupMix")->click();
    Show(SymToFixed(2024, 7, 4) + 0.5);
    auto* leap = FindWidget<QComboBox>("LeapChoice");
    auto* mean = FindWidget<ValueLabel>("FixedMeanYear");
    for (const char* rule : {"MOY", "RAY", "52/293"}) {
        platform_->messageAnswers.push_back(MsgAnswer::No);
        const int index = FindSymLeapRule(rule);
        ASSERT_GE(index, 0) << rule;
        leap->setCurrentIndex(index);
        emit leap->activated(index);
        ASSERT_EQ(SymLeapRule, rule);
        const QString chosen = mean->text();
        EXPECT_NE(chosen, "(varies)") << rule;
        Show(CurrentMoment);
        EXPECT_EQ(mean->text(), chosen) << rule;
    }
    EXPECT_EQ(mean->text(), "365+71/293 days");
}

TEST_F(SymmetryWindowTest, ExperimentFreesTheControlsAndTheLeapWeekMonth) {
    FindWidget<QCheckBox>("SymSoupMix")->click();
    EXPECT_TRUE(FindWidget<QComboBox>("LeapChoice")->isEnabled());
    EXPECT_EQ(FindWidget<QComboBox>("LeapChoice")->count(), kSymLeapItemCount);
    EXPECT_TRUE(platform_->messages.empty());  // the rule stays 52/293: no information box
    // The quarter structure cycles on a click of the frame: SLS to SSL.
    auto* grid = static_cast<Monthly*>(Windows().monthly);
    Show(SymToFixed(2026, 6, 1));
    EXPECT_EQ(grid->monthNames()->count(), 12);
    sym_->SymMonths_Click();
    EXPECT_EQ(SymQuarterStructure, "SSL");
    EXPECT_EQ(FindWidget<QRadioButton>("Zur454")->text(), "4+4+5");
    EXPECT_EQ(grid->monthNames()->count(), 13);
    EXPECT_EQ(sym_->windowTitle(), "52/293 Symmetry445 (start Monday), Leap Week after December");
    // Choosing a rule shows its information box.
    platform_->messageAnswers.push_back(MsgAnswer::No);
    auto* leap = FindWidget<QComboBox>("LeapChoice");
    leap->setCurrentIndex(1);
    emit leap->activated(1);
    EXPECT_EQ(SymLeapRule, "93/524");
    ASSERT_FALSE(platform_->messages.empty());
    EXPECT_EQ(platform_->messages.back().title, "93/524 leap rule (start on Monday)");
    // Experiment off: the standard calendar again.
    FindWidget<QCheckBox>("SymSoupMix")->click();
    EXPECT_EQ(SymQuarterStructure, "SLS");
    EXPECT_EQ(SymLeapRule, "52/293");
    EXPECT_FALSE(FindWidget<QComboBox>("LeapChoice")->isEnabled());
}

TEST_F(SymmetryWindowTest, LeapYearReportsStartAtTheDisplayedCentury) {
    Show(SymToFixed(2024, 7, 4));
    ASSERT_TRUE(mdi_->ReportItem("ReportSymLeapMenu")->isEnabled());
    EXPECT_EQ(mdi_->ReportItem("ReportSymLeapMenu")->text(), "52/293 &Symmetry454 Leap Years");
    const std::string sym = RunItem("ReportSymLeapMenu", "sym.htm");
    EXPECT_NE(sym.find("52/293 Symmetry454 (start Monday) Leap Years"), std::string::npos);
    // The first cycle, then 14 cycles from 1759 (the cycle holding 2001), a column each.
    size_t columns = 0;
    for (size_t at = sym.find("<td align=right>"); at != std::string::npos; at = sym.find("<td align=right>", at + 1))
        ++columns;
    EXPECT_EQ(columns, 1u + 1u + 14u);
    EXPECT_NE(sym.find("2004"), std::string::npos);

    if (!mdi_->WindowItemChecked("PersianCal")) mdi_->PersianCal_Click();
    ASSERT_TRUE(mdi_->ReportItem("ReportPersianLeap")->isEnabled());
    const std::string persian = RunItem("ReportPersianLeap", "persian.csv");
    EXPECT_NE(persian.find("Leap Years"), std::string::npos);
    EXPECT_NE(persian.find("1403"), std::string::npos);  // a leap year of the century from 1401
    EXPECT_EQ(persian.find("1399"), std::string::npos);  // a leap year before it
    mdi_->PersianCal_Click();
    EXPECT_FALSE(mdi_->ReportItem("ReportPersianLeap")->isEnabled());
    EXPECT_EQ(finished_->paths.size(), 2u);
    EXPECT_EQ(SuspendUpdates, 0);
}

// "Again" after a Symmetry jump, and the jumps themselves, move from the displayed day whether or
// not the window is shown to keep its date: with the window closed they land where they land with
// it open. (The month grid shows another calendar, so nothing but the jump itself can renew the
// Symmetry date.)
TEST_F(SymmetryWindowTest, JumpsAndAgainRunFromTheDisplayedDayWithTheWindowClosed) {
    ShowGregorianMonthGrid();
    // Next Fixed Easter, then the window closed and Again three times: each a year on (2026 has a
    // leap week, so the Sunday moves from the 5th to the 11th of April).
    Show(GregorianToFixed(2024, 6, 20) + 0.5);
    mdi_->Item("NextMenu_35")->trigger();
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2025, 4, 6));
    mdi_->SymCal_Click();
    ASSERT_FALSE(mdi_->WindowItemChecked("SymCal"));
    for (const auto& [year, day] : {std::pair{2026, 5}, std::pair{2027, 11}, std::pair{2028, 9}}) {
        mdi_->JumpAgain_Click();
        EXPECT_EQ(CurrentMoment, GregorianToFixed(year, 4, day)) << year;
        EXPECT_EQ(DayOfWeek(CurrentMoment), 0) << year;
    }
    // Every Symmetry jump, both ways, from a day the closed window never showed.
    const double start = GregorianToFixed(2031, 2, 10) + 0.75;
    for (const int item : {16, 17, 18, 35})
        for (const int dir : {1, -1}) {
            if (!mdi_->WindowItemChecked("SymCal")) mdi_->SymCal_Click();
            std::vector<double> shown;
            Show(start);
            (dir > 0 ? mdi_->NextMenu_Click(item) : mdi_->PrevMenu_Click(item));
            shown.push_back(CurrentMoment);
            for (int i = 0; i < 2; ++i) {
                mdi_->JumpAgain_Click();
                shown.push_back(CurrentMoment);
            }
            mdi_->SymCal_Click();
            Show(start);
            (dir > 0 ? mdi_->NextMenu_Click(item) : mdi_->PrevMenu_Click(item));
            EXPECT_EQ(CurrentMoment, shown[0]) << item << " " << dir;
            for (size_t i = 1; i < shown.size(); ++i) {
                mdi_->JumpAgain_Click();
                EXPECT_EQ(CurrentMoment, shown[i]) << item << " " << dir << " again #" << i;
            }
        }
}

// The leap-year report starts from the displayed century with the window closed too: a day of
// 2612 gives the 293-year cycle from 2345, which holds 2601.
TEST_F(SymmetryWindowTest, LeapYearReportFromAClosedWindowStartsAtTheDisplayedCentury) {
    ShowGregorianMonthGrid();
    Show(SymToFixed(2024, 7, 4));
    mdi_->SymCal_Click();
    ASSERT_FALSE(mdi_->WindowItemChecked("SymCal"));
    Show(SymToFixed(2612, 3, 1));
    ASSERT_TRUE(mdi_->ReportItem("ReportSymLeapMenu")->isEnabled());
    std::vector<int32_t> years;
    for (const std::string& line : testing::LinesOf(RunItem("ReportSymLeapMenu", "closed.tab")))
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) years.push_back(std::stoi(line));
    ASSERT_FALSE(years.empty());
    int32_t first = 2345;
    while (!isSymLeapYear(first)) ++first;
    EXPECT_EQ(years.front(), first);
    EXPECT_LE(years.back(), 2345 + 14 * 293);
    EXPECT_GT(years.back(), 2345 + 14 * 293 - 7);
}

// Turning Experiment off while another rule is active shows one information box, that of the
// rule it goes back to; with 52/293 active it shows none.
TEST_F(SymmetryWindowTest, ExperimentOffShowsOneInformationBox) {
    auto* mix = FindWidget<QCheckBox>("SymSoupMix");
    auto* leap = FindWidget<QComboBox>("LeapChoice");
    for (const char* rule : {"93/524", "69/389", "71/400", "52/293"}) {
        mix->click();
        ASSERT_TRUE(mix->isChecked());
        const int index = FindSymLeapRule(rule);
        ASSERT_GE(index, 0) << rule;
        leap->setCurrentIndex(index);
        emit leap->activated(index);
        ASSERT_EQ(SymLeapRule, rule);
        platform_->messages.clear();
        mix->click();
        ASSERT_FALSE(mix->isChecked());
        EXPECT_EQ(SymLeapRule, "52/293");
        if (std::string(rule) == "52/293") {
            EXPECT_TRUE(platform_->messages.empty()) << rule;
        } else {
            ASSERT_EQ(platform_->messages.size(), 1u) << rule;
            EXPECT_EQ(platform_->messages.front().title, "52/293 leap rule (start on Monday)") << rule;
        }
    }
}

// A click on the window's background opens the information box; the second click of a
// double-click opens no second one.
TEST_F(SymmetryWindowTest, BackgroundClickOpensTheInformationBox) {
    const QPointF at(2, 2);
    ASSERT_EQ(sym_->childAt(at.toPoint()), nullptr);
    testing::Click(sym_);
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages.front().title, "The Symmetry454 Calendar (start on Monday)");
    platform_->messages.clear();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, sym_->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(sym_, &dbl);
    testing::Click(sym_);
    EXPECT_TRUE(platform_->messages.empty());
    // A click on a control is that control's.
    testing::Click(FindWidget<QLabel>("StartOnLabel"));
    EXPECT_TRUE(platform_->messages.empty());
}

// What the window saves is what it shows: a rule and structure saved earlier in the run and then
// given up are not what the next start shows.
TEST(SymmetryWindowPrefsTest, TheLastSaveWinsOverAnEarlierOne) {
    ResetSharedState();
    ScopedScriptedPlatform platform;
    platform->clock = {2024, 6, 20, 12, 0, 0, 0};
    const auto item = [&platform](const char* key) -> std::string& {
        return platform->settings["Orvendal"]["Item"][key];
    };
    {
        Application app;
        app.Start();
        auto* sym = dynamic_cast<Symmetry*>(Windows().symmetry);
        ASSERT_NE(sym, nullptr);
        auto* mix = sym->findChild<QCheckBox*>("SymSoupMix");
        mix->click();
        auto* leap = sym->findChild<QComboBox*>("LeapChoice");
        leap->setCurrentIndex(1);
        emit leap->activated(1);
        testing::Click(sym->findChild<QGroupBox*>("SymMonths"));
        ASSERT_EQ(SymQuarterStructure, "SSL");
        Windows().mdi->Item("SavePreferences")->trigger();
        EXPECT_EQ(item("SymLeap"), "93/524");
        EXPECT_EQ(item("SymQS"), "SSL");
        mix->click();
        ASSERT_EQ(SymLeapRule, "52/293");
        ASSERT_EQ(SymQuarterStructure, "SLS");
        Windows().mdi->MenuExit_Click();
    }
    EXPECT_EQ(item("SymLeap"), "52/293");
    EXPECT_EQ(item("SymQS"), "SLS");
    EXPECT_EQ(item("Mix"), "False");
    {
        Application app;
        app.Start();
        auto* sym = dynamic_cast<Symmetry*>(Windows().symmetry);
        ASSERT_NE(sym, nullptr);
        EXPECT_EQ(sym->windowTitle().toStdString(), "52/293 Symmetry454 (start Monday), Leap Week end December");
        EXPECT_FALSE(sym->findChild<QCheckBox*>("SymSoupMix")->isChecked());
        Windows().mdi->MenuExit_Click();
    }
    ResetSharedState();
}

// The settings the user chose come back on the next start.
TEST(SymmetryWindowPrefsTest, ChosenRuleStructureAndLayoutComeBack) {
    ResetSharedState();
    ScopedScriptedPlatform platform;
    platform->clock = {2024, 6, 20, 12, 0, 0, 0};
    const auto item = [&platform](const char* key) -> std::string& {
        return platform->settings["Orvendal"]["Item"][key];
    };
    item("SymLeap") = "71/389";  // no rule of the list: the standard rule, saved back as read
    {
        Application app;
        app.Start();
        EXPECT_EQ(SymLeapRule, "52/293");
        auto* sym = dynamic_cast<Symmetry*>(Windows().symmetry);
        ASSERT_NE(sym, nullptr);
        sym->findChild<QCheckBox*>("SymSoupMix")->click();
        platform->messageAnswers.push_back(MsgAnswer::No);
        auto* leap = sym->findChild<QComboBox*>("LeapChoice");
        leap->setCurrentIndex(1);
        emit leap->activated(1);
        sym->SymMonths_Click();
        sym->findChild<QRadioButton*>("Sym010")->click();
        Windows().mdi->MenuExit_Click();
    }
    EXPECT_EQ(item("SymLeap"), "93/524");
    EXPECT_EQ(item("SymQS"), "SSL");
    EXPECT_EQ(item("Zur454"), "False");
    EXPECT_EQ(item("Mix"), "True");
    {
        Application app;
        app.Start();
        EXPECT_EQ(SymLeapRule, "93/524");
        EXPECT_EQ(SymQuarterStructure, "SSL");
        EXPECT_EQ(Windows().symmetry ? dynamic_cast<QWidget*>(Windows().symmetry)->windowTitle().toStdString() : "",
                  "93/524 Symmetry001 (start Monday), Leap Week after December");
        Windows().mdi->MenuExit_Click();
    }
    ResetSharedState();
}

// At the first start (the clock's default day) and after steps to longer counts, every cell of the
// status grid shows its whole text, the grid shows every cell, and the window shows the whole grid.
TEST(SymmetryStatusGridTest, EveryCellShowsItsWholeText) {
    ResetSharedState();
    ScopedScriptedPlatform platform;
    Application app;
    app.Start();
    QApplication::processEvents();
    auto* sym = dynamic_cast<Symmetry*>(Windows().symmetry);
    ASSERT_NE(sym, nullptr);
    auto* grid = FindWidget<QTableWidget>("SymStatusGrid");
    ASSERT_NE(grid, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(sym->parentWidget());
    ASSERT_NE(frame, nullptr);
    // The item view's text margin on each side of a cell; a wider text is elided.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const struct {
        double moment;  // 0: the start-up day
        const char* yearDay;
        const char* quarterWeek;
    } cases[] = {
        {0, "1+363=364", "1+12=13"},
        {SymToFixed(2001, 5, 32) + 0.5, "151+213=364", "9+4=13"},
        {SymNewYear(2027, false) - 0.5, "371+0=371", "14+0=14"},  // the last day of a leap year
    };
    for (const auto& c : cases) {
        if (c.moment != 0) {
            CurrentMoment = c.moment;
            Windows().timeAstro->UpdateStatus();
        }
        QApplication::processEvents();
        ASSERT_EQ(grid->item(1, 4)->text(), c.yearDay);
        ASSERT_EQ(grid->item(2, 3)->text(), c.quarterWeek);
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int col = 0; col < grid->columnCount(); ++col) {
                const QTableWidgetItem* item = grid->item(row, col);
                const int text = QFontMetrics(item->font()).horizontalAdvance(item->text());
                EXPECT_GE(grid->columnWidth(col), text + 2 * margin)
                    << c.yearDay << " '" << item->text().toStdString() << "'";
                EXPECT_GE(grid->rowHeight(row), QFontMetrics(item->font()).height()) << c.yearDay << " row " << row;
            }
        EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length()) << c.yearDay;
        EXPECT_GE(grid->viewport()->height(), grid->verticalHeader()->length()) << c.yearDay;
        EXPECT_GE(frame->width(), frame->sizeHint().width()) << c.yearDay;
        EXPECT_GE(frame->height(), frame->sizeHint().height()) << c.yearDay;
    }
    ResetSharedState();
}

}  // namespace
}  // namespace orv
