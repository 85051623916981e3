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

constexpr double kSecond = 1.0 / 86400;
// An event is taken once its remaining error, judged from how fast the refinement closes in, is
// under a tenth of a second.
constexpr double kSettled = kSecond / 10;
// Where the Sun crosses the depression briskly the refinement settles in two or three rounds,
// each moving the answer a thousandth as far as the one before. One that closes in slower than
// halving or is still moving after this many rounds is at a depression the Sun barely reaches:
// the search over the half day decides there.
constexpr int kMaxRounds = 8;
constexpr double kSlowClosing = 0.5;
// The Sun's declination moves under 0.41 degree a day, so over the half day searched it stays
// within this many radians (a quarter of a degree) of its value at any moment of it.
constexpr double kDeclinationDrift = 0.0044;
// Bound on the rounds of the search's root finding (it ends in a few dozen at the most).
constexpr int kMaxSearchRounds = 100;
constexpr double EarthRadiusMetres = 6.367e6;
// Refraction at the horizon plus the Sun's semidiameter, for the apparent rising and setting.
constexpr double ApparentHorizonDepression = 0.5746480877314717;

double Clamp1(double x) { return x > 1 ? 1 : (x < -1 ? -1 : x); }

// The Sun's declination in radians at universal moment UT.
double DeclinationRadians(double ut) {
    return ArcSinRadians(Clamp1(SinDegrees(SolarLongitude(ut, true, false)) * SinDegrees(Obliquity(ut))));
}

// The Sun's altitude in degrees at declination Delta (radians) and hour angle H (degrees).
double AltitudeAt(double delta, double hourAngle) {
    const double phi = CurrentLocation.LatitudeRadians;
    return ArcSinDegrees(
        Clamp1(std::cos(phi) * std::cos(delta) * CosDegrees(hourAngle) + std::sin(phi) * std::sin(delta)));
}

// tan(phi) tan(delta) + sin(alpha) / (cos(delta) cos(phi)), Delta in radians: the sine of the
// hour-angle offset at which the Sun at that declination stands Alpha degrees below the horizon.
// Beyond +-1 (or NaN at a pole) it never does.
double SineOffset(double delta, double alpha) {
    const double phi = CurrentLocation.LatitudeRadians;
    return std::tan(phi) * std::tan(delta) + SinDegrees(alpha) / (std::cos(delta) * std::cos(phi));
}

// Whether no declination within the drift of Delta brings the Sun to the depression, so that it
// misses it all that half day: the sine offset stays beyond +-1 on one side. (It grows with the
// declination wherever it can pass 1.)
bool NeverReachedInHalfDay(double delta, double alpha) {
    const double low = SineOffset(delta - kDeclinationDrift, alpha);
    const double high = SineOffset(delta + kDeclinationDrift, alpha);
    return (low > 1 && high > 1) || (low < -1 && high < -1);
}

// Local mean moment in the morning (Early) or evening of Date at the hour-angle offset whose
// sine is Value: ApparentToLocal(Date + 0.5 -+ offset), the offset a fraction of a day in [0, 0.5].
double MomentOfOffset(double date, double value, bool early) {
    const double offset = Modulo(0.5 + ArcSinDegrees(value) / 360, 1) - 0.25;
    return ApparentToLocal(early ? date + 0.5 - offset : date + 0.5 + offset);
}

// How far the Sun at local mean moment T stands above the depression Alpha, degrees, counted
// positive on the side it reaches by the crossing sought (above it for a dawn, below for a dusk).
double PastDepression(double t, double alpha, bool early) {
    const double ut = LocalToUniversal(t);
    const double hourAngle = (0.5 - Modulo(t + EquationOfTime(ut), 1)) * 360;
    const double above = AltitudeAt(DeclinationRadians(ut), hourAngle) + alpha;
    return early ? above : -above;
}

