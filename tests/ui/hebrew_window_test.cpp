/*
 * Checks the Hebrew window against the fake platform: its date and cycle captions, the events it
 * lists, the captions of the report items, the dawn-and-dusk bars that follow the time panel's
 * box, and the candle tooltips and legend layout. It also checks that Update does nothing while
 * suspended, the two information boxes, the jumps from the shown day, and the hiding of the window
 * before the Hebrew epoch. The fixture opens on 23 April 2024, makes sure the window is shown, and
 * clears the recorded messages and beeps so each test counts only its own.
 */
#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/festivals.h"
#include "hebrew/molad.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/status_panels.h"
#include "shell/time_astro.h"
#include "shell/twips.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"
#include "windows/hebrew_window.h"

namespace orv {
namespace {

using testing::FindWidget;

bool Listed(const std::string& event) { return testing::EventListed(event); }

class HebrewWindowTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 4, 23);
        hebrew_ = dynamic_cast<Hebrew*>(Windows().hebrew);
        ASSERT_NE(hebrew_, nullptr);
        if (!mdi_->WindowItemChecked("HebrewCal")) mdi_->HebrewCal_Click();
        platform_->messages.clear();
        platform_->beeps = 0;
    }
    // Reads the text property, so the same helper works for any kind of widget found by that name.
    QString Caption(const char* name) { return FindWidget<QWidget>(name)->property("text").toString(); }
    // A report entry is either a plain action or a submenu, whose caption is its menu action's
    // text; if it is neither, the test fails and the caption is empty.
    QString ReportCaption(const char* name) {
        if (QAction* a = mdi_->ReportItem(name)) return a->text();
        if (auto* m = mdi_->findChild<QMenu*>(name)) return m->menuAction()->text();
        ADD_FAILURE() << name;
        return "";
    }
    StatusPanels* Bar(const char* name) { return FindWidget<StatusPanels>(name); }
    Hebrew* hebrew_ = nullptr;
};

double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

TEST_F(HebrewWindowTest, DateCycleLineAndEvents) {
    // Adding 10/24 of a day gives 10:00, well before the day's sunset, so the Hebrew date is still
    // 15 Nisan.
    Show(G(2024, 4, 23) + 10.0 / 24);
    EXPECT_EQ(hebrew_->windowTitle(), "Hebrew");
    EXPECT_EQ(Caption("HebrewDate"), " Yom Shlishi, 15 Nisan, 5784");
    EXPECT_EQ(Caption("HebrewCycleInfo"), "7D3* leap year 8/19, day 221+162=383, month 71534");
    // The expected event name depends on whether the current location is outside Israel.
    EXPECT_TRUE(Listed(CurrentLocation.OutsideIsrael ? "Passover 1" : "Passover"));
    EXPECT_EQ(ReportCaption("ReportZmanimMonth"), "Zmanim for &Month of Nisan, 5784");
    EXPECT_EQ(ReportCaption("ReportHebrewAnniv"), "&Anniversaries for 15 Nisan, 5784");
    Show(G(2023, 10, 14));
    EXPECT_TRUE(Listed("Torah portion is Bereishit"));
    Show(G(2023, 9, 24));
    EXPECT_TRUE(Listed("Erev Yom Kippur (Atonement)"));
}

