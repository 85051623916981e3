/*
 * Tests the time panel of a started program: the values it fills at start, parsing and display in
 * the typed day box, how refresh passes are counted and suspended, locale switching with its
 * report and daylight-saving box, the Delta T switch, solar-term events, the toggle buttons and
 * the dawn/dusk bars. Each test starts on 1 March 2024 at Greenwich and drives the panel through
 * its widgets or handler methods. It then checks the shared state (CurrentMoment, SuspendUpdates,
 * UpdatePending, DeltaTDisabled) together with the messages, beeps and clipboard text that the
 * scripted platform recorded.
 */
#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "astro/seasons.h"
#include "astro/solar.h"
#include "foundation/day_numbering.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/status_panels.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

using testing::FindWidget;

class TimePanelTest : public testing::StartedUiTest {
protected:
    // Messages and beeps are cleared after StartOn, so each test counts only what its own steps
    // cause.
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 3, 1);
        panel_ = Windows().timeAstro;
        platform_->messages.clear();
        platform_->beeps = 0;
    }
    void TearDown() override { StartedUiTest::TearDown(); }

    QString Label(const char* name) { return FindWidget<QLabel>(name)->text(); }
    // Sets the text and then calls the lost-focus handler directly, as leaving the box would; that
    // handler parses the text and commits the moment.
    void Type(const QString& text) {
        panel_->fixedDayNum()->setText(text);
        panel_->FixedDayNum_LostFocus();
    }
    static bool EventListed(const std::string& text) { return testing::EventListed(text); }

    // Taken from the window registry in SetUp.
    TimeAstro* panel_ = nullptr;
};

TEST_F(TimePanelTest, StartFillsEveryValue) {
    EXPECT_EQ(CurrentLocation.ShortName, "Greenwich");
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2024, 3, 1));
    for (const char* name : {"TimeOfDay", "JD_MJD", "Orbital_RAY_Date", "SunDeclination", "SunLong", "EoT",
                             "DeltaTdisp", "SavedDiffBox", "SavedToFrom"})
        EXPECT_FALSE(Label(name).isEmpty()) << name;
    for (int i = 0; i < panel_->dawnDusk()->count(); ++i)
        EXPECT_FALSE(panel_->dawnDusk()->text(panel_->dawnDusk()->key(i)).isEmpty());
    // The expected text uses up to 15 significant digits ('g', 15), the form the box shows for a
    // whole day number.
    EXPECT_EQ(panel_->fixedDayNum()->text(), QString::number(GregorianToFixed(2024, 3, 1), 'g', 15));
    EXPECT_EQ(Label("TimeOfDay"), "00:00:00");
    EXPECT_TRUE(Label("SunDeclination").endsWith("S"));  // early March, south of the equator
}

// The day box shows the moment as a plain decimal however near to zero it is, never in
// exponent form, and reading that text back keeps the moment.
TEST_F(TimePanelTest, TheDayBoxNeverShowsAnExponent) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{"1E-05", "0.00001"}, Case{"-0.00012", "-0.00012"}, Case{"2.5e-9", "0.0000000025"},
                          Case{"1e-20", "0"}, Case{"738945.25", "738945.25"}}) {
        Type(c.typed);
        EXPECT_EQ(panel_->fixedDayNum()->text().toStdString(), c.shown) << c.typed;
        if (std::string(c.shown) == "0") continue;  // within 1E-15 of zero: the moment is 0
        const double moment = CurrentMoment;
        // Calling the handler again without changing the shown text reads the decimal back; an
        // unchanged moment proves the plain decimal round-trips exactly.
        panel_->FixedDayNum_LostFocus();
        EXPECT_EQ(CurrentMoment, moment) << c.typed;
    }
}

TEST_F(TimePanelTest, TwoCallsDuringAPassMakeTwoMorePasses) {
    int calls = 0;
    // onPassPump runs while a pass is in progress, so these two UpdateStatus calls arrive during
    // the first pass rather than after it.
    panel_->onPassPump = [&] {
        // Two requests arrive at the first pump of the first pass.
        if (calls++ == 0) {
            panel_->UpdateStatus();
            panel_->UpdateStatus();
        }
    };
    // Counts are compared as differences because start-up has already run passes.
    const int passes = panel_->passCount(), complete = panel_->completePassCount();
    panel_->UpdateStatus();
    panel_->onPassPump = nullptr;
    EXPECT_EQ(panel_->passCount() - passes, 3);
    // The first pass and the one after it ran with further passes owed; only the last is complete.
    EXPECT_EQ(panel_->completePassCount() - complete, 1);
    // Two requests made during one pass give two further passes rather than one (3 = 1 + 2), and
    // UpdatePending is back to zero once the owed passes have run.
    EXPECT_EQ(UpdatePending, 0);
}

