#include "astro/new_moons.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "astro/harmonics.h"
#include "astro/moon_tables.h"
#include "astro/radian_sincos.h"
#include "astro/seasons.h"
#include "astro/time_scales.h"
#include "foundation/checked.h"
#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {
namespace {

constexpr double MeanSynodicMonth = 29.530588853;
constexpr double DaysPerDegree = MeanSynodicMonth / 360;
constexpr int32_t NewMoonOf2000 = 24724;  // the number of the new moon of 6 January 2000
constexpr double LunationsPerCentury = 1236.85;

// The last new moon computed, tagged with the Delta T setting and the J2000 of the numbering it
// was computed under; under another numbering it is J2000 plus the same offset.
struct LastNewMoon {
    bool filled = false;
    int32_t n = 0;
    bool deltaTDisabled = false;
    double j2000 = 0;
    double result = 0;
};
// Global cache; ResetNewMoonCaches (called by ResetAstroState) empties it and the tags below.
LastNewMoon lastNewMoon;

// The Delta T setting and J2000 under which NewMoonZero was filled: a value left over from
// another setting or numbering is computed afresh rather than trusted.
bool zeroDeltaTDisabled = false;
double zeroJ2000 = 0;

bool NewMoonZeroCurrent() { return NewMoonZero != 0 && zeroDeltaTDisabled == DeltaTDisabled && zeroJ2000 == J2000; }

// The bisection shared by the phase searches: the phase crosses phi once inside [a, b].
double BisectPhase(double a, double b, double phi) {
    for (;;) {
        const double x = (a + b) / 2;
        if (b - a < 0.00001) return x;
        if (Modulo(lunar::Phase(x) - phi, 360) >= 180) {
            a = x;
        } else {
            b = x;
        }
    }
}

}  // namespace

double PhaseAfter(double tee, double phi) {
    const double tau = tee + DaysPerDegree * Modulo(phi - lunar::Phase(tee), 360);
    return BisectPhase(MaxValue({tee, tau - 2}), tau + 2, phi);
}

double PhaseBefore(double tee, double phi) {
    const double tau = tee - DaysPerDegree * Modulo(lunar::Phase(tee) - phi, 360);
    return BisectPhase(tau - 2, MinValue({tee, tau + 2}), phi);
}

double JumpTithi(double thisMoment, int16_t plusOrMinus) {
    const double p = RoundHalfEven(lunar::Phase(thisMoment) * 1000) / 1000;
    double t = Modulo(p, 360) / 12;
    if (t == Floor(t)) t += plusOrMinus;
    if (plusOrMinus >= 0) return PhaseAfter(thisMoment, Ceiling(t) * 12);
    return PhaseBefore(thisMoment, Floor(t) * 12);
}

double JumpCycles(double thisMoment, double cyclesToJump) {
    double p = lunar::Phase(thisMoment);
    const double whole = cyclesToJump < 0 ? Ceiling(cyclesToJump) : Floor(cyclesToJump);
    const double fraction = cyclesToJump - whole;
    if (fraction != 0) p = Modulo(p + 360 * fraction, 360);
    const double start = ClampToSupportedRange(thisMoment + cyclesToJump * MeanSynodicMonth - 10);
    return PhaseAfter(start, p);
}

double ApproxNthMoon(double tee) {
    return RoundHalfEven((tee - NthNewMoon(0)) / MeanSynodicMonth - lunar::Phase(tee) / 360);
}

double NewMoonAfter(double tee) {
    int32_t k = ToInt32(ApproxNthMoon(tee)) + 2;
    double m = NthNewMoon(k);
    // The estimate is never off by more than a lunation; should it be, walk up first.
    while (m <= tee) m = NthNewMoon(++k);
    for (;;) {
        const double earlier = NthNewMoon(k - 1);
        if (earlier <= tee) return m;
        m = earlier;
        --k;
    }
}

double NewMoonBefore(double tee) {
    int32_t k = ToInt32(ApproxNthMoon(tee)) - 1;
    double m = NthNewMoon(k);
    while (m >= tee) m = NthNewMoon(--k);
    for (;;) {
        const double later = NthNewMoon(k + 1);
        if (later >= tee) return m;
        m = later;
        ++k;
    }
}

