#include "almanac/startup_state.h"
#include "foundation/gregorian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/checked.h"
#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {
namespace {

class Gregorian : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

constexpr double kRdJan1st2001 = 730486;

// Rata die from Python's date.toordinal(), shifted into the current numbering.
double Rd(double rd) { return rd + GregorianEpoch - 1; }

TEST_F(Gregorian, KnownDays) {
    struct Case {
        double rd;
        int32_t year, month, day, dayOfYear, weekday;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 1, 1},             // Monday 1 January of year 1
        {0, 0, 12, 31, 366, 0},         // Sunday 31 December of year 0, a leap year
        {737429, 2020, 1, 5, 5, 0},     // Sunday 5 January 2020
        {730179, 2000, 2, 29, 60, 2},   // Tuesday 29 February 2000
        {693655, 1900, 3, 1, 60, 4},    // Thursday 1 March 1900 (not leap)
        {737790, 2020, 12, 31, 366, 4},
        {-146097, -400, 12, 31, 366, 0},  // end of a 400-year cycle
        {-2533803, -6937, 9, 7, 250, 1},  // as 7 September 2263, 23 cycles of 400 years on
        {4382545, 12000, 1, 1, 1, 6},
    };
    for (int numbering : {0, 1}) {
        if (numbering == 1) SetFixedEpoch(kRdJan1st2001, 1, "2001");
        for (const Case& c : cases) {
            const GregorianRecord g = FixedToGregorian(Rd(c.rd) + 0.99, false);
            EXPECT_EQ(g.Fixed, Rd(c.rd)) << c.rd;
            EXPECT_EQ(g.Year, c.year) << c.rd;
            EXPECT_EQ(g.Month, c.month) << c.rd;
            EXPECT_EQ(g.Day, c.day) << c.rd;
            EXPECT_EQ(g.DayOfYear, c.dayOfYear) << c.rd;
            EXPECT_EQ(g.Weekday, c.weekday) << c.rd;
            EXPECT_EQ(g.WeekdayName, WeekdayNames[static_cast<size_t>(c.weekday)]) << c.rd;
            EXPECT_EQ(GregorianToFixed(c.year, static_cast<int16_t>(c.month), static_cast<int16_t>(c.day)),
                      Rd(c.rd));
        }
    }
}

TEST_F(Gregorian, YearCacheNeverAnswersForAnotherKey) {
    // A first call for 1 January of year 1 gives 1 whatever was asked before.
    EXPECT_EQ(FixedToGregorianYear(Rd(737429)), 2020);
    EXPECT_EQ(FixedToGregorianYear(1), 1);
    // The same fixed number under another numbering is another day.
    EXPECT_EQ(FixedToGregorianYear(737429), 2020);
    SetFixedEpoch(kRdJan1st2001, 1, "2001");
    EXPECT_EQ(FixedToGregorianYear(737429), 4020);
    EXPECT_EQ(FixedToGregorianYear(1), 2001);
}

