/*
 * Exercises the leap-rule settings. Choosing a rule key fills the shared SymRule values and the
 * mean-year caption, and the start weekday moves the epoch and renames the ISO items. The quarter
 * structure, the even-cycle option, the experiment switch and the leap-week placement change the
 * shared controls. The fixture replaces the window hooks with counters, so tests can see how often
 * a title update, a rule information box or a status refresh would run. UseRule fills the full
 * list before choosing a rule, so tests that need the ten-item standard list clear SymSoupMix and
 * call InitLeapChoices themselves.
 */
#include "almanac/startup_state.h"
#include "solar/solar_state.h"
#include "solar/symmetry_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "solar/symmetry_test_support.h"

namespace orv {
namespace {

using symmetry_test::UseRule;
using symmetry_test::UseStartWeekday;

class SymmetryRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        // Each hook captures this, so TearDown restores empty hooks before the fixture is
        // destroyed.
        SymHooks().setSymTitle = [this] { ++titles; };
        SymHooks().infoLeapRule = [this] {
            // Counting only unmuted calls lets tests see whether the box would actually be shown.
            if (!SymControls.MuteRuleInfo) ++infoBoxes;
        };
        Hooks().updateStatus = [this] { ++refreshes; };
    }
    void TearDown() override {
        SymHooks() = SymmetryHooks{};
        Hooks().updateStatus = nullptr;
        ResetSharedState();
    }
    int titles = 0;
    int infoBoxes = 0;
    int refreshes = 0;
};

TEST_F(SymmetryRulesTest, StandardListAfterStartUp) {
    // After ResetSharedState the standard rule 52/293 sits at index 0 of a ten-item list whose
    // last two items are the ISO rules.
    EXPECT_EQ(SymLeapRule, "52/293");
    EXPECT_EQ(SymLeapIndex, 0);
    ASSERT_EQ(SymControls.LeapChoice.size(), 10u);
    EXPECT_EQ(SymControls.LeapChoice[8], "ISO = Start on Monday closest to Gregorian new year 71/400");
    EXPECT_EQ(SymControls.LeapChoice[9], "ISOalt = Start on Monday that starts ISO new year 71/400");
    EXPECT_EQ(SymControls.FixedMeanYearCaption, "365+71/293 days");
    // Koffset 146 is 293 / 2 rounded down; LeapInverse 62 satisfies 52 × 62 = 3224 = 11 × 293 + 1.
    EXPECT_EQ(SymRule.Koffset, 146);
    EXPECT_EQ(SymRule.LeapInverse, 62);
}

// The cycle rules' values as the leap-rule table lists them (K with the default even-cycle option).
TEST_F(SymmetryRulesTest, CycleRuleValues) {
    struct Case {
        const char* key;
        double l, c;
        int16_t k;
        double meanYear;
        const char* caption;
        int16_t inverse;
    };
    // In every row K is half the cycle, rounded down for odd cycles. The caption reduces (7l − c)
    // / c, so 41/231 gives 56/231 = 8/33 and 559/3150 gives 763/3150 = 109/450.
    const Case cases[] = {
        {"52/293", 52, 293, 146, 365.2423208, "365+71/293 days", 62},
        {"93/524", 93, 524, 262, 365.2423664, "365+127/524 days", 293},
        {"69/389", 69, 389, 194, 365.2416452, "365+94/389 days", 327},
        {"58/327", 58, 327, 163, 365.2415902, "365+79/327 days", 265},
        {"71/400", 71, 400, 200, 365.2425000, "365+97/400 days", 231},
        {"41/231", 41, 231, 115, 365.2424242, "365+8/33 days", 62},
        {"320/1803", 320, 1803, 901, 365.2423738, "365+437/1803 days", 524},
        {"145/817", 145, 817, 408, 365.2423501, "365+198/817 days", 293},
        {"167/941", 167, 941, 470, 365.2422954, "365+228/941 days", 648},
        {"115/648", 115, 648, 324, 365.2422840, "365+157/648 days", 355},
        {"63/355", 63, 355, 177, 365.2422535, "365+86/355 days", 62},
        {"137/772", 137, 772, 386, 365.2422280, "365+187/772 days", 417},
        {"559/3150", 559, 3150, 1575, 365.2422222, "365+109/450 days", 1189},
        {"74/417", 74, 417, 208, 365.2422062, "365+101/417 days", 62},
        {"159/896", 159, 896, 448, 365.2421875, "365+31/128 days", 479},
        {"11/62", 11, 62, 31, 365.2419355, "365+15/62 days", 17},
        {"30/169", 30, 169, 84, 365.2426036, "365+41/169 days", 62},
    };
    for (const Case& c : cases) {
        UseRule(c.key);
        ASSERT_EQ(SymLeapRule, c.key);
        EXPECT_TRUE(SymRule.SymmetricCycle) << c.key;
        EXPECT_EQ(SymRule.CycleLeapYears, c.l) << c.key;
        EXPECT_EQ(SymRule.CycleYears, c.c) << c.key;
        EXPECT_EQ(SymRule.Koffset, c.k) << c.key;
        // The mean year is CycleDays / c, for 52/293 (364 + 364 × 293) / 293 = 365 + 71/293; the
        // tolerance matches the seven decimals in the table.
        EXPECT_NEAR(SymRule.MeanYear, c.meanYear, 5e-8) << c.key;
        EXPECT_EQ(SymControls.FixedMeanYearCaption, c.caption) << c.key;
        EXPECT_EQ(SymRule.LeapInverse, c.inverse) << c.key;
        // A cycle holds c years of 364 days plus l leap weeks of 7 days.
        EXPECT_EQ(SymRule.CycleDays, 7 * c.l + 364 * c.c) << c.key;
    }
}