double NthNewMoonTT(int32_t n) {
    const double k = static_cast<double>(n) - NewMoonOf2000;
    const double c = k / LunationsPerCentury;
    const double c2 = c * c;
    const double c3 = c2 * c;
    const double c4 = c3 * c;
    const double approx = GregorianEpoch + 730124.59765 + 36524.908831491 * c + 0.0001536 * c2 -
                          0.00000015 * c3 + 0.00000000073 * c4;
    const double e = 1 - 0.002516 * c - 0.0000074 * c2;
    const double sunAnomaly = 2.5534 + 35998.960422026496 * c - 0.0000218 * c2 - 0.00000011 * c3;
    const double moonAnomaly =
        201.5643 + 477197.67640106793 * c + 0.0107438 * c2 + 0.00001239 * c3 - 0.000000058 * c4;
    const double latitudeArg =
        160.7108 + 483200.81131396897 * c - 0.0016341 * c2 - 0.00000227 * c3 + 0.000000011 * c4;
    const double node = 124.7746 - 1934.1313612299998 * c + 0.0020691 * c2 + 0.00000215 * c3;

    // The eighteen sines all at once, two to a vector, with the cosines of the first pairs: the three
    // arguments of the harmonics, the node, A1 and the thirteen other planetary arguments, in radians
    // as lunar::SeriesSin takes them.
    constexpr std::size_t kAngles = 5 + lunar::tables::PlanetaryTerms.size();
    static_assert(kAngles % 2 == 0);
    const auto& planetary = lunar::tables::PlanetaryTerms;
    const auto& a1 = lunar::tables::NewMoonA1;
    std::array<double, kAngles> radians{
        sunAnomaly * lunar::RadiansPerDegree, moonAnomaly * lunar::RadiansPerDegree,
        latitudeArg * lunar::RadiansPerDegree, node * lunar::RadiansPerDegree,
        (a1.constant + a1.rate * k + lunar::tables::NewMoonA1SquaredCenturies * c2) * lunar::RadiansPerDegree};
    for (std::size_t i = 0; i < planetary.size(); ++i)
        radians[5 + i] = (planetary[i].constant + planetary[i].rate * k) * lunar::RadiansPerDegree;
    std::array<double, kAngles> sines;
    std::array<double, 4> cosines;
    bool inRange = true;
    for (std::size_t i = 0; i < kAngles; i += 2) {
        const lunar::SinCos2 v = lunar::SinCosRadians2(Double2{radians[i], radians[i + 1]});
        sines[i] = v.sin[0];
        sines[i + 1] = v.sin[1];
        if (i < cosines.size()) {
            cosines[i] = v.cos[0];
            cosines[i + 1] = v.cos[1];
        }
        inRange = inRange && std::fabs(radians[i]) <= lunar::kRadianSinCosLimit &&
                  std::fabs(radians[i + 1]) <= lunar::kRadianSinCosLimit;
    }
    // Far outside the supported range, where the fitted sine and cosine are not made to serve,
    // the library's take over.
    if (!inRange) {
        for (std::size_t i = 0; i < kAngles; ++i) sines[i] = std::sin(radians[i]);
        for (std::size_t i = 0; i < cosines.size(); ++i) cosines[i] = std::cos(radians[i]);
    }

    const lunar::Harmonics m(cosines[0], sines[0]);
    const lunar::Harmonics mPrime(cosines[1], sines[1]);
    const lunar::Harmonics f(cosines[2], sines[2]);
    double correction = lunar::tables::NewMoonNodeCoefficient * sines[3];
    for (const auto& t : lunar::tables::NewMoonTerms) {
        double cosArg = m.Cos(t.m);
        double sinArg = m.Sin(t.m);
        lunar::Rotate(cosArg, sinArg, mPrime.Cos(t.mPrime), mPrime.Sin(t.mPrime));
        lunar::Rotate(cosArg, sinArg, f.Cos(t.f), f.Sin(t.f));
        const double factor = t.ePower == 1 ? e : t.ePower == 2 ? e * e : 1.0;
        correction += t.coefficient * factor * sinArg;
    }

    const double extra = a1.amplitude * sines[4];
    double additional = 0;
    for (std::size_t i = 0; i < planetary.size(); ++i) additional += planetary[i].amplitude * sines[5 + i];

    return approx + correction + extra + additional;
}

double NthNewMoon(int32_t n) {
    if (n == 0 && NewMoonZeroCurrent()) return NewMoonZero;
    double result = 0;
    if (lastNewMoon.filled && lastNewMoon.n == n && lastNewMoon.deltaTDisabled == DeltaTDisabled) {
        result = lastNewMoon.j2000 == J2000 ? lastNewMoon.result : J2000 + (lastNewMoon.result - lastNewMoon.j2000);
    } else {
        result = DynamicalToUniversal(NthNewMoonTT(n));
        lastNewMoon = {true, n, DeltaTDisabled, J2000, result};
    }
    if (n == 0) {
        NewMoonZero = result;
        zeroDeltaTDisabled = DeltaTDisabled;
        zeroJ2000 = J2000;
    }
    return result;
}

void ResetNewMoonCaches() {
    lastNewMoon = {};
    zeroDeltaTDisabled = false;
    zeroJ2000 = 0;
}

}  // namespace orv
