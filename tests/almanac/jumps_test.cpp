#include "almanac/jumps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "almanac/startup_state.h"
#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/state.h"

namespace orv {
namespace {

constexpr double kMinute = 1.0 / 1440;

double At(int32_t y, int16_t m, int16_t d, int hour, int minute) {
    return GregorianToFixed(y, m, d) + (hour * 60 + minute) * kMinute;
}

class JumpsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

TEST_F(JumpsTest, TypedNumbers) {
    struct Case {
        const char* text;
        TypedKind kind;
        double value;
    };
    for (const Case& c : {Case{" 2.5 ", TypedKind::Number, 2.5}, Case{"-3", TypedKind::Number, -3},
                          Case{"1e3", TypedKind::Number, 1000}, Case{"", TypedKind::Empty, 0},
                          Case{" \t ", TypedKind::Empty, 0}, Case{"abc", TypedKind::NotNumber, 0},
                          Case{"inf", TypedKind::NotNumber, 0}, Case{"nan", TypedKind::NotNumber, 0},
                          Case{"1e999", TypedKind::NotNumber, 0}, Case{"0x10", TypedKind::NotNumber, 0},
                          Case{"2.5.1", TypedKind::NotNumber, 0}, Case{"12abc", TypedKind::NotNumber, 0}}) {
        const TypedNumber t = ParseTypedNumber(c.text);
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.value, c.kind == TypedKind::Number ? c.value : 0.0) << c.text;
    }
}

TEST_F(JumpsTest, BCYearAnswers) {
    struct Case {
        const char* text;
        int16_t year;
        bool refused;
    };
    // Year Rome founded: 758 to 728 BC.
    for (const Case& c : {Case{"760", 0, true}, Case{"753", -753, false}, Case{" 728 ", -728, false},
                          Case{"727", 0, true}, Case{"752.5", -752, false}, Case{"abc", 0, false},
                          Case{"", 0, false}}) {
        const BCYearAnswer a = ReadBCYear(c.text, 758, 728);
        EXPECT_EQ(a.year, c.year) << c.text;
        EXPECT_EQ(a.refused, c.refused) << c.text;
    }
    // The widest range a 16-bit year allows: -32768 would be year 32768, which no 16-bit year holds.
    for (const Case& c : {Case{"-32768", 0, true}, Case{"-32767", 32767, false}, Case{"32767", -32767, false},
                          Case{"32768", 0, true}, Case{"-32768.4", 0, true}}) {
        const BCYearAnswer a = ReadBCYear(c.text, INT16_MAX, INT16_MIN);
        EXPECT_EQ(a.year, c.year) << c.text;
        EXPECT_EQ(a.refused, c.refused) << c.text;
    }
}

TEST_F(JumpsTest, JulianDayNumberingPutsTheEpochAtDayZeroNoon) {
    const double jan1st2000 = GregorianToFixed(2000, 1, 1);
    CurrentMoment = jan1st2000;
    ApplyFixedDayNumbering(DayNumberingDayOne(6, CurrentMoment), kDayNumberings[6].epochMoment,
                           "match Julian Day Number (JDN)");
    EXPECT_EQ(CurrentMoment, 2451545);  // the Julian Day Number of 1 January 2000
    EXPECT_EQ(FixedDayEpochValue, 0.5);
    EXPECT_NEAR(FixedToJD(FixedDayEpochValue), 0.0, 1e-9);
    // The displayed date stays when day 1 becomes the displayed day.
    CurrentMoment = GregorianToFixed(2024, 3, 14) + 0.25;
    ApplyFixedDayNumbering(DayNumberingDayOne(1, CurrentMoment), 1, "1 = Displayed date");
    EXPECT_EQ(CurrentMoment, 1.25);
    const GregorianRecord g = FixedToGregorian(CurrentMoment, false);
    EXPECT_EQ(g.Month, 3);
    EXPECT_EQ(g.Day, 14);
}

TEST_F(JumpsTest, LunationNumbers) {
    EXPECT_EQ(MinLunationNumber(0), -110526);
    EXPECT_EQ(MaxLunationNumber(0), 123682);
    // Lunation 0 begins with the new moon of 6 January 2000 at 18:14 UT; its full moon was on
    // 21 January 2000 at 04:40 UT.
    EXPECT_NEAR(LunationMoment(0, 0), At(2000, 1, 6, 18, 14), 3 * kMinute);
    EXPECT_NEAR(LunationMoment(0.5, 0), At(2000, 1, 21, 4, 40), 3 * kMinute);
    // The Brown numbering calls the same lunation 953.
    EXPECT_NEAR(LunationMoment(953, 953), At(2000, 1, 6, 18, 14), 3 * kMinute);
    EXPECT_EQ(DefaultLunationNumber(At(2000, 1, 15, 0, 0), 0), 0);
    EXPECT_EQ(DefaultLunationNumber(At(2000, 1, 15, 0, 0), 953), 953);
}

TEST_F(JumpsTest, MoonPhaseJumps) {
    const double fullMoon = At(2024, 1, 25, 17, 54);
    EXPECT_NEAR(QuarterJump(At(2024, 2, 10, 0, 0), -1, 180), fullMoon, 3 * kMinute);
    EXPECT_NEAR(QuarterJump(At(2024, 1, 12, 0, 0), 1, 180), fullMoon, 3 * kMinute);
    // At a quarter already: one lunation on or back.
    const double firstQuarter = At(2024, 1, 18, 3, 53);
    EXPECT_NEAR(QuarterJump(firstQuarter, -1, 90), At(2023, 12, 19, 18, 39), 3 * kMinute);
    EXPECT_NEAR(QuarterJump(firstQuarter, 1, 90), At(2024, 2, 16, 15, 1), 3 * kMinute);
}

TEST_F(JumpsTest, CrescentJumpsFindTheSightings) {
    // Jerusalem, January 2024: new moon 11 January 11:57 UT; the new crescent was seen at dusk on
    // 12 January, the old one last at dawn on 10 January.
    CurrentLocation = MakeLocation("Jerusalem", "Jerusalem, Israel", 31.7778, 35.2344, 800, 2.0, false, false);
    const double next = CrescentJump(At(2024, 1, 5, 12, 0), 1, false);
    EXPECT_GT(next, At(2024, 1, 12, 12, 0));
    EXPECT_LT(next, At(2024, 1, 13, 18, 0));
    const double back = CrescentJump(At(2024, 1, 20, 12, 0), -1, false);
    EXPECT_NEAR(back, next, 1e-9);
    const double old = CrescentJump(At(2024, 1, 2, 12, 0), 1, true);
    EXPECT_GT(old, At(2024, 1, 8, 0, 0));
    EXPECT_LT(old, At(2024, 1, 11, 6, 0));
}

TEST_F(JumpsTest, EquinoxAndSolsticeJumps) {
    const double march2024 = At(2024, 3, 20, 3, 6);
    const double march2025 = At(2025, 3, 20, 9, 1);
    const double march2023 = At(2023, 3, 20, 21, 24);
    // Less than a day before the equinox: the search starts a day later and finds next year's.
    EXPECT_NEAR(NextSolarEvent(march2024 - 0.5, 0), march2025, 3 * kMinute);
    EXPECT_NEAR(NextSolarEvent(march2024 - 2, 0), march2024, 3 * kMinute);
    // On the equinox day itself the previous one is last year's.
    EXPECT_NEAR(PreviousSolarEvent(GregorianToFixed(2024, 3, 20) + 0.9, 0), march2023, 3 * kMinute);
    EXPECT_NEAR(PreviousSolarEvent(GregorianToFixed(2024, 3, 21), 0), march2024, 3 * kMinute);
    // The nearest season: 1 May 2024 lies after the March equinox and before the June solstice.
    EXPECT_NEAR(SolarEventJump(At(2024, 5, 1, 0, 0), -1), march2024, 3 * kMinute);
    EXPECT_NEAR(SolarEventJump(At(2024, 5, 1, 0, 0), 1), At(2024, 6, 20, 20, 51), 3 * kMinute);
}

TEST_F(JumpsTest, BesselianYearStartOnItsOwnDayGoesToTheNextYear) {
    const double b2024 = YearStartJump(At(2024, 6, 1, 0, 0), 1, YearStart::Besselian);
    EXPECT_EQ(FixedToGregorianYear(b2024), 2024);
    const double next = YearStartJump(b2024 - 0.1, 1, YearStart::Besselian);
    EXPECT_NEAR(next - b2024, 365.2422, 0.01);
    EXPECT_NEAR(YearStartJump(b2024 + 0.1, -1, YearStart::Besselian), b2024 - (next - b2024), 0.02);
    // Year starts by mean solar years land on whole years.
    const double m = YearStartJump(At(2024, 6, 1, 0, 0), 1, YearStart::MeanOrbital);
    EXPECT_GT(m, At(2024, 6, 1, 0, 0));
    EXPECT_EQ(YearStartJump(m, -1, YearStart::MeanOrbital) < m, true);
}

// Published Gregorian Easter Sundays.
double KnownEaster(int32_t year, bool) {
    switch (year) {
        case 2023: return GregorianToFixed(2023, 4, 9);
        case 2024: return GregorianToFixed(2024, 3, 31);
        case 2025: return GregorianToFixed(2025, 4, 20);
        default: return 0;
    }
}

TEST_F(JumpsTest, EasterJumpsTakeTheYearFromTheMoment) {
    const double easter2024 = GregorianToFixed(2024, 3, 31);
    EXPECT_EQ(YearlyEventJump(easter2024, -1, false, KnownEaster), GregorianToFixed(2023, 4, 9));
    EXPECT_EQ(YearlyEventJump(easter2024, 1, false, KnownEaster), GregorianToFixed(2025, 4, 20));
    EXPECT_EQ(YearlyEventJump(GregorianToFixed(2024, 1, 1), 1, false, KnownEaster), easter2024);
    EXPECT_EQ(YearlyEventJump(GregorianToFixed(2024, 12, 1), -1, false, KnownEaster), easter2024);
}

}  // namespace
}  // namespace orv
