#include "almanac/startup_state.h"
#include "hebrew/alt_modes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/presets.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"

namespace orv {
namespace {

class AltModes : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        BuildPresets();
        CurrentLocation = Presets[kPresetGreenwich];
    }
    void TearDown() override { Hooks().setSunBelowHorizon = nullptr; }
};

const std::string kCycle = "130/353 FixedCycle, delta=139, ";

TEST_F(AltModes, RuleTexts) {
    struct Case {
        int32_t mode;
        std::string text;
    };
    const Case cases[] = {
        {0, "7/19 Metonic Leap Cycle, Traditional Molad, Fixed Month Lengths"},
        {1, "Crescent"},
        {7, "Sunset Before FLOOR(Conjunction + 30h)"},
        {11, kCycle + "Sunset Before FLOOR(Adjusted Molad + 24h)"},
        {19, kCycle + "Sunset Before FLOOR(Progressive Molad + 24h), Av=30d Elul=29d"},
        {21, kCycle + "Nile-Euphrates Midpoint Molad with Fixed Month Lengths"},
        {23, "Sunset >=24h after Conjunction before 1st Opposition after Northward Equinox at Nile-Euphrates Midpoint"},
        {24, "Unknown Hebrew Calendar Mode"},
    };
    for (const Case& c : cases) EXPECT_EQ(AstroRule(c.mode), c.text) << c.mode;
    // A negative mode names the mode in force, 21 from the start.
    EXPECT_EQ(AstroRule(), AstroRule(21));
    EXPECT_EQ(AstroRule(-5), AstroRule(21));
    EXPECT_EQ(AstroRule(12), AstroRule(18));
    EXPECT_EQ(AstroRule(12), kCycle + "Sunset Before FLOOR(Traditional Molad + 24h)");
}

TEST_F(AltModes, ShiftRoshHashanahMovesOnlySundayWednesdayFriday) {
    // S is a Sunday (7 January 2024); S + 29 a Monday, S + 31 a Wednesday.
    const double s = GregorianToFixed(2024, 1, 7);
    ASSERT_EQ(DayOfWeek(s), 0);
    struct Case {
        double provisional;
        double expected;
    };
    const double wed29 = GregorianToFixed(2024, 2, 7);  // a Wednesday
    const Case cases[] = {
        {wed29, wed29 + 1},     // Elul of 29 days becomes 30
        {s + 29, s + 29},       // Monday: unchanged
        {s + 30, s + 30},       // Tuesday: unchanged
        {s + 33, s + 32},       // Friday after a 33-day span: one day earlier
    };
    for (const Case& c : cases) {
        const double elul = c.provisional == wed29 ? wed29 - 29 : s;
        EXPECT_EQ(ShiftRoshHashanah(elul, c.provisional), c.expected) << c.provisional - elul;
    }
    // S + 30 a Friday: Elul of 30 days becomes 29.
    const double friday = GregorianToFixed(2024, 2, 9);
    EXPECT_EQ(ShiftRoshHashanah(friday - 30, friday), friday - 1);
    // The Tammuz form counts 88 days (29 + 30 + 29) from 1 Tammuz.
    EXPECT_EQ(ShiftRoshHashanahElul29(wed29 - 88, wed29), wed29 + 1);
    EXPECT_EQ(ShiftRoshHashanahElul29(wed29 - 89, wed29), wed29 - 1);
    EXPECT_EQ(ShiftRoshHashanahElul29(wed29 - 88, wed29 + 1), wed29 + 1);  // Thursday
}

TEST_F(AltModes, FixedLengthModesTieNisanToTheNewYear) {
    for (const int32_t mode : {21, 22}) {
        AstroHebMode = mode;
        for (int32_t y = 5770; y <= 5800; ++y) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " year " << y);
            double s = NisanFirstDay(y);
            EXPECT_EQ(s, HebrewNewYear353(y + 1) - 177);
            const int lengths[] = {30, 29, 30, 29, 30, 29};
            for (int32_t m = 1; m <= 6; ++m) {
                const double next = HopToNextMonth(s, y, m);
                EXPECT_EQ(next - s, lengths[m - 1]) << "month " << m;
                s = next;
            }
            EXPECT_EQ(s, HebrewNewYear353(y + 1));
            EXPECT_EQ(RectHebrewToFixed(y + 1, 7, 1), HebrewNewYear353(y + 1));
        }
    }
}

TEST_F(AltModes, AvAndElulAreFixedInModes19And20) {
    for (const int32_t mode : {19, 20}) {
        AstroHebMode = mode;
        for (int32_t y = 5780; y <= 5790; ++y) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " year " << y);
            const double av = AstroHebrewToFixed(y, 5, 1);
            const double elul = AstroHebrewToFixed(y, 6, 1);
            const double tishrei = AstroHebrewToFixed(y + 1, 7, 1);
            EXPECT_EQ(elul - av, 30);
            EXPECT_EQ(tishrei - elul, 29);
            // Rosh Hashanah never falls on Sunday, Wednesday or Friday: Tammuz absorbed the move.
            const int32_t w = DayOfWeek(tishrei);
            EXPECT_TRUE(w != 0 && w != 3 && w != 5) << w;
        }
    }
}