// While suspended, UpdateStatus runs no pass but still pulls an out-of-range moment back to at
// most MaxFixedDay + 1 and beeps once.
TEST_F(TimePanelTest, SuspendedCallOnlyClamps) {
    SuspendUpdates = 1;
    const int passes = panel_->passCount();
    CurrentMoment = MaxFixedDay + 100;
    panel_->UpdateStatus();
    EXPECT_EQ(panel_->passCount(), passes);
    EXPECT_LE(CurrentMoment, MaxFixedDay + 1);
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_EQ(UpdatePending, 0);
    SuspendUpdates = -1;
    panel_->UpdateStatus();
    EXPECT_EQ(SuspendUpdates, 0);  // a pass that ends below zero leaves it at zero
}

TEST_F(TimePanelTest, TypedDayNumber) {
    Type(QString::fromUtf8("\xe2\x80\x93" "5.25"));  // an en dash, as the copy texts write minus
    EXPECT_EQ(CurrentMoment, -5.25);
    EXPECT_EQ(panel_->fixedDayNum()->text(), "-5.25");
    EXPECT_EQ(platform_->beeps, 0);

    // Each rejected text beeps once, leaves the moment as it was and restores the last good text
    // "-5.25"; the list covers words, non-finite values, hexadecimal, a comma decimal and an empty
    // box.
    for (const char* bad : {"abc", "nan", "inf", "-infinity", "0x10", "1,5", ""}) {
        platform_->beeps = 0;
        Type(bad);
        EXPECT_EQ(CurrentMoment, -5.25) << bad;
        EXPECT_EQ(platform_->beeps, 1) << bad;
        EXPECT_EQ(panel_->fixedDayNum()->text(), "-5.25") << bad;
    }
    const int passes = panel_->passCount();
    Type(" -5.25 ");
    EXPECT_EQ(panel_->passCount(), passes);  // the moment already shown: no refresh
    // Exponent form is accepted when typed; only the shown text avoids it.
    Type("1e3");
    EXPECT_EQ(CurrentMoment, 1000);
}

TEST_F(TimePanelTest, SwitchingLocalesMovesTheCheckMarkAndReports) {
    // The one queued Yes answers the New Locale report, whose default button is No.
    platform_->messageAnswers = {MsgAnswer::Yes};
    mdi_->LocaleItem("SetVatican")->trigger();
    EXPECT_EQ(CurrentLocation.ShortName, "Vatican");
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages[0].title, "New Locale");
    EXPECT_EQ(platform_->messages[0].defaultButton, MsgAnswer::No);
    // rfind(..., 0) == 0 checks that the clipboard text begins with the report, which names the
    // locale being left.
    EXPECT_EQ(platform_->clipboard.rfind("New Locale:\r\n\r\nSwitching from \"Greenwich Observatory, UK\"", 0), 0u);
    int checked = 0;
    // Only locale actions are counted (those LocaleItem maps back to themselves, or user locations
    // named UserLoc...), so exactly one checked mark shows that the check moved rather than being
    // added.
    for (QAction* a : mdi_->findChildren<QAction*>())
        if (a->isChecked() && (mdi_->LocaleItem(a->objectName()) == a || a->objectName().startsWith("UserLoc"))) {
            ++checked;
            EXPECT_EQ(a->objectName(), "SetVatican");
        }
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(panel_->windowTitle().toStdString().find("Vatican") != std::string::npos, true);
    EXPECT_TRUE(panel_->adjustDST()->isEnabled());

    // The same locale again: no report, the locale stays.
    platform_->messages.clear();
    mdi_->LocaleItem("SetVatican")->trigger();
    EXPECT_TRUE(platform_->messages.empty());

    // Babylon keeps local mean time: no daylight saving there.
    mdi_->LocaleItem("SetBabylon")->trigger();
    EXPECT_FALSE(panel_->adjustDST()->isEnabled());
}

// The daylight-saving box tells whether daylight saving applies to the locale and moment shown,
// from the start on and after a switch to a locale that keeps none.
TEST_F(TimePanelTest, DaylightSavingBoxFollowsTheLocaleShown) {
    const QString standard = "Standard Time applied for the displayed moment";
    const QString daylight = "Daylight Saving Time applied for the displayed moment";
    EXPECT_TRUE(panel_->adjustDST()->isChecked());
    EXPECT_EQ(panel_->adjustDST()->toolTip().toStdString(), standard.toStdString()) << "Greenwich at the start";

    mdi_->LocaleItem("SetVatican")->trigger();
    Show(GregorianToFixed(2024, 7, 1) + 0.5);
    EXPECT_EQ(panel_->adjustDST()->toolTip().toStdString(), daylight.toStdString()) << "Vatican in July";

    // On the return to Greenwich the box ends disabled and shows the standard-time tooltip.
    mdi_->LocaleItem("SetGreenwich")->trigger();
    EXPECT_FALSE(panel_->adjustDST()->isEnabled());
    EXPECT_EQ(panel_->adjustDST()->toolTip().toStdString(), standard.toStdString()) << "Greenwich in July";
}

