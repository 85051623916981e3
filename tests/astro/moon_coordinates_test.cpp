// The Moon's equatorial and horizontal coordinates against an independent ephemeris, and the
// relations between the altitudes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "almanac/startup_state.h"
#include "astro/moon_coordinates.h"
#include "astro/moon_position.h"
#include "astro/moon_test_support.h"
#include "astro/solar.h"
#include "astro/sun_events.h"
#include "foundation/location.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {
namespace {

using testing::MomentOfJD;

class MoonCoordinates : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }

    // An observer at sea level whose clock is universal time, without daylight saving.
    static void PlaceObserver(double latitude, double longitude) {
        CurrentLocation = MakeLocation("Test", "Test observer", latitude, longitude, 0, 0.0, true);
        AdjustDSTChecked = false;
    }
};

double AngleMiss(double a, double b) { return Mod3(a - b, 180, -180); }

TEST_F(MoonCoordinates, AgreeWithIndependentEphemeris) {
    const auto rows = testing::ReadCsvRows(ORV_SOURCE_DIR "/tests/fixtures/moon_coordinates.csv");
    ASSERT_EQ(rows.size(), 24u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0] + " " + row[3]);
        PlaceObserver(std::stod(row[1]), std::stod(row[2]));
        const double t = MomentOfJD(std::stod(row[3]));
        EXPECT_NEAR(AngleMiss(lunar::RightAscension(t), std::stod(row[4])), 0, 0.005);
        EXPECT_NEAR(lunar::Declination(t), std::stod(row[5]), 0.005);
        EXPECT_NEAR(lunar::TopocentricAltitude(t), std::stod(row[6]), 0.03);
        // The azimuth is geocentric here; parallax shifts the topocentric one by a little, more so
        // near the zenith.
        if (std::abs(std::stod(row[6])) < 75) {
            EXPECT_NEAR(AngleMiss(lunar::Azimuth(t), std::stod(row[7])), 0, 0.03);
        }
    }
}

TEST_F(MoonCoordinates, ObservedAltitudeAddsRefractionSemidiameterAndDip) {
    PlaceObserver(31.778, 35.235);
    const double t = MomentOfJD(2451560.3);
    const double added = lunar::ObservedAltitude(t) - lunar::TopocentricAltitude(t);
    // 34 arc-minutes of refraction and 15 to 17 of semidiameter at sea level.
    EXPECT_GT(added * 60, 34 + 14.5);
    EXPECT_LT(added * 60, 34 + 17);
    EXPECT_NEAR(added, 34.0 / 60 + lunar::Diameter(t) / 2, 1e-12);
    // The parallax is at most about a degree and largest at the horizon.
    EXPECT_GT(lunar::Parallax(t), 0.0);
    EXPECT_LT(lunar::Parallax(t), 1.03);
    EXPECT_NEAR(lunar::Altitude(t) - lunar::TopocentricAltitude(t), lunar::Parallax(t), 1e-12);
    CurrentLocation.Elevation = 800;
    EXPECT_GT(lunar::ObservedAltitude(t) - lunar::TopocentricAltitude(t), added + 0.5);
}

// The observed altitude reads the Moon's position, Delta T, the obliquity and the altitude once
// and serves each part from that reading: each part is still, to the bit, the value its own
// function gives, whatever the position caches held before.
TEST_F(MoonCoordinates, OneReadingGivesEachPartItsOwnValue) {
    const double places[][3] = {{31.778, 35.235, 754}, {-33.87, 151.21, 0}, {69.65, 18.96, 10}, {90, 0, 0}};
    for (const auto& place : places) {
        CurrentLocation = MakeLocation("Test", "Test observer", place[0], place[1], place[2], 0.0, true);
        const lunar::ObservingSite site;
        for (double jd = 2451545.1; jd < 2451575; jd += 3.37) {
            SCOPED_TRACE(std::to_string(place[0]) + " " + std::to_string(jd));
            const double t = MomentOfJD(jd);
            lunar::ResetMoonPositionCaches();
            const double observed = lunar::ObservedAltitude(t, site);
            lunar::ResetMoonPositionCaches();
            EXPECT_EQ(observed, lunar::TopocentricAltitude(t) + HorizonDip() + 34.0 / 60 + lunar::Diameter(t) / 2);
            EXPECT_EQ(lunar::ObservedAltitude(t), observed);
            // The three series together, from every mix of cached and missing values.
            for (int known = 0; known < 8; ++known) {
                lunar::ResetMoonPositionCaches();
                const double lambda = lunar::Longitude(t);
                const double beta = lunar::Latitude(t);
                const double distance = lunar::Distance(t);
                lunar::ResetMoonPositionCaches();
                if (known & 1) lunar::Longitude(t);
                if (known & 2) lunar::Latitude(t);
                if (known & 4) lunar::Distance(t);
                const lunar::Position p = lunar::PositionAt(t);
                EXPECT_EQ(p.longitude, lambda) << known;
                EXPECT_EQ(p.latitude, beta) << known;
                EXPECT_EQ(p.distance, distance) << known;
            }
        }
    }
}

// With the observer's meridian placed through the Moon, the Moon stands due south of a
// northern observer; an hour angle of -80 degrees puts it in the eastern half of the sky.
TEST_F(MoonCoordinates, AzimuthOnTheMeridianAndInTheEast) {
    const double t = MomentOfJD(2451565.5);
    PlaceObserver(50, 0);
    const double onMeridian = Mod3(lunar::RightAscension(t) - SiderealFromMoment(t), -180, 180);
    PlaceObserver(50, onMeridian);
    EXPECT_NEAR(lunar::Azimuth(t), 180, 1e-6);
    PlaceObserver(50, Mod3(onMeridian - 80, -180, 180));
    const double east = lunar::Azimuth(t);
    EXPECT_GT(east, 0.0);
    EXPECT_LT(east, 180.0);
}

// Azimuth reads the locale's clock: standard time, and while daylight saving time is in force
// the clock is an hour ahead of it.
TEST_F(MoonCoordinates, AzimuthTakesTheLocaleClock) {
    PlaceObserver(40.7, -74.0);
    const double instant = MomentOfJD(2451730.5);  // 4 July 2000, 0h UT
    const double inUniversalTime = lunar::Azimuth(instant);
    CurrentLocation = MakeLocation("NY", "New York", 40.7, -74.0, 0, -5.0);
    AdjustDSTChecked = false;
    const double standardClock = instant - 5.0 / 24;
    EXPECT_NEAR(lunar::Azimuth(standardClock), inUniversalTime, 1e-9);
    AdjustDSTChecked = true;
    AdjustDSTEnabled = true;
    EXPECT_NEAR(lunar::Azimuth(standardClock + 1.0 / 24), inUniversalTime, 1e-9);
}

}  // namespace
}  // namespace orv
