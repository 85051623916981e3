#include "astro/moon_position.h"

#include <cstdlib>

#include "astro/harmonics.h"
#include "astro/moon_tables.h"
#include "astro/solar.h"
#include "astro/time_scales.h"
#include "foundation/numeric.h"

namespace orv::lunar {
namespace {

// The fundamental arguments of the series at c centuries, in degrees, not reduced.
struct Arguments {
    double meanLongitude;  // L'
    double elongation;     // D
    double sunAnomaly;     // M
    double moonAnomaly;    // M'
    double latitudeArg;    // F
    double eccentricity;   // E
};

Arguments ArgumentsAt(double c) {
    const double c2 = c * c;
    const double c3 = c2 * c;
    const double c4 = c3 * c;
    Arguments a;
    a.meanLongitude = 218.3164477 + 481267.88123421 * c - 0.0015786 * c2 + c3 / 538841 - c4 / 65194000;
    a.elongation = 297.8501921 + 445267.1114034 * c - 0.0018819 * c2 + c3 / 545868 - c4 / 113065000;
    a.sunAnomaly = 357.5291092 + 35999.0502909 * c - 0.0001536 * c2 + c3 / 24490000;
    a.moonAnomaly = 134.9633964 + 477198.8675055 * c + 0.0087414 * c2 + c3 / 69699 - c4 / 14712000;
    a.latitudeArg = 93.272095 + 483202.0175233 * c - 0.0036539 * c2 - c3 / 3526000 + c4 / 863310000;
    a.eccentricity = 1 - 0.002516 * c - 0.0000074 * c2;
    return a;
}

// The four argument harmonics and E, evaluated once per series.
struct TermEvaluator {
    explicit TermEvaluator(const Arguments& a)
        : d(a.elongation), m(a.sunAnomaly), mPrime(a.moonAnomaly), f(a.latitudeArg),
          e(a.eccentricity), e2(a.eccentricity * a.eccentricity) {}

    // cos and sin of dD + mM + m'M' + fF.
    void CosSin(int kd, int km, int kmPrime, int kf, double& cosOut, double& sinOut) const {
        double cr = d.Cos(kd);
        double si = d.Sin(kd);
        Rotate(cr, si, m.Cos(km), m.Sin(km));
        Rotate(cr, si, mPrime.Cos(kmPrime), mPrime.Sin(kmPrime));
        Rotate(cr, si, f.Cos(kf), f.Sin(kf));
        cosOut = cr;
        sinOut = si;
    }
    // The sum over a table of coefficient x E^|m| x the sine (or with cosine the cosine) of each
    // term's argument; terms whose coefficient is 0 are left out.
    template <typename Table, typename Coefficient>
    double Sum(const Table& table, Coefficient coefficient, bool cosine) const {
        double sum = 0;
        for (const auto& t : table) {
            const double k = coefficient(t);
            if (k == 0) continue;
            double cosArg = 0;
            double sinArg = 0;
            CosSin(t.d, t.m, t.mPrime, t.f, cosArg, sinArg);
            sum += k * EccentricityFactor(t.m) * (cosine ? cosArg : sinArg);
        }
        return sum;
    }
    // E for a term with |m| = 1, E squared for |m| = 2, else 1.
    double EccentricityFactor(int km) const {
        const int am = std::abs(km);
        return am == 1 ? e : am == 2 ? e2 : 1.0;
    }

