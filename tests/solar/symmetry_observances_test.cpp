/*
 * Checks the observances that FixedToSymRecord attaches to Symmetry dates: fixed and
 * Gregorian-tied Christian feasts, civil holidays, New Year Eve and the leap week, and the rows it
 * posts to the shared events list. Each test starts from reset shared settings. It then changes
 * the rule, start weekday or layout through the support helpers before converting dates, so each
 * expectation depends on the settings applied just before it. Dates are built with SymToFixed or
 * SymNewYear and read back through EventText, FeastName, EasterFlag and the EventsList rows.
 */
#include "almanac/startup_state.h"
#include "solar/symmetry_observances.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/holidays.h"
#include "foundation/state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_test_support.h"
#include "solar/symmetry_texts.h"

namespace orv {
namespace {

using symmetry_test::UseLayout;
using symmetry_test::UseRule;
using symmetry_test::UseStartWeekday;

class SymmetryObservancesTest : public ::testing::Test {
protected:
    // Settings, the events list and the suspend counter are shared globals, so resetting on both
    // sides keeps one test's rule, layout or start weekday from reaching the next.
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }

    // The events of a Symmetry date as the refresh posts them.
    static SymRecord Events(int32_t y, int16_t m, int16_t d) {
        // Clearing first leaves only this date's rows in EventsList, which Listed and the row
        // checks rely on; passing true asks the conversion to post its events as well as return
        // them.
        EventsClear();
        return FixedToSymRecord(SymToFixed(y, m, d), true);
    }
    // Rows are numbered from 1 up to Count, and column 2 holds the event name; columns 0 and 1
    // carry the calendar name and the date.
    static bool Listed(const std::string& event) {
        for (int i = 1; i <= EventsList().Count(); ++i)
            if (EventsList().Row(i).cells[2] == event) return true;
        return false;
    }
};

// The fixed Easter: the Sunday among days 95 to 101 of the year.
TEST_F(SymmetryObservancesTest, FixedEasterDayOfYear) {
    struct Case {
        int16_t weekday;
        int16_t dayOfYear;
    };
    // Each pair puts a Sunday at that day of year: with a Monday start (1), day 98 is 97 days
    // after day 1, 13 weeks and 6 days, so a Sunday; with a Saturday start (6), day 100 is 99 days
    // on, 14 weeks and 1 day.
    const Case cases[] = {{1, 98}, {0, 99}, {6, 100}, {2, 97}, {5, 101}};
    for (const Case& c : cases) {
        UseStartWeekday(c.weekday);
        // Years far apart must give the same day of year, since only the start weekday moves the
        // fixed Easter.
        for (int32_t y : {1000, 2024, 2025}) {
            const double day = SymNewYear(y, false) + c.dayOfYear - 1;
            EventsClear();
            const SymRecord r = FixedToSymRecord(day, true);
            EXPECT_EQ(r.Weekday, 0);
            EXPECT_NE(r.EventText.find("Fixed Easter"), std::string::npos) << c.weekday << " " << y << r.EventText;
            const SymRecord before = FixedToSymRecord(day - 2, true);
            EXPECT_NE(before.EventText.find("Fixed Good Friday"), std::string::npos) << before.EventText;
        }
    }
    UseStartWeekday(1);
    // In the default 4+5+4 layout, months of 28, 35 and 28 days put 7 April at 28 + 35 + 28 + 7 =
    // 98, the Monday-start Easter day.
    const SymRecord april7 = Events(2024, 4, 7);
    EXPECT_EQ(april7.DayOfYear, 98);
    EXPECT_NE(april7.EventText.find("Fixed Easter"), std::string::npos);
}

TEST_F(SymmetryObservancesTest, NothingChristianBeforeYear326) {
    for (int32_t y : {325, 100, -5}) {
        // Day 35 covers the longest five-week month; the MonthLength of each month's first day
        // skips days that the month lacks.
        for (int16_t d = 1; d <= 35; ++d) {
            for (int16_t m : {1, 2, 3, 4, 5, 8, 11, 12}) {
                if (d > FixedToSymRecord(SymToFixed(y, m, 1), false).MonthLength) continue;
                const SymRecord r = Events(y, m, d);
                EXPECT_TRUE(r.FeastName.empty()) << y << "-" << m << "-" << d;
                EXPECT_EQ(r.EasterFlag, 0);
                // Any of these words would mean that a Christian observance appeared in a year
                // before 326.
                for (const char* word : {"Fixed", "Advent", "Epiphany", "Candlemas", "Assumption", "Christmas"})
                    EXPECT_EQ(r.EventText.find(word), std::string::npos) << y << "-" << m << "-" << d << r.EventText;
            }
        }
        // Secular observances still appear: Boxing Day is the whole text of 26 December, and New
        // Year Day leads the text of 1 January.
        EXPECT_EQ(Events(y, 12, 26).EventText, "Boxing Day");
        EXPECT_EQ(Events(y, 1, 1).EventText.find("New Year Day"), 0u);
    }
    // Year 326 is the first year expected to carry them.
    EXPECT_NE(Events(326, 12, 25).EventText.find("Christmas"), std::string::npos);
    EXPECT_NE(Events(326, 1, 9).EventText.find("Epiphany"), std::string::npos);
}

TEST_F(SymmetryObservancesTest, NewYearEvePlacement) {
    // The placement cases need a leap year; 2025 serves below as the common-year contrast.
    ASSERT_TRUE(isSymLeapYear(2026));
    struct Case {
        bool weeks;
        bool alone;
        int16_t month;
        int16_t day;
        int16_t notMonth;
        int16_t notDay;
    };
    // When the week is appended, December grows from 28 to 35 days with weeks per month, or from
    // 30 to 37 with days per month. When it stands alone, the eve moves to day 7 of month 13, and
    // December's own last day no longer carries it.
    const Case cases[] = {
        {true, false, 12, 35, 12, 28},   // appended: the last day of the long December
        {false, false, 12, 37, 12, 30},
        {true, true, 13, 7, 12, 28},     // stand-alone: its seventh day, not December's last
        {false, true, 13, 7, 12, 30},
    };
    for (const Case& c : cases) {
        UseLayout(c.weeks, "SLS", c.alone);
        EXPECT_NE(Events(2026, c.month, c.day).EventText.find("New Year Eve"), std::string::npos)
            << c.weeks << c.alone;
        EXPECT_EQ(Events(2026, c.notMonth, c.notDay).EventText.find("New Year Eve"), std::string::npos)
            << c.weeks << c.alone;
    }
    UseLayout(true, "SLS", false);
    // In a common year the eve stays on 28 December, the last day of a four-week December.
    EXPECT_NE(Events(2025, 12, 28).EventText.find("New Year Eve"), std::string::npos);
    // Day 30 of the 35-day December lies inside the appended leap week, days 29 to 35.
    const SymRecord leapWeek = Events(2026, 12, 30);
    EXPECT_NE(leapWeek.EventText.find("Leap Week (Semaine de la R\xC3\xA9volution)"), std::string::npos);
}

// The movable feasts follow the Gregorian Easter under the Gregorian-like rules, else the
// astronomical one; they show in the events list but not in the record's text.
TEST_F(SymmetryObservancesTest, MovableFeastsByRule) {
    // Gregorian Easter 2024 is 31 March; converting that one fixed day under each rule shows which
    // Easter the rule follows.
    const double easter2024 = GregorianToFixed(2024, 3, 31);
    struct Case {
        const char* rule;
        const char* feast;
        int32_t flag;
    };
    // ISO, ISOalt and 71/400 follow the Gregorian Easter and set EasterFlag to 1; 52/293 names a
    // Uniform Easter and leaves the flag at 0. Listed must find the feast, while EventText must
    // not contain it.
    const Case cases[] = {{"ISO", "Easter", 1}, {"ISOalt", "Easter", 1}, {"71/400", "Easter", 1},
                          {"52/293", "Uniform Easter", 0}};
    for (const Case& c : cases) {
        UseRule(c.rule);
        EventsClear();
        const SymRecord r = FixedToSymRecord(easter2024, true);
        EXPECT_EQ(r.FeastName, c.feast) << c.rule;
        EXPECT_EQ(r.EasterFlag, c.flag) << c.rule;
        EXPECT_TRUE(Listed(c.feast)) << c.rule;
        EXPECT_EQ(r.EventText.find(c.feast), std::string::npos) << r.EventText;
    }
    UseRule("ISO");
    EventsClear();
    // The flag spans a window around Easter: it is set two days before and one day after, while
    // day 39 after lies outside it.
    EXPECT_EQ(FixedToSymRecord(easter2024 - 2, true).EasterFlag, 1);  // Good Friday
    EXPECT_EQ(FixedToSymRecord(easter2024 + 1, true).EasterFlag, 1);  // Easter Monday
    EXPECT_EQ(FixedToSymRecord(easter2024 + 39, true).EasterFlag, 0);
}

TEST_F(SymmetryObservancesTest, CivilObservances) {
    struct Case {
        int32_t y;
        int16_t m, d;
        const char* text;
    };
    // 52/293 Symmetry454, Monday start: every month begins on a Monday.
    const Case cases[] = {
        {2024, 7, 1, "157th Canada Day"},
        {1970, 7, 1, "103rd Dominion Day (Canada)"},
        {2024, 7, 4, "248th USA Independence Day"},
        {2024, 5, 14, "Mothers Day, Joan of Arc Day"},
        {2024, 1, 15, "USA Martin Luther King Jr Day"},
        {2025, 1, 20, "USA Inauguration Day"},
        {2024, 4, 15, "USA Tax Day, USA Marathon Monday"},
        {2024, 11, 1, "All Saints Day"},
        {2024, 2, 9, "Candlemas"},
        {2024, 12, 25, "Christmas"},
        {2024, 3, 25, "USA National Doctors Day"},
        {2024, 2, 18, "1st Mid-Quarter Day"},
        {2024, 11, 18, "4th Mid-Quarter Day"},
    };
    // Every month keeps the same weekdays here, and the ordinals advance one per year (157th
    // Canada Day in 2024, 103rd Dominion Day in 1970). Each mid-quarter day falls 28 + 18 = 46
    // days into its 91-day quarter.
    for (const Case& c : cases) {
        const SymRecord r = Events(c.y, c.m, c.d);
        EXPECT_NE(r.EventText.find(c.text), std::string::npos) << c.y << "-" << c.m << "-" << c.d << ": " << r.EventText;
    }
    // The doctors' day lands on 25 March only; the Monday a week earlier must not carry it.
    EXPECT_EQ(Events(2024, 3, 18).EventText.find("Doctors"), std::string::npos);
    // With a Sunday start a Monday 2 July carries the holiday for Canada Day.
    UseStartWeekday(0);
    EXPECT_NE(Events(2024, 7, 2).EventText.find("Holiday for 157th Canada Day"), std::string::npos);
    UseStartWeekday(1);
    // With a Monday start, 28 October is a Sunday and the last day of a four-week October, and it
    // carries both texts.
    EXPECT_NE(Events(2024, 10, 28).EventText.find("Halloween"), std::string::npos);
    EXPECT_NE(Events(2024, 10, 28).EventText.find("Reformation Sunday (Protestant)"), std::string::npos);
    // In the days-per-month layout Candlemas is on the 5th.
    UseLayout(false, "SLS", true);
    EXPECT_NE(Events(2024, 2, 5).EventText.find("Candlemas"), std::string::npos);
    // The weeks-layout date loses the feast, so Candlemas moves rather than appearing twice.
    EXPECT_EQ(Events(2024, 2, 9).EventText.find("Candlemas"), std::string::npos);
}

TEST_F(SymmetryObservancesTest, AdventSunday) {
    // The fourth Sunday before 25 December: 35 November in the 4+5+4 layout with a Monday start.
    const SymRecord r = Events(2024, 11, 35);
    EXPECT_NE(r.EventText.find("Advent Sunday"), std::string::npos) << r.EventText;
    // 7 December is only the third Sunday back, so it must not carry the text.
    EXPECT_EQ(Events(2024, 12, 7).EventText.find("Advent Sunday"), std::string::npos);
}

TEST_F(SymmetryObservancesTest, RowsNameTheCalendarAndTheDate) {
    const SymRecord r = Events(2024, 1, 1);
    ASSERT_GE(EventsList().Count(), 1);
    // Column 0 is the calendar name plus a space, and the name itself already ends in one.
    EXPECT_EQ(EventsList().Row(1).cells[0], SymEventsCalendarName() + " ");
    EXPECT_EQ(SymEventsCalendarName(), "52/293 Symmetry454 ");
    EXPECT_EQ(EventsList().Row(1).cells[1], "Mon, Jan 1, 2024");
    EXPECT_EQ(EventsList().Row(1).cells[2], "New Year Day");
    EXPECT_EQ(r.EventText, "New Year Day");
    // While updates are suspended only the text grows.
    EventsClear();
    // A raised SuspendUpdates lets the conversion build its text while posting no rows; it is
    // lowered again before Count is read.
    ++SuspendUpdates;
    EXPECT_EQ(FixedToSymRecord(SymToFixed(2024, 1, 1), true).EventText, "New Year Day");
    --SuspendUpdates;
    EXPECT_EQ(EventsList().Count(), 0);
}

}  // namespace
}  // namespace orv
