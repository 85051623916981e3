#include "astro/sun_events.h"

#include <cmath>

#include "astro/apparent_time.h"
#include "astro/astro_state.h"
#include "astro/solar.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"

namespace orv {

namespace {

constexpr double ConvergedWithin = 0.00034722222222222224;  // 30 seconds, in days
// The refinement converges in a handful of rounds wherever the event exists; one that keeps
// moving this long is circling a depression the Sun barely reaches, and counts as no event.
constexpr int MaxRefinementRounds = 40;
constexpr double EarthRadiusMetres = 6.367e6;
// Refraction at the horizon plus the Sun's semidiameter, for the apparent rising and setting.
constexpr double ApparentHorizonDepression = 0.5746480877314717;

double Clamp1(double x) { return x > 1 ? 1 : (x < -1 ? -1 : x); }

// tan(phi) tan(delta) + sin(alpha) / (cos(delta) cos(phi)) at local mean moment T (its value
// used as is for the Sun's position): the sine of the hour-angle offset of the depression.
double SineOffset(double t, double alpha) {
    const double delta = ArcSinRadians(Clamp1(SinDegrees(SolarLongitude(t, true, false)) * SinDegrees(Obliquity(t))));
    const double phi = CurrentLocation.LatitudeRadians;
    return std::tan(phi) * std::tan(delta) + SinDegrees(alpha) / (std::cos(delta) * std::cos(phi));
}

// Local mean moment near T at which the Sun is Alpha degrees below the horizon, or Never.
double ApproxMomentOfDepression(double t, double alpha, bool early) {
    const double date = Floor(t);
    double alt = date + 0.5;
    if (alpha >= 0) alt = early ? date : date + 1;
    const double tryValue = SineOffset(t, alpha);
    const double value = std::fabs(tryValue) > 1 ? SineOffset(alt, alpha) : tryValue;
    if (!(std::fabs(value) <= 1)) return Never;  // also refuses a NaN from a pole
    const double offset = Modulo(0.5 + ArcSinDegrees(value) / 360, 1) - 0.25;
    return ApparentToLocal(early ? date + 0.5 - offset : date + 0.5 + offset);
}

// Refines the approximation until two successive ones lie within 30 seconds.
double MomentOfDepression(double t, double alpha, bool early) {
    for (int round = 0; round < MaxRefinementRounds; ++round) {
        const double a = ApproxMomentOfDepression(t, alpha, early);
        if (a == Never || std::fabs(t - a) < ConvergedWithin) return a;
        t = a;
    }
    return Never;
}

}  // namespace

double Dawn(double date, double alpha) {
    const double d = Floor(date);
    double a = MomentOfDepression(d + 0.25, alpha, true);  // from 06:00 local mean time
    if (a == Never) return Never;
    if (a < d) a = d;
    return LocalToStandard(MomentOfDepression(a, alpha, true));
}

double Dusk(double date, double alpha) {
    const double d = Floor(date);
    double a = MomentOfDepression(d + 0.75, alpha, false);  // from 18:00 local mean time
    if (a == Never) return Never;
    if (a >= d + 1) a = d + 0.99;
    return LocalToStandard(MomentOfDepression(a, alpha, false));
}

double Sunrise(double date) { return Dawn(date, SunBelowHorizon); }

double Sunset(double date) { return Dusk(date, SunBelowHorizon); }

double Midday(double date) { return UniversalToStandard(ApparentToUniversal(Floor(date) + 0.5)); }

double Midnight(double date) { return UniversalToStandard(ApparentToUniversal(Floor(date))); }

double MomentDiff(double a, double b) {
    if (a == Never || b == Never) return Never;
    return a - b;
}

double DaytimeTemporalHour(double date) {
    const double span = MomentDiff(Sunset(date), Sunrise(date));
    return span == Never ? Never : span / 12;
}

double NighttimeTemporalHour(double date) {
    const double span = MomentDiff(Sunrise(date + 1), Sunset(date));
    return span == Never ? Never : span / 12;
}

namespace {

// One sixth of the span from A to B, or Never.
double SixthOf(double from, double to) {
    const double span = MomentDiff(to, from);
    return span == Never ? Never : span / 6;
}

}  // namespace

double AddTemporalHours(double start, double count, double hourLength) {
    if (start == Never || hourLength == Never) return Never;
    const double t = start + count * hourLength;
    return t > Never ? Never : t;
}

double PreDawnTemporalHour(double date) { return SixthOf(Midnight(date), Sunrise(date)); }

double MorningTemporalHour(double date) { return SixthOf(Sunrise(date), Midday(date)); }

double AfternoonTemporalHour(double date) { return SixthOf(Midday(date), Sunset(date)); }

double EveningTemporalHour(double date) { return SixthOf(Sunset(date), Midnight(date + 1)); }

double SundialToStandard(double date, double hour) {
    if (hour < 6) return AddTemporalHours(Sunset(date - 1), hour + 6, NighttimeTemporalHour(date - 1));
    if (hour <= 18) return AddTemporalHours(Sunrise(date), hour - 6, DaytimeTemporalHour(date));
    return AddTemporalHours(Sunset(date), hour - 18, NighttimeTemporalHour(date));
}

double SolarAltitude(double apparent) {
    const double delta = DegreesToRadians(SolarDeclination(ApparentToUniversal(apparent)));
    const double hourAngle = (0.5 - Modulo(apparent, 1)) * 360;  // degrees, positive before noon
    const double phi = CurrentLocation.LatitudeRadians;
    return ArcSinDegrees(
        Clamp1(std::cos(phi) * std::cos(delta) * CosDegrees(hourAngle) + std::sin(phi) * std::sin(delta)));
}

double HorizonDip() {
    const double elevation = CurrentLocation.Elevation;
    if (elevation <= 0) return 0;
    return ArcCosDegrees(EarthRadiusMetres / (EarthRadiusMetres + elevation));
}

double SunriseSunsetAzimuth(double date, bool apparent, bool rising) {
    double event = 0;
    if (apparent) {
        const double depression = HorizonDip() + ApparentHorizonDepression;
        event = rising ? Dawn(date, depression) : Dusk(date, depression);
    } else {
        event = rising ? Sunrise(date) : Sunset(date);
    }
    if (event == Never) return Never;
    const double t = StandardToUniversal(event);
    const double delta = ArcSinRadians(Clamp1(std::sin(DegreesToRadians(SolarLongitude(t, true, false))) *
                                              std::sin(DegreesToRadians(Obliquity(t)))));
    const double phi = CurrentLocation.LatitudeRadians;
    const double x = -std::tan(phi) * std::tan(delta);
    if (x >= 1 || x < -1) return Never;
    const double s = std::sqrt(1 - x * x);
    const double horizontal = std::sin(phi) * x - std::cos(phi) * std::tan(delta);
    // With the declination exactly 0 the point lies straight up: direction 90, so A = 0.
    const double a = (horizontal == 0 ? 90.0 : ArcTanDegrees(s, horizontal)) - 90;
    return rising ? 90 - a : 270 + a;
}

double SunriseAzimuth(double date, bool apparent) { return SunriseSunsetAzimuth(date, apparent, true); }

}  // namespace orv
