/*
 * MakeLocation builds a Location from names, coordinates, elevation and an optional zone and
 * flags. It fills in default names, clamped and normalised coordinates, hemisphere flags, radians,
 * kilometres per degree and a zone. SetLocation and PushLocation replace the shared
 * CurrentLocation and call the setSunBelowHorizon hook when it changes. TearDown clears the hook
 * because one test installs a lambda that captures a local counter by reference.
 */
#include "almanac/startup_state.h"
#include "foundation/location.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"

namespace orv {
namespace {

class LocationTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { Hooks().setSunBelowHorizon = nullptr; }
};

TEST_F(LocationTest, NamesFallBackToEachOtherAndToDefaults) {
    struct Case { const char* shortIn; const char* fullIn; const char* shortOut; const char* fullOut; };
    const Case cases[] = {
        {"", "", "Unknown", "Unspecified Location"},
        {"Quito", "", "Quito", "Quito"},
        {"", "Quito, Ecuador", "Quito, Ecuador", "Quito, Ecuador"},
        {"Quito", "Quito, Ecuador", "Quito", "Quito, Ecuador"},
    };
    for (const auto& c : cases) {
        const Location loc = MakeLocation(c.shortIn, c.fullIn, 0, 0, 0);
        EXPECT_EQ(loc.ShortName, c.shortOut);
        EXPECT_EQ(loc.FullName, c.fullOut);
    }
}

TEST_F(LocationTest, CoordinatesAreClampedAndNormalised) {
    // Latitude is clamped to ±90 and longitude is reduced into [-180, 180), so 190 becomes -170
    // and 360 becomes 0. The hemisphere flags and the radian fields follow the value as given.
    struct Case { double latIn, lonIn, lat, lon; bool north, east; };
    const Case cases[] = {
        {95, 180, 90, -180, true, true},     // 180 becomes -180, East from the value as given
        {-100, -180, -90, -180, false, false},
        {-0.25, -78.5, -0.25, -78.5, false, false},
        {0, 0, 0, 0, true, true},
        {45, 190, 45, -170, true, true},
        {45, 360, 45, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latIn);
        const Location loc = MakeLocation("x", "x", c.latIn, c.lonIn, 0);
        EXPECT_EQ(loc.Latitude, c.lat);
        EXPECT_EQ(loc.Longitude, c.lon);
        EXPECT_EQ(loc.North, c.north);
        EXPECT_EQ(loc.South, !c.north);
        EXPECT_EQ(loc.East, c.east);
        EXPECT_EQ(loc.West, !c.east);
        // The radian fields keep the value as given, reduced into [0, 360).
        EXPECT_DOUBLE_EQ(loc.LatitudeRadians, Modulo(c.latIn, 360) * 0.0174532925199433);
        EXPECT_DOUBLE_EQ(loc.LongitudeRadians, Modulo(c.lonIn, 360) * 0.0174532925199433);
    }
}

TEST_F(LocationTest, KilometresPerDegreeOnTheEllipsoid) {
    // Published WGS-84 arc lengths: 110.574 / 111.320 km at the equator, 111.132 / 78.847 km at
    // 45 degrees, 111.694 / 0 km at the pole.
    struct Case { double lat, perLat, perLon; };
    const Case cases[] = {{0, 110.574, 111.320}, {45, 111.132, 78.847}, {-45, 111.132, 78.847}, {90, 111.694, 0}};
    for (const auto& c : cases) {
        const Location loc = MakeLocation("x", "x", c.lat, 10, 0);
        EXPECT_NEAR(loc.KmPerDegreeLatitude, c.perLat, 0.001) << c.lat;
        EXPECT_NEAR(loc.KmPerDegreeLongitude, c.perLon, 0.001) << c.lat;
    }
}

TEST_F(LocationTest, ZoneFromLongitudeRoundsHalvesToEven) {
    struct Case { double lon; int16_t zone; };
    // The zone is longitude / 15 rounded half to even, so -82.5 (-5.5) goes to -6 and 37.5 (2.5)
    // goes to 2. MakeLocation derives the same value when it is given no zone.
    const Case cases[] = {{7.5, 0}, {22.5, 2}, {-82.5, -6}, {37.5, 2}, {-7.5, 0}, {35.2, 2}, {-179, -12}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZoneFromLongitude(c.lon), c.zone) << c.lon;
        EXPECT_EQ(MakeLocation("x", "x", 0, c.lon, 0).Zone, c.zone) << c.lon;
    }
    // A zone that is passed in is kept as given, half hours included.
    EXPECT_EQ(MakeLocation("x", "x", 0, 51.3, 0, 3.5).Zone, 3.5);
}

