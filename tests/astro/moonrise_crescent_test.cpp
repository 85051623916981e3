// Moonrise and moonset against an independent ephemeris, and the crescent-visibility searches
// checked against their own daily tests around real new moons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "almanac/jumps.h"
#include "almanac/startup_state.h"
#include "astro/crescent.h"
#include "astro/moon_test_support.h"
#include "astro/moonrise.h"
#include "astro/new_moons.h"
#include "astro/sun_events.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"

namespace orv {
namespace {

using testing::MomentOfJD;
using testing::Minute;

class MoonriseTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }

    static void Place(double latitude, double longitude, double zone, bool noDST = true) {
        CurrentLocation = MakeLocation("Test", "Test observer", latitude, longitude, 0, zone, noDST);
        AdjustDSTChecked = false;
        AdjustDSTEnabled = !noDST;
    }
};

TEST_F(MoonriseTest, AgreesWithIndependentEphemerisWithinTwoMinutes) {
    const auto rows = testing::ReadCsvRows(ORV_SOURCE_DIR "/tests/fixtures/moonrise.csv");
    ASSERT_EQ(rows.size(), 36u);
    int nevers = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0] + " " + row[4] + "-" + row[5] + "-" + row[6]);
        const double zone = std::stod(row[3]);
        Place(std::stod(row[1]), std::stod(row[2]), zone);
        const double date = GregorianToFixed(std::stoi(row[4]), static_cast<int16_t>(std::stoi(row[5])),
                                             static_cast<int16_t>(std::stoi(row[6])));
        const double found[2] = {lunar::MoonriseDST(date), lunar::MoonsetDST(date)};
        for (int k = 0; k < 2; ++k) {
            const std::string& expected = row[7 + k];
            if (expected == "never") {
                ++nevers;
                EXPECT_EQ(found[k], Never) << (k ? "set" : "rise");
                continue;
            }
            const double clock = MomentOfJD(std::stod(expected)) + zone / 24;
            EXPECT_NEAR(found[k], clock, 2 * Minute) << (k ? "set" : "rise");
            EXPECT_EQ(Floor(found[k]), date);
        }
    }
    EXPECT_GE(nevers, 2);  // the fixture holds days without a rise or a set
}

TEST_F(MoonriseTest, UniversalFormsAgreeWithClockForms) {
    Place(31.778, 35.235, 2);
    const double date = GregorianToFixed(2021, 5, 26);
    const double rise = lunar::MoonriseDST(date);
    ASSERT_NE(rise, Never);
    EXPECT_NEAR(lunar::Moonrise(StandardToUniversal(date)), rise - 2.0 / 24, 1.0 / 86400);
}

TEST_F(MoonriseTest, DaylightSavingClockGivesTheHourLater) {
    // New York in July keeps daylight time: the clock reading is an hour after standard time.
    Place(40.7128, -74.006, -5, false);
    AdjustDSTChecked = true;
    int compared = 0;
    for (int i = 0; i < 6; ++i) {
        const double date = GregorianToFixed(2016, 7, 10) + i;
        AdjustDSTChecked = true;
        const double set = lunar::MoonsetDST(date);
        AdjustDSTChecked = false;
        const double setStandard = lunar::MoonsetDST(date);
        // A set in the last standard hour moves to the next day on the daylight clock.
        if (set == Never || setStandard == Never || Floor(setStandard + 1.0 / 24) != date) continue;
        ++compared;
        EXPECT_NEAR(set - setStandard, 1.0 / 24, 1.0 / 86400);
    }
    EXPECT_GE(compared, 3);
}

TEST_F(MoonriseTest, PolesGiveFiniteAnswersOrNever) {
    // At latitude +-90 the Moon stays up or down for about two weeks at a time.
    for (double latitude : {90.0, -90.0}) {
        Place(latitude, 0, 0);
        int never = 0;
        for (int i = 0; i < 30; ++i) {
            const double date = GregorianToFixed(2024, 3, 1) + i;
            for (double r : {lunar::MoonriseDST(date), lunar::MoonsetDST(date)}) {
                if (r == Never) {
                    ++never;
                } else {
                    EXPECT_TRUE(std::isfinite(r));
                    EXPECT_EQ(Floor(r), date);
                }
            }
        }
        EXPECT_GT(never, 40) << latitude;
    }
}