    Harmonics d, m, mPrime, f;
    double e, e2;
};

// One-entry cache keyed on the Julian centuries c of the last evaluation.
struct SeriesCache {
    bool filled = false;
    double c = 0;
    double value = 0;
};

// The cached value for c, computed and kept when the cache holds another c or nothing.
template <typename Compute>
double Lookup(SeriesCache& cache, double c, Compute compute) {
    if (!cache.filled || cache.c != c) cache = {true, c, compute()};
    return cache.value;
}

// Global caches of this file; ResetMoonPositionCaches (called by ResetAstroState) empties them.
SeriesCache longitudeCache;
SeriesCache latitudeCache;
SeriesCache distanceCache;

}  // namespace

namespace {

// The two sums over the longitude-and-distance table in one pass: each term's cosine and sine
// are formed once and serve both. Each sum adds the same products in the same order as a pass
// of its own (TermEvaluator::Sum) would.
void LongitudeDistanceSums(const TermEvaluator& terms, double& longitudeSum, double& distanceSum) {
    longitudeSum = 0;
    distanceSum = 0;
    for (const auto& t : tables::LongitudeDistanceTerms) {
        if (t.longitude == 0 && t.distance == 0) continue;
        double cosArg = 0;
        double sinArg = 0;
        terms.CosSin(t.d, t.m, t.mPrime, t.f, cosArg, sinArg);
        const double e = terms.EccentricityFactor(t.m);
        if (t.longitude != 0) longitudeSum += static_cast<double>(t.longitude) * e * sinArg;
        if (t.distance != 0) distanceSum += static_cast<double>(t.distance) * e * cosArg;
    }
}

// The series completed from their periodic sums.
double LongitudeFromSum(const Arguments& a, double c, double sum) {
    sum += 3958 * SeriesSin(119.75 + 131.849 * c) + 1962 * SeriesSin(a.meanLongitude - a.latitudeArg) +
           318 * SeriesSin(53.09 + 479264.29 * c);
    return a.meanLongitude + sum / 1000000;
}

double LatitudeOf(const TermEvaluator& terms, const Arguments& a, double c) {
    double sum = terms.Sum(tables::LatitudeTerms, [](const auto& t) { return t.latitude; }, false);
    const double a1 = 119.75 + 131.849 * c;
    sum += -2235 * SeriesSin(a.meanLongitude) + 382 * SeriesSin(313.45 + 481266.484 * c) +
           175 * SeriesSin(a1 + a.latitudeArg) + 175 * SeriesSin(a1 - a.latitudeArg) +
           127 * SeriesSin(a.meanLongitude - a.moonAnomaly) - 115 * SeriesSin(a.meanLongitude + a.moonAnomaly);
    return sum / 1000000;
}

double DistanceFromSum(double sum) { return 385000.56 + sum / 1000; }

bool Holds(const SeriesCache& cache, double c) { return cache.filled && cache.c == c; }

}  // namespace

double SeriesLongitude(double c) {
    const Arguments a = ArgumentsAt(c);
    const double sum = TermEvaluator(a).Sum(tables::LongitudeDistanceTerms, [](const auto& t) { return t.longitude; }, false);
    return LongitudeFromSum(a, c, sum);
}

double SeriesLatitude(double c) {
    const Arguments a = ArgumentsAt(c);
    return LatitudeOf(TermEvaluator(a), a, c);
}

double SeriesDistance(double c) {
    const double sum =
        TermEvaluator(ArgumentsAt(c)).Sum(tables::LongitudeDistanceTerms, [](const auto& t) { return t.distance; }, true);
    return DistanceFromSum(sum);
}

double Longitude(double ut) {
    const double c = JulianCenturies(ut);
    return Lookup(longitudeCache, c, [&] { return Modulo(SeriesLongitude(c) + Nutation(ut, false), 360); });
}

double Latitude(double ut) {
    const double c = JulianCenturies(ut);
    return Lookup(latitudeCache, c, [&] { return SeriesLatitude(c); });
}

double Distance(double ut) {
    const double c = JulianCenturies(ut);
    return Lookup(distanceCache, c, [&] { return SeriesDistance(c); });
}

Position PositionAt(double ut) {
    const double c = JulianCenturies(ut);
    const bool longitudeKnown = Holds(longitudeCache, c);
    const bool latitudeKnown = Holds(latitudeCache, c);
    const bool distanceKnown = Holds(distanceCache, c);
    if (!(longitudeKnown && latitudeKnown && distanceKnown)) {
        // The series share their arguments and the harmonics of D, M, M' and F.
        const Arguments a = ArgumentsAt(c);
        const TermEvaluator terms(a);
        if (!(longitudeKnown && distanceKnown)) {
            double longitudeSum = 0;
            double distanceSum = 0;
            LongitudeDistanceSums(terms, longitudeSum, distanceSum);
            // Nutation(c, true) is Nutation(ut, false): both take the centuries c.
            if (!longitudeKnown)
                longitudeCache = {true, c, Modulo(LongitudeFromSum(a, c, longitudeSum) + Nutation(c, true), 360)};
            if (!distanceKnown) distanceCache = {true, c, DistanceFromSum(distanceSum)};
        }
        if (!latitudeKnown) latitudeCache = {true, c, LatitudeOf(terms, a, c)};
    }
    return {c, longitudeCache.value, latitudeCache.value, distanceCache.value};
}

double DiameterAt(double distance) { return 2 * ArcSinDegrees(1737.921147897 / distance); }

double Diameter(double ut) { return DiameterAt(Distance(ut)); }

double Phase(double ut, bool plusOrMinus180) {
    const double difference = Longitude(ut) - SolarLongitude(ut, true, false);
    return plusOrMinus180 ? Mod3(difference, 180, -180) : Modulo(difference, 360);
}

double Perigee(double tee) {
    const double c = JulianCenturies(tee);
    const double c2 = c * c;
    return Modulo(83.3532465 + 4069.0137287 * c - 0.01032 * c2 - c2 * c / 80053 + c2 * c2 / 18999000, 360);
}

double Apogee(double tee) { return Modulo(Perigee(tee) + 180, 360); }

double AscendingNode(double ut, bool trueNode) {
    const double c = JulianCenturies(ut);
    const double c2 = c * c;
    const double node =
        Modulo(125.0445479 - 1934.1362891 * c + 0.0020754 * c2 + c2 * c / 467441 - c2 * c2 / 60616000, 360);
    if (!trueNode) return node;
    const Arguments a = ArgumentsAt(c);
    return node - 1.4979 * SinDegrees(2 * (a.elongation - a.latitudeArg)) - 0.15 * SinDegrees(a.sunAnomaly) -
           0.1226 * SinDegrees(2 * a.elongation) + 0.1176 * SinDegrees(2 * a.latitudeArg) -
           0.0801 * SinDegrees(2 * (a.moonAnomaly - a.latitudeArg));
}

double LongitudeAfter(double tee, double lambda) {
    const double rate = 29.530588853 / 360;
    const double tau = tee + rate * Modulo(lambda - Longitude(tee), 360);
    double a = MaxValue({tee, tau - 5});
    double b = tau + 5;
    for (;;) {
        const double x = (a + b) / 2;
        if (b - a < 0.000001) return x;
        if (Modulo(Longitude(x) - lambda, 360) >= 180) {
            a = x;
        } else {
            b = x;
        }
    }
}

void ResetMoonPositionCaches() {
    longitudeCache = {};
    latitudeCache = {};
    distanceCache = {};
}

}  // namespace orv::lunar
