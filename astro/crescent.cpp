#include "astro/crescent.h"

#include "astro/moon_coordinates.h"
#include "astro/moon_position.h"
#include "astro/new_moons.h"
#include "astro/sun_events.h"
#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"

namespace orv::lunar {
namespace {

constexpr double kSunDepression = 4.5;
constexpr int kSearchDays = 5;

// The arc of light at the standard-time moment Twilight when the crescent passes the test, with
// the phase condition Young (0 < phase < 90) or old (phase > 270); else 0.
double CrescentArc(double twilight, bool young) {
    if (twilight == Never) return 0;
    const double t = StandardToUniversal(twilight);
    const double phase = Phase(t);
    const double arc = ArcCosDegrees(CosDegrees(Latitude(t)) * CosDegrees(phase));
    const bool phaseOk = young ? phase > 0 && phase < 90 : phase > 270;
    return phaseOk && arc >= 10.6 && arc <= 90 && Altitude(t) > 4.1 ? arc : 0;
}

// The phase at a standard-time moment, rounded to whole degrees (halves to even) and reduced.
double RoundedPhase(double moment) { return Modulo(RoundHalfEven(Phase(StandardToUniversal(moment))), 360); }

double NewMoonAfterStd(double utMoment) { return UniversalToStandard(NewMoonAfter(utMoment)); }
double NewMoonBeforeStd(double utMoment) { return UniversalToStandard(NewMoonBefore(utMoment)); }

}  // namespace

double VisibleCrescent(double moment) { return CrescentArc(Dusk(moment, kSunDepression), true); }

double VisibleOldCrescent(double moment) { return CrescentArc(Dawn(moment, kSunDepression), false); }

double VisibleCrescentSearch(double moment, int16_t plusOrMinus) {
    for (int i = 0; i < kSearchDays; ++i) {
        moment += plusOrMinus;
        if (plusOrMinus == 1) {
            if (VisibleCrescent(moment) > 0) return Dusk(moment, kSunDepression);
        } else if (VisibleOldCrescent(moment) > 0) {
            return Dawn(moment, kSunDepression);
        }
    }
    return Never;
}

double VisibleCrescentAfter(double moment) {
    double start = moment;
    if (VisibleCrescent(moment) != 0) {
        start = NewMoonAfterStd(moment);
    } else if (RoundedPhase(moment) > 30) {
        // This lunation's crescent is past.
        start = NewMoonAfterStd(StandardToUniversal(moment));
    }
    return VisibleCrescentSearch(start, 1);
}

double VisibleOldCrescentBefore(double moment) {
    double start = moment;
    if (VisibleOldCrescent(moment) != 0) {
        start = NewMoonBeforeStd(moment);
    } else {
        double p = RoundedPhase(moment);
        if (p == 0) p = 360;
        // Below 330 this lunation's old crescent is still to come.
        if (p < 330) start = NewMoonBeforeStd(StandardToUniversal(moment));
    }
    return VisibleCrescentSearch(start, -1);
}

double VisibleCrescentBefore(double moment) {
    if (VisibleCrescent(moment) > 0) {
        if (VisibleCrescent(moment - 1) > 0) {
            double day = moment - 1;
            while (VisibleCrescent(day - 1) > 0) day -= 1;
            return Dusk(day, kSunDepression);
        }
        // Moment's date begins its run: the first crescent of the lunation before.
        return VisibleCrescentSearch(NewMoonBeforeStd(moment - 11), 1);
    }
    const double r = VisibleCrescentSearch(NewMoonBeforeStd(StandardToUniversal(moment)), 1);
    if (r == Never || r <= moment) return r;
    return VisibleCrescentSearch(NewMoonBeforeStd(moment - 10), 1);
}

double VisibleOldCrescentAfter(double moment) {
    if (VisibleOldCrescent(moment) > 0) {
        if (VisibleOldCrescent(moment + 1) > 0) {
            double day = moment + 1;
            while (VisibleOldCrescent(day + 1) > 0) day += 1;
            return Dawn(day, kSunDepression);
        }
        // Moment's date ends its run: the last old crescent of the next lunation.
        return VisibleCrescentSearch(NewMoonAfterStd(moment + 11), -1);
    }
    const double r = VisibleCrescentSearch(NewMoonAfterStd(StandardToUniversal(moment)), -1);
    if (r == Never || r >= moment) return r;
    return VisibleCrescentSearch(NewMoonAfterStd(moment + 10), -1);
}

double FirstCrescentAfterNewMoon(double newMoon) {
    return VisibleCrescent(newMoon) > 0 ? Dusk(newMoon, kSunDepression) : VisibleCrescentAfter(newMoon);
}

double LastOldCrescentBeforeNewMoon(double newMoon) {
    return VisibleOldCrescent(newMoon) > 0 ? Dawn(newMoon, kSunDepression) : VisibleOldCrescentBefore(newMoon);
}

}  // namespace orv::lunar
