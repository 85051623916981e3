/*
 * Tests the Orthodox Easter computus, the names of movable feasts, the feasts listed for a Julian
 * date, and jumping between Orthodox Easters. Expected values come from published dates, from a
 * CSV file made by an independent library, and from the paschal moon rule recomputed inside the
 * test. Dates are built as fixed day numbers through the Julian and Gregorian converters, so one
 * computed Easter can be checked against both calendars. Some tests also read the shared events
 * list filled by FixedToJulian and FixedToRoman, and the fixture resets shared state around each
 * test.
 */
#include "almanac/startup_state.h"
#include "solar/orthodox.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/csv_rows.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "solar/solar_state.h"

namespace orv {
namespace {

// Tests set globals such as JulianRevise, UniformEaster and CurrentMoment. Resetting on both sides
// keeps each test independent of the others.
class OrthodoxTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

double Greg(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }
// Builds a Julian date with the same two flags everywhere, so every Julian date in this file is
// made the same way.
double Jul(int32_t y, int16_t m, int16_t d) { return JulianToFixed(y, m, d, false, true); }

TEST_F(OrthodoxTest, PublishedOrthodoxEasters) {
    EXPECT_EQ(OrthodoxEaster(2020), Jul(2020, 4, 6));
    EXPECT_EQ(OrthodoxEaster(2020), Greg(2020, 4, 19));
    EXPECT_EQ(OrthodoxEaster(2021), Jul(2021, 4, 19));
    EXPECT_EQ(OrthodoxEaster(2021), Greg(2021, 5, 2));
    JulianRevise = true;  // the computus keeps the classic calendar whatever the window shows
    EXPECT_EQ(OrthodoxEaster(2021), Greg(2021, 5, 2));
}

// python3-dateutil's Julian and Orthodox Easter, made once by tests/fixtures/make_easter_fixture.py.
TEST_F(OrthodoxTest, EqualsIndependentComputation) {
    // The columns used are the year (column 0), the Julian Easter (column 2) and the Gregorian
    // Easter (column 3). A cell that does not parse as an ISO date is skipped, so each column is
    // counted on its own.
    const auto rows = testing_support::ReadCsvRows(ORV_SOURCE_DIR "/tests/fixtures/easter_dateutil.csv");
    ASSERT_FALSE(rows.empty()) << "fixture missing";
    int julianRows = 0, gregorianRows = 0;
    for (const auto& row : rows) {
        const int32_t year = std::stoi(row[0]);
        testing_support::IsoDate date;
        if (testing_support::ParseIsoDate(testing_support::CellOf(row, 2), date)) {
            ASSERT_EQ(OrthodoxEaster(year), Jul(date.year, date.month, date.day)) << year;
            ++julianRows;
        }
        if (testing_support::ParseIsoDate(testing_support::CellOf(row, 3), date)) {
            ASSERT_EQ(OrthodoxEaster(year), Greg(date.year, date.month, date.day)) << year;
            ++gregorianRows;
        }
    }
    // The counts pin the coverage: Julian Easters for every year from 326 to 4099 (3774 rows) and
    // Gregorian ones from 1583 to 4099 (2517 rows).
    EXPECT_EQ(julianRows, 4099 - 326 + 1);
    EXPECT_EQ(gregorianRows, 4099 - 1583 + 1);
}

TEST_F(OrthodoxTest, PaschalMoonOnSundayGivesEasterAWeekLater) {
    int sundays = 0;
    for (int32_t year = 1900; year <= 2100; ++year) {
        // Worked example for 2020: 2020 mod 19 = 6, and (14 + 66) mod 30 = 20. Julian 19 April
        // minus 20 days gives Julian 30 March.
        const double epact = std::fmod(14 + 11 * (year % 19), 30);
        const double paschalMoon = Jul(year, 4, 19) - epact;
        const double gap = OrthodoxEaster(year) - paschalMoon;
        // Easter is the Sunday after the paschal moon, a full week later when the moon itself
        // falls on a Sunday. In 2020, Julian 30 March is a Sunday, so Easter is Julian 6 April, 7
        // days on.
        EXPECT_EQ(gap, DayOfWeek(paschalMoon) == 0 ? 7 : 7 - DayOfWeek(paschalMoon)) << year;
        sundays += DayOfWeek(paschalMoon) == 0;
    }
    EXPECT_GT(sundays, 0);
}

TEST_F(OrthodoxTest, MovableFeastNames) {
    // Each case is an offset in days from Western Easter 2024 plus the Orthodox flag. The empty
    // names at -64, -20, 64 and 300 mark days just outside the feasts and far beyond them.
    const int32_t easter = static_cast<int32_t>(Greg(2024, 3, 31));
    struct Case {
        int n;
        bool orthodox;
        const char* name;
    };
    const Case cases[] = {
        {-64, false, ""},
        {-63, false, "Septuagesima Sunday"},
        {-47, false, "Shrove Tuesday / Mardi Gras"},
        {-46, true, "Orthodox Ash Wednesday"},
        {-21, false, "UK Mothering Sunday"},
        {-21, true, ""},
        {-20, false, ""},
        {-2, false, "Good Friday"},
        {0, false, "Easter"},
        {0, true, "Orthodox Easter"},
        {1, false, "Easter Monday"},
        {39, false, "Ascension Day"},
        {49, false, "Pentecost / Whitsunday"},
        {50, true, "Orthodox Whitmundy"},
        {60, false, "Corpus Christi (not USA Catholics)"},
        {63, false, "Corpus Christi (USA Catholics)"},
        {64, false, ""},
        {300, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovableChristianHoliday(easter + c.n, easter, c.orthodox, false), c.name) << c.n;

    // For 1700 both offsets give the plain "Corpus Christi", without the US/non-US split shown for
    // 2024.
    const int32_t easter1700 = static_cast<int32_t>(Greg(1700, 4, 11));
    EXPECT_EQ(MovableChristianHoliday(easter1700 + 60, easter1700), "Corpus Christi");
    EXPECT_EQ(MovableChristianHoliday(easter1700 + 63, easter1700), "Corpus Christi");

    // A true fourth argument gives the Uniform name a week before Easter. Setting UniformEaster
    // renames Easter itself, while five days later still has no feast.
    EXPECT_EQ(MovableChristianHoliday(easter - 7, easter, true, true), "Uniform Palm Sunday");
    UniformEaster = true;
    EXPECT_EQ(MovableChristianHoliday(easter, easter, true, false), "Uniform Easter");
    EXPECT_EQ(MovableChristianHoliday(easter + 5, easter, true, false), "");
}

// The Orthodox events of a Julian date, as collected in its EventText.
std::string FeastsOf(int32_t y, int16_t m, int16_t d) { return FixedToJulian(Jul(y, m, d), true, false).EventText; }

TEST_F(OrthodoxTest, OrthodoxFeastsOfADay) {
    struct Case {
        int32_t y;
        int16_t m, d;
        const char* events;
    };
    // Orthodox Easter 2020 is Julian 6 April: Pentecost falls on 25 May, and the Apostles' fast
    // starts on 2 June, the day after the Sunday of All Saints (Easter + 56).
    const Case cases[] = {
        {2020, 4, 6, "Orthodox Easter"},
        {2020, 4, 5, "Orthodox Holy Saturday"},
        {2020, 2, 19, "Orthodox Shrove Tuesday / Mardi Gras"},
        {2020, 2, 18, "Orthodox Shrove Monday"},
        {2020, 3, 16, ""},  // -21 days: no Mothering Sunday for the Orthodox
        {2020, 3, 26, ""},  // a weekday without a feast
        {2020, 5, 25, "Orthodox Pentecost / Whitsunday"},
        {2020, 6, 1, "Orthodox Trinity Sunday"},
        {2020, 6, 2, "Fast of the Apostles"},
        {2020, 6, 5, "Fast of the Apostles, Orthodox Corpus Christi (not USA Catholics)"},
        {2020, 6, 28, "Fast of the Apostles"},
        {2020, 6, 29, ""},
        {2020, 1, 6, "Theophany"},
        {2020, 2, 2, "Candlemas"},
        {2020, 2, 29, "Leap Day"},
        {2020, 3, 25, "Annunciation of Mary"},
        {2020, 8, 1, "Fast of the Repose of Mary"},
        {2020, 8, 6, "Fast of the Repose of Mary, Transfiguration"},
        {2020, 8, 15, "Repose of Mary"},
        {2020, 9, 8, "Nativity of Mary"},
        {2020, 9, 14, "Elevation of the Cross"},
        {2020, 11, 15, "Winter Lent (day 1 of 40)"},
        {2020, 11, 21, "Winter Lent (day 7 of 40), Presentation of Mary in the Temple"},
        {2020, 11, 29, "Winter Lent (day 15 of 40)"},
        {2020, 11, 30, "Advent Sunday, Winter Lent (day 16 of 40)"},  // 30 November is a Sunday
        {2020, 12, 24, "Winter Lent (day 40 of 40)"},
        {2020, 12, 25, "Eastern Orthodox Christmas"},
        {325, 12, 25, ""},  // nothing before the First Council of Nicaea's year is over
        {326, 12, 25, "Eastern Orthodox Christmas"},
    };
    // When a day has several events, they are joined with ", " in the order given in the
    // expectations.
    for (const Case& c : cases) EXPECT_EQ(FeastsOf(c.y, c.m, c.d), c.events) << c.y << "-" << c.m << "-" << c.d;
}

TEST_F(OrthodoxTest, JulianAndRomanEventsAreListed) {
    const EventsModel& events = EventsList();
    // A true last flag adds one row per event to the shared list. Rows and cells are read from 1
    // and 0 respectively: calendar caption, date text, event.
    FixedToJulian(Jul(2020, 8, 6), true, true);
    ASSERT_EQ(events.Count(), 2);
    EXPECT_EQ(events.Cell(1, 0), "Julian ");
    EXPECT_EQ(events.Cell(1, 1), "Wed, Aug 6, 2020 AD");
    EXPECT_EQ(events.Cell(1, 2), "Fast of the Repose of Mary");
    EXPECT_EQ(events.Cell(2, 2), "Transfiguration");

    EventsClear();
    JulianRevise = true;
    FixedToJulian(Greg(2020, 12, 25), true, true);
    ASSERT_EQ(events.Count(), 1);
    EXPECT_EQ(events.Cell(1, 0), "Revised Julian ");
    EXPECT_EQ(events.Cell(1, 2), "Eastern Orthodox Christmas");

    EventsClear();
    FixedToRoman(Jul(2020, 3, 15), true);
    FixedToRoman(Jul(2020, 3, 14), true);  // no event on a day counted back
    // Only the 15th, the Ides, adds a row. The 14th, named by counting back, adds nothing, which
    // leaves a single row.
    ASSERT_EQ(events.Count(), 1);
    EXPECT_EQ(events.Cell(1, 0), "Roman ");
    EXPECT_EQ(events.Cell(1, 1), "idus Martius 2020 AD");
    EXPECT_EQ(events.Cell(1, 2), "Ides");
}

TEST_F(OrthodoxTest, AdventSundayIsTheSundayNearest30November) {
    for (int32_t year = 1990; year <= 2030; ++year) {
        int adventDays = 0;
        // The seven Julian days from 27 November to 3 December always hold exactly one Sunday,
        // which must be the only day named Advent Sunday.
        for (double d = Jul(year, 11, 27); d <= Jul(year, 12, 3); ++d) {
            const std::string events = FixedToJulian(d, true, false).EventText;
            if (events.find("Advent Sunday") != std::string::npos) {
                ++adventDays;
                EXPECT_EQ(DayOfWeek(d), 0) << year;
            }
        }
        EXPECT_EQ(adventDays, 1) << year;
    }
}

TEST_F(OrthodoxTest, JumpOrthoEaster) {
    // Starting from midday on 10 January, a forward jump lands on the start of that year's Easter.
    // From Easter itself, a forward jump goes on to the next year.
    CurrentMoment = Jul(2020, 1, 10) + 0.5;
    JumpOrthoEaster(1);
    EXPECT_EQ(CurrentMoment, Jul(2020, 4, 6));
    JumpOrthoEaster(1);
    EXPECT_EQ(CurrentMoment, OrthodoxEaster(2021));
    JumpOrthoEaster(-1);
    EXPECT_EQ(CurrentMoment, Jul(2020, 4, 6));
    CurrentMoment = Jul(2020, 4, 6) + 0.75;  // later on Easter Sunday
    JumpOrthoEaster(-1);
    EXPECT_EQ(CurrentMoment, Jul(2020, 4, 6));

    // Stepping over year 0: forward from Easter of year -1 reaches year 1, and backward from it
    // goes on to year -2.
    CurrentMoment = OrthodoxEaster(-1);
    JumpOrthoEaster(1);
    EXPECT_EQ(CurrentMoment, OrthodoxEaster(1));
    JumpOrthoEaster(-1);
    EXPECT_EQ(CurrentMoment, OrthodoxEaster(-1));
    JumpOrthoEaster(-1);
    EXPECT_EQ(CurrentMoment, OrthodoxEaster(-2));
}

}  // namespace
}  // namespace orv
