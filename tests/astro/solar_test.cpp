// The Sun's position, nutation, obliquity, equation of time and sidereal time against Meeus'
// worked examples (Astronomical Algorithms), and the longitude search against PyEphem.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "almanac/startup_state.h"
#include "astro/astro_tables.h"
#include "astro/solar.h"
#include "astro/time_scales.h"
#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {
namespace {

class Solar : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

constexpr double Minute = 1.0 / 1440;

TEST_F(Solar, NutationOfMeeusExample22a) {
    // 1987 April 10, 0h TT: delta psi = -3.788".
    EXPECT_NEAR(Nutation(-0.127296372348, true) * 3600, -3.788, 0.0005);
    // The same instant given as a UT moment, Delta T off so that UT is TT.
    SetDeltaTDisabled(true);
    EXPECT_NEAR(Nutation(JDToFixed(2446895.5), false) * 3600, -3.788, 0.0005);
    // Mean obliquity of the same example: 23 deg 26' 27.407".
    EXPECT_NEAR(Obliquity(JDToFixed(2446895.5)), 23 + 26 / 60.0 + 27.407 / 3600, 0.000001);
    EXPECT_DOUBLE_EQ(Obliquity(J2000), 84381.448 / 3600);
}

// The plain sum of (coefficient + rate c) sin(argument) over the 63 rows of the nutation, degrees.
double PlainNutation(double c) {
    const double c2 = c * c, c3 = c2 * c;
    const double d = 297.85036 + 445267.11148 * c - 0.0019142 * c2 + c3 / 189474;
    const double m = 357.52772 + 35999.05034 * c - 0.0001603 * c2 - c3 / 300000;
    const double mp = 134.96298 + 477198.867398 * c + 0.0086972 * c2 + c3 / 56250;
    const double f = 93.27191 + 483202.017538 * c - 0.0036825 * c2 + c3 / 327270;
    const double om = 125.04452 - 1934.136261 * c + 0.0020708 * c2 + c3 / 450000;
    double psi = 0;
    for (const NutationTerm& t : NutationTerms)
        psi += (t.coefficient + t.rate * c) * SinDegrees(t.d * d + t.m * m + t.mprime * mp + t.f * f + t.omega * om);
    return psi / 10000 / 3600;
}

TEST_F(Solar, NutationEqualsTheTermByTermSum) {
    // The series is summed with the addition theorem; it must give the plain sum of
    // (coefficient + rate c) sin(argument) over the 63 rows.
    for (double c = -60; c <= 60; c += 0.731) EXPECT_NEAR(Nutation(c, true), PlainNutation(c), 1e-12) << c;
}

// The longitude as the series defines it, term by term with the program's own sine.
double PlainUnreducedLongitude(double c) {
    double s = 0;
    for (const SolarLongitudeTerm& t : SolarLongitudeTerms) s += t.amplitude * SinDegrees(t.phase + t.rate * c);
    const double aberration = 0.0000974 * CosDegrees(177.63 + 35999.01848 * c) - 0.005575;
    return 282.7771834 + 36000.76953744 * c + 5.72957795130823E-06 * s + aberration + PlainNutation(c);
}

TEST_F(Solar, LongitudeEqualsItsSeriesOverTheSupportedRange) {
    // Within 1e-12 degree, beyond the rounding unit of the sum itself (which grows with c to
    // 5e-10 degree at the ends of the range).
    for (double m = MinFixedDay; m <= MaxFixedDay; m += 997.13) {
        const double c = JulianCenturies(m);
        const double plain = PlainUnreducedLongitude(c);
        const double unreduced = SolarLongitude(c, false, true);
        const double rounding = std::nextafter(std::fabs(plain), HUGE_VAL) - std::fabs(plain);
        ASSERT_NEAR(unreduced, plain, 1e-12 + rounding) << "c = " << c;
        const double reduced = SolarLongitude(m);
        ASSERT_NEAR(reduced, Modulo(plain, 360), 1e-12 + rounding) << "c = " << c;
    }
}

TEST_F(Solar, SunOfMeeusExample25a) {
    // 1992 October 13, 0h TT: apparent longitude 199.907372 deg and declination -7.783872 deg
    // (example 25.b, full VSOP87), equation of time +13m 42.6s (example 28.b).
    SetDeltaTDisabled(true);
    const double m = JDToFixed(2448908.5);
    EXPECT_NEAR(SolarLongitude(m), 199.907372, 0.0015);
    EXPECT_NEAR(SolarDeclination(m), -7.783872, 0.0005);
    EXPECT_NEAR(EquationOfTime(m) * 1440, 13 + 42.6 / 60, 0.02);
}

TEST_F(Solar, LongitudeFirstCallIsNotACachedZero) {
    SetDeltaTDisabled(true);
    const double first = SolarLongitude(J2000);
    EXPECT_GT(first, 280);
    EXPECT_LT(first, 281);
    // Reduce false gives the unreduced sum at the same key; the cache tells the two apart.
    const double c = JulianCenturies(J2000 + 36525 * 3);
    const double unreduced = SolarLongitude(c, false, true);
    EXPECT_GT(unreduced, 360);
    EXPECT_NEAR(SolarLongitude(c, true, true), std::fmod(unreduced, 360), 1e-9);
    EXPECT_EQ(SolarLongitude(c, false, true), unreduced);
}

TEST_F(Solar, LongitudeStaysReducedAndEquationOfTimeBounded) {
    for (double m = J2000 - 3000000; m < J2000 + 3000000; m += 7919.37) {
        const double lon = SolarLongitude(m);
        EXPECT_GE(lon, 0);
        EXPECT_LT(lon, 360);
        EXPECT_LE(std::fabs(EquationOfTime(m)), 0.5);
        EXPECT_GE(SolarDeclination(m), -24.3);
        EXPECT_LE(SolarDeclination(m), 24.3);
    }
    // About -3.30 minutes at J2000.
    EXPECT_NEAR(EquationOfTime(J2000) * 1440, -3.30, 0.02);
}

TEST_F(Solar, SiderealTimeOfMeeusExamples12aAnd12b) {
    const double midnight = JDToFixed(2446895.5);  // 1987 April 10, 0h UT
    EXPECT_NEAR(SiderealFromMoment(midnight), 197.693195, 0.000002);
    EXPECT_NEAR(MeanSiderealTime(midnight), 197.693195, 0.000002);
    // Apparent: 13h 10m 46.1351s with the true obliquity; the mean one differs by 0.00001 s.
    EXPECT_NEAR(ApparentSiderealTime(midnight), (13 + 10 / 60.0 + 46.1351 / 3600) * 15, 0.00001);
    EXPECT_NEAR(SiderealFromMoment(JDToFixed(2446896.30625)), 128.7378734, 0.000002);
    EXPECT_NEAR(MeanSiderealTime(JDToFixed(2446896.30625)), 128.7378734, 0.000002);
}

TEST_F(Solar, PerigeeAndApogee) {
    // The Earth's mean perihelion at J2000.0 is 102.93735 deg; the Sun is opposite.
    SetDeltaTDisabled(true);
    EXPECT_NEAR(SolarPerigeeLongitude(J2000), 282.93734808, 1e-9);
    EXPECT_NEAR(SolarApogeeLongitude(J2000), 102.93734808, 1e-9);
    // It advances about 1.72 deg a century.
    EXPECT_NEAR(SolarPerigeeLongitude(J2000 + 36525) - SolarPerigeeLongitude(J2000), 1.7195, 0.001);
}

// One equinox or solstice of the PyEphem fixture.
struct SeasonFixture {
    int year;
    int longitude;
    double jdUT;
};

std::vector<SeasonFixture> ReadEquinoxFixture() {
    std::ifstream in(ORV_SOURCE_DIR "/tests/fixtures/equinoxes_1800_2100.csv");
    std::vector<SeasonFixture> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        SeasonFixture r{};
        char comma;
        if (fields >> r.year >> comma >> r.longitude >> comma >> r.jdUT) rows.push_back(r);
    }
    return rows;
}