TEST_F(HebrewWindowTest, ZmanimBarsFollowTheTimePanel) {
    QCheckBox* box = Windows().timeAstro->showDawnDusk();
    if (!box->isChecked()) box->click();
    Show(G(2024, 3, 8));  // a Friday
    EXPECT_EQ(Bar("DawnDusk")->text("Candles").left(1), "<");
    EXPECT_EQ(Bar("DawnDuskLegends")->text("Tzait"), "Three Stars");
    // The height is taken with the bar shown; hiding the bar shrinks the sub-window by 600 twips
    // (5/12 inch) and showing it again restores exactly this height.
    const int shown = hebrew_->parentWidget()->height();
    box->click();
    EXPECT_TRUE(Bar("DawnDusk")->isHidden());
    EXPECT_EQ(hebrew_->parentWidget()->height(), shown - TwipsToPixels(600));
    box->click();
    EXPECT_FALSE(Bar("DawnDusk")->isHidden());
    EXPECT_EQ(hebrew_->parentWidget()->height(), shown);
    Show(G(2024, 3, 9));  // Shabbat
    EXPECT_EQ(Bar("DawnDuskLegends")->text("Tzait"), "Shabbat Ends");
    Show(G(2024, 3, 21));  // Ta'anit Esther
    EXPECT_EQ(Bar("DawnDuskLegends")->text("Tzait"), "Fast Ends");
    // No candles on a plain weekday evening: a click beeps and copies nothing.
    Show(G(2024, 3, 5));
    EXPECT_EQ(Bar("DawnDusk")->text("Candles"), "---");
    // The clipboard is emptied first, so the empty check proves the click copied nothing.
    platform_->clipboard.clear();
    hebrew_->DawnDusk_PanelClick("Candles");
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_EQ(platform_->clipboard, "");
    hebrew_->DawnDusk_PanelClick("Dawn");
    // The copied line is the legend, an equals sign, the value shown in the bar, and a CRLF.
    EXPECT_EQ(platform_->clipboard, "Dawn (Maimonides) = " + Bar("DawnDusk")->text("Dawn").toStdString() + "\r\n");
}

// The candle panel's tooltip is the rule of the time it shows, and an evening without candles
// shows none, whatever the day before showed.
TEST_F(HebrewWindowTest, CandleTooltipFollowsTheCandleTime) {
    QCheckBox* box = Windows().timeAstro->showDawnDusk();
    if (!box->isChecked()) box->click();
    const struct {
        double day;
        const char* mark;
        const char* toolTip;
    } cases[] = {
        {G(2024, 3, 8), "<", "18 minutes before sunset"},  // a Friday
        {G(2024, 3, 10), "-", ""},                          // the Sunday after
        {G(2023, 12, 9), ">", "after Shabbat ends"},        // Shabbat before a day of Chanukah
        {G(2023, 12, 11), "~", "when stars appear"},        // a weekday of Chanukah
        {G(2023, 12, 19), "-", ""},                         // a plain Tuesday
    };
    for (const auto& c : cases) {
        // Each day is shown at noon; the row's tooltip text goes into the failure message to tell
        // the cases apart.
        Show(c.day + 0.5);
        EXPECT_EQ(Bar("DawnDusk")->text("Candles").left(1), c.mark) << c.toolTip;
        EXPECT_EQ(Bar("DawnDusk")->panel("Candles")->toolTip(), c.toolTip);
    }
}

// Each legend is as wide as its text, a holy day's longer legend included, and stays above the
// value it names.
TEST_F(HebrewWindowTest, ZmanimLegendsShowTheirWholeText) {
    QCheckBox* box = Windows().timeAstro->showDawnDusk();
    if (!box->isChecked()) box->click();
    const struct {
        double day;
        const char* tzait;
    } cases[] = {
        {G(2024, 3, 5), "Three Stars"},  // a plain weekday
        {G(2024, 3, 9), "Shabbat Ends"},
        {G(2023, 9, 25), "Yom Tov Ends"},  // Yom Kippur
    };
    for (const auto& c : cases) {
        Show(c.day);
        // Pending events are processed so the layout has set the panels' sizes before any geometry
        // is read.
        QApplication::processEvents();
        ASSERT_EQ(Bar("DawnDuskLegends")->text("Tzait"), c.tzait);
        StatusPanels* values = Bar("DawnDusk");
        StatusPanels* legends = Bar("DawnDuskLegends");
        for (int i = 0; i < legends->count(); ++i) {
            const QString key = legends->key(i);
            // Both the legend and the value panel of each key must be at least as wide as their
            // text's horizontal advance.
            for (const QLabel* panel : {legends->panel(key), values->panel(key)})
                EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()))
                    << c.tzait << " '" << panel->text().toStdString() << "'";
            // Sharing a left edge and a width is what keeps each legend directly above its value.
            EXPECT_EQ(legends->panel(key)->geometry().left(), values->panel(key)->geometry().left())
                << key.toStdString();
            EXPECT_EQ(legends->panel(key)->width(), values->panel(key)->width()) << key.toStdString();
        }
    }
}

