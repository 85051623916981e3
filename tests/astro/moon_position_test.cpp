// The Moon's position series against the published worked example and its derived quantities.
#include <gtest/gtest.h>

#include "almanac/startup_state.h"
#include "astro/moon_position.h"
#include "astro/moon_test_support.h"
#include "astro/solar.h"
#include "astro/time_scales.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {
namespace {

using testing::MomentOfJD;

class MoonPosition : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

// Meeus, Astronomical Algorithms, example 47.a: 1992 April 12 at 0h dynamical time.
constexpr double Example47aJDE = 2448724.5;

TEST_F(MoonPosition, SeriesReproducePublishedExample) {
    const double c = (Example47aJDE - 2451545.0) / 36525;
    EXPECT_NEAR(Modulo(lunar::SeriesLongitude(c), 360), 133.162655, 0.5e-6);
    EXPECT_NEAR(lunar::SeriesLatitude(c), -3.229126, 0.5e-6);
    EXPECT_NEAR(lunar::SeriesDistance(c), 368409.7, 0.05);
}

// With Delta T off the universal-time moment is the example's dynamical time; the apparent
// longitude adds the nutation (+0.004610 degree in the example).
TEST_F(MoonPosition, ApparentPositionOfPublishedExample) {
    DeltaTDisabled = true;
    const double t = MomentOfJD(Example47aJDE);
    EXPECT_NEAR(lunar::Longitude(t), 133.167265, 2e-6);
    EXPECT_NEAR(lunar::Latitude(t), -3.229126, 0.5e-6);
    EXPECT_NEAR(lunar::Distance(t), 368409.7, 0.05);
    // Apparent diameter from the distance: about 0.5406 degree at 368409.7 km.
    EXPECT_NEAR(lunar::Diameter(t), 0.540572, 0.000001);
}

// The caches are keyed on the Julian centuries; a first call at exactly c = 0 must compute.
TEST_F(MoonPosition, FirstCallAtCenturyZeroIsComputed) {
    DeltaTDisabled = true;
    ASSERT_EQ(JulianCenturies(J2000), 0.0);
    EXPECT_NEAR(lunar::Longitude(J2000), Modulo(lunar::SeriesLongitude(0) + Nutation(J2000, false), 360), 1e-9);
    EXPECT_NEAR(lunar::Latitude(J2000), lunar::SeriesLatitude(0), 1e-12);
    EXPECT_GT(lunar::Latitude(J2000), 5.0);  // about +5.17 degrees at that instant
    EXPECT_NEAR(lunar::Distance(J2000), lunar::SeriesDistance(0), 1e-6);
}

// Switching Delta T gives the same universal moment another key, so no stale value is returned.
TEST_F(MoonPosition, DeltaTSwitchIsNotHiddenByCache) {
    const double t = MomentOfJD(2451550.26);  // 6 January 2000
    const double withDeltaT = lunar::Longitude(t);
    DeltaTDisabled = true;
    const double withoutDeltaT = lunar::Longitude(t);
    // About 64 seconds of lunar motion: 0.0087 degree.
    EXPECT_NEAR(withDeltaT - withoutDeltaT, 0.0087, 0.0005);
}

TEST_F(MoonPosition, RangesOverTwoCenturies) {
    for (double t = MomentOfJD(2415020.5); t < MomentOfJD(2488070.5); t += 3.7) {
        const double lambda = lunar::Longitude(t);
        ASSERT_GE(lambda, 0.0);
        ASSERT_LT(lambda, 360.0);
        const double beta = lunar::Latitude(t);
        ASSERT_LE(std::abs(beta), 5.4);
        const double distance = lunar::Distance(t);
        ASSERT_GT(distance, 356000.0);
        ASSERT_LT(distance, 407000.0);
        const double node = lunar::AscendingNode(t, false);
        ASSERT_GE(node, 0.0);
        ASSERT_LT(node, 360.0);
        ASSERT_NEAR(lunar::Apogee(t), Modulo(lunar::Perigee(t) + 180, 360), 1e-9);
        const double signedPhase = lunar::Phase(t, true);
        ASSERT_GT(signedPhase, -180.0);
        ASSERT_LE(signedPhase, 180.0);
        ASSERT_NEAR(Modulo(signedPhase, 360), lunar::Phase(t), 1e-9);
    }
}

// The true node differs from the mean node by its periodic terms (at most about 1.9 degrees)
// and is not reduced again.
TEST_F(MoonPosition, TrueNodeStaysNearMeanNode) {
    double largest = 0;
    for (double t = MomentOfJD(2451545.0); t < MomentOfJD(2451545.0 + 400); t += 0.9) {
        double d = lunar::AscendingNode(t, true) - lunar::AscendingNode(t, false);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        largest = std::max(largest, std::abs(d));
    }
    EXPECT_GT(largest, 1.5);
    EXPECT_LT(largest, 2.0);
}

TEST_F(MoonPosition, PerigeeAtJ2000) {
    DeltaTDisabled = true;
    EXPECT_NEAR(lunar::Perigee(J2000), 83.3532465, 1e-9);
    EXPECT_NEAR(lunar::Apogee(J2000), 263.3532465, 1e-9);
    EXPECT_NEAR(lunar::AscendingNode(J2000, false), 125.0445479, 1e-9);
}

TEST_F(MoonPosition, PhaseIsMoonLessSun) {
    const double t = MomentOfJD(2451560.0);
    EXPECT_NEAR(lunar::Phase(t), Modulo(lunar::Longitude(t) - SolarLongitude(t, true, false), 360), 1e-12);
    // Waning Moon (last quarter at about 2451566.8): signed phase is negative.
    const double waning = MomentOfJD(2451567.5);
    EXPECT_LT(lunar::Phase(waning, true), 0.0);
    EXPECT_GT(lunar::Phase(waning, true), -180.0);
}

TEST_F(MoonPosition, LongitudeAfter) {
    const double t = MomentOfJD(2451545.25);
    const double here = lunar::Longitude(t);
    // Asked for its own longitude it returns the moment itself.
    EXPECT_NEAR(lunar::LongitudeAfter(t, here), t, 1e-6);
    struct Case {
        double offset;  // degrees ahead of the Moon's present longitude
    };
    for (const Case c : {Case{1}, Case{90}, Case{180}, Case{359}, Case{-1}}) {
        SCOPED_TRACE(c.offset);
        const double found = lunar::LongitudeAfter(t, here + c.offset);
        EXPECT_GE(found, t);
        EXPECT_LT(found, t + 28);
        double miss = lunar::Longitude(found) - Modulo(here + c.offset, 360);
        if (miss > 180) miss -= 360;
        if (miss < -180) miss += 360;
        EXPECT_NEAR(miss, 0, 2e-5);
    }
}

}  // namespace
}  // namespace orv