TEST_F(SymmetryRulesTest, ISOKDependsOnTheStartWeekday) {
    // The array is indexed by start weekday, Sunday first. K differs for each weekday, while the
    // inverse stays 0 and the caption stays that of 71/400.
    const int16_t expected[7] = {242, 185, 128, 71, 13, 356, 299};
    for (const char* key : {"ISO", "ISOalt"}) {
        for (int16_t w = 0; w < 7; ++w) {
            UseRule(key);
            UseStartWeekday(w);
            EXPECT_EQ(SymRule.Koffset, expected[w]) << key << " weekday " << w;
            EXPECT_EQ(SymRule.LeapInverse, 0);
            EXPECT_EQ(SymControls.FixedMeanYearCaption, "365+97/400 days");
        }
    }
}

TEST_F(SymmetryRulesTest, ISOItemsNameTheStartWeekday) {
    struct Case {
        int16_t weekday;
        const char* iso;
        const char* isoAlt;
    };
    // The ISO item always says closest. The ISOalt item says that starts for Monday, after for
    // Tuesday and Thursday, and before for Friday to Sunday.
    const Case cases[] = {
        {1, "ISO = Start on Monday closest to Gregorian new year 71/400",
         "ISOalt = Start on Monday that starts ISO new year 71/400"},
        {4, "ISO = Start on Thursday closest to Gregorian new year 71/400",
         "ISOalt = Start on Thursday after ISO new year 71/400"},
        {2, "ISO = Start on Tuesday closest to Gregorian new year 71/400",
         "ISOalt = Start on Tuesday after ISO new year 71/400"},
        {0, "ISO = Start on Sunday closest to Gregorian new year 71/400",
         "ISOalt = Start on Sunday before ISO new year 71/400"},
        {5, "ISO = Start on Friday closest to Gregorian new year 71/400",
         "ISOalt = Start on Friday before ISO new year 71/400"},
        {6, "ISO = Start on Saturday closest to Gregorian new year 71/400",
         "ISOalt = Start on Saturday before ISO new year 71/400"},
    };
    for (const Case& c : cases) {
        UseStartWeekday(c.weekday);
        // The ISO key stays at index 8 for every weekday; only the item texts change.
        const int16_t i = FindSymLeapRule("ISO");
        ASSERT_EQ(i, 8);
        EXPECT_EQ(SymControls.LeapChoice[8], c.iso);
        EXPECT_EQ(SymControls.LeapChoice[9], c.isoAlt);
        EXPECT_EQ(SymStartWeekday, c.weekday);
    }
}

TEST_F(SymmetryRulesTest, SeparatorKeepsTheRule) {
    UseRule("69/389");
    const int before = infoBoxes;
    // Index 3 is a blank separator in the full list; selecting it puts the control back on 69/389
    // at index 4 and leaves the rule unchanged.
    SelectLeapChoice(3);  // a blank line
    EXPECT_EQ(SymLeapRule, "69/389");
    EXPECT_EQ(SymControls.LeapChoiceIndex, 4);
    EXPECT_EQ(SymLeapIndex, 4);
    EXPECT_EQ(infoBoxes, before + 1);  // re-selecting the item runs its handler again
}