TEST_F(Solar, EquinoxesAndSolsticesAgreeWithPyEphem) {
    const auto rows = ReadEquinoxFixture();
    ASSERT_EQ(rows.size(), 301u * 4);
    double worst = 0;
    for (const auto& r : rows) {
        const double expected = JDToFixed(r.jdUT);
        const double found = SolarLongitudeAfter(expected - 20, r.longitude);
        worst = std::max(worst, std::fabs(found - expected));
        EXPECT_NEAR(found, expected, 2 * Minute) << r.year << " at " << r.longitude;
    }
    RecordProperty("worst_minutes", std::to_string(worst / Minute));
}

TEST_F(Solar, MarchEquinox2026) {
    // 20 March 2026, 14:46 UT.
    const double found = SolarLongitudeAfter(JDToFixed(2461101.5), 0);
    EXPECT_NEAR(found, JDToFixed(2461119.5) + (14 + 46 / 60.0) / 24, 1.5 * Minute);
}

TEST_F(Solar, LongitudeSearchEdges) {
    const double m = J2000 + 1234.5678;
    const double lon = SolarLongitude(m);
    EXPECT_NEAR(SolarLongitudeAfter(m, lon), m, 0.00001);
    EXPECT_EQ(SolarLongitudeAfter(m, 360), SolarLongitudeAfter(m, 0));
    for (double lambda : {0.0, 45.0, 90.0, 180.0, 270.0, 359.0}) {
        const double after = SolarLongitudeAfter(m, lambda);
        EXPECT_GE(after, m);
        EXPECT_LT(after - m, 366);
        EXPECT_NEAR(std::remainder(SolarLongitude(after) - lambda, 360), 0, 0.0002) << lambda;
        const double prior = EstimatePriorSolarLongitude(m, lambda);
        EXPECT_LE(prior, m);
        // One correction at the mean rate leaves the estimate within a day of the last passage.
        const double passage = SolarLongitudeAfter(prior - 2, lambda);
        EXPECT_LE(passage, m);
        EXPECT_NEAR(prior, passage, 1.0) << lambda;
    }
}

