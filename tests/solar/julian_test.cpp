/*
 * Checks the Julian side of the solar calendars: day counts and dates under the classic and
 * revised leap rules, Roman dates and numerals, years counted from the founding of Rome,
 * Olympiads, dominical letters and the Julian-Gregorian gap. Dates are set up through
 * GregorianToFixed and JulianToFixed and compared as fixed day numbers, which ties the Julian code
 * to the Gregorian one. Tests change the globals JulianRevise, JulianUseAUC, YearRomeFounded and
 * OlympiadStart, and the fixture resets shared state around each test.
 */
#include "almanac/startup_state.h"
#include "solar/julian.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "solar/solar_state.h"

namespace orv {
namespace {

class JulianTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

double Greg(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }
double Jul(int32_t y, int16_t m, int16_t d) { return JulianToFixed(y, m, d, false, true); }

TEST_F(JulianTest, ClassicDatesMatchPublishedGregorianEquivalents) {
    struct Case {
        int32_t jy;
        int16_t jm, jd;
        int32_t gy;
        int16_t gm, gd;
    };
    // Julian years have no year 0: -1 is 1 BC, and its last day is followed by 1 January AD 1, two
    // days before Gregorian 1 January AD 1.
    const Case cases[] = {
        {1, 1, 1, 0, 12, 30},        // Julian year 1 begins two days before Gregorian year 1
        {1582, 10, 4, 1582, 10, 14}, // the day before the first Gregorian day
        {1582, 10, 5, 1582, 10, 15},
        {1752, 9, 3, 1752, 9, 14},   // British change-over
        {1918, 2, 1, 1918, 2, 14},   // Russian change-over
        {1900, 2, 29, 1900, 3, 13},
        {2020, 4, 6, 2020, 4, 19},
        {2020, 12, 30, 2021, 1, 12},
        {2020, 12, 19, 2021, 1, 1},
        {-1, 12, 31, 0, 12, 29},     // the day before Julian 1 January AD 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.jy << "-" << c.jm << "-" << c.jd);
        const double fixed = Greg(c.gy, c.gm, c.gd);
        EXPECT_EQ(Jul(c.jy, c.jm, c.jd), fixed);
        // FixedToJulian drops the time of day: 0.75 into the day still returns the whole-day
        // Fixed.
        const JulianRecord r = FixedToJulian(fixed + 0.75, false, false);
        EXPECT_EQ(r.Fixed, fixed);
        EXPECT_EQ(r.Year, c.jy);
        EXPECT_EQ(r.Month, c.jm);
        EXPECT_EQ(r.Day, c.jd);
    }
    EXPECT_EQ(Jul(1, 1, 1), Greg(1, 1, 1) - 2);
    EXPECT_EQ(Jul(1, 1, 1), JulianEpoch);
}

TEST_F(JulianTest, LeapYearsUnderBothRules) {
    struct Case {
        int32_t year;
        bool classic, revised;
    };
    // The revised rule keeps a century year leap only when the year mod 900 is 200 or 600. 2000
    // and 2900 give 200, and 2400 and 3300 give 600, while 1600 gives 700 and 2100 gives 300. BC
    // years are shifted by one, so -1 counts as year 0 and -5 as -4.
    const Case cases[] = {
        {2000, true, true},   {2400, true, true},   {2900, true, true},   {2100, true, false},
        {2200, true, false},  {2300, true, false},  {2500, true, false},  {2600, true, false},
        {3300, true, true},   {2024, true, true},   {2023, false, false}, {-1, true, false},
        {-5, true, true},     {-4, false, false},   {1900, true, false},  {1600, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        // With a second argument of false, the classic rule holds even while JulianRevise is on.
        // With true the call follows JulianRevise, so once it is off the same call gives the
        // classic answer.
        JulianRevise = true;
        EXPECT_EQ(isJulianLeapYear(c.year, false, true), c.classic);
        EXPECT_EQ(isJulianLeapYear(c.year, true, true), c.revised);
        JulianRevise = false;
        EXPECT_EQ(isJulianLeapYear(c.year, true, true), c.classic);
    }
}

// Days around every century year (where the rules part), and every 37th day in between.
std::vector<double> CheckDays(int32_t firstYear, int32_t lastYear) {
    // Every 37th day from 1 January of the first year to 31 December of the last, plus every day
    // of February and March in each century year, starting from firstYear cut toward zero to a
    // multiple of 100.
    std::vector<double> days;
    for (double d = Greg(firstYear, 1, 1); d <= Greg(lastYear, 12, 31); d += 37) days.push_back(d);
    for (int32_t century = firstYear - firstYear % 100; century <= lastYear; century += 100)
        for (double d = Greg(century, 2, 1); d <= Greg(century, 3, 31); ++d) days.push_back(d);
    return days;
}

TEST_F(JulianTest, RevisedEqualsGregorianFrom1600To2800) {
    JulianRevise = true;
    for (double d : CheckDays(1600, 2800)) {
        // Outside 1 March 1600 to 28 February 2800 the two rules part, because 1600 and 2800 are
        // leap only in the Gregorian calendar.
        if (d < Greg(1600, 3, 1) || d > Greg(2800, 2, 28)) continue;
        const JulianRecord r = FixedToJulian(d, false, true);
        const GregorianRecord g = FixedToGregorian(d, false);
        ASSERT_TRUE(r.Year == g.Year && r.Month == g.Month && r.Day == g.Day) << d;
    }
    EXPECT_EQ(FixedToJulian(Greg(1600, 2, 29), false, true).Day, 28);  // 1600 is common, revised
    EXPECT_EQ(FixedToJulian(Greg(2800, 2, 29), false, true).Month, 3);
    // Under the revised rule, Julian 1 January AD 1 is the Gregorian epoch itself, where the
    // classic rule gives a day two days earlier.
    EXPECT_EQ(JulianToFixed(1, 1, 1, true, true), GregorianEpoch);
}

// Every day maps to a date that maps back to it, and the next day is the next date, under both
// rules, across year 1 and the century years on either side of it.
TEST_F(JulianTest, DayCountsAndDatesAreInverse) {
    for (bool revised : {false, true}) {
        JulianRevise = revised;
        SCOPED_TRACE(revised ? "revised" : "classic");
        for (double d : CheckDays(-1300, 3000)) {
            const JulianRecord prev = FixedToJulian(d - 1, false, true);
            const JulianRecord r = FixedToJulian(d, false, true);
            ASSERT_EQ(JulianToFixed(r.Year, r.Month, r.Day, true, true), d) << r.Year << "-" << r.Month << "-" << r.Day;
            const bool nextDay = r.Year == prev.Year && r.Month == prev.Month && r.Day == prev.Day + 1;
            const bool nextMonth = r.Year == prev.Year && r.Month == prev.Month + 1 && r.Day == 1;
            // A new year follows 31 December, and 1 follows -1 because there is no Julian year 0.
            const bool nextYear = r.Year == (prev.Year == -1 ? 1 : prev.Year + 1) && r.Month == 1 && r.Day == 1 &&
                                  prev.Month == 12 && prev.Day == 31;
            ASSERT_TRUE(r.Year != 0 && (nextDay || nextMonth || nextYear)) << d;
        }
        // Around year 1 every day.
        for (double d = Greg(-3, 1, 1); d <= Greg(3, 12, 31); ++d) {
            const JulianRecord r = FixedToJulian(d, false, true);
            ASSERT_EQ(JulianToFixed(r.Year, r.Month, r.Day, true, true), d);
        }
    }
}

TEST_F(JulianTest, RomanDates) {
    struct Case {
        int32_t y;
        int16_t m, d;
        int32_t ry;
        int16_t rm;
        int32_t event;
        int16_t count;
        bool leapDay;
    };
    // Event is 1 for the Kalends, 2 for the Nones and 3 for the Ides. Count is inclusive: 1 is the
    // day itself and 2 the day before. Days after the Ides count toward the next Kalends, even
    // into the next year, so 30 December is III Kalends of January 2021. In a leap year, 24 and 25
    // February both count 6, and the second is flagged LeapDay.
    const Case cases[] = {
        {2020, 12, 30, 2021, 1, 1, 3, false},  // ante diem III kalendas Ianuarias of the next year
        {2020, 12, 13, 2020, 12, 3, 1, false}, // Ides of December
        {2020, 12, 14, 2021, 1, 1, 19, false},
        {2020, 3, 14, 2020, 3, 3, 2, false},   // pridie idus
        {2020, 3, 15, 2020, 3, 3, 1, false},
        {2020, 3, 7, 2020, 3, 2, 1, false},    // Nones of March on the 7th
        {2020, 1, 5, 2020, 1, 2, 1, false},    // Nones of January on the 5th
        {2020, 1, 2, 2020, 1, 2, 4, false},
        {2020, 2, 23, 2020, 3, 1, 7, false},   // leap year
        {2020, 2, 24, 2020, 3, 1, 6, false},
        {2020, 2, 25, 2020, 3, 1, 6, true},    // bis sextum
        {2020, 2, 26, 2020, 3, 1, 5, false},
        {2020, 2, 29, 2020, 3, 1, 2, false},
        {2020, 2, 14, 2020, 3, 1, 16, false},
        {2021, 2, 23, 2021, 3, 1, 7, false},   // common year
        {2021, 2, 24, 2021, 3, 1, 6, false},
        {2021, 2, 28, 2021, 3, 1, 2, false},
        {-1, 12, 31, 1, 1, 1, 2, false},       // after 1 BC comes AD 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m << "-" << c.d);
        const RomanRecord r = FixedToRoman(Jul(c.y, c.m, c.d), false);
        EXPECT_EQ(r.Year, c.ry);
        EXPECT_EQ(r.Month, c.rm);
        EXPECT_EQ(r.Event, c.event);
        EXPECT_EQ(r.Count, c.count);
        EXPECT_EQ(r.LeapDay, c.leapDay);
        // The leap flag must be passed back so that RomanToFixed can tell the two sixth days
        // apart.
        EXPECT_EQ(RomanToFixed(c.ry, c.rm, c.event, c.count, c.leapDay), Jul(c.y, c.m, c.d));
    }
}

TEST_F(JulianTest, RomanDatesRoundTripOverLeapAndCommonYears) {
    JulianRevise = true;  // Roman dates keep the classic rule whatever the window shows
    for (double d = Jul(-9, 1, 1); d <= Jul(12, 12, 31); ++d) {
        const RomanRecord r = FixedToRoman(d, false);
        ASSERT_EQ(RomanToFixed(r.Year, r.Month, r.Event, r.Count, r.LeapDay), d) << d;
        // 19 is the count for 14 December, counted toward the Kalends of January.
        ASSERT_TRUE(r.Count >= 1 && r.Count <= 19) << d;
    }
}

TEST_F(JulianTest, RomanDateText) {
    // The Latin day name comes first; the year follows in Roman numerals with AD or BC, or with
    // AUC when JulianUseAUC is set: 44 BC becomes DCCX AUC.
    EXPECT_EQ(RomanDateString(FixedToRoman(Jul(2020, 12, 30), false)),
              "Martis dies, ante diem III kalendas Ianuarius MMXXI AD");
    EXPECT_EQ(RomanDateString(FixedToRoman(Jul(2020, 3, 14), false)), "Veneris dies, pridie idus Martius MMXX AD");
    EXPECT_EQ(RomanDateString(FixedToRoman(Jul(2020, 2, 25), false)),
              "Lunæ dies, bis ante diem VI kalendas Martius MMXX AD");
    EXPECT_EQ(RomanDateString(FixedToRoman(Jul(-44, 3, 15), false)), "Mercurii dies, idus Martius XLIV BC");
    JulianUseAUC = true;
    EXPECT_EQ(RomanDateString(FixedToRoman(Jul(-44, 3, 15), false)), "Mercurii dies, idus Martius DCCX AUC");
}

TEST_F(JulianTest, RomanNumerals) {
    struct Case {
        int32_t n;
        const char* text;
    };
    // Values 1 to 3999 are written in Roman numerals, larger values in decimal digits, and 0 as
    // empty. The second suffix goes on positive numbers; the first goes on negative numbers, which
    // lose their sign.
    const Case cases[] = {{1, "I"},      {4, "IV"},         {9, "IX"},     {14, "XIV"},   {19, "XIX"},
                          {40, "XL"},    {49, "XLIX"},      {90, "XC"},    {99, "XCIX"},  {400, "CD"},
                          {444, "CDXLIV"}, {900, "CM"},     {1994, "MCMXCIV"}, {2021, "MMXXI"},
                          {3999, "MMMCMXCIX"}, {4000, "4000"}, {12345, "12345"}, {0, ""}};
    for (const Case& c : cases) EXPECT_EQ(DecimalToRoman(c.n, " BC", " AD"), std::string(c.text) + " AD") << c.n;
    EXPECT_EQ(DecimalToRoman(-5, " BC", ""), "V BC");
    EXPECT_EQ(DecimalToRoman(-4000, "-", ""), "4000-");
}

TEST_F(JulianTest, AucYears) {
    struct Case {
        int32_t year, auc;
        const char* text;
    };
    // 753 BC is 1 AUC and the Julian side has no year 0, so AD 1 is 754 AUC. The year before 1 AUC
    // is -1, written 1 PUC.
    const Case cases[] = {{-753, 1, "1 AUC"},  {-1, 753, "753 AUC"}, {1, 754, "754 AUC"},
                          {-754, -1, "1 PUC"}, {2020, 2773, "2773 AUC"}, {-44, 710, "710 AUC"}};
    JulianUseAUC = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(JulianYearToAUC(c.year), c.auc);
        EXPECT_EQ(AUCToJulianYear(c.auc), c.year);
        EXPECT_EQ(JulianYearString(c.year, false), c.text);
    }
    EXPECT_EQ(JulianYearString(2020, true), "MMDCCLXXIII AUC");
    // Moving the founding year to -752 shifts the count by one: -752 becomes 1 AUC, and 753 AUC
    // becomes AD 1.
    YearRomeFounded = -752;
    EXPECT_EQ(JulianYearToAUC(-752), 1);
    EXPECT_EQ(AUCToJulianYear(753), 1);
    // With AUC off, the year is shown with AD or BC; true as the second argument writes it in
    // Roman numerals.
    JulianUseAUC = false;
    EXPECT_EQ(JulianYearString(2020, false), "2020 AD");
    EXPECT_EQ(JulianYearString(-44, false), "44 BC");
    EXPECT_EQ(JulianYearString(-44, true), "XLIV BC");
}

TEST_F(JulianTest, Olympiads) {
    struct Case {
        int32_t y;
        int16_t m;
        int32_t cycle;
        int16_t year;
    };
    // Olympiad years start in July, so month 6 still belongs to the year before, and June 776 BC
    // is cycle 0 year 4. The count passes from -1 to 1 with no year 0, and it restarts at cycle 1
    // in July 1896.
    const Case cases[] = {{-776, 7, 1, 1},  {-776, 6, 0, 4}, {-775, 6, 1, 1}, {-775, 7, 1, 2},
                          {-773, 7, 1, 4},  {-772, 7, 2, 1}, {1, 7, 195, 1},  {1, 6, 194, 4},
                          {-1, 7, 194, 4},  {1896, 7, 1, 1}, {1896, 6, 0, 4}, {2020, 8, 32, 1},
                          {2024, 7, 33, 1}, {393, 7, 293, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m);
        JulianRecord r;
        r.Year = c.y;
        r.Month = c.m;
        r.Day = 1;
        const OlympiadRecord o = JulianToOlympiad(r);
        EXPECT_EQ(o.Cycle, c.cycle);
        EXPECT_EQ(o.YearInCycle, c.year);
    }
    // The string form leaves a gap: years such as 395, 1000 and 1895, and years before
    // OlympiadStart, give an empty string.
    EXPECT_EQ(YearToOlympiadString(2020), "c32 y1");
    EXPECT_EQ(YearToOlympiadString(2019.6), "c32 y1");
    EXPECT_EQ(YearToOlympiadString(1), "c195 y1");
    EXPECT_EQ(YearToOlympiadString(394), "c293 y2");
    EXPECT_EQ(YearToOlympiadString(-776), "c1 y1");
    for (double y : {395.0, 1000.0, 1895.0, -777.0}) EXPECT_EQ(YearToOlympiadString(y), "") << y;
    // Moving OlympiadStart to -700 makes that year c1 y1 and leaves the year before empty.
    OlympiadStart = -700;
    EXPECT_EQ(YearToOlympiadString(-701), "");
    EXPECT_EQ(YearToOlympiadString(-700), "c1 y1");
}

TEST_F(JulianTest, DominicalLetters) {
    struct Case {
        int32_t year;
        const char* letters;
    };
    // Julian years: AD 1 began on a Saturday, 1 BC (leap) on a Thursday, 2020 on a Tuesday.
    const Case cases[] = {{1, "B"}, {-1, "DC"}, {2020, "FE"}, {2021, "D"}, {1582, "G"}};
    for (const Case& c : cases) EXPECT_EQ(DominicalLetters(c.year), c.letters) << c.year;
    // The letters follow the rule switch at once, also for the year asked just before.
    JulianRevise = true;
    EXPECT_EQ(DominicalLetters(2021), "C");  // Gregorian 1 January 2021 is a Friday
    EXPECT_EQ(DominicalLetters(2100), "C");  // common year under the revised rule
}

TEST_F(JulianTest, JulianGregorianDifference) {
    // The gap is counted in whole days, so a fraction of a day does not change it. It grows by one
    // at a Julian 29 February that the Gregorian calendar skips: Julian 28 February 1900 gives 12
    // and the 29th gives 13. At Gregorian 1 January AD 1 the gap is -2.
    EXPECT_EQ(JulianGregDiff(Greg(2020, 6, 1)), 13);
    EXPECT_EQ(JulianGregDiff(Greg(2020, 6, 1) + 0.6), 13);
    EXPECT_EQ(JulianGregDiff(Greg(1582, 10, 15)), 10);
    EXPECT_EQ(JulianGregDiff(Greg(2100, 3, 14)), 14);
    EXPECT_EQ(JulianGregDiff(Jul(1900, 2, 28)), 12);
    EXPECT_EQ(JulianGregDiff(Jul(1900, 2, 29)), 13);
    EXPECT_EQ(JulianGregDiff(Jul(1900, 3, 1)), 13);
    EXPECT_EQ(JulianGregDiff(Greg(1, 1, 1)), -2);
    JulianRevise = true;
    // With the revised rule on, the dates agree in 2020, so the gap is 0.
    EXPECT_EQ(JulianGregDiff(Greg(2020, 6, 1)), 0);
}

TEST_F(JulianTest, DateTexts) {
    const double newYear2021 = Greg(2021, 1, 1);
    // Gregorian 1 January 2021 is Julian 19 December 2020. The short form abbreviates the day and
    // month names, and the month-day form drops the year.
    EXPECT_EQ(JulianDateString(FixedToJulian(newYear2021, false, true)), "Friday, December 19, 2020 AD");
    EXPECT_EQ(FixedToJulianShortDate(newYear2021), "Fri, Dec 19, 2020 AD");
    EXPECT_EQ(FixedToJulianMonthDay(newYear2021), "Dec 19");
    JulianUseAUC = true;
    EXPECT_EQ(FixedToJulianShortDate(newYear2021), "Fri, Dec 19, 2773 AUC");
    JulianRevise = true;
    // With JulianRevise on, the texts switch to revised dates, which match the Gregorian date
    // here.
    EXPECT_EQ(FixedToJulianMonthDay(newYear2021), "Jan 1");
    EXPECT_EQ(JulianCalendarTitle(), "Revised Julian");
}

}  // namespace
}  // namespace orv