TEST_F(SymmetryRulesTest, UnknownOrUnlistedKeysFallBackToTheFirstItem) {
    // With the standard list, keys absent from it, such as 11/62 and MOY, fall back to 52/293 just
    // like an unknown or garbage key.
    for (const char* key : {"71/389", "garbage", "11/62", "MOY"}) {
        SymControls.SymSoupMix = false;
        // With SymSoupMix cleared, InitLeapChoices rebuilds the ten-item list before each key is
        // tried.
        InitLeapChoices(false);
        SetSymLeapChoice(key);
        EXPECT_EQ(SymLeapRule, "52/293") << key;
        EXPECT_EQ(SymRule.Koffset, 146) << key;
    }
    // Once the full list is filled, the same key is accepted.
    UseRule("11/62");
    EXPECT_EQ(SymLeapRule, "11/62");
}

TEST_F(SymmetryRulesTest, NewYearRuleKeepsTheLastCycleValues) {
    UseRule("93/524");
    // MOY is not a cycle rule: it keeps the cycle counts and days left by 93/524, but sets K to 0,
    // marks the cycle as not symmetric and shows a varying caption.
    UseRule("MOY");
    EXPECT_EQ(SymLeapRule, "MOY");
    EXPECT_EQ(SymRule.CycleLeapYears, 93);
    EXPECT_EQ(SymRule.CycleYears, 524);
    EXPECT_EQ(SymRule.CycleDays, 7 * 93 + 364 * 524);
    EXPECT_EQ(SymRule.Koffset, 0);
    EXPECT_FALSE(SymRule.SymmetricCycle);
    EXPECT_EQ(SymControls.FixedMeanYearCaption, "(varies)");
}

TEST_F(SymmetryRulesTest, EvenCycleOption) {
    UseRule("93/524");
    int r = refreshes;
    // The 524-year cycle is even, so the option picks K as 524 / 2 − 1 = 261 or 524 / 2 = 262, and
    // each change fires one status refresh.
    SetEvenCycleMode(false);  // "Middle:  Non-Leap, Leap"
    EXPECT_EQ(SymRule.Koffset, 261);
    EXPECT_EQ(refreshes, r + 1);
    SetEvenCycleMode(true);  // "Middle:  Leap, Non-Leap"
    EXPECT_EQ(SymRule.Koffset, 262);
    // A later choice of an even cycle takes the option.
    SetEvenCycleMode(false);
    // 11/62 chosen while the option is off takes 62 / 2 − 1 = 30 at once.
    UseRule("11/62");
    EXPECT_EQ(SymRule.Koffset, 30);
    // An odd cycle changes nothing and causes no refresh.
    UseRule("52/293");
    r = refreshes;
    // An odd cycle has a single middle, so K stays 146 both ways and no refresh is counted.
    SetEvenCycleMode(true);
    EXPECT_EQ(SymRule.Koffset, 146);
    SetEvenCycleMode(false);
    EXPECT_EQ(SymRule.Koffset, 146);
    EXPECT_EQ(refreshes, r);
}

TEST_F(SymmetryRulesTest, WindowCallsOnlyOutsideStartUp) {
    // A raised SuspendUpdates stands for start-up: rule and weekday changes still apply, but
    // neither the title hook nor the info hook runs.
    ++SuspendUpdates;
    UseRule("69/389");
    UseStartWeekday(3);
    EXPECT_EQ(titles, 0);
    EXPECT_EQ(infoBoxes, 0);
    --SuspendUpdates;
    // After it is lowered, one rule change shows one info box and at least one title update.
    UseRule("58/327");
    EXPECT_EQ(infoBoxes, 1);
    EXPECT_GE(titles, 1);
}

TEST_F(SymmetryRulesTest, StartWeekdayMovesTheEpoch) {
    const double monday = SymEpoch;
    // Indexed from Sunday: the epoch moves to the chosen weekday nearest the Monday epoch, at most
    // three days either way, so Sunday is −1, Thursday +3 and Friday −3.
    const int16_t shift[7] = {-1, 0, 1, 2, 3, -3, -2};
    for (int16_t w = 0; w < 7; ++w) {
        UseStartWeekday(w);
        EXPECT_EQ(SymEpoch - monday, shift[w]) << w;
    }
    // An index outside 0 to 6 falls back to Monday and the original epoch.
    SymControls.SymStartOnIndex = 9;  // not a weekday: Monday
    SetStartWeekday();
    EXPECT_EQ(SymStartWeekday, 1);
    EXPECT_EQ(SymEpoch, monday);
}

