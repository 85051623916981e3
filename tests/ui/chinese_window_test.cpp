// The oriental window: its labels and leap boxes, the variant list with its captions and colours,
// the English box, the zone label, the New Year jumps, the month grid's oriental months and the
// year-events report items.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <fstream>
#include <sstream>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "lunar/lunar_state.h"
#include "lunar/oriental_report.h"
#include "shell/application.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"
#include "solar/symmetry_texts.h"
#include "support/report_files.h"
#include "ui_test_support.h"
#include "windows/chinese_window.h"

namespace orv {
namespace {

using testing::FindWidget;

QString Caption(const char* name) { return FindWidget<ValueLabel>(name)->text(); }

// Whether the events list holds the event, under the calendar's name when one is given.
bool Listed(const std::string& event, const std::string& calendar = "") { return testing::EventListed(event, calendar); }

using testing::Click;

// The fixed day number of a Gregorian date, used as that day's start; a fraction added to it gives
// a time of day, so G(2020, 5, 23) + 0.5 is noon on 23 May 2020.
double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

// Each test starts on 1 June 2020 with the oriental window open, the Chinese variant chosen and
// English names on, whatever an earlier test or saved preference left.
class ChineseWindowTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2020, 6, 1);
        // Windows().chinese is cast to the window's own class; a null result means there is no
        // Chinese window, and the assertion stops the set-up there.
        chinese_ = dynamic_cast<Chinese*>(Windows().chinese);
        ASSERT_NE(chinese_, nullptr);
        // The menu click runs only when the item is unchecked, so a window that is already open is
        // left as it is.
        if (!mdi_->WindowItemChecked("OrientCal")) mdi_->OrientCal_Click();
        chinese_->calChoice()->setCurrentIndex(0);
        // The box is clicked only when it is unchecked, so English names are always on when a test
        // begins.
        if (!chinese_->useEnglish()->isChecked()) chinese_->useEnglish()->click();
        // Messages from the start-up are dropped, so a test sees only the messages its own steps
        // raise.
        platform_->messages.clear();
    }
    Chinese* chinese_ = nullptr;
};

TEST_F(ChineseWindowTest, ShowsTheLeapMonth) {
    // 23 May 2020 is the first day of the leap fourth month, so the caption reads "month 4+, day
    // 1" and all three leap boxes are checked.
    Show(G(2020, 5, 23) + 0.5);
    EXPECT_EQ(chinese_->windowTitle(), "Oriental Lunisolar: Chinese");
    EXPECT_EQ(Caption("TheOrientDate"), " Year 37/60 = 7-1 (Gold-Rat), month 4+, day 1");
    EXPECT_EQ(Caption("OrientalYear"), "4717");
    EXPECT_EQ(Caption("WestYear"), "2020");
    EXPECT_EQ(Caption("OrientalCycle"), "79");
    EXPECT_EQ(Caption("SexDay"), " 3/60 = 3-3 (Fire-Tiger)");
    auto* leapMonth = FindWidget<QCheckBox>("LeapMonthCheckbox");
    EXPECT_TRUE(leapMonth->isChecked());
    EXPECT_TRUE(leapMonth->font().bold());
    EXPECT_EQ(leapMonth->text(), "Month 4");
    EXPECT_TRUE(FindWidget<QCheckBox>("LeapYearCheckbox")->isChecked());
    EXPECT_TRUE(FindWidget<QCheckBox>("LeapSuiCheckbox")->isChecked());
    EXPECT_TRUE(Listed("Start Leap 4th Month"));
    // A click on a read-only box is undone at once.
    leapMonth->click();
    EXPECT_TRUE(leapMonth->isChecked());
    // 1 June 2019 lies outside any leap month, so the box is unchecked, not bold, and its text
    // loses the month number.
    Show(G(2019, 6, 1));
    EXPECT_FALSE(leapMonth->isChecked());
    EXPECT_FALSE(leapMonth->font().bold());
    EXPECT_EQ(leapMonth->text(), "Month");
    // The year box is read-only as well: it is unchecked in 2019, and a click leaves it unchecked.
    FindWidget<QCheckBox>("LeapYearCheckbox")->click();
    EXPECT_FALSE(FindWidget<QCheckBox>("LeapYearCheckbox")->isChecked());
}

