// Delta T and the conversions between universal and dynamical time.
#include <gtest/gtest.h>

#include <string>

#include "almanac/startup_state.h"
#include "astro/seasons.h"
#include "astro/time_scales.h"
#include "foundation/day_numbering.h"
#include "foundation/state.h"

namespace orv {
namespace {

class TimeScales : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
    // The moment of a decimal year as Delta T counts it (365.2421875 days a year from 2000.0).
    static double AtYear(double y) { return J2000 + (y - 2000) * 365.2421875; }
};

TEST_F(TimeScales, DeltaTMatchesPublishedValues) {
    // Exact values of the polynomials, and Espenak & Meeus' historical table where the
    // polynomials follow it closely.
    const struct {
        double year, seconds, tolerance;
    } cases[] = {
        {1600.0, 120, 1e-9},     // era starts at 1600: t = 0
        {2000.0, 63.86, 1e-9},   // 1986-2005 polynomial at t = 0
        {-500.0, 17203.656, 0.005},  // the -500..500 era at u = -5 (the parabola gives 17203.68)
        {0.0, 10583.6, 1e-9},    // u = 0
        {1000.0, 1574.2, 1e-9},  // u = 0 of the 500..1600 era
        {2150.0, -20 + 32 * 3.3 * 3.3, 1e-9},  // the outside parabola from 2150 on
        {-1000.0, -20 + 32 * 28.2 * 28.2, 1e-6},
        {3000.0, -20 + 32 * 11.8 * 11.8, 1e-6},
        {1700.0, 8.83, 1e-9},
        {1900.0, -2.79, 1e-9},
        {1950.0, 29.07, 1e-9},
        {1975.0, 45.45, 1e-9},
        {1850.0, 7.1, 0.5},
        {1980.0, 50.5, 0.3},
        {2005.0, 64.7, 0.3},
        {2100.0, -20 + 32 * 2.8 * 2.8 - 0.5628 * 50, 1e-9},  // -20 + 32u^2 - 0.5628 (2150 - y)
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DeltaT(AtYear(c.year), 1), c.seconds, c.tolerance) << "year " << c.year;
}

TEST_F(TimeScales, DeltaTIsContinuousAcrossEras) {
    // The polynomials are fitted to join within a quarter of a second; a mistyped coefficient
    // shows as a jump at an era boundary.
    for (double edge : {-500.0, 500.0, 1600.0, 1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0, 1961.0, 1986.0,
                        2005.0, 2050.0, 2150.0}) {
        const double before = DeltaT(AtYear(edge - 1e-7), 1);
        const double at = DeltaT(AtYear(edge), 1);
        EXPECT_NEAR(at, before, 0.26) << "boundary " << edge;
    }
}

TEST_F(TimeScales, DivisorAndSwitch) {
    const double m = AtYear(2000);
    EXPECT_DOUBLE_EQ(DeltaT(m, 86400), 63.86 / 86400);
    EXPECT_DOUBLE_EQ(UniversalToDynamical(m), m + 63.86 / 86400);
    SetDeltaTDisabled(true);
    EXPECT_TRUE(DeltaTDisabled);
    EXPECT_EQ(DeltaT(m, 1), 0);
    EXPECT_EQ(UniversalToDynamical(m), m);
    EXPECT_EQ(DynamicalToUniversal(m), m);
    EXPECT_EQ(JulianCenturies(J2000), 0);
    EXPECT_EQ(JulianMillennia(J2000 + 365250), 1);
}

TEST_F(TimeScales, ConversionsAreInverseUpToTheChangeOfDeltaT) {
    for (double year : {-3000.0, 1000.0, 1820.0, 1999.5, 2024.0, 2500.0}) {
        const double ut = AtYear(year);
        const double tt = UniversalToDynamical(ut);
        // Delta T is taken at the TT moment going back, so the two differ by its change over
        // Delta T itself, a fraction of a second even in antiquity.
        EXPECT_NEAR(DynamicalToUniversal(tt), ut, 2e-6) << year;
        EXPECT_GT(tt, ut - 1) << year;
    }
    // Julian centuries count TT from J2000.0: at J2000 UT they are Delta T / 36525 days.
    EXPECT_NEAR(JulianCenturies(J2000), DeltaT(J2000, 86400) / 36525, 1e-14);
}

int emptied = 0;
void CountEmptying() { ++emptied; }

TEST_F(TimeScales, SwitchingDeltaTEmptiesDependentCaches) {
    emptied = 0;
    EmptyDeltaTCachesLink.Install(&CountEmptying);
    const double withDeltaT = SeasonMoment(2024, 0, 0);
    SetDeltaTDisabled(true);
    EXPECT_EQ(emptied, 1);
    // The cached season moment was universal time with Delta T; it must be found again.
    const double without = SeasonMoment(2024, 0, 0);
    EXPECT_NEAR(without - withDeltaT, 73.9 / 86400, 1.0 / 86400);  // Delta T in 2024
    SetDeltaTDisabled(false);
    EXPECT_EQ(emptied, 2);
    EXPECT_EQ(SeasonMoment(2024, 0, 0), withDeltaT);
    // The start-up path puts the core's own link back.
    ResetSharedState();
    SetDeltaTDisabled(true);
    EXPECT_EQ(emptied, 2);
}

}  // namespace
}  // namespace orv
