#include "astro/moonrise.h"

#include "astro/moon_coordinates.h"
#include "astro/moon_position.h"
#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"

namespace orv::lunar {
namespace {

constexpr double kOneSecond = 1.0 / 86400;

// A rough fraction of a day from the altitude at the start of the day: the Moon climbs or sinks
// about 4 (90 - latitude) degrees a day. At a pole that rate is 0; the estimate is then taken as
// zero, since the bisection and its final test decide the answer anyway.
double EstimateOffset(double altitude) {
    const double rate = 4 * (90 - CurrentLocation.Latitude);
    return rate == 0 ? 0 : altitude / rate;
}

// Bisection over the day centred on Estimate; Rising tells which side of the crossing is up.
double Bisect(double estimate, bool rising) {
    const ObservingSite site;
    double lo = estimate - 0.5;
    double hi = estimate + 0.5;
    double x = 0;
    for (;;) {
        x = (lo + hi) / 2;
        if (hi - lo < kOneSecond) break;
        const double alt = ObservedAltitude(x, site);
        if (rising ? alt > 0 : alt < 0) {
            hi = x;
        } else {
            lo = x;
        }
    }
    // A window without a crossing converges on one of its ends, far from the horizon.
    return RoundHalfEven(ObservedAltitude(x, site)) == 0 ? x : Never;
}

// The clock-time result of Search from local date FixedDate, with one retry from the adjacent
// day when the first search lands on another date.
double OnLocalDate(double fixedDate, double (*search)(double)) {
    auto clock = [search](double date) {
        return StandardToDaylight(UniversalToStandard(search(StandardToUniversal(date))));
    };
    const double r = clock(fixedDate);
    if (Floor(r) == fixedDate) return r;
    const double r2 = clock(Floor(r) < fixedDate ? fixedDate + 1 : fixedDate - 1);
    return Floor(r2) == fixedDate ? r2 : Never;
}

}  // namespace

double Moonrise(double t) {
    const bool waning = Phase(t) > 180;
    const double offset = EstimateOffset(ObservedAltitude(t));
    const double estimate = waning ? t - offset + (offset > 0 ? 1 : 0) : t + 0.5 + offset;
    return Bisect(estimate, true);
}

double Moonset(double t) {
    const bool waxing = Phase(t) < 180;
    const double offset = EstimateOffset(ObservedAltitude(t));
    const double estimate = waxing ? t + offset + (offset <= 0 ? 1 : 0) : t + 0.5 - offset;
    return Bisect(estimate, false);
}

double MoonriseDST(double fixedDate) { return OnLocalDate(fixedDate, &Moonrise); }

double MoonsetDST(double fixedDate) { return OnLocalDate(fixedDate, &Moonset); }

}  // namespace orv::lunar