TEST_F(ChineseWindowTest, VariantChangeRenamesRecoloursAndRefreshes) {
    Show(G(2020, 2, 24));
    // Index 2 is the Korean variant. Choosing it renames the title, the tooltip, both New Year
    // items (31), the events menu and the epoch item, disables ChineseYear1 and hides the cycle
    // label.
    chinese_->calChoice()->setCurrentIndex(2);
    EXPECT_EQ(OrientVariant, 2);
    EXPECT_EQ(chinese_->windowTitle(), "Oriental Lunisolar: Korean");
    EXPECT_EQ(chinese_->theOrientDate()->toolTip(), "Korean Date");
    EXPECT_EQ(mdi_->PrevItem(31)->text(), "Korean New Year");
    EXPECT_EQ(mdi_->NextItem(31)->text(), "Korean New Year");
    EXPECT_EQ(mdi_->findChild<QMenu*>("OrientEvents")->menuAction()->text(), "Korean Events for Year");
    EXPECT_EQ(mdi_->Item("SetEpochOptMenu_11")->text(), "Korean epoch");
    EXPECT_FALSE(mdi_->findChild<QMenu*>("ChineseYear1")->menuAction()->isEnabled());
    EXPECT_FALSE(FindWidget<ValueLabel>("OrientalCycle")->isVisibleTo(chinese_));
    EXPECT_EQ(chinese_->theOrientDate()->BackColor(), 16777215);
    EXPECT_EQ(chinese_->theOrientDate()->ForeColor(), 16711680);
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    EXPECT_EQ(grid->calendars()->itemText(Monthly::ChineseEntry), "Oriental: Korean");
    // Refreshed: the Korean second month starts on the 24th, with the servants' festival.
    EXPECT_TRUE(Listed("Festival for Servants (Meoseumnal)", "Korean"));

    // Giving Korean its own background and then switching to Chinese (255) and back shows that
    // each variant keeps its own colour.
    chinese_->SetColor(0x123456, true);
    chinese_->calChoice()->setCurrentIndex(0);
    EXPECT_EQ(chinese_->theOrientDate()->BackColor(), 255);
    EXPECT_TRUE(mdi_->findChild<QMenu*>("ChineseYear1")->menuAction()->isEnabled());
    EXPECT_TRUE(FindWidget<ValueLabel>("OrientalCycle")->isVisibleTo(chinese_));
    chinese_->calChoice()->setCurrentIndex(2);
    EXPECT_EQ(chinese_->theOrientDate()->BackColor(), 0x123456);  // kept per variant
}

TEST_F(ChineseWindowTest, EnglishBoxSwitchesTheNames) {
    Show(G(2020, 5, 23));
    chinese_->useEnglish()->click();
    EXPECT_FALSE(OrientUseEnglish);
    EXPECT_EQ(Caption("TheOrientDate"), " Year 37/60 = 7-1 (geng-zi), month 4+, day 1");
    EXPECT_TRUE(Listed("Start Leap 4th Month (sìyuè)"));
    chinese_->useEnglish()->click();
    EXPECT_TRUE(Listed("Start Leap 4th Month"));
}

TEST_F(ChineseWindowTest, ZoneLabelFollowsTheZone) {
    Show(G(1929, 2, 9));
    const QString before = Caption("TimeZoneLabel");
    EXPECT_TRUE(before.startsWith("Midnight Solar Longitude at Time Zone UT+7h 45m 40s")) << before.toStdString();
    Show(G(1929, 2, 10));
    EXPECT_TRUE(Caption("TimeZoneLabel").startsWith("Midnight Solar Longitude at Time Zone UT+8h"));
    EXPECT_NE(Caption("TimeZoneLabel"), before);
    EXPECT_TRUE(Caption("SLatMidnight").endsWith("°"));
}

TEST_F(ChineseWindowTest, VariantColoursAndNamesGoToThePreferencesAndComeBack) {
    // Index 1 is the Japanese variant. The scripted colour dialog answers 0x336699, which both the
    // date label and the day label take.
    chinese_->calChoice()->setCurrentIndex(1);
    platform_->colorAnswers = {0x336699};
    chinese_->PickBackgroundColor();
    EXPECT_EQ(chinese_->theOrientDate()->BackColor(), 0x336699);
    EXPECT_EQ(FindWidget<ValueLabel>("SexDay")->BackColor(), 0x336699);
    chinese_->useEnglish()->click();
    Windows().timeAstro->SavePrefs();
    // The Japanese colour is saved in decimal under JapBC, while Chinese keeps 255. CCM holds the
    // variant index 1 and CEN is 0 because the English box was just turned off.
    auto& saved = platform_->settings["Orvendal"];
    EXPECT_EQ(saved["Color"]["JapBC"], std::to_string(0x336699));
    EXPECT_EQ(saved["Color"]["ChinBC"], "255");
    EXPECT_EQ(saved["Item"]["CCM"], "1");
    EXPECT_EQ(saved["Item"]["CEN"], "0");

    // The variant and the English box are changed before loading, so LoadPrefs has to restore both
    // for the checks to pass.
    chinese_->calChoice()->setCurrentIndex(0);
    chinese_->useEnglish()->click();
    Windows().timeAstro->LoadPrefs();
    EXPECT_EQ(OrientVariant, 1);
    EXPECT_EQ(chinese_->windowTitle(), "Oriental Lunisolar: Japanese");
    EXPECT_EQ(chinese_->theOrientDate()->BackColor(), 0x336699);
    EXPECT_FALSE(chinese_->useEnglish()->isChecked());
    EXPECT_FALSE(OrientUseEnglish);
}

