/*
 * Checks the Gregorian holiday finder. It covers the computus behind EasterSunday and
 * GregorianPaschalMoon, the holiday kind, name and event text that FixedToGregorian fills in when
 * asked to find holidays, and how found holidays reach the events list. Each test resets shared
 * state before and after, because the paschal-moon cache, the day numbering, the events list and
 * SuspendUpdates are global.
 */
#include "almanac/startup_state.h"
#include "solar/gregorian_holidays.h"

#include <gtest/gtest.h>

#include "fixtures/csv_rows.h"
#include "foundation/day_numbering.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"

namespace orv {
namespace {

class HolidaysTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

double Greg(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

TEST_F(HolidaysTest, PublishedGregorianEasters) {
    struct Case {
        int32_t year;
        int16_t month, day;
    };
    // 1818 and 2285 fall on 22 March and 2038 on 25 April, the earliest and latest dates Easter
    // can take. 1583 is the first full Gregorian year.
    const Case cases[] = {{2019, 4, 21}, {2024, 3, 31}, {2025, 4, 20}, {2038, 4, 25},
                          {1818, 3, 22}, {2285, 3, 22}, {1954, 4, 18}, {1583, 4, 10}};
    for (const Case& c : cases) EXPECT_EQ(EasterSunday(c.year, false), Greg(c.year, c.month, c.day)) << c.year;
    // The paschal moon itself: a Thursday in 2019, a Saturday in 1954 (Easter the next day).
    EXPECT_EQ(GregorianPaschalMoon(2019), Greg(2019, 4, 18));
    // DayOfWeek counts Sunday as 0, so 4 is Thursday and 6 is Saturday.
    EXPECT_EQ(DayOfWeek(GregorianPaschalMoon(2019)), 4);
    EXPECT_EQ(GregorianPaschalMoon(1954), Greg(1954, 4, 17));
    EXPECT_EQ(DayOfWeek(GregorianPaschalMoon(1954)), 6);
}

// python3-dateutil's Western Easter, made once by tests/fixtures/make_easter_fixture.py.
TEST_F(HolidaysTest, GregorianEasterEqualsIndependentComputation) {
    const auto rows = testing_support::ReadCsvRows(ORV_SOURCE_DIR "/tests/fixtures/easter_dateutil.csv");
    ASSERT_FALSE(rows.empty()) << "fixture missing";
    int compared = 0;
    for (const auto& row : rows) {
        testing_support::IsoDate date;
        // Rows whose second cell is not an ISO date, such as a heading, are skipped and not
        // counted.
        if (!testing_support::ParseIsoDate(testing_support::CellOf(row, 1), date)) continue;
        ASSERT_EQ(EasterSunday(std::stoi(row[0]), false), Greg(date.year, date.month, date.day)) << row[0];
        ++compared;
    }
    // One row for each year from 1583 to 9999, which makes 8417 comparisons.
    EXPECT_EQ(compared, 9999 - 1583 + 1);
}

TEST_F(HolidaysTest, PaschalMoonCacheStartsEmptyAndFollowsTheNumbering) {
    // Year 0 is computed, not answered from the empty cache (whose year is 0).
    const double year0 = GregorianPaschalMoon(0);
    EXPECT_NE(year0, 0);
    // Year 1 now fills the cache, so asking for year 0 again must recompute it and still give the
    // same day.
    GregorianPaschalMoon(1);
    EXPECT_EQ(GregorianPaschalMoon(0), year0);
    // The paschal moon lies between 21 March and 18 April.
    EXPECT_GE(year0, Greg(0, 3, 21));
    EXPECT_LE(year0, Greg(0, 4, 18));

    EXPECT_EQ(EasterSunday(2024, false), Greg(2024, 3, 31));
    // Renumbering puts 1 January 2001 at day 1. The 2024 Easter asked for before the renumbering
    // must not come back from the cache under the old numbering.
    ApplyFixedDayNumbering(Greg(2001, 1, 1), 1, "1 January 2001");
    EXPECT_EQ(Greg(2001, 1, 1), 1);
    EXPECT_EQ(EasterSunday(2024, false), Greg(2024, 3, 31));
}

// The expected outcome for one date: the holiday kind and name, and the observances joined in
// EventText.
struct HolidayCase {
    int32_t y;
    int16_t m, d;
    int32_t kind;
    const char* name;
    const char* events;  // the record's EventText
};

void ExpectHolidays(const HolidayCase& c) {
    SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m << "-" << c.d);
    // Noon of the day (+0.5), with holiday finding on.
    const GregorianRecord r = FixedToGregorian(Greg(c.y, c.m, c.d) + 0.5, true);
    EXPECT_EQ(r.HolidayKind, c.kind);
    EXPECT_EQ(r.HolidayName, c.name);
    EXPECT_EQ(r.EventText, c.events);
}

TEST_F(HolidaysTest, HolidaysAndObservancesOfADay) {
    // Named holidays carry a kind and stay out of EventText. Observances have kind HolidayNone and
    // appear only in EventText, and one date can have both, as on 22 May 2023. Anniversaries count
    // from the first year: 2017 - 1867 gives the 150th Canada Day. When a holiday falls on a
    // weekend, a "Holiday for" entry goes on a following weekday, as on 27 and 28 December 2021.
    const HolidayCase cases[] = {
        {2017, 7, 1, HolidayStatutory, "150th Canada Day", ""},
        {1982, 7, 1, HolidayStatutory, "115th Dominion Day (Canada)", ""},
        {1867, 7, 1, HolidayStatutory, "Dominion Day (Canada)", ""},
        {2018, 7, 2, HolidayStatutory, "Holiday for 151st Canada Day", ""},
        {1776, 7, 4, HolidayNone, "", "USA Independence Day"},
        {1777, 7, 4, HolidayNone, "", "1st USA Independence Day"},
        {2022, 7, 4, HolidayNone, "", "246th USA Independence Day"},
        {2021, 7, 5, HolidayNone, "", "Holiday for 245th USA Independence Day"},
        {2024, 3, 31, HolidayChristian, "Easter", ""},
        {2024, 3, 29, HolidayChristian, "Good Friday", ""},
        {2024, 4, 1, HolidayChristian, "Easter Monday", "Easter Monday, April Fools Day"},
        {2024, 3, 30, HolidayNone, "", "Holy Saturday, USA National Doctors Day"},
        {2024, 2, 13, HolidayNone, "", "Shrove Tuesday / Mardi Gras"},
        {2022, 12, 4, HolidayNone, "", "Advent Sunday"},
        {2023, 12, 3, HolidayNone, "", "Advent Sunday"},
        {2022, 11, 27, HolidayNone, "", ""},
        {325, 1, 1, HolidayStatutory, "New Year Day", ""},
        {325, 1, 6, HolidayNone, "", ""},
        {326, 1, 6, HolidayNone, "", "Epiphany"},
        {2021, 1, 6, HolidayNone, "", "Epiphany (outside USA)"},
        {325, 2, 2, HolidayNone, "", "Groundhog Day, Candlemas"},
        {2023, 1, 2, HolidayStatutory, "Holiday for New Year Day", ""},
        {2023, 1, 16, HolidayNone, "", "USA Martin Luther King Jr Day"},
        {2021, 1, 20, HolidayNone, "", "USA Inauguration Day"},
        {2022, 1, 20, HolidayNone, "", ""},
        {1929, 3, 4, HolidayNone, "", "USA Inauguration Day"},
        {1933, 3, 4, HolidayNone, "", ""},  // moved to 20 January from 1933 on
        {2023, 4, 15, HolidayNone, "", ""},
        {2023, 4, 17, HolidayNone, "", "USA Tax Day, USA Marathon Monday"},
        {1970, 10, 26, HolidayNone, "", "USA Veterans Day"},
        {1970, 11, 11, HolidayRemembrance, "Remembrance Day (Canada)", ""},
        {1978, 11, 11, HolidayRemembrance, "Remembrance Day (Canada)", "USA Veterans Day"},
        {2023, 5, 14, HolidayNone, "", "Rogation Sunday, Mothers Day, Joan of Arc Day"},
        {2023, 5, 22, HolidayStatutory, "Victoria Day (Canada)", "USA National Maritime Day"},
        {2023, 5, 29, HolidayNone, "", "Whitmundy, USA Memorial Day"},
        {2023, 8, 7, HolidayCivic, "Civic Holiday", ""},
        {2023, 9, 4, HolidayStatutory, "Labour Day (Canada)", "USA Labor Day"},
        {2023, 10, 9, HolidayStatutory, "Thanksgiving Day (Canada)", "USA Columbus Day"},
        {2023, 10, 29, HolidayNone, "", "Reformation Sunday (Protestant)"},
        {2023, 11, 23, HolidayNone, "", "USA Thanksgiving Day"},
        {2021, 12, 25, HolidayChristian, "Christmas", ""},
        {2021, 12, 26, HolidayStatutory, "Boxing Day", ""},
        {2021, 12, 27, HolidayStatutory, "Holiday for Boxing Day", ""},
        {2021, 12, 28, HolidayStatutory, "Holiday for Christmas", ""},
        {2021, 12, 31, HolidayNone, "", "New Year Eve"},
        {2024, 2, 29, HolidayNone, "", "Leap Day"},
    };
    for (const HolidayCase& c : cases) ExpectHolidays(c);
}

TEST_F(HolidaysTest, HolidaysArePostedToTheEventsList) {
    // Posts made by FixedToGregorian land directly in this shared list.
    const EventsModel& events = EventsList();
    // The movable feast and the observance are listed; the Easter holiday itself is not.
    GregorianRecord r = FixedToGregorian(Greg(2024, 4, 1), true);
    ASSERT_EQ(events.Count(), 2);
    EXPECT_EQ(events.Cell(1, 0), "Gregorian ");
    EXPECT_EQ(events.Cell(1, 1), "Mon, Apr 1, 2024");
    EXPECT_EQ(events.Cell(1, 2), "Easter Monday");
    EXPECT_EQ(events.Cell(2, 2), "April Fools Day");
    EXPECT_EQ(r.EventText, "Easter Monday, April Fools Day");

    // A statutory holiday is listed but kept out of the record's text.
    EventsClear();
    r = FixedToGregorian(Greg(2017, 7, 1), true);
    ASSERT_EQ(events.Count(), 1);
    EXPECT_EQ(events.Cell(1, 2), "150th Canada Day");
    EXPECT_EQ(r.EventText, "");

    EventsClear();
    SuspendUpdates = 1;  // during reports and paging only the record's text grows
    EXPECT_EQ(FixedToGregorian(Greg(2017, 7, 4), true).EventText, "241st USA Independence Day");
    // Nothing reached the list while updates were suspended; the reset in TearDown puts
    // SuspendUpdates back.
    EXPECT_EQ(events.Count(), 0);
}

TEST_F(HolidaysTest, WithoutFindingHolidaysNothingIsNamed) {
    // With the flag false, no holidays are looked for, even on Canada Day.
    const GregorianRecord r = FixedToGregorian(Greg(2017, 7, 1), false);
    EXPECT_EQ(r.HolidayKind, HolidayNone);
    EXPECT_EQ(r.HolidayName, "");
    EXPECT_EQ(r.EventText, "");
}

}  // namespace
}  // namespace orv
