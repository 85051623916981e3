// The oriental lunisolar calendars: New Years and leap months against the published Chinese and
// Vietnamese calendars, zone switches, month and day texts, sexagenary names, the conversion back
// to fixed days and the name tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/time_scales.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "lunar/lunar_state.h"
#include "lunar/oriental.h"
#include "lunar/oriental_names.h"
#include "oriental_test_support.h"

namespace orv {
namespace {

using namespace oriental;

class OrientalTest : public testing::OrientalFixture {};

struct YMD {
    int32_t y;
    int16_t m;
    int16_t d;
};

// Chinese New Year (Chun jié) as published, 1990 to 2030.
const YMD kChineseNewYears[] = {
    {1990, 1, 27}, {1991, 2, 15}, {1992, 2, 4},  {1993, 1, 23}, {1994, 2, 10}, {1995, 1, 31}, {1996, 2, 19},
    {1997, 2, 7},  {1998, 1, 28}, {1999, 2, 16}, {2000, 2, 5},  {2001, 1, 24}, {2002, 2, 12}, {2003, 2, 1},
    {2004, 1, 22}, {2005, 2, 9},  {2006, 1, 29}, {2007, 2, 18}, {2008, 2, 7},  {2009, 1, 26}, {2010, 2, 14},
    {2011, 2, 3},  {2012, 1, 23}, {2013, 2, 10}, {2014, 1, 31}, {2015, 2, 19}, {2016, 2, 8},  {2017, 1, 28},
    {2018, 2, 16}, {2019, 2, 5},  {2020, 1, 25}, {2021, 2, 12}, {2022, 2, 1},  {2023, 1, 22}, {2024, 2, 10},
    {2025, 1, 29}, {2026, 2, 17}, {2027, 2, 6},  {2028, 1, 26}, {2029, 2, 13}, {2030, 2, 3},
};

TEST_F(OrientalTest, ChineseNewYearsArePublishedDates) {
    for (const YMD& ny : kChineseNewYears) {
        const double day = G(ny.y, ny.m, ny.d);
        SCOPED_TRACE(ny.y);
        const OrientRecord r = FixedToOrient(day, false);
        EXPECT_EQ(r.Month, 1);
        EXPECT_EQ(r.Day, 1);
        EXPECT_FALSE(r.LeapMonth);
        EXPECT_EQ(r.NewYearDay, day);
        EXPECT_EQ(r.WesternYear, ny.y);
        const OrientRecord eve = FixedToOrient(day - 1, false);
        EXPECT_EQ(eve.NextNewYearDay, day);
        EXPECT_EQ(eve.Month, 12);
        // The year count: 2697 BCE is year 1, and the cycle year of 1984 is 1.
        EXPECT_EQ(r.EraYear, ny.y + 2697);
        EXPECT_EQ(r.Year, (ny.y - 1984 + 600) % 60 + 1);
        EXPECT_EQ(OrientNewYearOnOrBefore(day + 200), day);
    }
}

// The leap months of the published Chinese calendar: year of New Year and the repeated month.
struct LeapCase {
    int32_t year;
    int16_t leapMonth;
};
const LeapCase kChineseLeapMonths[] = {
    {1990, 5}, {1991, 0}, {1993, 3}, {1995, 8},  {1998, 5}, {2001, 4}, {2004, 2},
    {2006, 7}, {2009, 5}, {2012, 4}, {2014, 9},  {2017, 6}, {2019, 0}, {2020, 4},
    {2023, 2}, {2024, 0}, {2025, 6}, {2028, 5},  {2033, 11},
};

TEST_F(OrientalTest, ChineseLeapMonthsArePublishedOnes) {
    for (const LeapCase& c : kChineseLeapMonths) {
        SCOPED_TRACE(c.year);
        const OrientRecord r = FixedToOrient(G(c.year, 6, 1), false);
        EXPECT_EQ(LeapMonthOfYear(r.Cycle, r.Year), c.leapMonth);
        EXPECT_EQ(r.LeapYear, c.leapMonth != 0);
    }
}

// Vietnam keeps the zone 7 hours from 1968: its New Year then differs from China's now and then.
struct VariantNewYear {
    int32_t variant;
    YMD day;
};
const VariantNewYear kVariantNewYears[] = {
    {0, {1968, 1, 30}}, {3, {1968, 1, 29}}, {0, {1985, 2, 20}}, {3, {1985, 1, 21}},
    {3, {2020, 1, 25}}, {2, {2020, 1, 25}}, {1, {2020, 1, 25}}, {2, {2024, 2, 10}},
};

TEST_F(OrientalTest, NewYearsOfTheVariants) {
    for (const VariantNewYear& c : kVariantNewYears) {
        SCOPED_TRACE(std::to_string(c.variant) + " " + std::to_string(c.day.y));
        UseVariant(c.variant);
        const double day = G(c.day.y, c.day.m, c.day.d);
        const OrientRecord r = FixedToOrient(day, false);
        EXPECT_EQ(r.Month, 1);
        EXPECT_EQ(r.Day, 1);
        EXPECT_EQ(r.NewYearDay, day);
        EXPECT_EQ(FixedToOrient(day - 1, false).Month, 12);
    }
}

// The New Year rule computed step by step from the solstice and new-moon searches, without the
// calendar's tables and caches.
double StepwiseNewYearInSui(double d) {
    const double s1 = WinterSolsticeOnOrBefore(d);
    const double s2 = WinterSolsticeOnOrBefore(s1 + 370);
    const double m12 = OrientNewMoonOnOrAfter(s1 + 1);
    const double m13 = OrientNewMoonOnOrAfter(m12 + 1);
    const double nextM11 = OrientNewMoonBefore(s2 + 1);
    const double months = nextM11 - m12;
    const bool leapSui = months / kMeanSynodicMonth > 11.5 && months / kMeanSynodicMonth < 12.5;
    if (leapSui && (NoMajorSolarTerm(m12) || NoMajorSolarTerm(m13))) return OrientNewMoonOnOrAfter(m13 + 1);
    return m13;
}

// Whether the month starting on m is a leap month, step by step.
bool StepwiseLeapMonth(double m) {
    const double s1 = WinterSolsticeOnOrBefore(m);
    const double s2 = WinterSolsticeOnOrBefore(s1 + 370);
    const double m12 = OrientNewMoonOnOrAfter(s1 + 1);
    const double nextM11 = OrientNewMoonBefore(s2 + 1);
    const double months = (nextM11 - m12) / kMeanSynodicMonth;
    if (months < 11.5 || months > 12.5) return false;
    return NoMajorSolarTerm(m) && !PriorLeapMonth(m12, OrientNewMoonBefore(m));
}

TEST_F(OrientalTest, NewYearsAndLeapMonthsFollowTheStepwiseRule1900To2100) {
    for (int32_t variant = 0; variant < 4; ++variant) {
        UseVariant(variant);
        for (int32_t y = 1900; y <= 2100; ++y) {
            SCOPED_TRACE(std::to_string(variant) + " " + std::to_string(y));
            const double summer = G(y, 7, 1);
            double ny = StepwiseNewYearInSui(summer);
            if (summer < ny) ny = StepwiseNewYearInSui(summer - 180);
            const OrientRecord r = FixedToOrient(summer, false);
            ASSERT_EQ(r.NewYearDay, ny);
            const int16_t leap = LeapMonthOfYear(r.Cycle, r.Year);
            ASSERT_EQ(leap != 0, r.LeapYear);
            if (leap == 0) continue;
            const double leapStart = OrientToFixed(r.Cycle, r.Year, leap, true, 1);
            EXPECT_TRUE(StepwiseLeapMonth(leapStart));
            EXPECT_FALSE(StepwiseLeapMonth(OrientNewMoonBefore(leapStart)));
        }
    }
}

TEST_F(OrientalTest, NewYearOffsetsMeetTheNeighbouringYears) {
    for (int32_t variant = 0; variant < 4; ++variant) {
        UseVariant(variant);
        for (int32_t y = 1900; y <= 2100; y += 7) {
            SCOPED_TRACE(std::to_string(variant) + " " + std::to_string(y));
            const OrientRecord r = FixedToOrient(G(y, 7, 1), false);
            const int16_t next = static_cast<int16_t>(r.Year % 60 + 1);
            const int16_t nextCycle = static_cast<int16_t>(r.Year == 60 ? r.Cycle + 1 : r.Cycle);
            EXPECT_EQ(NewYear(r.Cycle, r.Year, 1), NewYear(nextCycle, next, 0));
            const double previous = NewYear(r.Cycle, r.Year, -1);
            EXPECT_EQ(FixedToOrient(r.NewYearDay - 1, false).NewYearDay, previous);
            EXPECT_GE(r.NextNewYearDay - r.NewYearDay, 353);
            EXPECT_LE(r.NextNewYearDay - r.NewYearDay, 385);
        }
    }
}

// Zones: before the switch day, on it, and the built-in locales' zones after it.
struct ZoneCase {
    int32_t variant;
    YMD day;
    double hours;
};
const ZoneCase kZones[] = {
    {0, {1929, 2, 9}, 1397.0 / 180}, {0, {1929, 2, 10}, 8},       {1, {1888, 2, 11}, 4193.0 / 450},
    {1, {1888, 2, 12}, 9},           {2, {1908, 3, 31}, 3809.0 / 450}, {2, {1908, 4, 1}, 8.5},
    {2, {1911, 12, 31}, 8.5},        {2, {1912, 1, 1}, 9},         {2, {1954, 3, 21}, 8.5},
    {2, {1961, 8, 9}, 8.5},          {2, {1961, 8, 10}, 9},        {3, {1929, 2, 9}, 1397.0 / 180},
    {3, {1929, 2, 10}, 8},           {3, {1967, 12, 31}, 8},       {3, {1968, 1, 1}, 7},
};

TEST_F(OrientalTest, ZonesSwitchOnTheirDays) {
    for (const ZoneCase& c : kZones) {
        SCOPED_TRACE(std::to_string(c.variant) + " " + std::to_string(c.day.y));
        UseVariant(c.variant);
        EXPECT_DOUBLE_EQ(OrientZone(G(c.day.y, c.day.m, c.day.d) + 0.5), c.hours);
    }
    // The midnight of 9 February 1929 is taken at 7 h 45 min 40 s, that of 10 February at 8 h.
    EXPECT_DOUBLE_EQ(OrientMidnight(G(1929, 2, 9)), G(1929, 2, 9) - 1397.0 / 180 / 24);
    EXPECT_DOUBLE_EQ(OrientMidnight(G(1929, 2, 10)), G(1929, 2, 10) - 8.0 / 24);
}

TEST_F(OrientalTest, MonthDayTexts) {
    // 2020: leap fourth month from 23 May; the twelfth month before New Year 2020 has 30 days.
    EXPECT_EQ(FixedToOrientMonthDay(G(2020, 1, 24)), "12-30");
    EXPECT_EQ(FixedToOrientMonthDay(G(2020, 5, 23)), "4*01");
    EXPECT_EQ(FixedToOrientMonthDay(G(2020, 5, 27)), "4*05");
    EXPECT_EQ(FixedToOrientMonthDay(G(2020, 4, 23)), "4-01");
    EXPECT_EQ(FixedToOrientMonthDay(G(2020, 6, 21)), "5-01");
    EXPECT_EQ(FixedToOrientMonthDay(G(2020, 10, 1)), "8-15");
}

TEST_F(OrientalTest, LeapSuiHoldsForTheWholeSuiAndLeapYearFromNewYear) {
    // The suì from the solstice of 2019 to that of 2020 has the leap fourth month.
    const OrientRecord beforeNewYear = FixedToOrient(G(2020, 1, 10), false);
    EXPECT_TRUE(beforeNewYear.LeapSui);
    EXPECT_FALSE(beforeNewYear.LeapYear);  // the year of 2019 has 12 months
    const OrientRecord leap = FixedToOrient(G(2020, 6, 1), false);
    EXPECT_TRUE(leap.LeapMonth);
    EXPECT_EQ(leap.Month, 4);
    EXPECT_EQ(leap.Day, 10);
    EXPECT_EQ(leap.MonthLength, 29);
    EXPECT_TRUE(leap.LeapYear);
    const OrientRecord afterSolstice = FixedToOrient(G(2020, 12, 25), false);
    EXPECT_FALSE(afterSolstice.LeapSui);
    EXPECT_TRUE(afterSolstice.LeapYear);
}

TEST_F(OrientalTest, LeapMonthFallingAfterTheSolsticeMovesNewYear) {
    // The suì of the 2033 solstice has 13 months with its leap month right after the 11th month,
    // so New Year 2034 comes with the third month start after the solstice.
    const double ny2034 = G(2034, 2, 19);
    EXPECT_EQ(FixedToOrient(ny2034, false).Day, 1);
    EXPECT_EQ(FixedToOrient(ny2034, false).Month, 1);
    EXPECT_EQ(OrientNewYearInSui(G(2034, 1, 1)), ny2034);
    const OrientRecord leap11 = FixedToOrient(G(2033, 12, 22), false);
    EXPECT_TRUE(leap11.LeapMonth);
    EXPECT_EQ(leap11.Month, 11);
}

TEST_F(OrientalTest, OrientToFixedInvertsFixedToOrient) {
    for (int32_t variant = 0; variant < 4; ++variant) {
        UseVariant(variant);
        for (double d = G(2019, 12, 1); d < G(2021, 3, 1); d += 3) {
            const OrientRecord r = FixedToOrient(d, false);
            ASSERT_EQ(OrientToFixed(r.Cycle, r.Year, r.Month, r.LeapMonth, r.Day), d) << variant << " " << d;
        }
    }
    // A day beyond the month runs into the next one; nothing is checked.
    const OrientRecord r = FixedToOrient(G(2020, 6, 1), false);
    EXPECT_EQ(OrientToFixed(r.Cycle, r.Year, 4, true, 30), G(2020, 6, 21));
}

TEST_F(OrientalTest, SexagenaryDayNamesUnderAnyNumbering) {
    for (double dayOne : {1.0, 730120.0, -1000.0}) {
        SetFixedEpoch(dayOne, 0, "test");
        SCOPED_TRACE(dayOne);
        EXPECT_EQ(DayName(G(2000, 1, 1), true), "55/60 = 5-7");
        EXPECT_EQ(DayName(G(2000, 1, 1) + 0.75, true), "55/60 = 5-7");
        EXPECT_EQ(DayName(G(1, 1, 1), true), "16/60 = 6-4");
        EXPECT_EQ(DayName(G(2000, 1, 1), false), "Earth-Horse");
    }
}

TEST_F(OrientalTest, SexagesimalNamesByVariantAndLanguage) {
    struct Case {
        int32_t variant;
        bool english;
        int32_t n;
        const char* name;
    };
    const Case cases[] = {
        {0, true, 37, "Gold-Rat"},       {0, false, 37, "geng-zi"},         {0, true, 2, "Tree-Ox"},
        {2, true, 2, "Tree-Water Buffalo"}, {3, true, 4, "Fire-Cat"},       {1, true, 4, "Fire-Rabbit"},
        {3, false, 3, "Bính-Dân"},       {1, false, 60, "ki/mizunoto-gai/i"}, {2, false, 61, "Kap-Ja"},
        {0, false, 16, "jî-mao"},
    };
    for (const Case& c : cases) {
        UseVariant(c.variant);
        OrientUseEnglish = c.english;
        EXPECT_EQ(SexagesimalName(c.n, false), c.name) << c.variant << " " << c.n;
    }
    EXPECT_EQ(SexagesimalName(37, true), "37/60 = 7-1");
    EXPECT_EQ(YearName(37), SexagesimalName(37, false));
}

TEST_F(OrientalTest, NameTablesKeepTheirDiacritics) {
    EXPECT_EQ(NameTablesFor(3, false).Months[4], "Näm");
    EXPECT_EQ(NameTablesFor(3, false).Branches[5], "Tÿ");
    EXPECT_EQ(NameTablesFor(0, false).MinorTerms[3], "Qingmíng");
    EXPECT_EQ(NameTablesFor(0, false).Months[11], "shí'èryuè");
    EXPECT_EQ(NameTablesFor(0, false).Months[12], "rùnyuè");
    EXPECT_EQ(NameTablesFor(1, false).Months[12], "+");
    EXPECT_EQ(NameTablesFor(2, false).Months[12], "+");
    EXPECT_EQ(NameTablesFor(3, false).Months[12], "nhuân");
    EXPECT_EQ(NameTablesFor(3, true).Months[12], "Leap");
    EXPECT_EQ(NameTablesFor(0, true).Months[0], "Principle Month");
    EXPECT_EQ(NameTablesFor(1, true).Months[0], "First Month");
    for (int32_t v = 0; v < 3; ++v) EXPECT_EQ(NameTablesFor(v, false).MajorTerms[0], "zhongqì");
    EXPECT_EQ(NameTablesFor(3, false).MajorTerms[0], "trung khí");
    EXPECT_EQ(NameTablesFor(2, true).Branches[1], "Water Buffalo");
    EXPECT_EQ(NameTablesFor(3, true).Branches[3], "Cat");
    EXPECT_EQ(NameTablesFor(0, true).Branches[1], "Ox");
    EXPECT_EQ(NameTablesFor(1, true).Branches[3], "Rabbit");
    EXPECT_EQ(NameTablesFor(0, true).Weekdays[1], "Day 1");
    EXPECT_EQ(NameTablesFor(2, true).Weekdays[0], "Sunday");
    EXPECT_EQ(NameTablesFor(1, true).Weekdays[5], "Gold day");
    EXPECT_EQ(NameTablesFor(3, true).Weekdays[0], "Lord's");
    EXPECT_EQ(NameTablesFor(1, false).Weekdays[5], "kin'yobi");
    EXPECT_EQ(NameTablesFor(3, false).Augury[3], "double bright");
}

TEST_F(OrientalTest, SolarTermsAtTheZonesMidnight) {
    // 2020 in Beijing time: the Sun reached 15 degrees on 4 April at 03:38, 270 on 21 December at
    // 18:02, 330 on 19 February at 05:57; the midnight that ends those days has the new term.
    EXPECT_EQ(CurrentMinorSolarTerm(G(2020, 4, 4)), 2);
    EXPECT_EQ(CurrentMinorSolarTerm(G(2020, 4, 5)), 3);
    EXPECT_EQ(CurrentMajorSolarTerm(G(2020, 12, 21)), 10);
    EXPECT_EQ(CurrentMajorSolarTerm(G(2020, 12, 22)), 11);
    EXPECT_EQ(CurrentMajorSolarTerm(G(2020, 2, 19)), 12);
    EXPECT_EQ(CurrentMajorSolarTerm(G(2020, 2, 20)), 1);
    EXPECT_EQ(WinterSolsticeOnOrBefore(G(2021, 1, 10)), G(2020, 12, 21));
    EXPECT_EQ(WinterSolsticeOnOrBefore(G(2020, 12, 21)), G(2020, 12, 21));
    EXPECT_EQ(WinterSolsticeOnOrBefore(G(2020, 12, 20)), G(2019, 12, 22));
}

TEST_F(OrientalTest, CachesFollowVariantYearCountAndDeltaT) {
    const OrientRecord chinese = FixedToOrient(G(1985, 1, 25), false);
    EXPECT_EQ(chinese.Month, 12);
    UseVariant(3);
    const OrientRecord vietnamese = FixedToOrient(G(1985, 1, 25), false);
    EXPECT_EQ(vietnamese.Month, 1);
    EXPECT_EQ(vietnamese.NewYearDay, G(1985, 1, 21));
    UseVariant(0);
    EXPECT_EQ(FixedToOrient(G(1985, 1, 25), false).NewYearDay, chinese.NewYearDay);
    // Counting from 2637 BCE moves the cycle (2020 is still year 37 of its cycle, cycle 78).
    CEyear = -2637;
    SetOrientEpochs();
    const OrientRecord r = FixedToOrient(G(2020, 3, 1), false);
    EXPECT_EQ(r.Year, 37);
    EXPECT_EQ(r.Cycle, 78);
    EXPECT_EQ(NewYear(r.Cycle, r.Year, 0), G(2020, 1, 25));
    EXPECT_EQ(LeapMonthOfYear(r.Cycle, r.Year), 4);
    CEyear = -2697;
    SetOrientEpochs();
    EXPECT_EQ(FixedToOrient(G(2020, 3, 1), false).Cycle, 79);
    EXPECT_EQ(NewYear(79, 37, 0), G(2020, 1, 25));
    // The results stand with Delta T switched off (a few minutes do not move these days).
    SetDeltaTDisabled(true);
    EXPECT_EQ(NewYear(79, 37, 0), G(2020, 1, 25));
    SetDeltaTDisabled(false);
}

TEST_F(OrientalTest, DayNumberingChangeKeepsTheDates) {
    const double before = FixedToOrient(G(2020, 6, 1), false).NewYearDay - G(2020, 1, 1);
    SetFixedEpoch(G(2001, 1, 1), 0, "test");
    EXPECT_EQ(FixedToOrient(G(2020, 6, 1), false).NewYearDay - G(2020, 1, 1), before);
}

}  // namespace
}  // namespace orv