class CrescentTest : public MoonriseTest {};

// Around twelve new moons of 2024 at Jerusalem: the search lands on the first evening of a run of
// visible crescents, one to three days after the new moon, and the backward search finds it again.
TEST_F(CrescentTest, FirstNewAndLastOldCrescentsBoundTheirRuns) {
    Place(31.778, 35.235, 2);
    double from = GregorianToFixed(2024, 1, 1);
    for (int i = 0; i < 12; ++i) {
        const double newMoon = UniversalToStandard(NewMoonAfter(StandardToUniversal(from)));
        SCOPED_TRACE(NumberText(newMoon));
        const double first = lunar::VisibleCrescentAfter(newMoon - 3);
        ASSERT_NE(first, Never);
        const double day = Floor(first);
        EXPECT_GT(lunar::VisibleCrescent(day), 10.6 - 1e-9);
        EXPECT_EQ(lunar::VisibleCrescent(day - 1), 0);
        EXPECT_GE(first - newMoon, 0.5);
        EXPECT_LE(first - newMoon, 3.5);
        EXPECT_DOUBLE_EQ(first, Dusk(day, 4.5));
        // From inside or just after the run, the backward search returns the run's first evening.
        EXPECT_DOUBLE_EQ(lunar::VisibleCrescentBefore(day + 2), first);
        // The next lunation's first evening follows from the day of this one.
        EXPECT_GT(lunar::VisibleCrescentAfter(day) - first, 27);

        const double last = lunar::VisibleOldCrescentBefore(newMoon + 3);
        ASSERT_NE(last, Never);
        const double lastDay = Floor(last);
        EXPECT_GT(lunar::VisibleOldCrescent(lastDay), 0);
        EXPECT_EQ(lunar::VisibleOldCrescent(lastDay + 1), 0);
        EXPECT_LE(newMoon - last, 3.5);
        EXPECT_DOUBLE_EQ(lunar::VisibleOldCrescentAfter(lastDay - 2), last);
        // After the run, the forward search goes on to the next lunation.
        EXPECT_GT(lunar::VisibleOldCrescentAfter(lastDay + 3) - last, 27);
        from = newMoon + 1;
    }
}

