/*
 * Tests the Persian calendar, whose new year (Norouz) is found by an astronomical search for the
 * spring equinox relative to noon on the Iran meridian, and the conversions built on it. Published
 * new years, an independent ephemeris in a CSV file, and the Delta T setting check the search.
 * Round trips over three thousand years check the date conversions. During the search the code
 * switches CurrentLocation to the Iran meridian and back, calling the setSunBelowHorizon hook on
 * each switch; the tests check that the location is restored even when the hook throws. A scripted
 * platform counts the beeps given for years outside the supported day range. The texts and
 * festivals posted to the shared events list are checked too.
 */
#include "almanac/startup_state.h"
#include "solar/persian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <optional>

#include "astro/time_scales.h"
#include "fixtures/csv_rows.h"
#include "foundation/day_numbering.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/presets.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "platform/testing/scoped_seams.h"
#include "platform/testing/scripted_platform.h"

namespace orv {
namespace {

using namespace orv::persian;

class PersianTest : public ::testing::Test {
protected:
    // The presets must be built before any test selects a slot. The scripted platform is installed
    // for the whole test so that beeps are counted rather than sounded.
    void SetUp() override {
        ResetSharedState();
        BuildPresets();
        installed_.emplace(&platform_);
    }
    // The hook captures a local counter in some tests, so it is cleared before the platform is
    // removed and the state reset.
    void TearDown() override {
        Hooks().setSunBelowHorizon = nullptr;
        installed_.reset();
        ResetSharedState();
    }
    ScriptedPlatform platform_;
    std::optional<testing::ScopedPlatform> installed_;
};

double Greg(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

// ---- The new year --------------------------------------------------------------------------

TEST_F(PersianTest, EpochAndTheYearsAroundIt) {
    // The search treats year 0 as year 1, so year -1 is the year that ends the day before the
    // epoch.
    EXPECT_EQ(Norouz(1), PersianEpoch);
    // Year 0 is taken as year 1; year -1 is the year before it.
    EXPECT_EQ(Norouz(0), Norouz(1));
    const double lengthOfMinusOne = Norouz(1) - Norouz(-1);
    EXPECT_TRUE(lengthOfMinusOne == 365 || lengthOfMinusOne == 366) << lengthOfMinusOne;
    EXPECT_FALSE(isLeapYear(0));
    // The epoch is a Friday (Jom'eh), 19 March 622 in the Julian calendar = 22 March Gregorian.
    EXPECT_EQ(PersianEpoch, Greg(622, 3, 22));
    // The Persian weekday number is one more than DayOfWeek: the Friday epoch is 6 here but 5
    // there. Saturday is 0.
    EXPECT_EQ(PersianWeekdayNum(PersianEpoch), 6);
    EXPECT_EQ(DayOfWeek(PersianEpoch), 5);
}

// Published first days of Farvardin (the official Iranian calendar).
TEST_F(PersianTest, PublishedNewYears) {
    struct Case {
        int32_t year;
        int32_t gy;
        int16_t gm, gd;
    };
    const Case cases[] = {
        {1300, 1921, 3, 21}, {1354, 1975, 3, 21}, {1375, 1996, 3, 20}, {1379, 2000, 3, 20},
        {1383, 2004, 3, 20}, {1384, 2005, 3, 21}, {1387, 2008, 3, 20}, {1391, 2012, 3, 20},
        {1395, 2016, 3, 20}, {1396, 2017, 3, 21}, {1399, 2020, 3, 20}, {1400, 2021, 3, 21},
        {1401, 2022, 3, 21}, {1402, 2023, 3, 21}, {1403, 2024, 3, 20}, {1404, 2025, 3, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(Norouz(c.year), Greg(c.gy, c.gm, c.gd));
    }
}

TEST_F(PersianTest, LeapYearsFollowTheNextNewYear) {
    struct Case {
        int32_t year;
        bool leap;
    };
    // 1403 is leap; the leap years before it come every four years, the next after five.
    const Case cases[] = {{1395, true}, {1396, false}, {1397, false}, {1398, false}, {1399, true},
                          {1400, false}, {1402, false}, {1403, true},  {1404, false}, {1407, false},
                          {1408, true}};
    // A year is leap when the next Norouz comes 366 days after its own. The cases show 1399 and
    // 1403 four years apart, and 1408 five years after 1403.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(isLeapYear(c.year), c.leap);
    }
}

// The new years of 1 to 1500 against an independent ephemeris with the same noon rule, except the
// years whose equinox lies within two minutes of local apparent noon (the two Sun theories and
// Delta T models may place those on either side).
TEST_F(PersianTest, NewYearsMatchAnIndependentEphemeris) {
    const auto rows = testing_support::ReadCsvRows(std::string(ORV_SOURCE_DIR) + "/tests/fixtures/persian_new_years.csv");
    ASSERT_EQ(rows.size(), 1500u);
    int compared = 0;
    for (const auto& row : rows) {
        // Each row holds the year, the Julian Day of its first day, and the minutes by which the
        // equinox came before noon. Rows within two minutes of noon are skipped as too close to
        // call.
        const int32_t year = std::stoi(row.at(0));
        const double firstDay = JDToFixed(std::stod(row.at(1)));
        const double minutes = std::stod(row.at(2));
        if (std::fabs(minutes) < 2) continue;
        ++compared;
        EXPECT_EQ(Norouz(year), firstDay) << "year " << year << ", equinox " << minutes << " min before noon";
    }
    // At most a handful of the 1500 years may be skipped; otherwise the comparison would cover too
    // little.
    EXPECT_GT(compared, 1490);
}

TEST_F(PersianTest, TheSearchGivesTheLocaleBack) {
    int switches = 0;
    // The hook runs once per location switch. Searching from another place switches to the Iran
    // meridian and back, which makes two calls; starting at the Iran meridian needs none.
    Hooks().setSunBelowHorizon = [&] { ++switches; };
    // The Tehran preset shares the short name of the Iran meridian but lies at another longitude:
    // the search still switches, and comes back.
    struct Case {
        int slot;
        int32_t year;
        double newYear;
    };
    const Case cases[] = {{kPresetGreenwich, 1403, Greg(2024, 3, 20)},
                          {kPresetTehran, 1404, Greg(2025, 3, 21)},
                          {kPresetIranMeridian, 1402, Greg(2023, 3, 21)}};
    for (const auto& [slot, year, newYear] : cases) {
        SCOPED_TRACE(slot);
        CurrentLocation = Presets[slot];
        switches = 0;
        EXPECT_EQ(Norouz(year), newYear);
        EXPECT_EQ(CurrentLocation, Presets[slot]);
        EXPECT_EQ(switches, slot == kPresetIranMeridian ? 0 : 2);
    }
}

TEST_F(PersianTest, AFailureDuringTheSwitchGivesTheLocaleBack) {
    CurrentLocation = Presets[kPresetGreenwich];
    // The hook throws only once the location has become the Iran meridian. This checks that both
    // Norouz and a record with events put the original location back on the way out.
    Hooks().setSunBelowHorizon = [] {
        if (CurrentLocation == Presets[kPresetIranMeridian]) throw std::runtime_error("hook failed");
    };
    EXPECT_THROW(Norouz(1403), std::runtime_error);
    EXPECT_EQ(CurrentLocation, Presets[kPresetGreenwich]);
    EXPECT_THROW(FixedToPersianRecord(Greg(2024, 3, 20), true), std::runtime_error);
    EXPECT_EQ(CurrentLocation, Presets[kPresetGreenwich]);
}

TEST_F(PersianTest, TheBuiltInLocalesAreFilledWhenStillEmpty) {
    // With every preset emptied, the search still finds the right day, because the Iran meridian's
    // longitude and zone are filled in again.
    Presets.fill(Location{});
    EXPECT_EQ(Norouz(1403), Greg(2024, 3, 20));
    EXPECT_EQ(IranMeridian().Longitude, 52.5);
    EXPECT_EQ(IranMeridian().Zone, 3.5);
}

TEST_F(PersianTest, YearsFarOutsideTheSupportedDaysAreRefusedWithABeep) {
    // The extreme years check that the search does not overflow. Each case must return a finite
    // day outside [MinFixedDay, MaxFixedDay] and beep at least once.
    const int32_t farYears[] = {100000, -100000, INT32_MAX, INT32_MIN, INT32_MAX - 1};
    for (const int32_t year : farYears) {
        SCOPED_TRACE(year);
        platform_.beeps = 0;
        const double d = Norouz(year);
        EXPECT_TRUE(std::isfinite(d));
        EXPECT_GE(platform_.beeps, 1);
        EXPECT_TRUE(d < MinFixedDay || d > MaxFixedDay);
        platform_.beeps = 0;
        (void)isLeapYear(year);
        (void)PersianToFixed(year, 12, 30);
        // The leap check and the conversion each search out of range again, so at least two beeps
        // are expected.
        EXPECT_GE(platform_.beeps, 2);
    }
    // The years of the supported days themselves are searched without a beep, at both ends.
    platform_.beeps = 0;
    // The first and last supported days must convert to a date and back exactly. Neither the years
    // they fall in nor their neighbours may beep.
    for (const double day : {static_cast<double>(MinFixedDay), static_cast<double>(MaxFixedDay)}) {
        const PersianRecord r = FixedToPersianRecord(day, false);
        EXPECT_EQ(PersianToFixed(r.Year, r.Month, r.Day), day);
        EXPECT_EQ(FixedToPersianYear(day), r.Year);
    }
    EXPECT_EQ(platform_.beeps, 0);
}

TEST_F(PersianTest, TheNewYearMovesWithTheDayNumbering) {
    EXPECT_EQ(Norouz(1403), Greg(2024, 3, 20));
    // Moving the start of the day numbering must move Norouz and the Gregorian converter together.
    // The comparison then still holds, and 1403 still starts on a Wednesday (4).
    SetFixedEpoch(730121, 1, "2001");  // day 1 = 1 January 2001
    EXPECT_EQ(Norouz(1403), Greg(2024, 3, 20));
    EXPECT_EQ(Norouz(1), PersianEpoch);
    EXPECT_EQ(PersianWeekdayNum(Norouz(1403)), 4);
}

// Without Delta T the Sun runs late by Delta T: an equinox that came less than Delta T before
// noon moves past noon, and the new year to the next day.
TEST_F(PersianTest, TheNewYearFollowsTheDeltaTSetting) {
    const auto rows = testing_support::ReadCsvRows(std::string(ORV_SOURCE_DIR) + "/tests/fixtures/persian_new_years.csv");
    int moved = 0;
    for (const auto& row : rows) {
        const int32_t year = std::stoi(row.at(0));
        const double firstDay = JDToFixed(std::stod(row.at(1)));
        const double minutes = std::stod(row.at(2));
        const double deltaT = DeltaT(firstDay, 60);
        // Only years whose equinox came between 3 minutes and Delta T minus 3 minutes before noon
        // are used. Without Delta T those equinoxes pass noon, which moves the new year one day
        // later.
        if (minutes < 3 || minutes > deltaT - 3) continue;
        SCOPED_TRACE(year);
        EXPECT_EQ(Norouz(year), firstDay);
        // The setting is turned back on before the next row, and the third check shows the
        // original day returns.
        SetDeltaTDisabled(true);
        EXPECT_EQ(Norouz(year), firstDay + 1);
        SetDeltaTDisabled(false);
        EXPECT_EQ(Norouz(year), firstDay);
        if (++moved == 5) break;
    }
    EXPECT_EQ(moved, 5);
}

// ---- Dates -----------------------------------------------------------------------------------

TEST_F(PersianTest, DatesOfDays) {
    struct Case {
        int32_t gy;
        int16_t gm, gd;
        int32_t year;
        int16_t month, day, dayOfYear, monthLength;
        bool leap;
        int32_t weekday;
    };
    const Case cases[] = {
        {2024, 3, 20, 1403, 1, 1, 1, 31, true, 4},      // Wednesday, Char-shanbeh
        {2025, 3, 20, 1403, 12, 30, 366, 30, true, 5},  // last day of a leap year
        {2025, 3, 21, 1404, 1, 1, 1, 31, false, 6},
        {2024, 3, 19, 1402, 12, 29, 365, 29, false, 3}, // last day of a common year
        {2024, 9, 22, 1403, 7, 1, 187, 30, true, 1},    // 1 Mehr, a Sunday
        {2024, 9, 21, 1403, 6, 31, 186, 31, true, 0},
        {2024, 12, 20, 1403, 9, 30, 276, 30, true, 6},  // Yalda
        {2025, 2, 18, 1403, 11, 30, 336, 30, true, 3},
        {2025, 2, 19, 1403, 12, 1, 337, 30, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gy << "-" << c.gm << "-" << c.gd);
        const double fixed = Greg(c.gy, c.gm, c.gd);
        // Adding 0.8 of a day checks that a moment inside a day gives that day's whole fixed
        // number and date.
        const PersianRecord r = FixedToPersianRecord(fixed + 0.8, false);
        EXPECT_EQ(r.Fixed, fixed);
        EXPECT_EQ(r.Year, c.year);
        EXPECT_EQ(r.Month, c.month);
        EXPECT_EQ(r.Day, c.day);
        EXPECT_EQ(r.DayOfYear, c.dayOfYear);
        EXPECT_EQ(r.MonthLength, c.monthLength);
        EXPECT_EQ(r.IsLeap, c.leap);
        EXPECT_EQ(r.Weekday, c.weekday);
        EXPECT_EQ(r.NewYear, Norouz(c.year));
        EXPECT_EQ(r.NextNewYear, Norouz(c.year + 1));
        // For example, 1 Mehr 1403: months 1 to 6 hold 186 days, so the day of the year is 187 and
        // Fixed minus NewYear is 186.
        EXPECT_EQ(r.Fixed - r.NewYear + 1, r.DayOfYear);
        EXPECT_TRUE(r.EventText.empty());
        EXPECT_EQ(FixedToPersianYear(fixed + 0.8), c.year);
        EXPECT_EQ(PersianToFixed(c.year, c.month, c.day), fixed);
    }
}

TEST_F(PersianTest, DaysBeforeTheEpochHaveNegativeYearsAndNoYearZero) {
    // The day before the epoch is the last day of year -1. Its next new year is the epoch, so no
    // year 0 exists in between.
    const PersianRecord last = FixedToPersianRecord(PersianEpoch - 1, false);
    EXPECT_EQ(last.Year, -1);
    EXPECT_EQ(last.Month, 12);
    EXPECT_EQ(last.DayOfYear, last.IsLeap ? 366 : 365);
    EXPECT_EQ(last.NextNewYear, PersianEpoch);
    EXPECT_EQ(FixedToPersianYear(PersianEpoch - 1), -1);
    EXPECT_EQ(FixedToPersianYear(PersianEpoch), 1);
    EXPECT_EQ(PersianToFixed(-1, last.Month, last.Day), PersianEpoch - 1);
    EXPECT_EQ(FixedToPersianRecord(Norouz(-1), false).Year, -1);
    EXPECT_EQ(FixedToPersianRecord(Norouz(-1) - 1, false).Year, -2);
    // A year 0 given to the conversion is year 1.
    EXPECT_EQ(PersianToFixed(0, 1, 1), PersianEpoch);
}

TEST_F(PersianTest, MonthAndDayRunOnPastTheirEnds) {
    EXPECT_EQ(PersianToFixed(1403, 1, 32), PersianToFixed(1403, 2, 1));
    EXPECT_EQ(PersianToFixed(1403, 12, 31), PersianToFixed(1404, 1, 1));
    // Month 13 is counted as 186 + 5 × 30 + 30 = 366 days after the new year. Since 1402 has 365
    // days, day 1 of month 13 lands one day past 1 Farvardin 1403.
    EXPECT_EQ(PersianToFixed(1402, 13, 1), PersianToFixed(1403, 1, 1) + 1);  // Esfand counted as 30 days
    EXPECT_EQ(PersianToFixed(1403, 1, 0), PersianToFixed(1402, 12, 29));
    // Months 1 to 6 have 31 days and months 7 to 11 have 30, which gives these running totals.
    const int16_t before[] = {0, 31, 62, 93, 124, 155, 186, 216, 246, 276, 306, 336};
    for (int16_t m = 1; m <= 12; ++m) EXPECT_EQ(DaysBeforeMonth(m), before[m - 1]) << m;
}

// Every day of the years 1 to 3000 converts to a date and back to itself, and the dates follow
// one another day by day.
TEST_F(PersianTest, EveryDayOfThreeThousandYearsRoundTrips) {
    const double first = Norouz(1);
    const double end = Norouz(3001);
    PersianRecord previous = FixedToPersianRecord(first - 1, false);
    // Besides the round trip, each day must follow the previous one. The day of the year grows by
    // one within a year, and each year ends on Esfand 29 or 30, depending on leap.
    for (double d = first; d < end; ++d) {
        const PersianRecord r = FixedToPersianRecord(d, false);
        if (PersianToFixed(r.Year, r.Month, r.Day) != d) FAIL() << "day " << d << " gives " << r.Year << "/" << r.Month << "/" << r.Day;
        const bool newYear = r.Month == 1 && r.Day == 1;
        if (newYear) {
            ASSERT_EQ(previous.Month, 12) << d;
            ASSERT_EQ(previous.Day, previous.IsLeap ? 30 : 29) << d;
            // The year after -1 is 1, with no year 0.
            ASSERT_EQ(r.Year, previous.Year == -1 ? 1 : previous.Year + 1) << d;
        } else {
            ASSERT_EQ(r.Year, previous.Year) << d;
            ASSERT_EQ(r.DayOfYear, previous.DayOfYear + 1) << d;
        }
        ASSERT_LE(r.Day, r.MonthLength) << d;
        previous = r;
    }
}

// ---- Texts and events ------------------------------------------------------------------------

TEST_F(PersianTest, DateTexts) {
    PersianRecord r;
    r.Year = 1403;
    r.Month = 1;
    r.Day = 1;
    r.Weekday = 4;
    // The caption adds a leading space and the weekday name for weekday 4 to the plain date text.
    EXPECT_EQ(PersianDateText(r), "1 Farvardin 1403 PE");
    EXPECT_EQ(PersianDateCaption(r), " Char-shanbeh, 1 Farvardin 1403 PE");
    r.Year = -12;
    r.Month = 10;
    r.Day = 10;
    // Negative years keep their minus sign and take "BPE" instead of "PE".
    EXPECT_EQ(PersianDateText(r), "10 Dey -12 BPE");
    EXPECT_EQ(PersianDateText(FixedToPersianRecord(PersianEpoch - 1, false)).substr(0, 9), "30 Esfand");
}

struct PostedEvents {
    std::string eventText;
    std::vector<std::string> rows;
};

// Clears the shared list, builds a record with events, and returns both the joined EventText and
// each row's event cell. Every row's caption cell must be the Persian caption followed by a space.
PostedEvents EventsOf(double fixed) {
    EventsClear();
    PostedEvents out;
    out.eventText = FixedToPersianRecord(fixed, true).EventText;
    for (int i = 1; i <= EventsList().Count(); ++i) {
        EXPECT_EQ(EventsList().Row(i).cells[0], std::string(kPersianCaption) + " ");
        out.rows.push_back(EventsList().Row(i).cells[2]);
    }
    return out;
}

TEST_F(PersianTest, FestivalsOfTheYear) {
    struct Case {
        int32_t gy;
        int16_t gm, gd;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {2024, 4, 1, {"Sizdah Bedar (nature day)"}},
        {2024, 4, 7, {"Farvardingân (memorial day)"}},
        {2024, 4, 20, {"First day of Ordibehesht"}},
        {2024, 7, 3, {"Tiregân (pray for rain)"}},
        {2024, 10, 1, {"Mehregân (thanksgiving)"}},
        {2023, 12, 21, {"Yalda (winter solstice, longest night)"}},
        {2025, 1, 29, {"Sadeh (fire festival)"}},
        {2025, 2, 17, {"Sepandar Mazgân (ladies' day)"}},
        {2024, 9, 22, {"First day of Mehr"}},
        {2024, 6, 10, {}},
        // The Tuesday before the year's last Wednesday.
        {2024, 3, 12, {"Eve of Charshanbe Suri"}},
        {2025, 3, 18, {"Eve of Charshanbe Suri"}},
        // 1402 ends on a Tuesday: that Tuesday has no Wednesday left in the year.
        {2024, 3, 19, {}},
        {2024, 3, 5, {}},
        {2025, 3, 11, {}},
    };
    // Each date gets a fresh list from EventsOf, so rows from one case cannot carry over to the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gy << "-" << c.gm << "-" << c.gd);
        const PostedEvents posted = EventsOf(Greg(c.gy, c.gm, c.gd));
        EXPECT_EQ(posted.rows, c.events);
    }
}

TEST_F(PersianTest, TheEquinoxIsPostedOnTheDayItFallsInIran) {
    // 2024: the equinox came at 06:36 Iran Standard Time, before noon: 1 Farvardin 1403 has it.
    PostedEvents posted = EventsOf(Greg(2024, 3, 20));
    // In 2024 the equinox came before noon, so the first day holds both the new year row and the
    // equinox row, in that order.
    ASSERT_EQ(posted.rows.size(), 2u);
    EXPECT_EQ(posted.rows[0], "Norouz (new year)");
    EXPECT_EQ(posted.rows[1], "Tahvil-e sâl (spring equinox) at 06:36 Iran Standard Time");
    // EventText joins the posted rows with ", ".
    EXPECT_EQ(posted.eventText, posted.rows[0] + ", " + posted.rows[1]);
    // 2025: at 12:31, after noon: 30 Esfand 1403 has it, 1 Farvardin 1404 only the new year.
    posted = EventsOf(Greg(2025, 3, 20));
    ASSERT_EQ(posted.rows.size(), 1u);
    EXPECT_EQ(posted.rows[0].rfind("Tahvil-e sâl (spring equinox) at 12:3", 0), 0u) << posted.rows[0];
    posted = EventsOf(Greg(2025, 3, 21));
    EXPECT_EQ(posted.rows, std::vector<std::string>{"Norouz (new year)"});
    // The last day of 1402 is not the equinox's day.
    EXPECT_EQ(EventsOf(Greg(2024, 3, 19)).rows, std::vector<std::string>{});
}

TEST_F(PersianTest, WithoutEventsNothingIsPosted) {
    EventsClear();
    // With the events flag false, nothing is added to the list and the record's EventText stays
    // empty, even on Norouz.
    const PersianRecord r = FixedToPersianRecord(Greg(2024, 3, 20), false);
    EXPECT_EQ(EventsList().Count(), 0);
    EXPECT_TRUE(r.EventText.empty());
}

}  // namespace
}  // namespace orv