TEST_F(HebrewWindowTest, UpdateWhileSuspendedDoesNothing) {
    Show(G(2024, 4, 23));
    // While SuspendUpdates is raised, Update must change neither LastLocName nor the date caption,
    // even though CurrentMoment has moved; the counter is lowered again to leave the state as it
    // was found.
    ++SuspendUpdates;
    CurrentMoment = G(2024, 5, 1);
    LastLocName = "unchanged";
    hebrew_->Update();
    EXPECT_EQ(LastLocName, "unchanged");
    EXPECT_EQ(Caption("HebrewDate"), " Yom Shlishi, 15 Nisan, 5784");
    --SuspendUpdates;
}

TEST_F(HebrewWindowTest, InformationBoxes) {
    Show(G(2023, 9, 16));
    // The answers are queued before each click: No for the general box, then Yes for the cycle
    // box, after which the clipboard is expected to start with the cycle text.
    platform_->messageAnswers.push_back(MsgAnswer::No);
    hebrew_->findChild<QPushButton*>("Info")->click();
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages[0].title, "The Hebrew Calendar");
    // Calling rfind with position 0 can only match at the start, so a result of 0 is a starts-with
    // check.
    EXPECT_EQ(platform_->messages[0].text.rfind("Hebrew dates begin at sunset.", 0), 0u);
    platform_->messageAnswers.push_back(MsgAnswer::Yes);
    hebrew_->findChild<QPushButton*>("HebrewCycleInfo")->click();
    ASSERT_EQ(platform_->messages.size(), 2u);
    EXPECT_EQ(platform_->messages[1].title, "Hebrew Cycle Status Information");
    EXPECT_EQ(platform_->clipboard.rfind("Hebrew Cycle Status Information:\r\n\r\nYom Shabbat, 1 Tishrei, 5784\r\n", 0), 0u);
}

TEST_F(HebrewWindowTest, JumpsFromTheDisplayedDay) {
    Show(G(2024, 4, 23) + 10.0 / 24);
    mdi_->NextMenu_Click(36);
    EXPECT_EQ(CurrentMoment, G(2025, 4, 13));
    // JumpAgain repeats the last jump from the new moment, moving on from 13 April 2025 to 2 April
    // 2026.
    mdi_->JumpAgain_Click();
    EXPECT_EQ(CurrentMoment, G(2026, 4, 2));
    mdi_->PrevMenu_Click(37);
    EXPECT_EQ(CurrentMoment, G(2025, 9, 23));
    const double molad = TraditionalMoladToUniversal(TraditionalMolad(ElapsedMonths19(5784, 1)));
    // Starting 30 seconds before the molad, jump 38 lands one kMoladInterval after that molad;
    // EXPECT_NEAR allows 1e-9 day for rounding.
    Show(molad - 30.0 / 86400);
    mdi_->NextMenu_Click(38);
    EXPECT_NEAR(CurrentMoment, molad + kMoladInterval, 1e-9);
}

TEST_F(HebrewWindowTest, BeforeTheEpochTheWindowHides) {
    // The Reports menu's action is enabled exactly while the window shows, on either side of
    // HebrewEpoch.
    QAction* reports = mdi_->findChild<QMenu*>("HebrewReports")->menuAction();
    Show(HebrewEpoch - 10);
    EXPECT_TRUE(hebrew_->parentWidget()->isHidden());
    EXPECT_FALSE(reports->isEnabled());
    Show(HebrewEpoch + 10);
    EXPECT_FALSE(hebrew_->parentWidget()->isHidden());
    EXPECT_TRUE(reports->isEnabled());
}

}  // namespace
}  // namespace orv
