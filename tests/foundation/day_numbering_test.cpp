#include "almanac/startup_state.h"
#include "foundation/day_numbering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"
#include "platform/testing/scripted_platform.h"
#include "support/scoped_zone.h"

namespace orv {
namespace {

class DayNumbering : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override {
        Hooks() = ShellHooks{};
        ResetSharedState();
    }
};

// Rata die of 1 January 2001 and of 4 July 2020 (Python's date.toordinal()).
constexpr double kRdJan1st2001 = 730486;
constexpr double kRdJuly4th2020 = 737610;

TEST_F(DayNumbering, RataDieConstants) {
    struct Case {
        const char* name;
        double actual;
        double expected;
    };
    const Case cases[] = {
        {"GregorianEpoch", GregorianEpoch, 1},
        {"WeekdayOffset", WeekdayOffset, 0},
        {"JDEpoch", JDEpoch, -1721424.5},
        {"J2000", J2000, 730120.5},
        {"MJDEpoch", MJDEpoch, 678576},
        {"MinFixedDay", double(MinFixedDay), -2533803},
        {"MaxFixedDay", double(MaxFixedDay), 4382545},
        {"HebrewEpoch", double(HebrewEpoch), -1373427},
        {"PersianEpoch", double(PersianEpoch), 226896},
        {"VBDateOffset", double(VBDateOffset), 693594},
        {"JulianEpoch", JulianEpoch, -1},
        {"FixedJan1st2001", FixedJan1st2001, kRdJan1st2001},
        {"FixedJuly4th1776", FixedJuly4th1776, 648491},
        {"TJDEpoch", TJDEpoch, 718576},
        {"OrientCycleEpoch", double(OrientCycleEpoch), -985011},
        {"OrientYearEpoch", double(OrientYearEpoch), -985011},
        {"SymEpoch", SymEpoch, 1},
        {"MoladAdamMoment", MoladAdamMoment, 1 - 1373073.66666667},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_EQ(FixedDayName, "rata die");
    EXPECT_EQ(FixedDayEpochValue, 1);
}

TEST_F(DayNumbering, EpochDatesAreTheDaysTheyName) {
    struct Case {
        const char* name;
        const void* variable;
        bool whole;  // a 32-bit variable
        int32_t year, month, day;
    };
    const Case cases[] = {
        {"MinFixedDay", &MinFixedDay, true, -6937, 9, 7},
        {"MaxFixedDay", &MaxFixedDay, true, 12000, 1, 1},
        {"J2000", &J2000, false, 2000, 1, 1},
        {"MJDEpoch", &MJDEpoch, false, 1858, 11, 17},
        {"TJDEpoch", &TJDEpoch, false, 1968, 5, 24},
        {"VBDateOffset", &VBDateOffset, true, 1899, 12, 30},
        {"FixedJan1st2001", &FixedJan1st2001, false, 2001, 1, 1},
        {"FixedJuly4th1776", &FixedJuly4th1776, false, 1776, 7, 4},
        {"FixedJuly1st1867", &FixedJuly1st1867, false, 1867, 7, 1},
        {"FixedMay14th1948", &FixedMay14th1948, false, 1948, 5, 14},
        {"FixedDec31st1967", &FixedDec31st1967, false, 1967, 12, 31},
        {"OrientCycleEpoch", &OrientCycleEpoch, true, -2696, 2, 18},
        {"JulianEpoch", &JulianEpoch, false, 0, 12, 30},  // Julian 1 January of year 1
    };
    for (int numbering : {0, 1}) {
        if (numbering == 1) SetFixedEpoch(kRdJan1st2001, 1, "2001");
        for (const Case& c : cases) {
            const double fixed = c.whole ? *static_cast<const int32_t*>(c.variable)
                                         : *static_cast<const double*>(c.variable);
            const GregorianRecord g = FixedToGregorian(fixed, false);
            EXPECT_EQ(g.Year, c.year) << c.name;
            EXPECT_EQ(g.Month, c.month) << c.name;
            EXPECT_EQ(g.Day, c.day) << c.name;
        }
    }
}

TEST_F(DayNumbering, DayOneOfJanuary2001) {
    SetFixedEpoch(kRdJan1st2001, 42, "Orvendal day");
    EXPECT_EQ(GregorianEpoch, -730484);
    EXPECT_EQ(FixedDayName, "Orvendal day");
    EXPECT_EQ(FixedDayEpochValue, 42);
    const GregorianRecord d = FixedToGregorian(1, false);
    EXPECT_EQ(d.Year, 2001);
    EXPECT_EQ(d.Month, 1);
    EXPECT_EQ(d.Day, 1);
    EXPECT_EQ(DayOfWeek(1), 1);  // a Monday
    // Every derived value moved by the same amount.
    EXPECT_EQ(MinFixedDay, -2533803 - 730485);
    EXPECT_EQ(HebrewEpoch, -1373427 - 730485);
    EXPECT_EQ(PersianEpoch, 226896 - 730485);
    EXPECT_EQ(J2000, 730120.5 - 730485);
    EXPECT_EQ(FixedToJD(J2000), 2451545);
    EXPECT_EQ(WeekdayOffset, 0);  // 730485 days are whole weeks
}

TEST_F(DayNumbering, DayOneIsTakenAsItsWholeDay) {
    SetFixedEpoch(kRdJan1st2001 + 0.7, 1, "x");
    EXPECT_EQ(GregorianEpoch, -730484);
    // A caller that stores the epoch first and passes day one 1 keeps it.
    GregorianEpoch = 12345;
    SetFixedEpoch(1, 7, "stored");
    EXPECT_EQ(GregorianEpoch, 12345);
    EXPECT_EQ(J2000, 12345 + 730119.5);
    SetFixedEpoch(1.7, 7, "stored");
    EXPECT_EQ(GregorianEpoch, 12345);
}

TEST_F(DayNumbering, MoladEpochsKeepTheirOrderOfOperations) {
    // 5 hours 204 parts after the evening that begins 1 Tishrei; the midnight count is 6 hours
    // less, the alternative model 10 hours 14 minutes earlier.
    EXPECT_EQ(TraditionalMoladEpoch, (5.0 / 24 + -1373427) + 204.0 / 25920);
    EXPECT_EQ(MoladEpoch, ((-1373427 - 6.0 / 24) + 5.0 / 24) + 204.0 / 25920);
    EXPECT_EQ(AltMoladEpoch, (TraditionalMoladEpoch - 10.0 / 24) - 14.0 / 1440);
    EXPECT_NEAR(TraditionalMoladEpoch - MoladEpoch, 0.25, 1e-9);
    EXPECT_EQ(VertexMoladEpoch, 1 + 127730.420447531);
    EXPECT_EQ(RMBM_Epoch, 1 + 429977.652126543);
}

TEST_F(DayNumbering, SymmetryEpochFollowsTheStartWeekday) {
    const struct {
        int32_t weekday;
        double offset;
    } cases[] = {{1, 0}, {0, -1}, {4, 3}, {5, -3}, {6, -2}, {2, 1}, {3, 2}};
    for (const auto& c : cases) {
        SymStartWeekday = c.weekday;
        SetSymmetryEpoch();
        EXPECT_EQ(SymEpoch, GregorianEpoch + c.offset) << c.weekday;
        EXPECT_EQ(DayOfWeek(SymEpoch), c.weekday);
    }
}

TEST_F(DayNumbering, OrientalEpochsFollowVariantAndEra) {
    const double ge = GregorianEpoch;
    const struct {
        int32_t variant, era;
        double cycle, year;
    } cases[] = {
        {0, -2697, ge - 985012, ge - 985012}, {0, 0, ge - 985012, ge - 985012},
        {3, -2698, ge - 985012, ge - 985396}, {0, -2637, ge - 963100, ge - 963100},
        {1, -2637, ge - 985012, ge - 241019}, {2, -2697, ge - 985012, ge - 852066},
    };
    for (const auto& c : cases) {
        OrientVariant = c.variant;
        CEyear = c.era;
        SetOrientEpochs();
        EXPECT_EQ(OrientCycleEpoch, c.cycle) << c.variant << " " << c.era;
        EXPECT_EQ(OrientYearEpoch, c.year) << c.variant << " " << c.era;
    }
    // No such option: the year epoch stays where the last one put it.
    OrientVariant = 0;
    CEyear = -2698;
    SetOrientEpochs();
    CEyear = 123;
    SetOrientEpochs();
    EXPECT_EQ(OrientYearEpoch, ge - 985396);
    OrientVariant = 7;
    CEyear = -2697;
    SetOrientEpochs();
    EXPECT_EQ(OrientYearEpoch, ge - 985396);
}

TEST_F(DayNumbering, ApplyKeepsDatesAndTimesOfDay) {
    int tooltips = 0, refreshes = 0, paschalClears = 0;
    Hooks().setFixedDayNumberToolTip = [&] { ++tooltips; };
    Hooks().updateStatus = [&] { ++refreshes; };
    static int* clears = nullptr;
    clears = &paschalClears;
    ClearPaschalMoonCachesLink.Install([] { ++*clears; });

    CurrentMoment = kRdJuly4th2020 + 0.75;  // 18:00 on 4 July 2020
    SavedMoment = -1000.25;                 // before year 1, 06:00
    const GregorianRecord savedDate = FixedToGregorian(SavedMoment, false);
    ApplyFixedDayNumbering(kRdJan1st2001, 1, "2001");

    EXPECT_EQ(GregorianEpoch, -730484);
    const GregorianRecord d = FixedToGregorian(CurrentMoment, false);
    EXPECT_EQ(d.Year, 2020);
    EXPECT_EQ(d.Month, 7);
    EXPECT_EQ(d.Day, 4);
    EXPECT_EQ(CurrentMoment, kRdJuly4th2020 - 730485 + 0.75);
    const GregorianRecord s = FixedToGregorian(SavedMoment, false);
    EXPECT_EQ(s.Year, savedDate.Year);
    EXPECT_EQ(s.Month, savedDate.Month);
    EXPECT_EQ(s.Day, savedDate.Day);
    EXPECT_DOUBLE_EQ(SavedMoment - std::floor(SavedMoment), 0.75);
    EXPECT_EQ(tooltips, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(paschalClears, 1);
}

TEST_F(DayNumbering, NewMoonZeroIsClearedThenAskedAfresh) {
    static double seenBefore = -1;
    NewMoonZero = 99;
    NthNewMoonLink.Install([](int32_t n) {
        seenBefore = NewMoonZero;
        return n == 0 ? GregorianEpoch + 730125.0 : Never;
    });
    SetFixedEpoch(kRdJan1st2001, 1, "2001");
    EXPECT_EQ(seenBefore, 0);
    EXPECT_EQ(NewMoonZero, -730484 + 730125.0);
    // Without the lunar code the numbering cannot be complete: the call says so rather than
    // leaving new moon 0 empty.
    NthNewMoonLink.Install(nullptr);
    EXPECT_THROW(SetFixedEpoch(1, 1, "again"), std::logic_error);
}

TEST_F(DayNumbering, NumberingThatDoesNotFitIsRefusedUnchanged) {
    for (double dayOne : {-2.2e9, 3.0e9, 1e15, Never}) {
        EXPECT_THROW(SetFixedEpoch(dayOne, 5, "too far"), ConversionError) << dayOne;
        EXPECT_EQ(GregorianEpoch, 1);
        EXPECT_EQ(MinFixedDay, -2533803);
        EXPECT_EQ(FixedDayName, "rata die");
    }
    // An epoch stored directly that leaves no room for the supported range.
    GregorianEpoch = 2147000000;
    EXPECT_THROW(SetFixedEpoch(1, 1, "x"), ConversionError);
}

TEST_F(DayNumbering, PlatformDateValue) {
    struct Case {
        double fixed, expected;
    };
    const double jan1st1900 = 693596;  // rata die of 1 January 1900
    const Case cases[] = {
        {657072, 1},                   // 1 January 1800 (before 31 December 1899)
        {jan1st1900 + 0.5, 2.5},       // noon, 1 January 1900
        {kRdJan1st2001 + 0.25, 36892.25},
    };
    for (const Case& c : cases) EXPECT_EQ(FixedToVBDate(c.fixed), c.expected) << c.fixed;
}

TEST_F(DayNumbering, JulianAndModifiedJulianDays) {
    for (int epoch : {0, 1}) {
        if (epoch == 1) SetFixedEpoch(kRdJan1st2001, 1, "2001");
        EXPECT_EQ(FixedToJD(J2000), 2451545);
        EXPECT_EQ(FixedToMJD(J2000), 51544.5);
        EXPECT_EQ(JDToFixed(2451545), J2000);
        EXPECT_EQ(FixedToMJD(MJDEpoch), 0);
        // Julian Day 0 is noon of Julian 1 January 4713 BCE = Gregorian 24 November -4713.
        const GregorianRecord d = FixedToGregorian(JDToFixed(0), false);
        EXPECT_EQ(d.Year, -4713);
        EXPECT_EQ(d.Month, 11);
        EXPECT_EQ(d.Day, 24);
    }
}

TEST_F(DayNumbering, ClockReadings) {
    ScopedScriptedPlatform p;
    p->clock = LocalDateTime{2020, 7, 4, 18, 30, 36, 500};
    SetFixedEpoch(kRdJan1st2001, 1, "2001");
    const double day = kRdJuly4th2020 - 730485;
    EXPECT_EQ(FixedToday(), day);
    EXPECT_DOUBLE_EQ(MomentOfNow(), day + 18 / 24.0 + 30 / 1440.0 + 36 / 86400.0);
    EXPECT_DOUBLE_EQ(MomentOfNowFromClock(), day + 18 / 24.0 + 30 / 1440.0 + 36 / 86400.0);
}

// Today and the moment of the clock that the calendar windows and reports take as the present are
// the current locale's date and clock reading at the system's instant, whatever zone the computer
// is set to; the computer's own clock reads another date in every case.
TEST_F(DayNumbering, TodayAndTheClocksMomentAreTheLocalesInAnyComputerZone) {
    ScopedScriptedPlatform p;
    AdjustDSTChecked = true;
    AdjustDSTEnabled = true;
    const Location greenwich = MakeLocation("Greenwich", "Greenwich, UK", 51.4778, 0, 0, 0.0);
    const Location jerusalem = MakeLocation("Jerusalem", "Jerusalem, Israel", 31.7778, 35.2344, 0, 2.0);
    const Location newYork = MakeLocation("NYC", "New York, NY", 40.7128, -74.006, 0, -5.0);
    struct Reading {
        int month, day, hour, minute, second;
    };
    const struct Case {
        const char* computerZone;
        Location locale;
        Reading universal;  // the instant, 2024
        Reading locales;    // the locale's clock then (standard plus daylight time)
    } cases[] = {
        {"JST-9", greenwich, {12, 15, 17, 59, 30}, {12, 15, 17, 59, 30}},  // Tokyo's computer already on the 16th
        {"EST5EDT,M3.2.0,M11.1.0", jerusalem, {1, 15, 22, 30, 45}, {1, 16, 0, 30, 45}},
        {"UTC0", newYork, {7, 16, 2, 15, 0}, {7, 15, 22, 15, 0}},          // daylight time in New York
        {"JST-9", newYork, {10, 2, 17, 59, 0}, {10, 2, 13, 59, 0}},
    };
    for (const Case& c : cases) {
        const testing::ScopedZone zone(c.computerZone);
        CurrentLocation = c.locale;
        const Reading& u = c.universal;
        p->instant = InstantOfUniversalReading({2024, u.month, u.day, u.hour, u.minute, u.second, 0});
        SCOPED_TRACE(std::string(c.computerZone) + " computer, " + c.locale.ShortName);
        const Reading& l = c.locales;
        const double today = GregorianToFixed(2024, static_cast<int16_t>(l.month), static_cast<int16_t>(l.day));
        ASSERT_NE(platform().Now().day, l.day);
        EXPECT_EQ(FixedToday(), today);
        EXPECT_NEAR(MomentOfNowFromClock(), today + (l.hour * 3600 + l.minute * 60 + l.second) / 86400.0, 1e-9);
    }
}

// Now and Today come from the system clock's instant, through the current locale's clock: every
// quarter hour across the days New York's clock springs forward and falls back (the hour 01:00 to
// 02:00 read twice), Now is the instant itself and Today the date of the locale's clock reading.
TEST_F(DayNumbering, NowIsTheInstantAndTodayTheLocalesDateAcrossDaylightSwitches) {
    ScopedScriptedPlatform p;
    CurrentLocation = MakeLocation("Times Square", "Times Square, Manhattan, USA", 40.758, -73.986, 35, -5);
    AdjustDSTChecked = true;
    AdjustDSTEnabled = true;
    const struct {
        int month, day;
    } days[] = {{3, 10}, {11, 3}, {12, 31}};
    for (const auto& d : days) {
        for (int quarter = 0; quarter < 96; ++quarter) {
            const LocalDateTime reading{2024, d.month, d.day, quarter / 4, quarter % 4 * 15, 7, 250};
            SCOPED_TRACE(std::to_string(d.month) + "/" + std::to_string(d.day) + " quarter " + std::to_string(quarter));
            p->instant = InstantOfUniversalReading(reading);
            const double instant = GregorianToFixed(2024, static_cast<int16_t>(d.month), static_cast<int16_t>(d.day)) +
                                   (reading.hour * 3600 + reading.minute * 60 + reading.second) / 86400.0;
            EXPECT_NEAR(NowInUniversalTime(), instant, 1e-9);
            EXPECT_EQ(TodayInLocale(), Floor(StandardToDaylight(UniversalToStandard(instant))));
        }
    }
    // The clock's reading on a computer set to the locale's zone gives the very same moment.
    p->instant.reset();
    p->clock = {2024, 7, 4, 18, 30, 36, 0};
    const double onClock = StandardToUniversal(DaylightToStandard(MomentOfNow()));
    p->instant = InstantOfUniversalReading({2024, 7, 4, 22, 30, 36, 0});
    EXPECT_EQ(NowInUniversalTime(), onClock);
    EXPECT_EQ(TodayInLocale(), GregorianToFixed(2024, 7, 4));
}

}  // namespace
}  // namespace orv