TEST_F(TimePanelTest, DeltaTSwitch) {
    const double before = CurrentMoment;
    // Turning Delta T off hides its display, relabels the clock as terrestrial time and shows one
    // message box.
    panel_->useDeltaT()->click();
    EXPECT_TRUE(DeltaTDisabled);
    EXPECT_FALSE(FindWidget<QLabel>("DeltaTdisp")->isVisible());
    EXPECT_EQ(Label("UT"), "Terr Time");
    ASSERT_FALSE(platform_->messages.empty());
    EXPECT_EQ(platform_->messages.back().title, "Delta T Disabled");
    EXPECT_GT(CurrentMoment, before);  // read as terrestrial time now: later by Delta T

    platform_->messages.clear();
    // Turning it back on shows no message and returns the moment to within 1e-6 day of its earlier
    // value, so the two conversions cancel.
    panel_->useDeltaT()->click();
    EXPECT_FALSE(DeltaTDisabled);
    EXPECT_EQ(Label("UT"), "Univ Time");
    EXPECT_TRUE(platform_->messages.empty());
    EXPECT_NEAR(CurrentMoment, before, 1e-6);
}

TEST_F(TimePanelTest, SolsticeDayPostsTheSolarTerm) {
    // 20 June 2024 20:51 UT.
    CurrentMoment = GregorianToFixed(2024, 6, 20) + 0.5;
    panel_->UpdateStatus();
    EXPECT_TRUE(EventListed("North Solstice (Solar Longitude 90\xc2\xb0)"));
    // On the day before, the solstice is not listed, so the event is posted only on the day it
    // falls on.
    CurrentMoment = GregorianToFixed(2024, 6, 19) + 0.5;
    panel_->UpdateStatus();
    EXPECT_FALSE(EventListed("North Solstice (Solar Longitude 90\xc2\xb0)"));
}

TEST_F(TimePanelTest, ToggleButtons) {
    // Midnight 1 March 2024 is Julian Day 2460370.5; MJD = JD − 2400000.5 = 60370, a whole number
    // because MJD days begin at midnight.
    panel_->jdMjdToggle()->click();
    EXPECT_EQ(panel_->jdMjdToggle()->text(), "Mod Jul Day");
    EXPECT_EQ(Label("JD_MJD"), "60370");  // MJD of 1 March 2024
    panel_->jdMjdToggle()->click();
    EXPECT_EQ(Label("JD_MJD"), "2460370.5");
    panel_->orbitalRayToggle()->click();
    EXPECT_EQ(panel_->orbitalRayToggle()->text(), "RAY Date");
    EXPECT_TRUE(FindWidget<QLabel>("Orbital_RAY_Date")->toolTip().startsWith("Rotation-Adjusted years relative"));
}

TEST_F(TimePanelTest, DawnDuskBarsHideAndCopy) {
    panel_->showDawnDusk()->click();
    EXPECT_FALSE(panel_->dawnDusk()->isVisible());
    panel_->showDawnDusk()->click();
    EXPECT_TRUE(panel_->dawnDusk()->isVisible());

    // A legend click copies the legend's full name ("Day Temporal Hour") with that bar's value and
    // CRLF; a value-panel click copies the panel name and its value.
    panel_->DawnDuskLegends_PanelClick("Day Hour");
    EXPECT_EQ(platform_->clipboard, "Day Temporal Hour = " + panel_->dawnDusk()->text("Day Hour").toStdString() + "\r\n");
    panel_->DawnDusk_PanelClick("Mid-Day");
    // Only the length is compared because the time itself is computed; the sample fixes the
    // HH:MM:SS form with seconds.
    EXPECT_EQ(platform_->clipboard.size(), std::string("Mid-Day = 12:12:34\r\n").size());  // with seconds

    // The elevation switch changes the ending of each bar's tooltip, from "adjusted)" to
    // "ignored)" and back again.
    panel_->useElevation()->click();
    EXPECT_TRUE(panel_->dawnDusk()->panel("Sunrise")->toolTip().endsWith("ignored)"));
    panel_->useElevation()->click();
    EXPECT_TRUE(panel_->dawnDusk()->panel("Sunrise")->toolTip().endsWith("adjusted)"));
}

}  // namespace
}  // namespace orv