TEST_F(SymmetryRulesTest, QuarterStructures) {
    struct Case {
        const char* set;
        const char* result;
        const char* zur;
        const char* sym;
        const char* next;
    };
    // L marks a long month and S a short one: 5 or 4 weeks, or 31 or 30 days. LSL and the empty
    // string are not accepted and become SLS.
    const Case cases[] = {
        {"LSS", "LSS", "5+4+4", "31+30+30", "SLS"},
        {"SLS", "SLS", "4+5+4", "30+31+30", "SSL"},
        {"SSL", "SSL", "4+4+5", "30+30+31", "LSS"},
        {"LSL", "SLS", "4+5+4", "30+31+30", "SSL"},
        {"", "SLS", "4+5+4", "30+31+30", "SSL"},
    };
    std::string lastOld;
    // The hook receives the structure in force before each call, which the loop compares with the
    // value saved in before.
    SymHooks().quarterStructureSet = [&](const std::string& old) { lastOld = old; };
    for (const Case& c : cases) {
        const std::string before = SymQuarterStructure;
        SetSymQuarterStructure(c.set);
        EXPECT_EQ(SymQuarterStructure, c.result) << c.set;
        EXPECT_EQ(lastOld, before);
        EXPECT_EQ(Zur454Caption(SymQuarterStructure), c.zur);
        EXPECT_EQ(Sym010Caption(SymQuarterStructure), c.sym);
        EXPECT_EQ(NextQuarterStructure(SymQuarterStructure), c.next);
    }
    std::string s = "LSS";
    // Each step moves the long month one place to the right, so three steps from LSS return to
    // LSS.
    for (int i = 0; i < 3; ++i) s = NextQuarterStructure(s);
    EXPECT_EQ(s, "LSS");
}

TEST_F(SymmetryRulesTest, ExperimentOffRestoresTheStandardCalendar) {
    // Every setting is moved off its standard value first, so switching the experiment off has
    // something to restore.
    UseRule("11/62");
    SetSymQuarterStructure("SSL");
    UseStartWeekday(4);
    SymControls.Zur454 = true;
    SymControls.UseZeb454 = true;
    ApplyLeapWeekPlacement();
    const int boxes = infoBoxes;
    SymControls.SymSoupMix = false;
    // Clearing SymSoupMix and running the click handler restores the standard rule, weekday,
    // structure, ten-item list and leap-week flags.
    SymSoupMix_Click();
    EXPECT_EQ(SymQuarterStructure, "SLS");
    EXPECT_EQ(SymStartWeekday, 1);
    EXPECT_EQ(SymLeapRule, "52/293");
    EXPECT_EQ(SymControls.LeapChoice.size(), 10u);
    EXPECT_FALSE(SymControls.UseZeb454);
    EXPECT_TRUE(SymControls.UseZeb010);
    EXPECT_FALSE(SymControls.SymLeapUseZeb);
    EXPECT_TRUE(SymControls.SymLeapLongDec);
    EXPECT_FALSE(SymControls.MuteRuleInfo);
    // The rule changed from an experimental one, so the box for 52/293 shows once.
    EXPECT_EQ(infoBoxes, boxes + 1);
}

TEST_F(SymmetryRulesTest, ExperimentSwitchStaysQuietWhenTheRuleIsStandard) {
    // Turning the experiment on fills the full list; turning it off with 52/293 still chosen shows
    // no box, because the rule does not change.
    SymControls.SymSoupMix = true;
    SymSoupMix_Click();
    EXPECT_EQ(SymControls.LeapChoice.size(), static_cast<size_t>(kSymLeapItemCount));
    EXPECT_EQ(SymLeapRule, "52/293");
    SymControls.SymSoupMix = false;
    SymSoupMix_Click();
    EXPECT_EQ(SymControls.LeapChoice.size(), 10u);
    EXPECT_EQ(infoBoxes, 0);
}

TEST_F(SymmetryRulesTest, ToggleUseZebFollowsTheLayout) {
    // In the default weeks layout the toggle sets UseZeb454; SymLeapUseZeb follows it and
    // SymLeapLongDec clears.
    ToggleUseZeb();
    EXPECT_TRUE(SymControls.SymLeapUseZeb);
    EXPECT_FALSE(SymControls.SymLeapLongDec);
    EXPECT_TRUE(SymControls.UseZeb454);
    SymControls.Zur454 = false;
    // With days per month, SymLeapUseZeb follows UseZeb010 instead, and the next toggle acts on
    // that flag while UseZeb454 stays set.
    ApplyLeapWeekPlacement();
    EXPECT_TRUE(SymControls.SymLeapUseZeb);  // UseZeb010 is true by default
    ToggleUseZeb();
    EXPECT_FALSE(SymControls.UseZeb010);
    EXPECT_TRUE(SymControls.UseZeb454);
}

}  // namespace
}  // namespace orv
