#include "almanac/startup_state.h"
#include "hebrew/arithmetic.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "foundation/checked.h"
#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {
namespace {

class HebrewArithmetic : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

TEST_F(HebrewArithmetic, NewYearsAndYearLengthsOfKnownYears) {
    EXPECT_EQ(HebrewNewYear(1), HebrewEpoch);
    EXPECT_EQ(HebrewNewYear(5784), G(2023, 9, 16));
    EXPECT_EQ(DayOfWeek(HebrewNewYear(5784)), 6);  // a Saturday

    struct Case { int32_t year; int16_t days; bool leap; };
    const Case cases[] = {{5784, 383, true}, {5785, 355, false}, {5786, 354, false}, {5765, 383, true},
                          {5619, 385, true}, {0, 384, true},     {-1, 353, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(DaysInHebrewYear(c.year), c.days);
        EXPECT_EQ(isHebrewLeapYear19(c.year), c.leap);
    }
}

TEST_F(HebrewArithmetic, PostponementsThatLookAtNeighbouringYears) {
    // 5766: the year before would be 382 days long, so its new year moves one day later.
    EXPECT_EQ(HebrewNewYear(5766), G(2005, 10, 4));
    EXPECT_EQ(DayOfWeek(G(2005, 10, 4)), 2);
    // 5620: the year itself would be 356 days long, so its new year moves two days later.
    EXPECT_EQ(HebrewNewYear(5620), G(1859, 9, 29));
    EXPECT_EQ(DayOfWeek(G(1859, 9, 29)), 4);
}

TEST_F(HebrewArithmetic, DatesToFixedAndBack) {
    struct Case {
        double fixed; int32_t year; int32_t month; int16_t day; int16_t dayOfYear; int32_t weekday; const char* name;
    };
    const Case cases[] = {
        {G(2024, 4, 23), 5784, 1, 15, 221, 3, "Yom Shlishi"},  // 15 Nisan 5784
        {G(2023, 9, 15), 5783, 6, 29, 355, 6, "Yom Shishi"},   // 29 Elul 5783
        {G(2023, 9, 16), 5784, 7, 1, 1, 7, "Yom Shabbat"},     // 1 Tishrei 5784
        {G(2024, 3, 11), 5784, 13, 1, 178, 2, "Yom Sheini"},   // 1 Adar Sheini 5784
        {G(2024, 2, 10), 5784, 12, 1, 148, 7, "Yom Shabbat"},  // 1 Adar Rishon 5784
        {G(2025, 3, 1), 5785, 12, 1, 150, 7, "Yom Shabbat"},   // 1 Adar 5785
        {G(2005, 10, 3), 5765, 6, 29, 383, 2, "Yom Sheini"},   // last day of a 383-day year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixed);
        HebrewDayRecord rec;
        FixedToHebrewRecord(c.fixed + 0.75, false, rec);
        EXPECT_EQ(rec.Fixed, c.fixed);
        EXPECT_EQ(rec.Year, c.year);
        EXPECT_EQ(rec.Month, c.month);
        EXPECT_EQ(rec.Day, c.day);
        EXPECT_EQ(rec.DayOfYear, c.dayOfYear);
        EXPECT_EQ(rec.Weekday, c.weekday);
        EXPECT_EQ(rec.WeekdayName, c.name);
        EXPECT_TRUE(rec.YomTov.empty());
        EXPECT_EQ(HebrewToFixed(c.year, c.month, c.day), c.fixed);
        EXPECT_EQ(FixedToHebrewYear(c.fixed), c.year);
    }
}

TEST_F(HebrewArithmetic, UncheckedDaysAndMonthsRunOn) {
    // Day 31 of Tishrei is 1 Cheshvan; month 13 of a common year is Nisan.
    EXPECT_EQ(HebrewToFixed(5785, 7, 31), HebrewToFixed(5785, 8, 1));
    EXPECT_EQ(HebrewToFixed(5785, 13, 1), HebrewToFixed(5785, 1, 1));
    EXPECT_EQ(HebrewToFixed(5785, 13, 5), HebrewToFixed(5785, 1, 5));
    EXPECT_EQ(LastDayOfHebrewMonth(5785, 13), 29);
    EXPECT_EQ(LastDayOfHebrewMonth(5784, 13), 29);
    EXPECT_EQ(LastDayOfHebrewMonth(5784, 0), 30);
}

TEST_F(HebrewArithmetic, MonthLengthsFollowTheYearType) {
    struct Case { int32_t year; int16_t days; bool longCheshvan; bool shortKislev; };
    const Case cases[] = {{5785, 355, true, false}, {5786, 354, false, false}, {5784, 383, false, true},
                          {-1, 353, false, true},   {5619, 385, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        ASSERT_EQ(DaysInHebrewYear(c.year), c.days);
        EXPECT_EQ(LongCheshvan(c.year), c.longCheshvan);
        EXPECT_EQ(ShortKislev(c.year), c.shortKislev);
        EXPECT_EQ(LastDayOfHebrewMonth(c.year, 8), c.longCheshvan ? 30 : 29);
        EXPECT_EQ(LastDayOfHebrewMonth(c.year, 9), c.shortKislev ? 29 : 30);
        EXPECT_EQ(LastDayOfHebrewMonth(c.year, 12), isHebrewLeapYear19(c.year) ? 30 : 29);
        EXPECT_EQ(LastMonthOfHebrewYear(c.year), isHebrewLeapYear19(c.year) ? 13 : 12);
        int total = 0;
        for (int32_t m = 1; m <= LastMonthOfHebrewYear(c.year); ++m) total += LastDayOfHebrewMonth(c.year, m);
        EXPECT_EQ(total, c.days);
    }
}

TEST_F(HebrewArithmetic, OnlySixYearLengthsAndLeapYearsAreTheLongOnes) {
    const std::set<int> allowed = {353, 354, 355, 383, 384, 385};
    for (int32_t y = -3176; y <= 15760; ++y) {
        const int16_t days = DaysInHebrewYear(y);
        ASSERT_TRUE(allowed.count(days)) << y;
        ASSERT_EQ(isHebrewLeapYear19(y), days > 380) << y;
    }
    // Positions 3, 6, 8, 11, 14, 17 and 19 of the cycle are the leap years.
    for (int32_t y = 1; y <= 19; ++y) {
        const bool leap = y == 3 || y == 6 || y == 8 || y == 11 || y == 14 || y == 17 || y == 19;
        EXPECT_EQ(isHebrewLeapYear19(y), leap) << y;
    }
}

TEST_F(HebrewArithmetic, LeapRulesAndElapsedMonths) {
    for (int32_t y = -400; y <= 6000; y += 7) {
        EXPECT_EQ(isHebrewLeapYear353(y), Modulo(130.0 * y + 269, 353) < 130) << y;
        EXPECT_EQ(isHebrewLeapYear(false, y), isHebrewLeapYear19(y)) << y;
        EXPECT_EQ(isHebrewLeapYear(true, y), isHebrewLeapYear353(y)) << y;
        EXPECT_EQ(ElapsedMonths19(y, 1), ElapsedMonths19(y + 1, 7) - 6) << y;
        // A year's months: 13 in a leap year, 12 otherwise.
        EXPECT_EQ(ElapsedMonths19(y + 1, 7) - ElapsedMonths19(y, 7), isHebrewLeapYear19(y) ? 13 : 12) << y;
    }
    EXPECT_EQ(ElapsedMonths19(1, 7), 0);
    EXPECT_EQ(ElapsedMonths19(2, 7), 12);
    EXPECT_EQ(ElapsedMonths(false, 2, 7), 12);
    EXPECT_EQ(ElapsedMonths353(1, 7), 0);
    EXPECT_EQ(ElapsedMonths(true, 5784, 7), ElapsedMonths353(5784, 7));
    AstroHebMode = 0;
    EXPECT_EQ(isHebrewLeapYear353(5784), isHebrewLeapYear19(5784));
    EXPECT_EQ(isHebrewLeapYear353(5785), isHebrewLeapYear19(5785));
}

TEST_F(HebrewArithmetic, YearsAroundTheEpoch) {
    EXPECT_EQ(FixedToHebrewYear(HebrewEpoch - 1), 0);
    EXPECT_EQ(FixedToHebrewYear(HebrewEpoch), 1);
    HebrewDayRecord rec;
    FixedToHebrewRecord(HebrewEpoch - 1, false, rec);
    EXPECT_EQ(rec.Year, 0);
    EXPECT_EQ(rec.Month, 6);
    EXPECT_EQ(rec.Day, 29);
    EXPECT_EQ(rec.DayOfYear, 384);
}

// A day no year can hold is an error the caller can report, never undefined behaviour.
TEST_F(HebrewArithmetic, DaysBeyondAnyYearThrow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double fixed : {nan, inf, -inf, 1e300, -1e300, 9.3e18, -9.3e18, 1e15}) {
        SCOPED_TRACE(testing::Message() << "fixed = " << fixed);
        EXPECT_THROW(FixedToHebrewYear(fixed), ConversionError);
        HebrewDayRecord rec;
        EXPECT_THROW(FixedToHebrewRecord(fixed, false, rec), ConversionError);
    }
}

// Over the whole supported range every month's first day converts to (year, month, 1) and back,
// the day before it is the last day of the month before, and the months tile the years.
TEST_F(HebrewArithmetic, RoundTripOverTheSupportedRange) {
    const int32_t firstYear = FixedToHebrewYear(MinFixedDay);
    const int32_t lastYear = FixedToHebrewYear(MaxFixedDay);
    EXPECT_EQ(firstYear, -3176);
    EXPECT_EQ(lastYear, 15760);
    HebrewDayRecord rec;
    double expectedStart = HebrewNewYear(firstYear);
    for (int32_t y = firstYear; y <= lastYear; ++y) {
        ASSERT_EQ(HebrewNewYear(y), expectedStart) << y;
        const int32_t last = LastMonthOfHebrewYear(y);
        int16_t dayOfYear = 1;
        // The year's months in order: Tishrei to its last month, then Nisan to Elul.
        for (int32_t i = 0; i < last; ++i) {
            const int32_t m = i < last - 6 ? 7 + i : i - (last - 6) + 1;
            const double first = HebrewToFixed(y, m, 1);
            ASSERT_EQ(first, expectedStart) << y << " " << m;
            FixedToHebrewRecord(first, false, rec);
            ASSERT_TRUE(rec.Year == y && rec.Month == m && rec.Day == 1 && rec.DayOfYear == dayOfYear) << y << " " << m;
            const int16_t length = LastDayOfHebrewMonth(y, m);
            FixedToHebrewRecord(first + length - 1, false, rec);
            ASSERT_TRUE(rec.Year == y && rec.Month == m && rec.Day == length) << y << " " << m;
            expectedStart = first + length;
            dayOfYear = static_cast<int16_t>(dayOfYear + length);
        }
        ASSERT_EQ(dayOfYear - 1, DaysInHebrewYear(y)) << y;
    }
    // And a sample of single days right through the range.
    for (double f = MinFixedDay; f <= MaxFixedDay; f += 97) {
        FixedToHebrewRecord(f, false, rec);
        ASSERT_EQ(HebrewToFixed(rec.Year, rec.Month, rec.Day), f) << f;
        ASSERT_EQ(f - HebrewNewYear(rec.Year) + 1, rec.DayOfYear) << f;
    }
}

// The new year of every year 1 to 9999 as an independent Hebrew calendar library gives it.
TEST_F(HebrewArithmetic, NewYearsAgreeWithAnIndependentCalendar) {
    std::ifstream in(ORV_SOURCE_DIR "/tests/fixtures/hebrew_new_years.csv");
    ASSERT_TRUE(in) << "fixture missing";
    std::string line;
    std::getline(in, line);  // header
    int rows = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int32_t year = 0;
        double rataDie = 0;
        char comma = 0;
        fields >> year >> comma >> rataDie;
        ASSERT_EQ(HebrewNewYear(year), rataDie) << year;  // rata die numbering after the reset
        ++rows;
    }
    EXPECT_EQ(rows, 9999);
}

TEST_F(HebrewArithmetic, TheDayNumberingMovesEveryDate) {
    const double before = HebrewNewYear(5784);
    GregorianEpoch = 1721426;  // 1 January of year 1 becomes day 1721426
    SetFixedEpoch(1, 0, "test numbering");
    EXPECT_EQ(HebrewNewYear(5784) - before, 1721425);
    HebrewDayRecord rec;
    FixedToHebrewRecord(HebrewNewYear(5784), false, rec);
    EXPECT_EQ(rec.Year, 5784);
    EXPECT_EQ(rec.Month, 7);
    EXPECT_EQ(rec.Day, 1);
    EXPECT_EQ(rec.WeekdayName, "Yom Shabbat");
}

// The festival rules run on a record only when asked: 15 Nisan 5784 is the first day of Passover.
TEST_F(HebrewArithmetic, FestivalRulesRunOnlyWhenAsked) {
    HebrewDayRecord rec;
    FixedToHebrewRecord(G(2024, 4, 23), false, rec);
    EXPECT_TRUE(rec.YomTov.empty());
    FixedToHebrewRecord(G(2024, 4, 23), true, rec);
    EXPECT_FALSE(rec.YomTov.empty());
}

}  // namespace
}  // namespace orv