TEST_F(Gregorian, LeapYearsAndMonthLengths) {
    const struct {
        int32_t year;
        bool leap;
    } leaps[] = {{1900, false}, {2000, true}, {0, true}, {-4, true}, {-100, false}, {2024, true}, {2023, false}};
    for (const auto& c : leaps) EXPECT_EQ(isGregorianLeapYear(c.year), c.leap) << c.year;

    const struct {
        int32_t year;
        int16_t month, days;
    } lengths[] = {{1900, 2, 28}, {2000, 2, 29}, {2021, 8, 31}, {2021, 9, 30}, {2021, 1, 31}, {2021, 7, 31},
                   {2021, 12, 31}, {2021, 11, 30}, {2021, 6, 30}, {-4, 2, 29}};
    for (const auto& c : lengths) EXPECT_EQ(DaysInGregorianMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST_F(Gregorian, ArithmeticRunsOverMonthAndYearEnds) {
    EXPECT_EQ(GregorianToFixed(2000, 3, 1) - GregorianToFixed(2000, 2, 29), 1);
    EXPECT_EQ(GregorianToFixed(0, 13, 1), GregorianToFixed(1, 1, 1));
    EXPECT_EQ(GregorianToFixed(2021, 1, 32), GregorianToFixed(2021, 2, 1));
    EXPECT_EQ(GregorianYearEnd(2020), GregorianToFixed(2020, 12, 31));
    EXPECT_EQ(GregorianYearEnd(-1), GregorianToFixed(-1, 12, 31));
    EXPECT_EQ(WeekdayOfYearEnd(2020), 4);
}

TEST_F(Gregorian, RevisedJulianYearEnds) {
    EXPECT_EQ(RevisedJulianYearEnd(2800) - RevisedJulianYearEnd(2799), 365);
    EXPECT_EQ(GregorianYearEnd(2800) - GregorianYearEnd(2799), 366);
    EXPECT_EQ(RevisedJulianYearEnd(-1), GregorianEpoch - 1);
    EXPECT_EQ(RevisedJulianYearEnd(0), GregorianEpoch - 1);
    // The two calendars agree from 1600 to 2799; 2900 (remainder 200 by 900) is leap in both.
    EXPECT_EQ(RevisedJulianYearEnd(2020), GregorianYearEnd(2020));
    EXPECT_EQ(RevisedJulianYearEnd(2900) - RevisedJulianYearEnd(2899), 366);
    EXPECT_EQ(RevisedJulianYearEnd(2400) - RevisedJulianYearEnd(2399), 366);
}

TEST_F(Gregorian, WeekdayRules) {
    SetFixedEpoch(kRdJan1st2001, 1, "2001");
    EXPECT_EQ(DayOfWeek(1), 1);
    const double wed = Rd(737796);  // Wednesday 6 January 2021
    ASSERT_EQ(DayOfWeek(wed), 3);
    const struct {
        const char* name;
        double actual, expected;
    } cases[] = {
        {"on or before, fraction kept", KDayOnOrBefore(0, wed + 0.75), wed - 3 + 0.75},
        {"on or before, same day", KDayOnOrBefore(3, wed), wed},
        {"on or after", KDayOnOrAfter(5, wed), wed + 2},
        {"on or after, same day", KDayOnOrAfter(3, wed), wed},
        {"before", KDayBefore(3, wed), wed - 7},
        {"after", KDayAfter(3, wed), wed + 7},
        {"nearest forward", KDayNearest(6, wed), wed + 3},
        {"nearest back", KDayNearest(0, wed), wed - 3},
        {"first counting itself", NthKDay(1, 3, wed), wed},
        {"last counting itself", NthKDay(-1, 3, wed), wed},
        {"second", NthKDay(2, 1, wed), wed + 12},
        {"zero is strictly after", NthKDay(0, 3, wed), wed + 7},
        {"first", FirstKDay(4, wed), wed + 1},
        {"last", LastKDay(4, wed), wed - 6},
        {"count", CountKDays(3, wed, wed + 14), 3},
        {"count reversed", CountKDays(3, wed + 14, wed), 3},
        {"count short, none", CountKDays(0, wed, wed + 3), 0},
        {"count one day", CountKDays(3, wed, wed), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    // Last Monday of May 2021 (US Memorial Day, 31 May) from the month's last day.
    EXPECT_EQ(LastKDay(1, GregorianToFixed(2021, 5, 31)), GregorianToFixed(2021, 5, 31));
    // Fourth Thursday of November 2021 (US Thanksgiving, 25 November).
    EXPECT_EQ(NthKDay(4, 4, GregorianToFixed(2021, 11, 1)), GregorianToFixed(2021, 11, 25));
}

TEST_F(Gregorian, IsoWeekDates) {
    struct Case {
        int32_t year;
        int16_t month, day;
        int32_t isoYear;
        int16_t week, weekday;
        bool longYear;
        const char* text;
    };
    const Case cases[] = {
        {2020, 12, 31, 2020, 53, 4, true, "2020-W53-4"},  {2021, 1, 3, 2020, 53, 7, true, "2020-W53-7"},
        {2008, 12, 29, 2009, 1, 1, true, "2009-W01-1"},  {2021, 1, 4, 2021, 1, 1, false, "2021-W01-1"},
        {2020, 1, 5, 2020, 1, 7, true, "2020-W01-7"},     {-1, 1, 1, -2, 53, 5, true, "-2-W53-5"},
    };
    for (int numbering : {0, 1}) {
        if (numbering == 1) SetFixedEpoch(kRdJan1st2001, 1, "2001");
        for (const Case& c : cases) {
            const double fixed = GregorianToFixed(c.year, c.month, c.day);
            const ISORecord iso = FixedToISO(fixed + 0.5);
            EXPECT_EQ(iso.Fixed, fixed) << c.text;
            EXPECT_EQ(iso.Year, c.isoYear) << c.text;
            EXPECT_EQ(iso.Week, c.week) << c.text;
            EXPECT_EQ(iso.Weekday, c.weekday) << c.text;
            EXPECT_EQ(iso.DayOfYear, 7 * (c.week - 1) + c.weekday) << c.text;
            EXPECT_EQ(iso.LongYear, c.longYear) << c.text;
            EXPECT_EQ(ISODateString(iso), c.text);
            EXPECT_EQ(ISOToFixed(c.isoYear, c.week, c.weekday), fixed) << c.text;
        }
    }
    EXPECT_TRUE(isISOLongYear(2020));
    EXPECT_FALSE(isISOLongYear(2021));
    EXPECT_TRUE(isISOLongYear(2015));  // 31 December 2015 was a Thursday
    EXPECT_TRUE(isISOLongYear(2004));  // leap year beginning on a Thursday
}

// Python's datetime.isocalendar() for 4000 days, written by tests/fixtures/make_iso_weeks.py.
TEST_F(Gregorian, AgreesWithPythonDatetime) {
    std::ifstream in(ORV_SOURCE_DIR "/tests/fixtures/iso_weeks.csv");
    ASSERT_TRUE(in) << "fixture missing";
    std::string line;
    std::getline(in, line);  // header
    int rows = 0;
    for (int numbering : {0, 1}) {
        if (numbering == 1) SetFixedEpoch(kRdJan1st2001, 1, "2001");
        in.clear();
        in.seekg(0);
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::vector<long> v;
            for (std::string f; std::getline(fields, f, ',');) v.push_back(std::stol(f));
            ASSERT_EQ(v.size(), 7u) << line;
            const double fixed = Rd(static_cast<double>(v[0]));
            const GregorianRecord g = FixedToGregorian(fixed, false);
            const ISORecord iso = FixedToISO(fixed);
            ASSERT_EQ(g.Year, v[1]) << line;
            ASSERT_EQ(g.Month, v[2]) << line;
            ASSERT_EQ(g.Day, v[3]) << line;
            ASSERT_EQ(iso.Year, v[4]) << line;
            ASSERT_EQ(iso.Week, v[5]) << line;
            ASSERT_EQ(iso.Weekday, v[6]) << line;
            ASSERT_EQ(AMod(DayOfWeek(fixed), 7), v[6]) << line;
            ++rows;
        }
    }
    EXPECT_EQ(rows, 8000);
}

// Every supported day, under two numberings: the conversions invert each other and consecutive
// days have consecutive dates, weekdays and ISO week dates. The range is cut into four slices
// per numbering so the slices run side by side.
class GregorianSweep : public Gregorian, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(GregorianSweep, RoundTripOverTheWholeSupportedRange) {
    const auto [numbering, slice] = GetParam();
    if (numbering == 1) SetFixedEpoch(kRdJan1st2001, 1, "2001");
    const double span = (static_cast<double>(MaxFixedDay) - MinFixedDay + 1) / 4;
    const double from = MinFixedDay + std::floor(span * slice);
    const double to = slice == 3 ? MaxFixedDay : MinFixedDay + std::floor(span * (slice + 1));
    GregorianRecord prev = FixedToGregorian(from - 1, false);
    ISORecord prevIso = FixedToISO(from - 1);
    long failures = 0;
    for (double d = from; d <= to; d += 1) {
        const GregorianRecord g = FixedToGregorian(d, false);
        const ISORecord iso = FixedToISO(d);
        const bool nextDay = (g.Year == prev.Year && g.Month == prev.Month && g.Day == prev.Day + 1) ||
                             (g.Day == 1 && g.Year == prev.Year && g.Month == prev.Month + 1 &&
                              prev.Day == DaysInGregorianMonth(prev.Year, static_cast<int16_t>(prev.Month))) ||
                             (g.Day == 1 && g.Month == 1 && g.Year == prev.Year + 1 && prev.Month == 12 &&
                              prev.Day == 31);
        const bool nextIso = (iso.Year == prevIso.Year && iso.DayOfYear == prevIso.DayOfYear + 1) ||
                             (iso.Year == prevIso.Year + 1 && iso.DayOfYear == 1 &&
                              prevIso.DayOfYear == (prevIso.LongYear ? 371 : 364));
        const bool ok = nextDay && nextIso && GregorianToFixed(g.Year, static_cast<int16_t>(g.Month), g.Day) == d &&
                        ISOToFixed(iso.Year, iso.Week, iso.Weekday) == d && g.Weekday == (prev.Weekday + 1) % 7 &&
                        iso.Weekday == AMod(g.Weekday, 7) &&
                        g.DayOfYear == (g.Month == 1 && g.Day == 1 ? 1 : prev.DayOfYear + 1);
        if (!ok && ++failures < 5) ADD_FAILURE() << "day " << d << " numbering " << numbering;
        prev = g;
        prevIso = iso;
    }
    EXPECT_EQ(failures, 0);
    if (slice == 0) {
        EXPECT_EQ(FixedToGregorian(MinFixedDay, false).Year, -6937);
    }
    if (slice == 3) {
        EXPECT_EQ(prev.Year, 12000);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoNumberings, GregorianSweep,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(0, 1, 2, 3)));

// The Gregorian date of a day by the plain steps, in doubles with the program's Floor and Modulo:
// the year from the 400-, 100-, 4- and 1-year cycles, the month from the days since 1 January
// with the correction from 1 March on, the day from the first of the month.
double PlainGregorianToFixed(double year, double month, double day) {
    const bool leap = Modulo(year, Modulo(year, 100) == 0 ? 400 : 4) == 0;
    const double c = month <= 2 ? 0 : (leap ? -1 : -2);
    return GregorianEpoch - 1 + 365 * (year - 1) + Floor((year - 1) / 4) - Floor((year - 1) / 100) +
           Floor((year - 1) / 400) + Floor((367 * month - 362) / 12) + c + day;
}

struct PlainDate {
    double year, month, day, dayOfYear, weekday;
};

PlainDate PlainFixedToGregorian(double fixed) {
    const double date = Floor(fixed);
    const double d0 = date - GregorianEpoch;
    const double q400 = Floor(d0 / 146097), d1 = Modulo(d0, 146097);
    const double q100 = Floor(d1 / 36524), d2 = Modulo(d1, 36524);
    const double q4 = Floor(d2 / 1461), d3 = Modulo(d2, 1461);
    const double q1 = Floor(d3 / 365);
    const double year = 400 * q400 + 100 * q100 + 4 * q4 + q1 + (q100 != 4 && q1 != 4 ? 1 : 0);
    const double prior = date - PlainGregorianToFixed(year, 1, 1);
    const bool leap = Modulo(year, Modulo(year, 100) == 0 ? 400 : 4) == 0;
    const double c = date < PlainGregorianToFixed(year, 3, 1) ? 0 : (leap ? 1 : 2);
    const double month = Floor((12 * (prior + c) + 373) / 367);
    return {year, month, date - PlainGregorianToFixed(year, month, 1) + 1, prior + 1, Modulo(date - WeekdayOffset, 7)};
}

// Every supported day, walked in order (the year cache answering) and asked again with the cache
// emptied: each field as the plain steps give it. Four slices run side by side.
class GregorianPlainSweep : public Gregorian, public ::testing::WithParamInterface<int> {};

TEST_P(GregorianPlainSweep, EqualsThePlainStepsOverTheWholeSupportedRange) {
    const int slice = GetParam();
    const double span = (static_cast<double>(MaxFixedDay) - MinFixedDay + 1) / 4;
    const double from = MinFixedDay + std::floor(span * slice);
    const double to = slice == 3 ? MaxFixedDay : MinFixedDay + std::floor(span * (slice + 1)) - 1;
    long failures = 0;
    for (double d = from; d <= to; d += 1) {
        const PlainDate p = PlainFixedToGregorian(d);
        const GregorianRecord walked = FixedToGregorian(d, false);
        ResetGregorianCaches();
        const GregorianRecord cold = FixedToGregorian(d, false);
        for (const GregorianRecord& g : {walked, cold}) {
            const bool same = g.Fixed == d && g.Year == p.year && g.Month == p.month && g.Day == p.day &&
                              g.DayOfYear == p.dayOfYear && g.Weekday == p.weekday &&
                              g.WeekdayName == WeekdayNames[static_cast<size_t>(p.weekday)];
            if (!same && ++failures < 5) ADD_FAILURE() << "day " << d;
        }
    }
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(FourSlices, GregorianPlainSweep, ::testing::Values(0, 1, 2, 3));

TEST_F(Gregorian, YearCacheAnswersForEveryDayOfItsYear) {
    // Days in and around the leap year 2024 in an order that enters the cached year from both
    // sides, under two numberings one after the other (the cache is not emptied between).
    const struct {
        double offset;  // days from 1 January 2024
        int32_t year;
        int16_t dayOfYear;
    } walk[] = {{100, 2024, 101}, {0, 2024, 1},   {365, 2024, 366}, {366, 2025, 1},  {365, 2024, 366},
                {-1, 2023, 365},  {0.5, 2024, 1}, {59, 2024, 60},   {-366, 2022, 365}, {200, 2024, 201}};
    for (int numbering : {0, 1}) {
        if (numbering == 1) SetFixedEpoch(kRdJan1st2001, 1, "2001");
        const double jan1 = GregorianToFixed(2024, 1, 1);
        for (const auto& w : walk) {
            EXPECT_EQ(FixedToGregorianYear(jan1 + w.offset), w.year) << w.offset;
            const GregorianRecord g = FixedToGregorian(jan1 + w.offset, false);
            EXPECT_EQ(g.Year, w.year) << w.offset;
            EXPECT_EQ(g.DayOfYear, w.dayOfYear) << w.offset;
        }
    }
}

TEST_F(Gregorian, DateTexts) {
    const GregorianRecord jan5 = FixedToGregorian(GregorianToFixed(2020, 1, 5), false);
    EXPECT_EQ(GregorianDateLongString(jan5), "Sunday, January 5, 2020");
    EXPECT_EQ(FixedToGregorianString(GregorianToFixed(2020, 1, 5) + 0.5), "Sunday, January 5, 2020");
    const struct {
        int16_t style;
        const char* text;
    } styles[] = {{0, "Sun, Jan 5, 2020"}, {1, "2020.01.05 Sun"}, {2, "2020.01.05"}, {3, "Jan 5"}, {4, ""}, {-1, ""}};
    for (const auto& c : styles) EXPECT_EQ(GregorianDateText(jan5, c.style), c.text) << c.style;
    const GregorianRecord bce = FixedToGregorian(GregorianToFixed(-44, 3, 15), false);
    // The weekdays repeat every 400 years: 15 March 1956 was a Thursday.
    EXPECT_EQ(GregorianDateLongString(bce), "Thursday, March 15, -44");
    EXPECT_EQ(GregorianDateText(bce, 2), "-44.03.15");
}

TEST_F(Gregorian, HolidaysOnlyWhenAskedAndLinked) {
    const double d = GregorianToFixed(2020, 12, 25);
    // Without the holiday rules the record cannot be complete: the call says so rather than
    // leaving the holidays empty. Without holidays asked for, the link is not needed.
    GregorianHolidaysLink.Install(nullptr);
    EXPECT_THROW(FixedToGregorian(d, true), std::logic_error);
    EXPECT_EQ(FixedToGregorian(d, false).Day, 25);
    GregorianHolidaysLink.Install([](GregorianRecord& r) {
        r.HolidayKind = 1;
        r.HolidayName = "Christmas";
    });
    EXPECT_EQ(FixedToGregorian(d, false).HolidayName, "");
    const GregorianRecord g = FixedToGregorian(d, true);
    EXPECT_EQ(g.HolidayKind, 1);
    EXPECT_EQ(g.HolidayName, "Christmas");
}

// The record copies its weekday name by fixed-size moves for names of 3 to 11 characters and
// plainly otherwise: every length, on both sides of those bounds, comes out whole and unchanged.
TEST_F(Gregorian, WeekdayNamesOfAnyLengthAreCopiedWhole) {
    const auto saved = WeekdayNames;
    const double monday = GregorianToFixed(2024, 1, 1);
    for (const size_t first : {size_t{0}, size_t{5}, size_t{10}, size_t{15}}) {
        for (size_t w = 0; w < 7; ++w) {
            std::string name;
            for (size_t i = 0; i < first + w; ++i) name += static_cast<char>('A' + (i * 7 + w) % 26);
            WeekdayNames[w] = name;
        }
        for (double d = monday; d < monday + 7; ++d) {
            const GregorianRecord r = FixedToGregorian(d, false);
            EXPECT_EQ(r.WeekdayName, WeekdayNames[static_cast<size_t>(r.Weekday)]) << first << " " << r.Weekday;
            EXPECT_EQ(r.WeekdayName.size(), first + static_cast<size_t>(r.Weekday));
        }
    }
    WeekdayNames = saved;
}

TEST_F(Gregorian, OutOfRangeIsRefusedNotWrapped) {
    EXPECT_THROW(GregorianToFixed(6000000, 1, 1), ConversionError);
    EXPECT_THROW(GregorianToFixed(INT32_MIN, 1, 1), ConversionError);
    EXPECT_THROW(GregorianYearEnd(-6000000), ConversionError);
    EXPECT_THROW(FixedToGregorian(Never, false), ConversionError);
    EXPECT_THROW(FixedToGregorian(-1e13, false), ConversionError);
    EXPECT_THROW(FixedToGregorianYear(1e12 + 0.5), ConversionError);
    EXPECT_THROW(FixedToISO(3e12), ConversionError);
    EXPECT_THROW(ISOToFixed(INT32_MIN, 1, 1), ConversionError);
    // Far beyond the supported range but within the 32-bit fields, the arithmetic still holds.
    EXPECT_EQ(FixedToGregorian(GregorianToFixed(5000000, 6, 30), false).Day, 30);
}

}  // namespace
}  // namespace orv
