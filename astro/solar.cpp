#include "astro/solar.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "astro/astro_tables.h"
#include "astro/time_scales.h"
#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {
namespace {

// A one-entry cache keyed on the Julian centuries c of the last computation. It answers only for
// a key it computed: it starts empty.
struct CenturyCache {
    bool full = false;
    double c = 0;
    double value = 0;
    bool Holds(double key) const { return full && c == key; }
    void Keep(double key, double v) {
        full = true;
        c = key;
        value = v;
    }
};

struct LongitudeCache : CenturyCache {
    bool reduce = false;
};

// Global caches of this file; ResetSolarCaches (called by ResetAstroState) empties them.
LongitudeCache longitudeCache;
CenturyCache nutationCache;
CenturyCache aberrationCache;
CenturyCache equationOfTimeCache;

// A rotation by an angle: its cosine and sine.
struct Turn {
    double cos, sin;
};
Turn Times(Turn a, Turn b) { return {a.cos * b.cos - a.sin * b.sin, a.sin * b.cos + a.cos * b.sin}; }
// Largest multiple of a fundamental argument in the nutation series.
constexpr int MaxMultiple = 3;

double Centuries(double moment, bool isCenturies) { return isCenturies ? moment : JulianCenturies(moment); }

// Mean rate of the Sun, days per degree of longitude.
constexpr double DaysPerDegree = 365.242189 / 360;

// Julian centuries within which the series take their sines from SeriesSinDegrees2 and
// SeriesCosDegrees2: there every argument stays far below the 2^50 degrees up to which they
// serve. Beyond, the library's sine and cosine are used.
constexpr double FastCenturies = 1e6;

// The Sun's longitude series by columns, two terms to a pair (the 50th term is empty): the
// amplitudes (1e-7 radian), phases and rates, and the amplitudes times the rates in radians for
// the derivative.
struct LongitudeColumns {
    Double2 amplitude[25], phase[25], rate[25], amplitudeRate[25];
};
const LongitudeColumns& Longitude() {
    static const LongitudeColumns columns = [] {
        LongitudeColumns t{};
        for (size_t i = 0; i < SolarLongitudeTerms.size(); ++i) {
            const SolarLongitudeTerm& term = SolarLongitudeTerms[i];
            t.amplitude[i / 2][i % 2] = term.amplitude;
            t.phase[i / 2][i % 2] = term.phase;
            t.rate[i / 2][i % 2] = term.rate;
            t.amplitudeRate[i / 2][i % 2] = term.amplitude * term.rate * 0.0174532925199433;
        }
        return t;
    }();
    return columns;
}

// The nutation rows grouped for the addition theorem. The part d D + m M of a row's argument
// takes 13 distinct values over the 63 rows and the part m' M' + f F + omega Omega 24, so the
// turns of these parts are formed once each from the powers of the five angles' turns, and each
// row's sine is then one product: sin(a + b) = sin a cos b + cos a sin b.
struct NutationGroups {
    int sunCount = 0, moonCount = 0;
    std::array<std::array<int, 2>, 63> sun{};   // distinct (d, m)
    std::array<std::array<int, 3>, 63> moon{};  // distinct (m', f, omega)
    std::array<uint8_t, 63> sunOf{}, moonOf{};  // each row's entries
};
const NutationGroups& Groups() {
    static const NutationGroups groups = [] {
        NutationGroups g;
        const auto find = [](auto& list, int& count, const auto& key) {
            for (int i = 0; i < count; ++i)
                if (list[static_cast<size_t>(i)] == key) return static_cast<uint8_t>(i);
            list[static_cast<size_t>(count)] = key;
            return static_cast<uint8_t>(count++);
        };
        for (size_t i = 0; i < NutationTerms.size(); ++i) {
            const NutationTerm& t = NutationTerms[i];
            g.sunOf[i] = find(g.sun, g.sunCount, std::array<int, 2>{t.d, t.m});
            g.moonOf[i] = find(g.moon, g.moonCount, std::array<int, 3>{t.mprime, t.f, t.omega});
        }
        return g;
    }();
    return groups;
}

// The unreduced longitude of the Sun at c, the sum SolarLongitude makes; with rate given, also
// an estimate of its rate in degrees per Julian century (the series and the mean motion; the
// nutation and aberration, which change it by under a ten-thousandth, are left out).
template <bool WithRate>
double UnreducedLongitude(double c, double* rate = nullptr) {
    double s = 0;
    if (std::fabs(c) < FastCenturies) {
        const LongitudeColumns& t = Longitude();
        Double2 sum = {0, 0};
        Double2 derivative = {0, 0};
        for (int i = 0; i < 25; ++i) {
            const Double2 angle = t.phase[i] + t.rate[i] * c;
            sum += t.amplitude[i] * SeriesSinDegrees2(angle);
            if constexpr (WithRate) derivative += t.amplitudeRate[i] * SeriesCosDegrees2(angle);
        }
        s = sum[0] + sum[1];
        // 5.72957795130823E-06 turns units of 1e-7 radian into degrees.
        if constexpr (WithRate) *rate = 36000.76953744 + 5.72957795130823E-06 * (derivative[0] + derivative[1]);
    } else {
        for (const SolarLongitudeTerm& t : SolarLongitudeTerms) s += t.amplitude * SeriesSinDegrees(t.phase + t.rate * c);
        if constexpr (WithRate) *rate = 36000.76953744;
    }
    return 282.7771834 + 36000.76953744 * c + 5.72957795130823E-06 * s + Aberration(c, true) + Nutation(c, true);
}

// Bisection steps whose midpoint lies farther than this from the computed passage are decided
// without the series (days). The longitude as computed departs from a smooth increasing function
// by rounding alone, under 1e-9 degree within MaxBracketCenturies of J2000, and the Sun moves
// about a degree a day, so the margin is a hundred times what it needs to be.
constexpr double BracketMargin = 1e-7;
constexpr double MaxBracketCenturies = 200;

// The moment near tau at which the computed longitude reaches lambda, found by Newton's method
// from tau; NaN when the iteration does not settle (the caller then decides every step from the
// series). A step of at most 1e-6 day leaves an error below 1e-10 day: the longitude's curvature
// (under 0.001 degree per day squared) squares the step, and the neglected part of the rate
// (under 1e-4 of it) scales it.
double PassageNear(double tau, double lambda) {
    double x = tau;
    for (int i = 0; i < 8; ++i) {
        const double c = JulianCenturies(x);
        if (!(std::fabs(c) < MaxBracketCenturies)) break;
        double rate = 0;
        double d = UnreducedLongitude<true>(c, &rate) - lambda;
        d -= 360 * std::floor(d / 360 + 0.5);
        const double step = -d / (rate / 36525);
        x += step;
        if (std::fabs(step) <= 1e-6) return x;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

void ResetSolarCaches() {
    longitudeCache = LongitudeCache{};
    nutationCache = CenturyCache{};
    aberrationCache = CenturyCache{};
    equationOfTimeCache = CenturyCache{};
}

double SolarLongitude(double moment, bool reduce, bool isCenturies) {
    const double c = Centuries(moment, isCenturies);
    if (longitudeCache.Holds(c) && longitudeCache.reduce == reduce) return longitudeCache.value;
    double lambda = UnreducedLongitude<false>(c);
    if (reduce) lambda = Modulo(lambda, 360);
    longitudeCache.Keep(c, lambda);
    longitudeCache.reduce = reduce;
    return lambda;
}

double Aberration(double moment, bool isCenturies) {
    const double c = Centuries(moment, isCenturies);
    if (aberrationCache.Holds(c)) return aberrationCache.value;
    const double angle = 177.63 + 35999.01848 * c;
    const double value =
        0.0000974 * (std::fabs(c) < FastCenturies ? SeriesCosDegreesFast(angle) : CosDegrees(angle)) - 0.005575;
    aberrationCache.Keep(c, value);
    return value;
}

double Nutation(double moment, bool isCenturies) {
    const double c = Centuries(moment, isCenturies);
    if (nutationCache.Holds(c)) return nutationCache.value;
    const double c2 = c * c;
    const double c3 = c2 * c;
    // Fundamental arguments, degrees.
    const double d = 297.85036 + 445267.11148 * c - 0.0019142 * c2 + c3 / 189474;   // Moon's elongation
    const double m = 357.52772 + 35999.05034 * c - 0.0001603 * c2 - c3 / 300000;    // Sun's anomaly
    const double mp = 134.96298 + 477198.867398 * c + 0.0086972 * c2 + c3 / 56250;  // Moon's anomaly
    const double f = 93.27191 + 483202.017538 * c - 0.0036825 * c2 + c3 / 327270;   // Moon's latitude arg.
    const double om = 125.04452 - 1934.136261 * c + 0.0020708 * c2 + c3 / 450000;   // Moon's node
    // The turns of the five angles and of their multiples up to the largest in the series
    // (negative multiples are the mirror images).
    Turn powers[5][2 * MaxMultiple + 1];
    const double angles[5] = {d, m, mp, f, om};
    if (std::fabs(c) < FastCenturies) {
        const Double2 sines[3] = {SeriesSinDegrees2(Double2{d, m}), SeriesSinDegrees2(Double2{mp, f}),
                                  SeriesSinDegrees2(Double2{om, om})};
        const Double2 cosines[3] = {SeriesCosDegrees2(Double2{d, m}), SeriesCosDegrees2(Double2{mp, f}),
                                    SeriesCosDegrees2(Double2{om, om})};
        for (int a = 0; a < 5; ++a) powers[a][MaxMultiple + 1] = {cosines[a / 2][a % 2], sines[a / 2][a % 2]};
    } else {
        for (int a = 0; a < 5; ++a)
            powers[a][MaxMultiple + 1] = {SeriesCosDegrees(angles[a]), SeriesSinDegrees(angles[a])};
    }
    for (int a = 0; a < 5; ++a) {
        Turn* p = powers[a] + MaxMultiple;
        p[0] = {1, 0};
        for (int k = 2; k <= MaxMultiple; ++k) p[k] = Times(p[k - 1], p[1]);
        for (int k = 1; k <= MaxMultiple; ++k) p[-k] = {p[k].cos, -p[k].sin};
    }
    const NutationGroups& g = Groups();
    Turn sun[63];
    Turn moon[63];
    for (int i = 0; i < g.sunCount; ++i) {
        const auto& k = g.sun[static_cast<size_t>(i)];
        sun[i] = Times(powers[0][MaxMultiple + k[0]], powers[1][MaxMultiple + k[1]]);
    }
    for (int i = 0; i < g.moonCount; ++i) {
        const auto& k = g.moon[static_cast<size_t>(i)];
        moon[i] = Times(Times(powers[2][MaxMultiple + k[0]], powers[3][MaxMultiple + k[1]]),
                        powers[4][MaxMultiple + k[2]]);
    }
    double psi = 0;
    for (size_t i = 0; i < NutationTerms.size(); ++i) {
        const NutationTerm& t = NutationTerms[i];
        const Turn& a = sun[g.sunOf[i]];
        const Turn& b = moon[g.moonOf[i]];
        psi += (t.coefficient + t.rate * c) * (a.sin * b.cos + a.cos * b.sin);
    }
    const double value = psi / 10000 / 3600;
    nutationCache.Keep(c, value);
    return value;
}

double Obliquity(double moment) { return ObliquityAtCenturies(JulianCenturies(moment)); }

double ObliquityAtCenturies(double c) {
    return (84381.448 - 46.815 * c - 0.00059 * c * c + 0.001813 * c * c * c) / 3600;
}

double SolarDeclination(double moment) {
    return ArcSinDegrees(SinDegrees(SolarLongitude(moment, true, false)) * SinDegrees(Obliquity(moment)));
}

double EquationOfTime(double moment) {
    const double c = JulianCenturies(moment);
    if (equationOfTimeCache.Holds(c)) return equationOfTimeCache.value;
    const double c2 = c * c;
    const double l0 = 280.46645 + 36000.76983 * c + 0.0003032 * c2;
    const double m = 357.5291 + 35999.0503 * c - 0.0001559 * c2 - 0.00000048 * c2 * c;
    const double e = 0.016708617 - 0.000042037 * c - 0.0000001236 * c2;
    const double tanHalf = TanDegrees(Obliquity(moment) / 2);
    const double y = tanHalf * tanHalf;
    const double eq = (y * SinDegrees(2 * l0) - 2 * e * SinDegrees(m) + 4 * e * y * SinDegrees(m) * CosDegrees(2 * l0) -
                       (y * y / 2) * SinDegrees(4 * l0) - 1.25 * e * e * SinDegrees(2 * m)) /
                      6.28318530717958;
    const double value = Sign(eq) * MinValue({std::fabs(eq), 0.5});
    equationOfTimeCache.Keep(c, value);
    return value;
}

double SiderealFromMoment(double moment) {
    const double c = (moment - J2000) / 36525;
    return Modulo(280.46061837 + 13185000.770053742 * c + 0.000387933 * c * c - c * c * c / 38710000, 360);
}

double MeanSiderealTime(double moment) {
    const double c = (moment - J2000) / 36525;
    return Modulo(280.46061837 + 360.98564736629 * (36525 * c) + 0.000387933 * c * c - c * c * c / 38710000, 360);
}

double ApparentSiderealTime(double moment) {
    const double c = JulianCenturies(moment);
    return ApparentSiderealTime(moment, c, CosDegrees(ObliquityAtCenturies(c)));
}

double ApparentSiderealTime(double moment, double c, double cosObliquity) {
    return MeanSiderealTime(moment) + Nutation(c, true) * cosObliquity;
}

double SolarLongitudeAfter(double moment, double lambda) {
    const double tau = moment + DaysPerDegree * Modulo(lambda - SolarLongitude(moment, true, false), 360);
    double lo = MaxValue({moment, tau - 5});
    double hi = tau + 5;
    // The passage is found first by a few Newton steps. A midpoint clearly before it is a step
    // the Sun has not yet passed, one clearly after it a step it has; only a midpoint within the
    // margin is decided, as every one would be otherwise, from the longitude itself. The halvings
    // are therefore the same, and end on the same moment.
    const double passage = PassageNear(tau, lambda);
    const bool bracketed = std::isfinite(passage);
    const double before = passage - BracketMargin;
    const double after = passage + BracketMargin;
    for (;;) {
        const double mid = (lo + hi) / 2;
        // Besides the 0.00001-day precision, stop when the window cannot be halved any more
        // (moments so large that their spacing exceeds it) or is not a number.
        if (!(hi - lo >= 0.00001) || mid <= lo || mid >= hi) return mid;
        bool passed;
        if (bracketed && mid < before)
            passed = false;
        else if (bracketed && mid > after)
            passed = true;
        else
            passed = Modulo(SolarLongitude(mid, true, false) - lambda, 360) < 180;
        if (passed)
            hi = mid;
        else
            lo = mid;
    }
}

double EstimatePriorSolarLongitude(double moment, double lambda) {
    const double tau = moment - DaysPerDegree * Modulo(SolarLongitude(moment, true, false) - lambda, 360);
    const double delta = Modulo(SolarLongitude(tau, true, false) - lambda + 180, 360) - 180;
    return MinValue({moment, tau - DaysPerDegree * delta});
}

double SolarPerigeeLongitude(double moment) {
    const double t = JulianMillennia(moment);
    const double t2 = t * t;
    const double t3 = t2 * t;
    return Mod360(102.93734808 + 180 +
                  (61900.5529 * t + 164.47797 * t2 - 0.06365 * t3 - 0.1209 * t2 * t2 + 0.00298 * t3 * t2 +
                   0.0002 * t3 * t3) /
                      3600);
}

double SolarApogeeLongitude(double moment) { return Modulo(SolarPerigeeLongitude(moment) + 180, 360); }

}  // namespace orv
