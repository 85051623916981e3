/*
 * Checks the Julian window: its Julian and Roman date captions, how the revise and AUC boxes
 * change the title, the dates and a report caption, the Olympiad labels, the Orthodox Easter jumps
 * and when they are enabled, and the event rows that follow the window. It also checks the month
 * grid's Julian and Roman views and the saving and loading of the window's settings. The fixture
 * opens on 20 June 2024 and makes sure the window is shown.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStandardItemModel>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"
#include "solar/solar_state.h"
#include "ui_test_support.h"
#include "windows/julian_window.h"

namespace orv {
namespace {

using testing::FindWidget;

// Searches every top-level widget for Julian windows and returns the text of the first ValueLabel
// with this name; if there is none, the test fails and the text is empty.
QString Caption(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* w : top->findChildren<Julian*>())
            if (auto* l = w->findChild<ValueLabel*>(name)) return l->text();
    ADD_FAILURE() << name;
    return {};
}

bool Listed(const std::string& calendar, const std::string& event) { return testing::EventListed(event, calendar); }

class JulianWindowTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 6, 20);
        julian_ = dynamic_cast<Julian*>(Windows().julian);
        ASSERT_NE(julian_, nullptr);
        if (!mdi_->WindowItemChecked("JulianCal")) mdi_->JulianCal_Click();
    }
    Julian* julian_ = nullptr;
};

TEST_F(JulianWindowTest, CaptionAndDatesOfTheDay) {
    Show(GregorianToFixed(2021, 1, 1));
    EXPECT_EQ(julian_->windowTitle(), "Julian (13 days behind Gregorian) and Roman");
    // 1 January 2021 Gregorian is 19 December 2020 in the Julian calendar, 13 days behind, as the
    // title says.
    EXPECT_EQ(Caption("TheJulianDate"), " Friday, December 19, 2020 AD");
    EXPECT_EQ(julian_->theJulianDate()->toolTip(), "Julian date");
    Show(GregorianToFixed(2021, 1, 12));  // Julian 30 December 2020
    // Counting inclusively, 30 December, 31 December and the Kalends give "ante diem III
    // kalendas", and since those Kalends open 2021 the Roman year is MMXXI.
    EXPECT_EQ(Caption("TheRomanDate"), " Martis dies, ante diem III kalendas Ianuarius MMXXI AD");
    julian_->revise()->click();
    EXPECT_TRUE(JulianRevise);
    Show(GregorianToFixed(2021, 1, 1));
    EXPECT_EQ(julian_->windowTitle(), "Revised Julian (equal to Gregorian) and Roman");
    EXPECT_EQ(mdi_->ReportItem("ReportEasterJulian")->text(), "by Revised &Julian dates");
    // The second click turns revise off again, so the AUC check below runs on the unrevised
    // calendar.
    julian_->revise()->click();
    EXPECT_FALSE(JulianRevise);
    julian_->useAUC()->click();
    EXPECT_TRUE(JulianUseAUC);
    EXPECT_EQ(julian_->windowTitle(), "Julian and Roman");
    // The AUC year is the AD year plus 753: 2020 + 753 = 2773.
    EXPECT_EQ(Caption("TheJulianDate"), " Friday, December 19, 2773 AUC");
}

TEST_F(JulianWindowTest, OlympiadLabels) {
    Show(GregorianToFixed(2021, 1, 1));
    EXPECT_FALSE(Caption("OlympiadCycleDecimal").isEmpty());
    EXPECT_EQ(FindWidget<ValueLabel>("OlympiadLabel")->toolTip(),
              "Modern Olympiad (cycle 1, year 1 = July 1st, 1896 AD)");
    // In 1500 no Olympiad cycle is running, so the cycle and year labels are both empty.
    Show(GregorianToFixed(1500, 6, 1));  // between the ancient and the modern cycles
    EXPECT_TRUE(Caption("OlympiadCycleDecimal").isEmpty());
    EXPECT_TRUE(Caption("OlympiadYearRoman").isEmpty());
}

TEST_F(JulianWindowTest, OrthodoxEasterJumps) {
    // The jump is checked as enabled right after the start, before any day is shown.
    EXPECT_TRUE(mdi_->NextItem(34)->isEnabled());
    Show(GregorianToFixed(2021, 1, 1));
    mdi_->NextItem(34)->trigger();
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2021, 5, 2));
    mdi_->PrevItem(34)->trigger();
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2020, 4, 19));
    // The second click of the test hides the window, which disables the Easter jump and the JYRF
    // item.
    mdi_->JulianCal_Click();  // hidden: the jumps are unavailable
    EXPECT_FALSE(mdi_->NextItem(34)->isEnabled());
    EXPECT_FALSE(mdi_->Item("JYRF")->isEnabled());
}

TEST_F(JulianWindowTest, RowsFollowTheWindow) {
    Show(GregorianToFixed(2024, 5, 5));
    EXPECT_TRUE(Listed("Julian", "Orthodox Easter"));
    mdi_->JulianCal_Click();
    EXPECT_FALSE(Listed("Julian", "Orthodox Easter"));
    mdi_->JulianCal_Click();
    EXPECT_TRUE(Listed("Julian", "Orthodox Easter"));
    // A Roman reference day: Julian 1 January is the Kalends.
    Show(GregorianToFixed(2024, 1, 14));
    bool roman = false;
    // Rows are numbered from 1 to Count; the first cell's expected text is "Roman " with its
    // trailing space.
    for (int i = 1; i <= EventsList().Count(); ++i) roman = roman || EventsList().Row(i).cells[0] == "Roman ";
    EXPECT_TRUE(roman);
}

TEST_F(JulianWindowTest, MonthGridViews) {
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    if (!mdi_->WindowItemChecked("CalendarMonth")) mdi_->CalendarMonth_Click();
    auto* model = qobject_cast<QStandardItemModel*>(grid->calendars()->model());
    EXPECT_TRUE(model->item(Monthly::JulianEntry)->isEnabled());
    EXPECT_TRUE(model->item(Monthly::RomanEntry)->isEnabled());
    Show(GregorianToFixed(2021, 1, 1) + 0.5);  // Julian 19 December 2020
    grid->calendars()->setCurrentIndex(Monthly::JulianEntry);
    EXPECT_EQ(grid->monthNames()->currentText(), "December");
    EXPECT_EQ(grid->thisYear()->text(), "2020");
    // Julian 19 December is the 19th day, at offset 18 from the grid's first day column.
    EXPECT_TRUE(grid->isHighlighted(18 + MonthlyFirstColumn));
    grid->Days_Click(MonthlyFirstColumn + 24);  // Julian 25 December 2020
    // Day 25 of the grid is Julian 25 December 2020, which is 7 January 2021 Gregorian; the moment
    // keeps its half day.
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2021, 1, 7) + 0.5);
    grid->calendars()->setCurrentIndex(Monthly::RomanEntry);
    EXPECT_EQ(grid->monthNames()->currentText(), "December");
    EXPECT_EQ(grid->monthNames()->itemText(0), "Ianuarius");
    EXPECT_EQ(grid->weekday(0)->text().left(3), "Sol");
}

TEST_F(JulianWindowTest, CheckBoxesAndColoursGoToThePreferences) {
    julian_->revise()->click();
    julian_->SetColor(0x336699, true);
    Windows().timeAstro->SavePrefs();
    // The revise box is stored as Rectify under Item, and the colour as the decimal string of its
    // value under Color.
    EXPECT_EQ(platform_->settings["Orvendal"]["Item"]["Rectify"], "1");
    EXPECT_EQ(platform_->settings["Orvendal"]["Color"]["JBC"], std::to_string(0x336699));
    julian_->revise()->click();
    julian_->SetColor(0, true);
    // Both settings are changed after saving, so only LoadPrefs can bring back the checked box,
    // JulianRevise and the saved background colour.
    Windows().timeAstro->LoadPrefs();
    EXPECT_TRUE(julian_->revise()->isChecked());
    EXPECT_TRUE(JulianRevise);
    EXPECT_EQ(julian_->theJulianDate()->BackColor(), 0x336699);
}

}  // namespace
}  // namespace orv