TEST_F(AltModes, CachedYearNeedsNoLocaleSwitch) {
    int switches = 0;
    Hooks().setSunBelowHorizon = [&] { ++switches; };
    const Location before = CurrentLocation;
    ASSERT_NE(before.ShortName, Presets[kPresetJerusalem].ShortName);
    AstroHebMode = 5;
    const double first = NisanFirstDay(5784);
    EXPECT_EQ(switches, 2);  // to Jerusalem and back
    EXPECT_EQ(CurrentLocation, before);
    const double other = NisanFirstDay(5785);
    EXPECT_EQ(switches, 4);
    switches = 0;
    EXPECT_EQ(NisanFirstDay(5784), first);
    EXPECT_EQ(NisanFirstDay(5785), other);
    EXPECT_EQ(switches, 0);
    // A third year pushes the oldest out.
    NisanFirstDay(5786);
    NisanFirstDay(5784);
    EXPECT_EQ(switches, 4);
    // The last conjunction before the equinox of 20 March 2024, on 10 March at 09:00 UT, is 11:21
    // Jerusalem mean time; two days later falls on 12 March, and 15 Nisan (26 March) comes after
    // the equinox, so Nisan begins on 12 March.
    EXPECT_EQ(first, GregorianToFixed(2024, 3, 12));
}

// Every mode over 50 years: months of 29 or 30 days, years of a lunar year's length, leap years
// exactly those more than 365 days long, and a day record that converts back to its day.
TEST_F(AltModes, EveryModeBuildsSaneYears) {
    for (int32_t mode = 1; mode <= 23; ++mode) {
        AstroHebMode = mode;
        ResetNisanFirstDayCache();
        for (int32_t y = 5760; y < 5810; ++y) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " year " << y);
            const double nisan = NisanFirstDay(y);
            const double span = NisanFirstDay(y + 1) - nisan;
            const bool leap = isAstroHebrewLeapYear(y + 1);
            EXPECT_EQ(leap, span > 365);
            EXPECT_TRUE((span >= 352 && span <= 356) || (span >= 382 && span <= 386)) << span;
            double s = nisan;
            for (int32_t m = 1; m <= 12; ++m) {
                const int32_t year = m >= 7 ? y + 1 : y;
                const double next = HopToNextMonth(s, year, m);
                EXPECT_TRUE(next - s == 29 || next - s == 30) << "month " << m << ": " << next - s;
                s = next;
            }
        }
        // Round trip of a day record on a few days of each kind of month.
        for (double d = GregorianToFixed(2023, 9, 1); d < GregorianToFixed(2024, 9, 1); d += 17) {
            HebrewDayRecord rec;
            AstroFixedToHebrewRecord(d, false, rec);
            ASSERT_GE(rec.Day, 1) << "mode " << mode;
            ASSERT_LE(rec.Day, 30) << "mode " << mode;
            EXPECT_EQ(AstroHebrewToFixed(rec.Year, rec.Month, rec.Day), d) << "mode " << mode;
        }
    }
}

TEST_F(AltModes, NewYearFormsAgree) {
    // The weekday tests written two ways give the same new years; the molad-day form with the
    // traditional rules gives the published new years.
    std::ifstream in(ORV_SOURCE_DIR "/tests/fixtures/hebrew_new_years.csv");
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line);
    int checked = 0;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string year, rd;
        std::getline(row, year, ',');
        std::getline(row, rd, ',');
        const int32_t y = std::stoi(year);
        if (y % 37 != 0) continue;
        EXPECT_EQ(MyHebrewNewYear(false, y), std::stod(rd)) << y;
        EXPECT_EQ(MyHebrewNewYearAlt(false, y), MyHebrewNewYear(false, y)) << y;
        EXPECT_EQ(MyHebrewNewYearAlt(true, y), MyHebrewNewYear(true, y)) << y;
        EXPECT_EQ(HebrewNewYear19alt(y), HebrewNewYear19(y)) << y;
        const int16_t days = DaysInRectHebrewYear(y);
        EXPECT_TRUE((days >= 353 && days <= 355) || (days >= 383 && days <= 385)) << y << ": " << days;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST_F(AltModes, AstronomicalDayRecordPostsItsFestivals) {
    for (const int32_t mode : {22, 5}) {
        AstroHebMode = mode;
        EventsList().Reset();
        const double passover = NisanFirstDay(5784) + 14;
        CurrentMoment = passover + 0.5;
        HebrewDayRecord rec;
        AstroFixedToHebrewRecord(passover, true, rec);
        EXPECT_EQ(rec.Month, 1) << mode;
        EXPECT_EQ(rec.Day, 15) << mode;
        EXPECT_EQ(rec.YomTov, "Passover") << mode;
        EXPECT_FALSE(AstroHebActive);
        ASSERT_GE(EventsList().Count(), 1) << mode;
        EXPECT_EQ(EventsList().Row(1).cells[0], "Astronomical Hebrew ");
        EXPECT_EQ(EventsList().Row(1).cells[2], "Passover");
    }
}

TEST_F(AltModes, TraditionalModeUsesTheFixedCalendar) {
    AstroHebMode = 0;
    EXPECT_EQ(NisanFirstDay(5784), 0);
    HebrewDayRecord alt, fixed;
    const double d = GregorianToFixed(2024, 4, 23);  // 15 Nisan 5784
    AstroFixedToHebrewRecord(d, false, alt);
    FixedToHebrewRecord(d, false, fixed);
    EXPECT_EQ(alt.Year, fixed.Year);
    EXPECT_EQ(alt.Month, 1);
    EXPECT_EQ(alt.Day, 15);
}

}  // namespace
}  // namespace orv