// New moons whose crescent is seen on the new moon's own date (and, for contrast, ones where it
// is not): the lunation's first new (last old) crescent counts that date, as a scan of the
// evenings after (mornings before) the conjunction with the daily test finds, while the searches,
// which begin the day after (before), miss it.
TEST_F(CrescentTest, SightingOnTheNewMoonsOwnDateBelongsToItsLunation) {
    const struct {
        double latitude, longitude, zone;
        bool young;
        int32_t year;
        int16_t month, day;    // the new moon's universal date
        int16_t seenMonth, seenDay;  // the sighting's local date
        bool onNewMoonDate;
    } cases[] = {
        {40.7128, -74.006, -5, false, 2026, 6, 15, 6, 14, true},  // New York, 21:54 standard time
        {40.7128, -74.006, -5, false, 2025, 5, 27, 5, 26, true},
        {31.78, 35.23, 2, false, 2026, 5, 16, 5, 16, true},       // Jerusalem
        {51.4778, 0, 0, true, 2026, 6, 15, 6, 15, true},          // Greenwich, 02:54 UT
        {51.4778, 0, 0, true, 2025, 5, 27, 5, 27, true},
        {51.4778, 0, 0, false, 2024, 7, 5, 7, 5, true},
        {31.78, 35.23, 2, true, 2026, 5, 16, 5, 17, false},
        {40.7128, -74.006, -5, true, 2026, 6, 15, 6, 15, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) +
                     (c.young ? " new" : " old") + " at " + NumberText(c.latitude));
        Place(c.latitude, c.longitude, c.zone);
        const double newMoon = UniversalToStandard(NewMoonAfter(GregorianToFixed(c.year, c.month, c.day)));
        ASSERT_EQ(Floor(StandardToUniversal(newMoon)), GregorianToFixed(c.year, c.month, c.day));
        const double seen = GregorianToFixed(c.year, c.seenMonth, c.seenDay);
        EXPECT_EQ(seen == Floor(newMoon), c.onNewMoonDate);
        // The scan: the first evening from the new moon's date on, or the last morning up to it.
        double scanned = Never;
        for (int k = 0; k <= 5 && scanned == Never; ++k) {
            const double day = Floor(newMoon) + (c.young ? k : -k);
            if ((c.young ? lunar::VisibleCrescent(day) : lunar::VisibleOldCrescent(day)) > 0) scanned = day;
        }
        EXPECT_EQ(scanned, seen);
        if (c.young) {
            EXPECT_DOUBLE_EQ(lunar::FirstCrescentAfterNewMoon(newMoon), Dusk(seen, 4.5));
            if (c.onNewMoonDate) {
                EXPECT_NE(Floor(lunar::VisibleCrescentAfter(newMoon)), seen);
            }
        } else {
            EXPECT_DOUBLE_EQ(lunar::LastOldCrescentBeforeNewMoon(newMoon), Dawn(seen, 4.5));
            if (c.onNewMoonDate) {
                EXPECT_NE(Floor(lunar::VisibleOldCrescentBefore(newMoon)), seen);
            }
        }
    }
}

// The Previous/Next lunar-event items from a new moon: a crescent seen on the new moon's own date
// is the lunation's first (last) one, not the day after (before).
TEST_F(CrescentTest, LunarEventJumpsStopAtACrescentSeenOnTheNewMoonsOwnDate) {
    const struct {
        double latitude, longitude, zone;
        int dir;
        int32_t year;
        int16_t month, day;    // the new moon's universal date
        int16_t seenMonth, seenDay;  // the sighting's local date
    } cases[] = {
        {51.4778, 0, 0, +1, 2026, 6, 15, 6, 15},          // Greenwich: new crescent that evening
        {51.4778, 0, 0, +1, 2025, 5, 27, 5, 27},
        {40.7128, -74.006, -5, -1, 2026, 6, 15, 6, 14},  // New York: old crescent that morning
        {31.78, 35.23, 2, -1, 2026, 5, 16, 5, 16},        // Jerusalem
        {31.78, 35.23, 2, +1, 2026, 5, 16, 5, 17},        // seen only the next evening
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) +
                     " dir " + std::to_string(c.dir) + " at " + NumberText(c.latitude));
        Place(c.latitude, c.longitude, c.zone);
        const double newMoon = NewMoonAfter(GregorianToFixed(c.year, c.month, c.day));
        // Forward from a few minutes after the conjunction; backward from the conjunction itself.
        const double from = c.dir > 0 ? newMoon + 0.003 : newMoon;
        const double to = LunarEventJump(from, c.dir);
        EXPECT_EQ(Floor(UniversalToStandard(to)), GregorianToFixed(c.year, c.seenMonth, c.seenDay));
        EXPECT_TRUE(c.dir > 0 ? to > from : to < from);
    }
}

TEST_F(CrescentTest, PolarSummerSeesNoCrescent) {
    // At 80 N in June the Sun never sinks 4.5 degrees: no dusk, no dawn, no crescent.
    Place(80, 15, 1);
    const double date = GregorianToFixed(2024, 6, 10);
    EXPECT_EQ(lunar::VisibleCrescent(date), 0);
    EXPECT_EQ(lunar::VisibleOldCrescent(date), 0);
    EXPECT_EQ(lunar::VisibleCrescentSearch(date, 1), Never);
    EXPECT_EQ(lunar::VisibleCrescentSearch(date, -1), Never);
}

}  // namespace
}  // namespace orv