// The search as the bisection defines it: twenty halvings of a ten-day window, each decided from
// the longitude at the midpoint.
double PlainSolarLongitudeAfter(double moment, double lambda) {
    const double tau = moment + 365.242189 / 360 * Modulo(lambda - SolarLongitude(moment, true, false), 360);
    double lo = MaxValue(moment, tau - 5);
    double hi = tau + 5;
    for (;;) {
        const double mid = (lo + hi) / 2;
        if (hi - lo < 0.00001) return mid;
        if (Modulo(SolarLongitude(mid, true, false) - lambda, 360) < 180)
            hi = mid;
        else
            lo = mid;
    }
}

TEST_F(Solar, LongitudeSearchReturnsThePlainBisectionsMoment) {
    // 1200 events over the supported range: longitudes on and off the seasons (360 too), and
    // searches that start anywhere up to a year before the passage, just before it, on it and
    // a moment after it.
    int events = 0;
    double previous = 0;
    double previousLambda = 0;
    for (int i = 0; i < 1200; ++i) {
        const double year = -6900 + i * 15.6;
        double lambda = i % 5 == 0 ? 90.0 * (i % 20 / 5) : i % 7 == 0 ? 360 : std::fmod(i * 37.21, 360);
        double start = J2000 + (year - 2000) * 365.2422 + std::fmod(i * 7.77, 400);
        const int again = i % 11;
        if (again >= 3 && again <= 5) {
            // On the passage found last, a moment before it, or just after it.
            lambda = previousLambda;
            start = previous + (again == 3 ? 0 : again == 4 ? -1e-6 : 2e-5);
        }
        const double fast = SolarLongitudeAfter(start, lambda);
        const double plain = PlainSolarLongitudeAfter(start, lambda);
        ASSERT_EQ(fast, plain) << "from " << start << " to " << lambda;
        previous = fast;
        previousLambda = lambda;
        ++events;
    }
    EXPECT_EQ(events, 1200);
}

TEST_F(Solar, LongitudeSearchEndsOnMomentsItCannotHalve) {
    // No hang for a moment that is not a number or whose spacing exceeds the precision.
    EXPECT_TRUE(std::isnan(SolarLongitudeAfter(std::nan(""), 90)));
    EXPECT_GE(SolarLongitudeAfter(1e13, 90), 1e13);
    // The never value is outside the contract (Delta T alone overflows the series there), but
    // the search still returns.
    const double never = SolarLongitudeAfter(Never, 0);
    EXPECT_TRUE(std::isnan(never) || never >= Never);
}

}  // namespace
}  // namespace orv