// The crossing in the morning (Early) or evening of Date found from the Sun's altitude itself.
// Between the lower culmination and the upper the altitude only climbs, and back only sinks (the
// declination's drift bends it by a fraction of an arc-second at the ends), so the half day holds
// a crossing exactly when the Sun starts it short of the depression and ends it past: Never
// otherwise. The crossing is then closed in on by regula falsi, each end halved in weight when
// it stays twice (the Illinois rule), with a halving wherever that stalls, to a tenth of a second.
double SearchedMoment(double date, double alpha, bool early) {
    double lo = ApparentToLocal(early ? date : date + 0.5);
    double hi = ApparentToLocal(early ? date + 0.5 : date + 1);
    double fLo = PastDepression(lo, alpha, early);
    double fHi = PastDepression(hi, alpha, early);
    if (!(fLo < 0 && fHi > 0)) return Never;
    int kept = 0;  // -1: lo kept last round, 1: hi kept
    for (int round = 0; round < kMaxSearchRounds && hi - lo > kSettled; ++round) {
        double t = (lo * fHi - hi * fLo) / (fHi - fLo);
        if (!(t > lo + kSettled / 4 && t < hi - kSettled / 4)) t = (lo + hi) / 2;
        const double f = PastDepression(t, alpha, early);
        if (f < 0) {
            lo = t;
            fLo = f;
            if (kept == 1) fHi /= 2;
            kept = 1;
        } else {
            hi = t;
            fHi = f;
            if (kept == -1) fLo /= 2;
            kept = -1;
        }
    }
    return (lo + hi) / 2;
}

// Local mean moment in the morning (Early) or evening of Date at which the Sun's centre is Alpha
// degrees below the horizon, or Never. The hour-angle offset at the declination of the moment
// last found gives the next one, from 06:00 (18:00) local mean time on; the Sun's position is
// taken at each moment's universal instant.
double MomentOfDepression(double date, double alpha, bool early) {
    double t = date + (early ? 0.25 : 0.75);
    double lastStep = 0;
    for (int round = 0; round < kMaxRounds; ++round) {
        const double delta = DeclinationRadians(LocalToUniversal(t));
        const double value = SineOffset(delta, alpha);
        if (!(std::fabs(value) <= 1)) {
            if (NeverReachedInHalfDay(delta, alpha)) return Never;
            break;
        }
        const double a = MomentOfOffset(date, value, early);
        const double step = std::fabs(a - t);
        if (step < kSettled) return a;
        if (round > 0) {
            const double closing = step / lastStep;
            if (closing < kSlowClosing && step * closing / (1 - closing) < kSettled) return a;
        }
        lastStep = step;
        t = a;
    }
    return SearchedMoment(date, alpha, early);
}

}  // namespace

double ApparentDateOf(double date) {
    const double day = Floor(date);
    // How far the standard clock runs ahead of local mean time, days; the mean noon nearest the
    // clock's noon lies that many whole days, rounded, before it.
    const double ahead = CurrentLocation.Zone / 24 - CurrentLocation.Longitude / 360;
    return std::fabs(ahead) <= 0.5 ? day : day - std::round(ahead);
}

double Dawn(double date, double alpha) {
    return LocalToStandard(MomentOfDepression(ApparentDateOf(date), alpha, true));
}

double Dusk(double date, double alpha) {
    return LocalToStandard(MomentOfDepression(ApparentDateOf(date), alpha, false));
}

double Sunrise(double date) { return Dawn(date, SunBelowHorizon); }

double Sunset(double date) { return Dusk(date, SunBelowHorizon); }

double Midday(double date) { return UniversalToStandard(ApparentToUniversal(ApparentDateOf(date) + 0.5)); }

double Midnight(double date) { return UniversalToStandard(ApparentToUniversal(ApparentDateOf(date))); }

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
    return AltitudeAt(delta, (0.5 - Modulo(apparent, 1)) * 360);  // hour angle positive before noon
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
