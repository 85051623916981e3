// Mean new moons, lunation numbers and the mean-new-moon jump.
#include <gtest/gtest.h>

#include "almanac/startup_state.h"
#include "astro/lunations.h"
#include "astro/moon_test_support.h"
#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {
namespace {

using testing::MomentOfJD;

constexpr double Second = 1.0 / 86400;

class Lunations : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

TEST_F(Lunations, MeanNewMoonOfJanuary2000) {
    // 6 January 2000 at about 14:20:52 dynamical time.
    const double expected = MomentOfJD(2451549.5) + (14 * 3600 + 20 * 60 + 52) * Second;
    EXPECT_NEAR(MeanNewMoonTT(0), expected, 1 * Second);
    EXPECT_NEAR(MeanNewMoonTT(0) - NewMoonEstimateTT(0), 0.0000895, 1e-7);
    // Universal time is Delta T (about 64 seconds) earlier.
    EXPECT_NEAR((MeanNewMoonTT(0) - MeanNewMoonUT(0)) / Second, 63.8, 1.0);
}

TEST_F(Lunations, LunationNumberOfMeanNewMoons) {
    struct Case {
        double k;
        double excess;  // MomentToLunation(MeanNewMoonUT(k)) - k
        double tolerance;
    };
    for (const Case c : {Case{0, 0.00011, 0.00002}, Case{10000, 0.00025, 0.00003}, Case{-10000, -0.00006, 0.00003},
                         Case{-30000, -0.0004, 0.0001}}) {
        SCOPED_TRACE(c.k);
        EXPECT_NEAR(MomentToLunation(MeanNewMoonUT(c.k)) - c.k, c.excess, c.tolerance);
    }
    const double half = MeanNewMoonUT(100) + 29.530588853 / 2;
    EXPECT_NEAR(MomentToLunation(half), 100.5, 0.001);
}

// Next always moves strictly forward to the following mean new moon and Previous strictly back,
// also where the lunation fit and the mean new moons have drifted apart.
TEST_F(Lunations, JumpMeanNewMoonVisitsConsecutiveMeanNewMoons) {
    for (const double k0 : {-60000.0, -30000.0, -10000.0, -3.0, 0.0, 5000.0, 30000.0, 60000.0}) {
        SCOPED_TRACE(k0);
        double t = MeanNewMoonUT(k0) + 3.2;  // a few days into lunation k0
        const double start = t;
        for (int i = 1; i <= 5; ++i) {
            const double next = JumpMeanNewMoon(t, 1);
            ASSERT_GT(next, t);
            ASSERT_NEAR(next, MeanNewMoonUT(k0 + i), 1e-9) << i;
            t = next;
        }
        for (int i = 4; i >= 0; --i) {
            const double previous = JumpMeanNewMoon(t, -1);
            ASSERT_LT(previous, t);
            ASSERT_NEAR(previous, MeanNewMoonUT(k0 + i), 1e-9) << i;
            t = previous;
        }
        // From inside a lunation, Previous goes to its own mean new moon.
        EXPECT_NEAR(JumpMeanNewMoon(start, -1), MeanNewMoonUT(k0), 1e-9);
        // Alternating Next and Previous returns to the start.
        const double there = JumpMeanNewMoon(t, 1);
        EXPECT_NEAR(JumpMeanNewMoon(there, -1), t, 1e-9);
    }
}

// A moment a few minutes before a mean new moon already counts as that lunation for the rounded
// lunation number; Next still goes forward to that very mean new moon, Previous to the one before.
TEST_F(Lunations, JumpMeanNewMoonJustBeforeAMeanNewMoon) {
    const double m = MeanNewMoonUT(42);
    const double justBefore = m - 3 * 60 * Second;
    EXPECT_NEAR(JumpMeanNewMoon(justBefore, 1), m, 1e-9);
    EXPECT_NEAR(JumpMeanNewMoon(justBefore, -1), MeanNewMoonUT(41), 1e-9);
    // Within 0.0005 day of it counts as at it: both directions move a whole lunation.
    EXPECT_NEAR(JumpMeanNewMoon(m + 0.0004, 1), MeanNewMoonUT(43), 1e-9);
    EXPECT_NEAR(JumpMeanNewMoon(m - 0.0004, -1), MeanNewMoonUT(41), 1e-9);
}

// The model takes the moment as counted in the numbering in force, so the same instant gives a
// month about 0.000008 day longer when day 1 is 1 January 2001.
TEST_F(Lunations, MeanSynodicMonthModel) {
    const double underRataDie = MomentToMeanSynodicMonth(J2000);
    EXPECT_NEAR(underRataDie, 29.53058727, 1e-8);
    SetFixedEpoch(GregorianToFixed(2001, 1, 1), 1, "2001");
    EXPECT_NEAR(MomentToMeanSynodicMonth(J2000) - underRataDie, 7.92e-6, 0.02e-6);
}

// Lunation numbers and mean new moons name instants, whatever the numbering.
TEST_F(Lunations, IndependentOfTheDayNumbering) {
    const double meanFromJ2000 = MeanNewMoonUT(-5000) - J2000;
    const double lunation = MomentToLunation(J2000 + 1234.5);
    SetFixedEpoch(GregorianToFixed(2001, 1, 1), 1, "2001");
    EXPECT_NEAR(MeanNewMoonUT(-5000) - J2000, meanFromJ2000, 1e-8);
    EXPECT_NEAR(MomentToLunation(J2000 + 1234.5), lunation, 1e-10);
}

}  // namespace
}  // namespace orv
