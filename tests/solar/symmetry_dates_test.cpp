/*
 * Checks Symmetry calendar arithmetic against expectations worked out independently: the first day
 * of each year, the leap test, conversion between fixed day numbers and year/month/day records,
 * and how month layouts and start weekdays change them. Rule, start weekday and layout live in
 * shared state that the fixture resets before and after every test, and tests switch them through
 * UseRule, UseStartWeekday and UseLayout before computing any date. Tests that set nothing rely on
 * the reset state being the 52/293 rule with a Monday start and 4+5+4-week months. SymNewYear's
 * second argument picks the exact new-year moment (true) or the whole day the year begins on
 * (false).
 */
#include "almanac/startup_state.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/seasons.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "solar/symmetry_rules.h"
#include "solar/symmetry_test_support.h"

namespace orv {
namespace {

using symmetry_test::kAllRules;
using symmetry_test::UseLayout;
using symmetry_test::UseRule;
using symmetry_test::UseStartWeekday;

class SymmetryDatesTest : public ::testing::Test {
protected:
    // Resetting at both ends means each test starts from the default rule and layout whatever the
    // previous test switched, and leaves none of its own switches behind.
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

// Gives a Gregorian date as a fixed day number in a double, so it compares directly with the
// calendar's double-valued results.
double Greg(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

TEST_F(SymmetryDatesTest, LeapYearsOfTheStandardRule) {
    struct Case {
        int32_t year;
        bool leap;
    };
    const Case cases[] = {{2015, true},  {2016, false}, {2017, false}, {2018, false}, {2019, false},
                          {2020, false}, {2021, true},  {2026, true},  {2004, true},  {2009, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(isSymLeapYear(c.year), c.leap) << c.year;
        // A leap year carries a 53rd week, so the next year begins 7 × 53 = 371 days later instead
        // of 7 × 52 = 364; the leap test and the spacing of new years must agree in every case.
        EXPECT_EQ(SymNewYear(c.year + 1, false) - SymNewYear(c.year, false), c.leap ? 371 : 364) << c.year;
    }
}

// Published first days of Symmetry454 years under 52/293 with a Monday start.
TEST_F(SymmetryDatesTest, PublishedNewYears) {
    // Year 1 begins on Gregorian 1 January of year 1, which is also the calendar's epoch.
    EXPECT_EQ(SymNewYear(1, false), Greg(1, 1, 1));
    EXPECT_EQ(SymNewYear(1, false), SymEpoch);
    // A year may begin a few days before Gregorian 1 January: 2015 starts on Monday 29 December
    // 2014.
    EXPECT_EQ(SymNewYear(2015, false), Greg(2014, 12, 29));
    EXPECT_EQ(SymNewYear(2022, false), Greg(2022, 1, 3));
    EXPECT_EQ(SymNewYear(2024, false), Greg(2024, 1, 1));
    EXPECT_EQ(SymToFixed(2024, 1, 1), Greg(2024, 1, 1));
}

// For every rule and start weekday: each year begins on the start weekday, 364 or 371 days after
// the year before; the leap test agrees; the first day and the day before it fall in the right
// years. Rules that search for a solar longitude are sampled more sparsely.
TEST_F(SymmetryDatesTest, NewYearsOfEveryRuleAndStartWeekday) {
    for (const char* key : kAllRules) {
        // The "BNY" rule finds new years from a solar longitude, so it is sampled every 97 years;
        // the others are sampled every 7, about 1143 years per start weekday over -2000..6000.
        const bool costly = std::string(key) == "BNY";
        const int32_t step = costly ? 97 : 7;
        for (int16_t w = 0; w < 7; ++w) {
            UseRule(key);
            UseStartWeekday(w);
            ASSERT_EQ(SymLeapRule, key);
            for (int32_t y = -2000; y <= 6000; y += step) {
                const double n = SymNewYear(y, false);
                const double next = SymNewYear(y + 1, false);
                // DayOfWeek counts 0 for Sunday, so w == 1 is the reset Monday start.
                ASSERT_EQ(DayOfWeek(n), w) << key << " " << y;
                ASSERT_TRUE(next - n == 364 || next - n == 371) << key << " " << y << " " << next - n;
                ASSERT_EQ(isSymLeapYear(y), next - n == 371) << key << " " << y;
                double start = 0;
                // The two-argument form also hands back the first day of the year it finds, which
                // must be exactly n.
                ASSERT_EQ(FixedToSymYear(n, start), y) << key << " " << y;
                ASSERT_EQ(start, n);
                // The day before a new year and the last day of the year must fall on the correct
                // side of each boundary.
                ASSERT_EQ(FixedToSymYear(n - 1, start), y - 1) << key << " " << y;
                ASSERT_EQ(FixedToSymYear(next - 1), y) << key << " " << y;
            }
        }
    }
}

// Date and fixed day agree both ways for every layout, structure and leap-week placement, under a
// cycle rule, an ISO rule and a linear approximation, over several thousand years.
TEST_F(SymmetryDatesTest, RoundTripEveryLayout) {
    // Two cycle rules, an ISO rule and a linear approximation.
    for (const char* key : {"52/293", "11/62", "ISOalt", "LASEY"}) {
        for (bool weeks : {true, false}) {
            for (const char* structure : {"LSS", "SLS", "SSL"}) {
                for (bool alone : {false, true}) {
                    UseRule(key);
                    UseLayout(weeks, structure, alone);
                    // A step of 61 days, not a multiple of 7, lets the samples drift through
                    // weekdays and months: about 36,000 days per combination over 6,000 years, for
                    // 48 combinations.
                    for (double d = Greg(-1500, 1, 1); d < Greg(4500, 1, 1); d += 61) {
                        const SymRecord r = FixedToSymRecord(d, false);
                        ASSERT_EQ(SymToFixed(r.Year, static_cast<int16_t>(r.Month), r.Day), d)
                            << key << " " << weeks << structure << alone << " " << r.Year << "-" << r.Month << "-"
                            << r.Day;
                        ASSERT_GE(r.Day, 1);
                        ASSERT_LE(r.Day, r.MonthLength);
                    }
                }
            }
        }
    }
}

// An independent walk through the days: published Symmetry454 (4+5+4 weeks, the leap week
// appended to December) and Symmetry010 (30+31+30 days, the leap week as a month of its own),
// each year leap when (52 y + 146) mod 293 < 52, year 1 beginning on Gregorian 1 January of year 1.
TEST_F(SymmetryDatesTest, AgreesWithADayByDayWalk) {
    // weeks chooses week-based month lengths; standAlone puts the leap week in a month 13 of its
    // own instead of appending it to December; lengths are the three month lengths of each
    // quarter.
    struct Layout {
        bool weeks;
        bool standAlone;
        int lengths[3];
    };
    // Symmetry454 (4, 5 and 4 weeks) and Symmetry010 (30, 31 and 30 days).
    const Layout layouts[] = {{true, false, {28, 35, 28}}, {false, true, {30, 31, 30}}};
    for (const Layout& l : layouts) {
        UseLayout(l.weeks, "SLS", l.standAlone);
        // d advances one day per walked day and is never resynchronised, so any wrong year or
        // month length shifts every later check.
        double d = Greg(1, 1, 1);
        for (int32_t y = 1; y <= 1500; ++y) {
            // Example: 2021 gives 52 × 2021 + 146 = 105238, which is 51 mod 293, so leap; 2020
            // gives 292, so common.
            const bool leap = ((52 * y + 146) % 293) < 52;
            int doy = 0;
            // Only a leap year under the stand-alone layout has a thirteenth month.
            const int months = leap && l.standAlone ? 13 : 12;
            for (int m = 1; m <= months; ++m) {
                // Months repeat the quarter pattern through (m - 1) % 3; month 13 is the 7-day
                // leap week.
                int length = m == 13 ? 7 : l.lengths[(m - 1) % 3];
                // Otherwise the leap week lengthens December: 28 + 7 = 35 or 30 + 7 = 37 days.
                if (m == 12 && leap && !l.standAlone) length += 7;
                for (int day = 1; day <= length; ++day, d += 1) {
                    ++doy;
                    const SymRecord r = FixedToSymRecord(d, false);
                    ASSERT_EQ(r.Year, y) << d;
                    ASSERT_EQ(r.Month, m) << y << " " << d;
                    ASSERT_EQ(r.Day, day) << y << "-" << m;
                    ASSERT_EQ(r.DayOfYear, doy);
                    ASSERT_EQ(r.MonthLength, length) << y << "-" << m;
                    ASSERT_EQ(r.IsLeap, leap);
                    // Day 1 of the year is Monday (1) and day 7 is Sunday (0).
                    ASSERT_EQ(r.Weekday, (doy - 1 + 1) % 7);  // years begin on Monday
                    // Days 1 to 7 are week 1; day 8 starts week 2.
                    ASSERT_EQ(r.WeekOfYear, (doy + 6) / 7);
                    // Only week-based layouts number weeks within a month; day-based months report
                    // 0.
                    ASSERT_EQ(r.WeekOfMonth, l.weeks ? (day + 6) / 7 : 0);
                }
            }
        }
    }
}

// Under "ISO" with a Monday start the years are the ISO week-numbering years.
TEST_F(SymmetryDatesTest, ISORuleWithMondayIsTheISOWeekYear) {
    // Both ISO keys must reproduce the ISO week-numbering year, including which years have 53
    // weeks.
    for (const char* key : {"ISO", "ISOalt"}) {
        UseRule(key);
        for (int32_t y = -400; y <= 3000; ++y) {
            ASSERT_EQ(SymNewYear(y, false), ISOToFixed(y, 1, 1)) << key << " " << y;
            ASSERT_EQ(isSymLeapYear(y), isISOLongYear(y)) << key << " " << y;
        }
    }
}

// The span from 29 December to 4 January holds exactly seven days, so with a Thursday start it
// pins the new year to the one Thursday in it.
TEST_F(SymmetryDatesTest, ISORuleWithThursdayStartsNearGregorianNewYear) {
    UseRule("ISO");
    UseStartWeekday(4);
    for (int32_t y = 1990; y <= 2040; ++y) {
        const double n = SymNewYear(y, false);
        EXPECT_EQ(DayOfWeek(n), 4);
        EXPECT_GE(n, Greg(y - 1, 12, 29)) << y;
        EXPECT_LE(n, Greg(y, 1, 4)) << y;
    }
}

TEST_F(SymmetryDatesTest, StartWeekdayShiftsCycleNewYears) {
    std::vector<double> monday;
    // Collected before any UseStartWeekday call, so these are the Monday-start new years of the
    // reset state.
    for (int32_t y = 1900; y < 2100; ++y) monday.push_back(SymNewYear(y, false));
    // Indexed by weekday from Sunday: each start weekday moves every year start by a fixed shift
    // of at most three days either way from the Monday, e.g. Thursday +3, Friday -3.
    const int shift[7] = {-1, 0, 1, 2, 3, -3, -2};
    for (int16_t w = 0; w < 7; ++w) {
        UseStartWeekday(w);
        for (int32_t y = 1900; y < 2100; ++y) ASSERT_EQ(SymNewYear(y, false) - monday[y - 1900], shift[w]);
    }
}

TEST_F(SymmetryDatesTest, CycleMomentsAreMeanYears) {
    EXPECT_EQ(SymNewYear(1, true), SymEpoch);
    EXPECT_DOUBLE_EQ(SymNewYear(294, true), SymEpoch + 293 * SymRule.MeanYear);
    // One cycle spans 293 × 364 + 52 × 7 = 107016 days, a mean year of 365 + 71/293 days.
    EXPECT_DOUBLE_EQ(SymNewYear(294, true) - SymNewYear(1, true), 107016);
    // The exact moment of a new year generally has a fractional part.
    EXPECT_NE(SymNewYear(2025, true), Floor(SymNewYear(2025, true)));
}

TEST_F(SymmetryDatesTest, NewYearMomentsOfTheOtherRules) {
    UseRule("BNY");
    EXPECT_EQ(SymNewYear(2024, true), SeasonMoment(2024, -280, 0));
    // The day is the Monday nearest the floor of the season moment.
    EXPECT_EQ(SymNewYear(2024, false), KDayNearest(1, Floor(SeasonMoment(2024, -280, 0))));
    UseRule("MOY");
    EXPECT_EQ(SymNewYear(1500, true), ProgressiveYearToMoment(1500));
    UseRule("RAY");
    EXPECT_EQ(SymNewYear(1500, true), MeanSolarYearToMoment(1500));
    UseRule("ISO");
    // For 2021, "ISO" puts the moment on Gregorian 1 January and "ISOalt" on 4 January.
    EXPECT_EQ(SymNewYear(2021, true), Greg(2021, 1, 1));
    UseRule("ISOalt");
    EXPECT_EQ(SymNewYear(2021, true), Greg(2021, 1, 4));
}

// The linear approximations change the year length smoothly between their two years.
TEST_F(SymmetryDatesTest, LinearApproximationLengths) {
    struct Case {
        int32_t y1, y2;
        double f1, f2, offset;
    };
    // Each case gives the two years y1 < y2, the fraction of a day beyond 365 at each, and an
    // offset from the Gregorian epoch for the start of year 1.
    const Case cases[] = {
        {5500, 14000, 71.0 / 293, 20782.0 / 86400, 0.4},
        {10500, 18200, 94.0 / 389, 20780.0 / 86400, 0.4},
        {-3000, 5200, 21035.0 / 86400, 20833.0 / 86400, 0.25},
        {1400, 9250, 20987.0 / 86400, 20805.0 / 86400, -1.0},
        {1600, 9700, 20984.0 / 86400, 20806.0 / 86400, -1.3},
    };
    for (const Case& c : cases) {
        // s is how much the fraction grows per year between y1 and y2.
        const double s = (c.f2 - c.f1) / (c.y2 - c.y1);
        const auto at = [&](int32_t year) { return LinApprox(year, c.y1, c.y2, c.f1, c.f2, c.offset); };
        EXPECT_NEAR(at(1), GregorianEpoch + c.offset, 1e-9);
        // Year n + 1 begins after n years: the year after y1 is 365 + f1 + s / 2 days long.
        EXPECT_NEAR(at(c.y1 + 2) - at(c.y1 + 1), 365 + c.f1 + s / 2, 1e-7) << c.y1;
        // From y2 on the fraction stays f2, so a year there lasts 365 + f2 days and a thousand
        // years 1000 × (365 + f2).
        EXPECT_NEAR(at(c.y2 + 2) - at(c.y2 + 1), 365 + c.f2, 1e-7) << c.y2;
        EXPECT_NEAR(at(c.y2 + 1002) - at(c.y2 + 2), 1000 * (365 + c.f2), 1e-6) << c.y2;
        // With y1 at or after year 1, the fraction is f1 both from year 1 to y1 and before year 1.
        if (c.y1 >= 1) {
            EXPECT_NEAR(at(c.y1 + 1) - at(1), c.y1 * (365 + c.f1), 1e-6) << c.y1;
            EXPECT_NEAR(at(-99) - at(1), -100 * (365 + c.f1), 1e-6);
        } else {
            // Before y1 the fraction is f1 again.
            EXPECT_NEAR(at(c.y1 - 99) - at(c.y1 + 1), -100 * (365 + c.f1), 1e-6);
            // Between y1 and year 1 the length passes through b, the fraction at year 0.
            const double b = c.f1 - c.y1 * s;
            // For the case starting at -3000, b = f1 + 3000 s.
            EXPECT_NEAR(at(2) - at(1), 365 + b + s / 2, 1e-7);
        }
    }
}

TEST_F(SymmetryDatesTest, QuarterStartsOnMonday) {
    for (int32_t y : {2023, 2024, 2026}) {
        // Each quarter is 13 weeks, so months 1, 4, 7 and 10 all begin on the Monday the year
        // does.
        for (int16_t m : {1, 4, 7, 10}) EXPECT_EQ(DayOfWeek(SymToFixed(y, m, 1)), 1) << y << "-" << m;
        // Day 92 is the first after a 91-day quarter, so it opens month 4 and quarter 2.
        const SymRecord r = FixedToSymRecord(SymNewYear(y, false) + 91, false);
        EXPECT_EQ(r.DayOfYear, 92);
        EXPECT_EQ(r.Month, 4);
        EXPECT_EQ(r.Day, 1);
        EXPECT_EQ(r.Quarter, 2);
        EXPECT_EQ(r.MonthInQuarter, 1);
        EXPECT_EQ(r.DayOfQuarter, 1);
    }
    // Day 210 of a 4+5+4 year (week 30) is the last day of month 7.
    const SymRecord r = FixedToSymRecord(SymNewYear(2024, false) + 209, false);
    // 28 + 35 + 28 = 91 days per quarter; 182 + 28 = 210 closes month 7, and 210 / 7 = 30 gives
    // week 30.
    EXPECT_EQ(r.WeekOfYear, 30);
    EXPECT_EQ(r.Month, 7);
    EXPECT_EQ(r.Day, 28);
    EXPECT_EQ(r.Quarter, 3);
}

// The days of the leap week of 2026, a leap year under 52/293.
TEST_F(SymmetryDatesTest, LeapWeekPlacement) {
    struct Case {
        bool weeks;
        const char* structure;
        bool alone;
        int32_t month;
        int16_t firstDay;
        int16_t monthLength;
    };
    // Appended to December, the leap week numbers days 29 to 35 of a 28-day month or 31 to 37 of a
    // 30-day one; as month 13 it numbers 1 to 7. The SSL cases use month 13 even when alone is
    // false.
    const Case cases[] = {
        {true, "SLS", false, 12, 29, 35},  {true, "LSS", false, 12, 29, 35}, {false, "SLS", false, 12, 31, 37},
        {false, "LSS", false, 12, 31, 37}, {true, "SLS", true, 13, 1, 7},    {false, "SLS", true, 13, 1, 7},
        {true, "SSL", false, 13, 1, 7},    {false, "SSL", false, 13, 1, 7},
    };
    ASSERT_TRUE(isSymLeapYear(2026));
    for (const Case& c : cases) {
        UseLayout(c.weeks, c.structure, c.alone);
        // The leap week is the last seven days before 2027 begins.
        const double start = SymNewYear(2027, false) - 7;
        for (int i = 0; i < 7; ++i) {
            const SymRecord r = FixedToSymRecord(start + i, false);
            EXPECT_EQ(r.WeekOfYear, 53);
            EXPECT_EQ(r.Quarter, 4);
            EXPECT_EQ(r.WeekOfQuarter, 14);
            // The quarter already holds 91 days, so the leap week is days 92 to 98 and week 14 of
            // quarter 4.
            EXPECT_EQ(r.DayOfQuarter, 92 + i);
            EXPECT_EQ(r.Month, c.month) << c.structure << c.weeks << c.alone;
            EXPECT_EQ(r.Day, c.firstDay + i);
            EXPECT_EQ(r.MonthLength, c.monthLength);
            EXPECT_EQ(r.MonthInQuarter, c.month == 13 ? 4 : 3);
        }
        // Every day of an extended December carries the extended length.
        const SymRecord dec1 = FixedToSymRecord(SymToFixed(2026, 12, 1), false);
        // The extended length is expected on 1 December only when the leap week lengthens
        // December; otherwise the check compares the value with itself.
        EXPECT_EQ(dec1.MonthLength, c.month == 12 ? c.monthLength : dec1.MonthLength);
        EXPECT_EQ(dec1.Month, 12);
    }
}

TEST_F(SymmetryDatesTest, DecemberOfACommonYear) {
    struct Case {
        bool weeks;
        const char* structure;
        int16_t length;
    };
    // Only SSL puts the long month in December, 35 or 31 days; the others end the year with a
    // short one.
    const Case cases[] = {{true, "SLS", 28}, {true, "LSS", 28}, {true, "SSL", 35},
                          {false, "SLS", 30}, {false, "LSS", 30}, {false, "SSL", 31}};
    ASSERT_FALSE(isSymLeapYear(2025));
    for (const Case& c : cases) {
        UseLayout(c.weeks, c.structure, false);
        const SymRecord r = FixedToSymRecord(SymNewYear(2026, false) - 1, false);
        EXPECT_EQ(r.Month, 12);
        EXPECT_EQ(r.Day, c.length);
        EXPECT_EQ(r.MonthLength, c.length);
    }
}

// The days before each month agree with the closed forms for the middle-long structure.
TEST_F(SymmetryDatesTest, DaysBeforeMonthClosedForms) {
    for (int16_t m = 1; m <= 13; ++m) {
        UseLayout(true, "SLS", false);
        // Worked: m = 4 gives 84 + 7 = 91 and m = 13 gives 336 + 28 = 364; the day-based form
        // gives 120 + 1 - 30 = 91 and 390 + 4 - 30 = 364.
        EXPECT_EQ(SymDaysBeforeMonth(m), 28 * (m - 1) + 7 * (m / 3)) << m;
        UseLayout(false, "SLS", false);
        EXPECT_EQ(SymDaysBeforeMonth(m), 30 * m + m / 3 - 30) << m;
    }
    // Months outside 1..13 give 0.
    for (int16_t m : {0, 14, -1}) EXPECT_EQ(SymDaysBeforeMonth(m), 0);
}

TEST_F(SymmetryDatesTest, MonthThirteenOfACommonYearRunsIntoTheNextYear) {
    ASSERT_FALSE(isSymLeapYear(2025));
    // Month 13 of a common year is not rejected: its first day is the next year's first day.
    EXPECT_EQ(SymToFixed(2025, 13, 1), SymNewYear(2026, false));
}

TEST_F(SymmetryDatesTest, YearsAroundZero) {
    // Years on both sides of 0, and a full cycle back, must map their first day to themselves as
    // day 1.
    for (int32_t y : {-293, -1, 0, 1}) {
        const double n = SymNewYear(y, false);
        EXPECT_EQ(FixedToSymYear(n), y);
        EXPECT_EQ(FixedToSymRecord(n, false).DayOfYear, 1);
    }
}

}  // namespace
}  // namespace orv
