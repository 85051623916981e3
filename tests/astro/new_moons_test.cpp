// New moons, phase searches and jumps against published values and an independent ephemeris.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "almanac/startup_state.h"
#include "astro/moon_test_support.h"
#include "astro/new_moons.h"
#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {
namespace {

using testing::JDOfMoment;
using testing::Minute;
using testing::MomentOfJD;

constexpr double SynodicMonth = 29.530588853;

class NewMoons : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

// Signed difference of two phases in degrees, in (-180, 180].
double PhaseMiss(double a, double b) { return Mod3(a - b, 180, -180); }

// Meeus, example 49.a: the new moon of 1977 February, lunation k = -283 from January 2000.
TEST_F(NewMoons, SeriesReproducePublishedExample) {
    EXPECT_NEAR(JDOfMoment(NthNewMoonTT(24724 - 283)), 2443192.65118, 1e-5);
}

TEST_F(NewMoons, NewMoonOfJanuary2000) {
    // 6 January 2000, 18:14 universal time.
    const double expected = MomentOfJD(2451549.5) + (18 * 60 + 14) * Minute;
    EXPECT_NEAR(NthNewMoon(24724), expected, 1 * Minute);
    // The cached answer is the same.
    EXPECT_EQ(NthNewMoon(24724), NthNewMoon(24724));
}

TEST_F(NewMoons, NewMoonZeroIsCachedInSharedState) {
    const double zero = NthNewMoon(0);
    EXPECT_EQ(NewMoonZero, zero);
    // January of year 1: rata die 1 is 1 January of year 1.
    EXPECT_GT(zero, GregorianEpoch - 1);
    EXPECT_LT(zero, GregorianEpoch + 30);
}

// Renumbering the days keeps new moon 0 at the same instant, computed afresh under the new
// numbering, and the other new moons with it.
TEST_F(NewMoons, NewMoonZeroFollowsTheDayNumbering) {
    const double zeroFromJ2000 = NthNewMoon(0) - J2000;
    const double of2000FromJ2000 = NthNewMoon(24724) - J2000;
    SetFixedEpoch(GregorianToFixed(2001, 1, 1), 1, "2001");
    ASSERT_EQ(GregorianEpoch, -730484);
    EXPECT_NEAR(NewMoonZero - J2000, zeroFromJ2000, 1e-8);
    EXPECT_EQ(NthNewMoon(0), NewMoonZero);
    EXPECT_NEAR(NthNewMoon(24724) - J2000, of2000FromJ2000, 1e-8);
    EXPECT_NEAR(NewMoonAfter(J2000) - J2000, of2000FromJ2000, 1e-8);
    // And back to rata die.
    GregorianEpoch = 1;
    SetFixedEpoch(1, 1, "rata die");
    EXPECT_NEAR(NewMoonZero - J2000, zeroFromJ2000, 1e-8);
}

TEST_F(NewMoons, DeltaTSwitchRecomputesCachedNewMoons) {
    const double withDeltaT = NthNewMoon(24724);
    const double zeroWith = NthNewMoon(0);
    DeltaTDisabled = true;
    // Delta T was about 64 seconds in 2000 and several hours in year 1.
    EXPECT_NEAR((NthNewMoon(24724) - withDeltaT) * 86400, 63.8, 1.0);
    EXPECT_GT((NthNewMoon(0) - zeroWith) * 24, 2.0);
    EXPECT_EQ(NewMoonZero, NthNewMoon(0));
}

// Every new moon and full moon from 1900 to 2100, as computed by PyEphem.
TEST_F(NewMoons, AgreeWithIndependentEphemeris) {
    const auto rows = testing::ReadCsvRows(ORV_SOURCE_DIR "/tests/fixtures/moon_phases_1900_2100.csv");
    ASSERT_GT(rows.size(), 4900u);
    double worst = 0;
    for (const auto& row : rows) {
        const double expected = MomentOfJD(std::stod(row[1]));
        const double found = row[0] == "new" ? NewMoonAfter(expected - 0.5) : PhaseAfter(expected - 0.5, 180);
        worst = std::max(worst, std::abs(found - expected));
        ASSERT_NEAR(found, expected, 2 * Minute) << row[0] << " moon of " << row[2];
        if (row[0] == "new") {
            ASSERT_EQ(NewMoonBefore(expected + 0.5), found) << row[2];
        }
    }
    RecordProperty("worst_minutes", std::to_string(worst / Minute));
}

TEST_F(NewMoons, NewMoonAfterAndBeforeAreStrict) {
    const double m = NthNewMoon(24724);
    EXPECT_EQ(NewMoonAfter(m), NthNewMoon(24725));
    EXPECT_EQ(NewMoonBefore(m), NthNewMoon(24723));
    EXPECT_EQ(NewMoonAfter(m - 1e-4), m);
    EXPECT_EQ(NewMoonBefore(m + 1e-4), m);
    // Far from 2000 as well: a new moon of year 1 and one of year 3000.
    for (const int32_t n : {5, 37097}) {
        const double t = NthNewMoon(n);
        EXPECT_EQ(NewMoonAfter(t), NthNewMoon(n + 1));
        EXPECT_EQ(NewMoonBefore(t), NthNewMoon(n - 1));
    }
}

TEST_F(NewMoons, PhaseAfterOwnPhaseReturnsTheMoment) {
    for (const double jd : {2415020.3, 2451545.0, 2451560.7, 2460000.1, 2488000.9}) {
        const double t = MomentOfJD(jd);
        EXPECT_NEAR(PhaseAfter(t, lunar::Phase(t)), t, 1e-5) << jd;
        EXPECT_NEAR(PhaseBefore(t, lunar::Phase(t)), t, 1e-5) << jd;
    }
}

TEST_F(NewMoons, PhaseSearchesFindTheAskedPhase) {
    const double t = MomentOfJD(2451545.0);
    const double now = lunar::Phase(t);
    struct Case {
        double phi;
        double expectedPhase;
    };
    const Case cases[] = {{0, 0}, {90, 90}, {180, 180}, {270, 270}, {360, 0}, {-90, 270}, {450, 90}, {now - 0.5, now - 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phi);
        const double after = PhaseAfter(t, c.phi);
        EXPECT_GE(after, t);
        EXPECT_LT(after, t + 30.5);
        EXPECT_NEAR(PhaseMiss(lunar::Phase(after), c.expectedPhase), 0, 2e-4);
        const double before = PhaseBefore(t, c.phi);
        EXPECT_LE(before, t);
        EXPECT_GT(before, t - 30.5);
        EXPECT_NEAR(PhaseMiss(lunar::Phase(before), c.expectedPhase), 0, 2e-4);
    }
    // Just below the present phase: about one synodic month later.
    EXPECT_NEAR(PhaseAfter(t, now - 0.5) - t, SynodicMonth - 0.5 / 12.19, 0.7);
}

TEST_F(NewMoons, JumpTithiStepsBetweenBoundaries) {
    const double start = PhaseAfter(NthNewMoon(24724) - 0.5, 0);  // on the boundary at 0 degrees
    double t = start;
    for (int i = 1; i <= 31; ++i) {
        const double next = JumpTithi(t, 1);
        ASSERT_GT(next, t);
        ASSERT_NEAR(PhaseMiss(lunar::Phase(next), Modulo(12.0 * i, 360)), 0, 2e-4) << i;
        t = next;
    }
    // Thirty tithis make a lunation; the 31st boundary is again at 12 degrees.
    for (int i = 30; i >= 1; --i) {
        const double previous = JumpTithi(t, -1);
        ASSERT_LT(previous, t);
        ASSERT_NEAR(PhaseMiss(lunar::Phase(previous), Modulo(12.0 * i, 360)), 0, 2e-4) << i;
        t = previous;
    }
    EXPECT_NEAR(JumpTithi(t, -1), start, 2e-5);
    // 0.4 degree before a boundary, Next goes to that boundary (about 47 minutes on).
    const double nearBoundary = PhaseBefore(start + 10, 119.6);
    const double boundary = JumpTithi(nearBoundary, 1);
    EXPECT_NEAR(PhaseMiss(lunar::Phase(boundary), 120), 0, 2e-4);
    EXPECT_LT(boundary - nearBoundary, 0.1);
}

TEST_F(NewMoons, JumpCycles) {
    const double newMoon = NthNewMoon(24724);
    // Half a cycle turns a new moon into the next full moon (the phase of the new moon moment
    // shifted by 180 degrees: the two series agree to a few thousandths of a degree).
    const double full = JumpCycles(newMoon, 0.5);
    EXPECT_NEAR(PhaseMiss(lunar::Phase(full), lunar::Phase(newMoon) + 180), 0, 2e-4);
    EXPECT_NEAR(PhaseMiss(lunar::Phase(full), 180), 0, 0.01);
    EXPECT_NEAR(full, PhaseAfter(newMoon + 1, 180), 0.001);
    EXPECT_GT(full - newMoon, 13.5);
    EXPECT_LT(full - newMoon, 16.0);
    // Whole cycles keep the phase and move about a month each, either way.
    const double t = MomentOfJD(2451560.3);
    for (const double cycles : {1.0, 2.0, -1.0, 12.0}) {
        SCOPED_TRACE(cycles);
        const double jumped = JumpCycles(t, cycles);
        EXPECT_NEAR(PhaseMiss(lunar::Phase(jumped), lunar::Phase(t)), 0, 2e-4);
        EXPECT_NEAR(jumped - t, cycles * SynodicMonth, 1.0);
    }
    // A quarter cycle back: about a quarter lunation earlier, phase 90 degrees less.
    const double back = JumpCycles(t, -0.25);
    EXPECT_NEAR(PhaseMiss(lunar::Phase(back), lunar::Phase(t) - 90), 0, 2e-4);
    EXPECT_NEAR(back - t, -SynodicMonth / 4, 1.5);
    // From a new moon, one cycle is the next new moon.
    EXPECT_NEAR(JumpCycles(newMoon, 1), NthNewMoon(24725), 1 * Minute);
}

}  // namespace
}  // namespace orv
