/*
 * Drives the main window's navigation menus through the started test application and checks what
 * each action does to the shared displayed moment, the Again item, the check marks, and the
 * scripted platform's beeps, prompts, messages, clipboard and opened pages. Each fixture test
 * starts on 10 February 2024 with no beeps or messages. It then sets CurrentMoment itself and
 * queues answers in platform_->inputAnswers before any click that asks for input. A separate test
 * starts its own Application over a prepared settings store. It checks that saved options come
 * back through the menu setters and that SavePrefs writes changes back.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

#include <iterator>
#include <stdexcept>
#include <string>

#include "almanac/jumps.h"
#include "almanac/startup_state.h"
#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/hebrew_state.h"
#include "hebrew/molad.h"
#include "lunar/lunar_state.h"
#include "shell/application.h"
#include "shell/events.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "solar/solar_state.h"
#include "ui_test_support.h"

namespace orv {
namespace {

// Tests begin after the base fixture's start, on a fixed date, with the platform's counters
// emptied so that each test counts only what its own clicks cause.
class NavigationMenusTest : public testing::StartedUiTest {
protected:
    // The beep counter and messages are cleared after StartOn, so later EXPECT_EQ checks on their
    // counts measure only this test's actions and not the start's.
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 2, 10);
        platform_->beeps = 0;
        platform_->messages.clear();
    }
    // Returns the caption of the menu item with this object name; it is used to check how clicks
    // relabel items such as JumpAgain and JumpBy.
    QString Text(const char* name) { return mdi_->Item(name)->text(); }
};

// Each case picks a step unit and answers with a count large enough to pass the supported range.
// The moment must stop at MaxFixedDay for a positive count and at MinFixedDay for a negative one,
// with exactly one beep.
TEST_F(NavigationMenusTest, JumpByBeyondTheRangeStopsAtTheLimitOnItsOwnSide) {
    struct Case {
        int step;
        const char* answer;
        bool forward;
    };
    // The magnitudes run from 1e7 to 1e308, and the answer's sign decides the side; for example,
    // step 6 with -1e300 must land on MinFixedDay.
    for (const Case& c : {Case{4, "1e308", true}, Case{4, "-1e308", false}, Case{1, "1e308", true},
                          Case{6, "-1e300", false}, Case{3, "1e200", true}, Case{5, "1e7", true}}) {
        mdi_->StepMenu_Click(c.step);
        // The moment and the beep count are reset on each pass, so one case's clamp cannot carry
        // into the next.
        CurrentMoment = GregorianToFixed(2024, 2, 10);
        platform_->beeps = 0;
        // The answer is queued before the click, and JumpBy_Click consumes it as the user's typed
        // text.
        platform_->inputAnswers = {std::string(c.answer)};
        mdi_->JumpBy_Click();
        EXPECT_EQ(CurrentMoment, c.forward ? MaxFixedDay : MinFixedDay) << c.answer << " step " << c.step;
        EXPECT_EQ(platform_->beeps, 1) << c.answer << " step " << c.step;
    }
}

TEST_F(NavigationMenusTest, JumpByMovesByStepsAndRefusesWhatIsNotANumber) {
    mdi_->StepMenu_Click(1);
    const double start = GregorianToFixed(2024, 2, 10);
    CurrentMoment = start;
    // Surrounding spaces are accepted, and step 1 counts whole days, so the answer 2.5 moves the
    // moment by exactly 2.5 days.
    platform_->inputAnswers = {std::string(" 2.5 ")};
    mdi_->JumpBy_Click();
    EXPECT_EQ(CurrentMoment, start + 2.5);
    EXPECT_EQ(platform_->inputs.back().second, "Enter how many days to jump");
    // Text that is not a number beeps once, sets LastJumpBy to 0 and leaves the moment where it
    // was.
    platform_->inputAnswers = {std::string("abc")};
    mdi_->JumpBy_Click();
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_EQ(LastJumpBy, 0);
    EXPECT_EQ(CurrentMoment, start + 2.5);
    // An empty answer neither beeps nor moves the moment, so the beep count stays at the 1 from
    // the previous answer.
    platform_->inputAnswers = {std::string("")};
    mdi_->JumpBy_Click();  // empty: nothing
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_EQ(CurrentMoment, start + 2.5);
    // Step 2 switches the unit to weeks, so the answer -1 below moves back 7 days, to start + 2.5
    // - 7.
    mdi_->StepMenu_Click(2);
    EXPECT_EQ(Text("JumpBy"), "Jump By &Weeks...");
    // A click on the step label asks the same question as the menu item.
    const size_t asked = platform_->inputs.size();
    // An empty answer is queued so that the prompt opened by the label is dismissed without a
    // jump; only the growth in the prompt count is checked.
    platform_->inputAnswers.push_back(std::string());
    // A left-button release inside the IncrementDisplay label stands for the user's click on it.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(testing::FindWidget<QLabel>("IncrementDisplay"), &click);
    EXPECT_EQ(platform_->inputs.size(), asked + 1);
    platform_->inputAnswers = {std::string("-1")};
    mdi_->JumpBy_Click();
    EXPECT_EQ(CurrentMoment, start + 2.5 - 7);
    EXPECT_NE(platform_->inputs.back().first.find("displayed moment"), std::string::npos);
}

TEST_F(NavigationMenusTest, AgainRepeatsTheLastJumpAndNamesIt) {
    CurrentMoment = GregorianToFixed(2024, 2, 10);
    // Before any jump there is nothing to repeat, so Again starts disabled.
    EXPECT_FALSE(mdi_->Item("JumpAgain")->isEnabled());
    // Previous item 5 is the previous full moon. From 10 February 2024 it lands on 25 January 2024
    // near 17:54, within three minutes (3/1440 of a day).
    mdi_->PrevMenu_Click(5);
    EXPECT_NEAR(CurrentMoment, GregorianToFixed(2024, 1, 25) + (17 * 60 + 54) / 1440.0, 3 / 1440.0);
    EXPECT_EQ(Text("JumpAgain"), "Again (Previous Full Moon)");
    EXPECT_TRUE(mdi_->Item("JumpAgain")->isEnabled());
    // LastJump stores the item index, negated for the Previous menu; this is what Again repeats.
    EXPECT_EQ(LastJump, -5);
    mdi_->JumpAgain_Click();
    // Again repeats the previous full moon, reaching 27 December 2023 near 00:33.
    EXPECT_NEAR(CurrentMoment, GregorianToFixed(2023, 12, 27) + (0 * 60 + 33) / 1440.0, 3 / 1440.0);
    // The time panel's Again button repeats it too.
    const double afterAgain = CurrentMoment;
    // The time panel's button repeats it a third time. A lunation is longer than 29 days, so the
    // moment must fall more than 29 days earlier.
    testing::FindWidget<QPushButton>("JumpAgainButton")->click();
    EXPECT_LT(CurrentMoment, afterAgain - 29);
    // Next item 24 relabels Again as the next northward equinox.
    mdi_->NextMenu_Click(24);
    EXPECT_EQ(Text("JumpAgain"), "Again (Next Northward Equinox)");
    EXPECT_TRUE(mdi_->WindowItemChecked("LunarWindow"));  // the lunar jumps open the lunar window
}

// Easter jumps land on the whole day of Easter Sunday. From Easter 2024 the previous one is 9
// April 2023 and the next is 20 April 2025.
TEST_F(NavigationMenusTest, EasterJumpsFromEasterMidnight) {
    const double easter2024 = GregorianToFixed(2024, 3, 31);
    CurrentMoment = easter2024;
    mdi_->PrevMenu_Click(32);
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2023, 4, 9));
    CurrentMoment = easter2024;
    mdi_->NextMenu_Click(32);
    EXPECT_EQ(CurrentMoment, GregorianToFixed(2025, 4, 20));
    EXPECT_EQ(Text("JumpAgain"), "Again (Next Easter)");
}

TEST_F(NavigationMenusTest, MoladMomentStepsOneMeanMonthAgain) {
    // The traditional molad of Nisan 5784, converted to universal time, is the reference moment
    // for item 38.
    const double nisan = TraditionalMoladToUniversal(TraditionalMolad(ElapsedMonths19(5784, 1)));
    CurrentMoment = nisan - 30.0 / 86400;  // within the tolerance: counts as at the molad
    // Starting 30 seconds early counts as being at the molad. Next therefore advances one full
    // mean interval instead of stopping at this molad.
    mdi_->NextMenu_Click(38);
    EXPECT_NEAR(CurrentMoment, nisan + kMoladInterval, 1e-9);
    EXPECT_EQ(Text("JumpAgain"), "Again (Next Molad Moment)");
    mdi_->JumpAgain_Click();
    EXPECT_NEAR(CurrentMoment, nisan + 2 * kMoladInterval, 1e-9);
    // Previous, taken from two intervals past, goes back exactly one interval.
    mdi_->PrevMenu_Click(38);
    EXPECT_NEAR(CurrentMoment, nisan + kMoladInterval, 1e-9);
}

TEST_F(NavigationMenusTest, PreviousAndNextMenusHoldTheirItems) {
    // The same entry has an accelerator in the Previous menu but none in Next.
    EXPECT_EQ(mdi_->PrevItem(11)->text(), "Mean &Perigee");
    EXPECT_EQ(mdi_->NextItem(11)->text(), "Mean Perigee");
    // Previous items 9, 15, 22 and 30 are separators between groups.
    for (int i : {9, 15, 22, 30}) EXPECT_TRUE(mdi_->PrevItem(i)->isSeparator()) << i;
    // Next items 19, 20 and 38 start hidden.
    for (int i : {19, 20, 38}) EXPECT_FALSE(mdi_->NextItem(i)->isVisible()) << i;
    // Hiding the Easter items for a uniform Easter hides Previous item 34 and checks
    // UniformEaster. Clicking UniformEaster afterwards shows Next item 34 again.
    mdi_->HideShowEasterMenu(true);
    EXPECT_FALSE(mdi_->PrevItem(34)->isVisible());
    EXPECT_TRUE(mdi_->Item("UniformEaster")->isChecked());
    EXPECT_TRUE(UniformEaster);
    mdi_->UniformEaster_Click();
    EXPECT_TRUE(mdi_->NextItem(34)->isVisible());
}

// The calendar windows connect their jumps by caption; each caption names the item whose object
// name the stored preferences and the windows' own texts use, and every such item is connected.
TEST_F(NavigationMenusTest, WindowJumpsAreConnectedByCaption) {
    // Each caption maps to one index shared by the Previous and Next menus, and both menus' items
    // at that index must carry a true "built" property.
    const struct {
        const char* caption;
        int index;
    } cases[] = {{"Yerm", 13},          {"Yerm Era", 14},       {"Leap Week", 16},
                 {"Sym New Year Moment", 17}, {"Sym Leap Cycle", 18}, {"Chinese New Year", 31},
                 {"Orthodox Easter", 34}, {"Fixed Easter", 35},   {"Passover", 36},
                 {"Rosh Hashanah", 37},  {"Molad Moment", 38}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(OrvendalMDI::JumpItemIndex(c.caption), c.index);
        EXPECT_TRUE(mdi_->PrevItem(c.index)->property("built").toBool());
        EXPECT_TRUE(mdi_->NextItem(c.index)->property("built").toBool());
    }
    // An unknown caption and an empty caption both throw logic_error instead of being ignored.
    EXPECT_THROW(OrvendalMDI::JumpItemIndex("Orthodox Pentecost"), std::logic_error);
    EXPECT_THROW(mdi_->SetWindowJump("", [](int16_t) {}), std::logic_error);
}

// An error in a handler is told at the handler and never crosses Qt's signal dispatch: the
// moment is kept and the next item works.
TEST_F(NavigationMenusTest, AnErrorInAHandlerIsToldAndTheProgramGoesOn) {
    // The Julian window is opened first because item 34 is disabled while that window is closed,
    // as WindowItemsAndGroups shows.
    if (!mdi_->WindowItemChecked("JulianCal")) mdi_->ClickWindowItem("JulianCal");
    // The Orthodox Easter handler is replaced by one that always throws a ConversionError, to
    // reach the error path.
    mdi_->SetWindowJump("Orthodox Easter", [](int16_t) { throw ConversionError(1e300, "32-bit"); });
    ASSERT_TRUE(mdi_->NextItem(34)->isEnabled());
    platform_->messages.clear();
    const double before = CurrentMoment;
    // Triggering the item must not let the exception out. Exactly one message follows, starting
    // with the fixed prefix and carrying the error's own text.
    EXPECT_NO_THROW(mdi_->NextItem(34)->trigger());
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages[0].text.rfind("An unexpected error occurred:\n", 0), 0u) << platform_->messages[0].text;
    EXPECT_NE(platform_->messages[0].text.find("does not fit a 32-bit integer"), std::string::npos);
    // The failed jump leaves the moment unchanged, and a later working jump adds no further
    // message.
    EXPECT_EQ(CurrentMoment, before);
    mdi_->NextItem(2)->trigger();  // the next new moon
    EXPECT_GT(CurrentMoment, before);
    EXPECT_EQ(platform_->messages.size(), 1u);
}

TEST_F(NavigationMenusTest, NumberingOptions) {
    CurrentMoment = GregorianToFixed(2000, 1, 1);
    // Under option 6, CurrentMoment for 1 January 2000 reads 2451545. Jumping to the epoch then
    // gives 0.5 in that numbering.
    mdi_->SetFixedDayNumberingOption(6);
    EXPECT_EQ(CurrentMoment, 2451545);
    EXPECT_TRUE(mdi_->Item("SetEpochOptMenu_6")->isChecked());
    mdi_->FixedDayEpoch_Click();
    EXPECT_EQ(CurrentMoment, 0.5);
    // Choosing another option clears option 6's check mark, so the options act as one exclusive
    // group.
    mdi_->SetFixedDayNumberingOption(2);
    EXPECT_FALSE(mdi_->Item("SetEpochOptMenu_6")->isChecked());

    // Lunation option 2 relabels both lunation items and sets LunationOffset to 953.
    mdi_->SetLunationOption(2);
    EXPECT_EQ(Text("LunationAtEpoch"), "Brown Lunation Epoch");
    EXPECT_EQ(Text("ArbitraryLunation"), "Brown Lunation Number...");
    EXPECT_EQ(LunationOffset, 953);
    mdi_->SetLunationOption(1);
    // Under option 1, lunation 0.5 lands on 21 January 2000 near 04:40, within three minutes, and
    // the prompt states the allowed range.
    platform_->inputAnswers = {std::string("0.5")};
    mdi_->ArbitraryLunation_Click();
    EXPECT_NEAR(CurrentMoment, GregorianToFixed(2000, 1, 21) + (4 * 60 + 40) / 1440.0, 3 / 1440.0);
    EXPECT_NE(platform_->inputs.back().first.find("Allowed range -110526 to 123682"), std::string::npos);
    const double before = CurrentMoment;
    // 123683, one past the top of the range, beeps and leaves the moment unchanged; text that is
    // not a number is dropped without a beep.
    platform_->inputAnswers = {std::string("123683")};
    mdi_->ArbitraryLunation_Click();
    EXPECT_EQ(platform_->beeps, 1);
    platform_->inputAnswers = {std::string("abc")};
    mdi_->ArbitraryLunation_Click();  // silently ignored
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_EQ(CurrentMoment, before);
}

TEST_F(NavigationMenusTest, CheckMarkOptions) {
    // Each setter stores its value in the shared state, checks its own item and clears its
    // siblings'.
    mdi_->SetCandles(30);
    EXPECT_TRUE(mdi_->Item("SetCandles30")->isChecked());
    EXPECT_EQ(CandlesBeforeSunset, 30);
    mdi_->SetTempHourFormat(2);
    EXPECT_TRUE(mdi_->Item("SetTempHourMMM")->isChecked());
    EXPECT_FALSE(mdi_->Item("SetTempHMM")->isChecked());
    EXPECT_EQ(TemporalHourFormat, 2);
    // SetCEyear(-2637) checks CE2637 and clears CE2697; the item names carry the year without its
    // sign.
    mdi_->SetCEyear(-2637);
    EXPECT_TRUE(mdi_->Item("CE2637")->isChecked());
    EXPECT_FALSE(mdi_->Item("CE2697")->isChecked());
    // Clicking the checked phase format switches to the other one.
    ASSERT_TRUE(mdi_->Item("LP360")->isChecked());
    mdi_->Item("LP360")->trigger();
    EXPECT_TRUE(mdi_->Item("LP180")->isChecked());
    EXPECT_FALSE(mdi_->Item("LP360")->isChecked());
    // The leap-week placement is fixed for the standard Symmetry calendar; "Experiment" frees it.
    if (Windows().symmetry) {
        EXPECT_FALSE(mdi_->Item("SymLeapLongDec")->isEnabled());
        testing::FindWidget<QCheckBox>("SymSoupMix")->click();
    }
    // Triggering either leap-week item switches to the other, so at most one of the two is ever
    // checked.
    mdi_->Item("SymLeapLongDec")->trigger();
    EXPECT_TRUE(mdi_->Item("SymLeapUseZeb")->isChecked());
    EXPECT_FALSE(mdi_->Item("SymLeapLongDec")->isChecked());
    mdi_->Item("SymLeapUseZeb")->trigger();
    EXPECT_FALSE(mdi_->Item("SymLeapUseZeb")->isChecked());
    EXPECT_TRUE(mdi_->Item("SymLeapLongDec")->isChecked());
}

TEST_F(NavigationMenusTest, YearRomeFounded) {
    // This is a reference to the shared value, so each check reads the value as it stands after
    // the click.
    int16_t& rome = YearRomeFounded;
    // 760 is refused with a beep and -753 is kept; 750 is stored as -750; text that is not a
    // number keeps the value without a beep.
    platform_->inputAnswers = {std::string("760")};
    mdi_->JYRF_Click();
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_EQ(rome, -753);
    platform_->inputAnswers = {std::string("750")};
    mdi_->JYRF_Click();
    EXPECT_EQ(rome, -750);
    platform_->inputAnswers = {std::string("753")};
    mdi_->JYRF_Click();
    EXPECT_EQ(rome, -753);
    platform_->inputAnswers = {std::string("abc")};
    mdi_->JYRF_Click();
    EXPECT_EQ(rome, -753);
    EXPECT_EQ(platform_->beeps, 1);
}

TEST_F(NavigationMenusTest, StepItemsAndSavedMoment) {
    // With year step mode off, items 4 to 6 read orbital years, decades and centuries, with
    // StepByOrbitalYear checked; StepBySolarYear_Click relabels item 4.
    mdi_->SetYearStepMode(false);
    EXPECT_EQ(mdi_->StepMenuItem(4)->text(), "Orbital &Years");
    EXPECT_EQ(mdi_->StepMenuItem(5)->text(), "Orbital Decades");
    EXPECT_EQ(mdi_->StepMenuItem(6)->text(), "Orbital &Centuries");
    EXPECT_TRUE(mdi_->Item("StepByOrbitalYear")->isChecked());
    mdi_->StepBySolarYear_Click();
    EXPECT_EQ(mdi_->StepMenuItem(4)->text(), "Solar &Years");
    // A moment with a fraction of a day is saved and restored exactly, time of day included.
    CurrentMoment = 700000.3125;
    mdi_->SaveThisMoment_Click();
    CurrentMoment = 700100;
    mdi_->JumpToSaved_Click();
    EXPECT_EQ(CurrentMoment, 700000.3125);
}

TEST_F(NavigationMenusTest, LinksOpenTheirPages) {
    // Each page link opens a page under HomePageAddress. The time-zones link points elsewhere, so
    // only its path is matched.
    mdi_->SeasonLengths_Click();
    EXPECT_EQ(platform_->opened.back(), HomePageAddress + "seasons.htm");
    mdi_->SurfLocales_Click();
    EXPECT_EQ(platform_->opened.back(), HomePageAddress + "locales.htm");
    mdi_->SurfTimeZones_Click();
    EXPECT_NE(platform_->opened.back().find("/nao/miscellanea/WMTZ/"), std::string::npos);
}

// The Links menu holds its items in their order, with their captions and shortcuts, two of them
// hidden at start (the Symmetry454 page and the fixed Easter information); a blank name is a
// separator.
TEST_F(NavigationMenusTest, LinksMenuHoldsItsItemsInOrder) {
    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool shown;
    };
    const Row rows[] = {
        {"MenuAbout", "&About Orvendal...", "", true},
        {"SurfHome", "&Orvendal / Zur454 Home Page", "Ctrl+K", true},
        {"SymHome", "&Symmetry454 Home Page", "", false},
        {"HebHome", "&Hebrew Calendar Studies", "", true},
        {"SeasonLengths", "Lengths of the &Seasons", "", true},
        {"LeapRulesInfo", "Solar Calendar &Leap Cycles", "", true},
        {"LunarCycleLength", "Length of the Lunar Cycle", "", true},
        {"FixedEasterInfo", "&Fixed Easter Information", "", false},
        {"", "", "", true},
        {"MapLocale", "&Map Currently Selected Locale", "Ctrl+L", true},
        {"SurfLocales", "Find &Geographic Coordinates", "", true},
        {"", "", "", true},
        {"SurfCCME", "&Calendarists Home Page", "", true},
        {"SurfTimeZones", "World Time &Zones Map at UKHO", "", true},
    };
    // The menu is found by object name among the menu bar's children, and its action list must
    // match the rows one for one, in order.
    auto* links = mdi_->menuBar()->findChild<QMenu*>("LinksMenu");
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->title(), "Lin&ks");
    const QList<QAction*> items = links->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(std::size(rows)));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const QAction* a = items[static_cast<qsizetype>(i)];
        SCOPED_TRACE(std::to_string(i) + " " + r.name);
        if (*r.name == 0) {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        // Each named row must be the very action that Item returns, not a different action with
        // the same caption.
        EXPECT_EQ(a, mdi_->Item(r.name));
        EXPECT_EQ(a->text(), r.caption);
        EXPECT_EQ(a->shortcut(), QKeySequence(r.shortcut));
        EXPECT_EQ(a->isVisible(), r.shown);
    }
}

TEST_F(NavigationMenusTest, AboutBoxShowsTheNotesOnlyFromTheMenu) {
    // Two answers are queued, one per message box: No for the first box and Yes for the second.
    platform_->messageAnswers = {MsgAnswer::No, MsgAnswer::Yes};
    // ShowAbout(false) shows the box without the notes. The menu item shows it with them, and
    // after its Yes answer the clipboard holds text containing the notes.
    mdi_->ShowAbout(false);
    EXPECT_EQ(platform_->messages.back().text.find("Note:"), std::string::npos);
    mdi_->MenuAbout_Click();
    EXPECT_NE(platform_->messages.back().text.find("which may be inappropriate for ancient dates."), std::string::npos);
    EXPECT_EQ(platform_->messages.back().title, "About Orvendal (Vuzivede Vorizirade)");
    EXPECT_NE(platform_->clipboard.find("Note:"), std::string::npos);
}

TEST_F(NavigationMenusTest, WindowItemsAndGroups) {
    // Every window's menu item must exist under its object name.
    for (const char* name : {"ShowEvents", "GregCal", "CalendarMonth", "HebrewCal", "JulianCal", "LunarWindow",
                             "OrientCal", "PersianCal", "SymCal", "SetUserLoc"})
        EXPECT_NE(mdi_->Item(name), nullptr) << name;
    // JYRF is enabled while the Julian window is shown. Closing the window disables JYRF and
    // Previous item 34.
    mdi_->JulianCal_Click();
    EXPECT_TRUE(mdi_->WindowItemChecked("JulianCal"));
    EXPECT_TRUE(mdi_->Item("JYRF")->isEnabled());
    mdi_->JulianCal_Click();
    EXPECT_FALSE(mdi_->Item("JYRF")->isEnabled());
    EXPECT_FALSE(mdi_->PrevItem(34)->isEnabled());
    // Closing the oriental window after a Chinese New Year jump resets Again.
    mdi_->NextMenu_Click(2);
    LastJump = 31;
    mdi_->ShowHideOrientStuff(false);
    EXPECT_EQ(Text("JumpAgain"), "Again");
    EXPECT_FALSE(mdi_->Item("JumpAgain")->isEnabled());
    EXPECT_EQ(LastJump, 0);
    // The start may leave the events window shown or hidden, so the toggle is checked relative to
    // that state both ways.
    const bool shown = mdi_->WindowItemChecked("ShowEvents");
    EXPECT_EQ(Windows().events->isVisible(), shown);
    mdi_->ShowEvents_Click();
    EXPECT_EQ(Windows().events->isVisible(), !shown);
    EXPECT_EQ(mdi_->WindowItemChecked("ShowEvents"), !shown);
    mdi_->ShowEvents_Click();
    EXPECT_EQ(Windows().events->isVisible(), shown);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// This test runs without the fixture. Shared state is reset before and after, and a scripted
// platform holds a clock and a settings store that the Application reads at Start.
TEST(NavigationPreferencesTest, SavedOptionsComeBackThroughTheSetters) {
    ResetSharedState();
    ScopedScriptedPlatform platform;
    platform->clock = {2024, 2, 10, 12, 0, 0, 0};
    auto& item = platform->settings["Orvendal"]["Item"];
    // Setting the Events window's Top marks the store as an earlier session's rather than a first
    // start.
    platform->settings["Orvendal"]["Events"]["Top"] = "100";
    // Each Item key feeds one setter at start; for example, LunOpt 2 gives LunationOffset 953 with
    // the Brown labels, and YRF -750 sets YearRomeFounded.
    item["LunOpt"] = "2";
    item["Candles"] = "40";
    item["MTF"] = "5";
    item["WCC"] = "True";
    item["LP"] = "True";
    item["AD"] = "&Down";
    item["MC"] = "2";
    item["YRF"] = "-750";
    {
        Application app;
        app.Start();
        OrvendalMDI* mdi = Windows().mdi;
        EXPECT_EQ(LunationOffset, 953);
        EXPECT_EQ(mdi->Item("LunationAtEpoch")->text(), "Brown Lunation Epoch");
        EXPECT_TRUE(mdi->Item("SetCandles40")->isChecked());
        EXPECT_TRUE(mdi->Item("MoladHoursMinutesParts")->isChecked());
        EXPECT_TRUE(UniformEaster);
        EXPECT_FALSE(mdi->PrevItem(34)->isVisible());
        EXPECT_TRUE(mdi->Item("LP180")->isChecked());
        EXPECT_EQ(YearRomeFounded, -750);
        auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->layoutButton()->text(), "&Down");
        EXPECT_EQ(grid->calendars()->currentIndex(), Monthly::ISOEntry);
        // What the menus change goes back to the store.
        mdi->SetLunationOption(5);
        mdi->SetCandles(20);
        Windows().timeAstro->SavePrefs();
        EXPECT_EQ(item["LunOpt"], "5");
        EXPECT_EQ(item["Candles"], "20");
        EXPECT_EQ(item["MC"], "2");
        EXPECT_EQ(item["AD"], "&Down");
    }
    ResetSharedState();
}

}  // namespace
}  // namespace orv
