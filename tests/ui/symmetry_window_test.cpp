#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>

#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"
#include "solar/persian.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_rules.h"
#include "solar/symmetry_window.h"
#include "ui_test_support.h"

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