TEST_F(LocationTest, LocalMeanTimeLocalesTakeTheirZoneFromTheLongitude) {
    const Location loc = MakeLocation("x", "x", 31, 35.2, 0, 2.0, false, true, true);
    // 35.2 × 24 / 360 = 2.3467 hours replaces the given 2.0.
    EXPECT_DOUBLE_EQ(loc.Zone, 35.2 * 24 / 360);  // not rounded to a whole hour
    EXPECT_TRUE(loc.UseLMT);
    // 180 is first normalised to -180, so the zone is -12, not +12.
    EXPECT_EQ(MakeLocation("x", "x", 31, 180, 0, 2.0, false, true, true).Zone, -12);
}

TEST_F(LocationTest, AFullNameInIsraelSelectsTheIsraeliRule) {
    // The seventh and eighth arguments are noDST and outsideIsrael. A full name containing Israel
    // in any case clears OutsideIsrael even when true is passed.
    EXPECT_FALSE(MakeLocation("Haifa", "Haifa, ISRAEL", 32.8, 35, 0, 2.0, false, true).OutsideIsrael);
    EXPECT_FALSE(MakeLocation("J", "Jerusalem, Israel", 31.8, 35.2, 800).OutsideIsrael);
    EXPECT_TRUE(MakeLocation("Israel", "Somewhere", 31.8, 35.2, 0).OutsideIsrael);  // the short name is not read
    EXPECT_FALSE(MakeLocation("x", "x", 0, 0, 0, 0.0, true, false).OutsideIsrael);
    EXPECT_TRUE(MakeLocation("x", "x", 0, 0, 0, 0.0, true, false).NoDST);
}

TEST_F(LocationTest, SwitchingComparesWholeLocalesAndTellsTheTimePanel) {
    // calls counts how often the hook runs, which is each time CurrentLocation actually changes.
    int calls = 0;
    Hooks().setSunBelowHorizon = [&] { ++calls; };
    const Location greenwich = MakeLocation("Greenwich", "Greenwich Observatory, UK", 51.4777815, 0, 46.887384, 0.0);
    const Location quito = MakeLocation("Quito", "Quito, Ecuador", -0.25, -78.5, 850, -5.0);
    SetLocation(greenwich);
    EXPECT_EQ(CurrentLocation.FullName, greenwich.FullName);
    EXPECT_EQ(calls, 1);

    Location saved;
    // PushLocation copies CurrentLocation into its first argument and then switches to the second,
    // so SetLocation(saved) restores Greenwich.
    PushLocation(saved, quito);
    EXPECT_EQ(saved.ShortName, "Greenwich");
    EXPECT_EQ(CurrentLocation.ShortName, "Quito");
    EXPECT_EQ(calls, 2);
    SetLocation(saved);
    EXPECT_EQ(CurrentLocation.ShortName, "Greenwich");
    EXPECT_EQ(calls, 3);

    // The same locale again: nothing is copied and the panel is not told, but Saved is filled.
    Location saved2;
    PushLocation(saved2, greenwich);
    EXPECT_EQ(saved2.FullName, greenwich.FullName);
    EXPECT_EQ(calls, 3);

    // Another place under the same short name (as the Iran-meridian copy of Tehran) does switch.
    Location meridian = greenwich;
    // Locales are compared whole, so a record that differs only in longitude counts as a different
    // place and runs the hook.
    meridian.Longitude = 52.5;
    Location saved3;
    PushLocation(saved3, meridian);
    EXPECT_EQ(CurrentLocation.Longitude, 52.5);
    EXPECT_EQ(calls, 4);
    SetLocation(saved3);
    EXPECT_EQ(CurrentLocation.Longitude, 0);
    EXPECT_EQ(calls, 5);
}

}  // namespace
}  // namespace orv
