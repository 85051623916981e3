#include "astro/time_scales.h"

#include "astro/astro_tables.h"
#include "astro/seasons.h"
#include "foundation/day_numbering.h"
#include "foundation/state.h"

namespace orv {
namespace {

// Delta T in seconds at the decimal year y.
double DeltaTSeconds(double y) {
    // The two outside rows share one formula; from 2150 on it applies, and below -500.
    const DeltaTEra* era = &DeltaTEras.back();
    if (y >= -500 && y < 2150) {
        for (const DeltaTEra& e : DeltaTEras) {
            if (y >= e.start && y < e.end) {
                era = &e;
                break;
            }
        }
    }
    const double x = (y - era->origin) / era->scale;
    double sum = 0;
    for (auto c = era->c.rbegin(); c != era->c.rend(); ++c) sum = sum * x + *c;
    return sum;
}

}  // namespace

Link<void()> EmptyDeltaTCachesLink{"EmptyDeltaTCachesLink"};

double DeltaT(double moment, double divisor) {
    if (DeltaTDisabled) return 0;
    // Decimal year by the mean tropical year, as the polynomials expect.
    const double y = 2000 + (moment - J2000) / 365.2421875;
    const double seconds = DeltaTSeconds(y);
    return divisor == 1 ? seconds : seconds / divisor;
}

double UniversalToDynamical(double ut) { return ut + DeltaT(ut, 86400); }

double DynamicalToUniversal(double tt) { return tt - DeltaT(tt, 86400); }

double JulianCenturies(double moment) { return (UniversalToDynamical(moment) - J2000) / 36525; }

double JulianMillennia(double moment) { return (UniversalToDynamical(moment) - J2000) / 365250; }

void SetDeltaTDisabled(bool disabled) {
    DeltaTDisabled = disabled;
    // The solar caches are keyed on TT centuries, which name an instant whatever Delta T is, so
    // they stay valid; the season moments are UT and must be found again.
    ResetSeasonCaches();
    EmptyDeltaTCachesLink();
}

}  // namespace orv