TEST_F(ChineseWindowTest, LabelClicksCopyTheirValues) {
    Show(G(2020, 5, 23) + 0.5);
    Click(chinese_->theOrientDate());
    // A click copies the label's tooltip, a colon, the caption (which starts with its own space)
    // and CR LF.
    EXPECT_EQ(platform_->clipboard, "Chinese Date: Year 37/60 = 7-1 (Gold-Rat), month 4+, day 1\r\n");
    Click(FindWidget<ValueLabel>("SLatMidnight"));
    EXPECT_EQ(platform_->clipboard.rfind("Midnight Solar Longitude at Time Zone UT+8h", 0), 0u) << platform_->clipboard;
    EXPECT_NE(platform_->clipboard.find("°"), std::string::npos) << platform_->clipboard;
    Click(FindWidget<ValueLabel>("SexDayLabel"));
    EXPECT_NE(platform_->clipboard.find(" 3/60 = 3-3 (Fire-Tiger)"), std::string::npos) << platform_->clipboard;
}

TEST_F(ChineseWindowTest, NewYearJumps) {
    // The clock is set to 10:00 on Chinese New Year's Day 2020. The first jump back lands at that
    // day's start, because the moment is already past it; the second lands on 5 February 2019.
    Show(G(2020, 1, 25) + 10.0 / 24);
    mdi_->PrevItem(31)->trigger();
    EXPECT_EQ(CurrentMoment, G(2020, 1, 25));
    mdi_->PrevItem(31)->trigger();
    EXPECT_EQ(CurrentMoment, G(2019, 2, 5));
    // Counting forward from 5 February 2019, the next New Year is 25 January 2020 and the one
    // after that is 12 February 2021.
    mdi_->NextItem(31)->trigger();
    EXPECT_EQ(CurrentMoment, G(2020, 1, 25));
    mdi_->NextItem(31)->trigger();
    EXPECT_EQ(CurrentMoment, G(2021, 2, 12));
}

TEST_F(ChineseWindowTest, MonthGridShowsTheLeapMonth) {
    Show(G(2020, 6, 1));
    if (!mdi_->WindowItemChecked("CalendarMonth")) mdi_->CalendarMonth_Click();
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    grid->calendars()->setCurrentIndex(Monthly::ChineseEntry);
    // Chinese year 2020 has 13 months, with the leap fourth month at index 4. 1 June 2020 falls
    // inside that month, so it is the one selected.
    ASSERT_EQ(grid->monthNames()->count(), 13);
    EXPECT_EQ(grid->monthNames()->itemText(4), "Leap 4th Month");
    EXPECT_EQ(grid->monthNames()->currentIndex(), 4);
    if (grid->layoutButton()->text() == "&Across") grid->Layout_Click();  // headers abbreviated
    EXPECT_EQ(grid->weekday(0)->text(), "Sun");
    EXPECT_EQ(grid->weekday(1)->text(), "( 1 )");
    // 1 June is day 10 of the leap month (which began on 23 May). Choosing the fifth month keeps
    // day 10, which lands on 30 June.
    grid->monthNames()->setCurrentIndex(5);
    EXPECT_EQ(Floor(CurrentMoment), G(2020, 6, 30));  // day 10 of the fifth month
}

TEST_F(ChineseWindowTest, ReportItemsWriteTheYear) {
    const testing::ScratchFolder folder("orv_chinese_window_");
    Show(G(2020, 6, 1));
    // The queued answer sends the report into the scratch folder, and the folder is removed along
    // with the file when the test ends.
    platform_->saveAsAnswers.push_back(SaveAsAnswer{(folder / "year.csv").string(), 0});
    ASSERT_TRUE(mdi_->ReportItem("OrientEvents60sb")->isEnabled());
    {
        // The finished dialog is recorded instead of shown modally.
        const testing::FinishedReports finished;
        mdi_->ReportItem("OrientEvents60sb")->trigger();
        EXPECT_EQ(finished.LastPath(), (folder / "year.csv").string());
    }
    // The suggested file name is made from the variant's name and the Gregorian year shown.
    EXPECT_EQ(platform_->saveAsRequests.at(0).defaultName, "Chinese-Events-for-Year-2020");
    const std::string text = testing::ReadAll(folder / "year.csv");
    // The Symmetry column: its heading and the New Year row's Symmetry date.
    const std::string symName = oriental::SymmetryShortName(SymWindowTitle());
    EXPECT_NE(text.find("\"" + symName + " Date\""), std::string::npos) << text.substr(0, 600);
    EXPECT_NE(text.find("\"Jan 25, 2020\",\"" + FixedToSymShortDate(G(2020, 1, 25)) + "\""), std::string::npos);
}

}  // namespace
}  // namespace orv
