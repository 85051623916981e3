#include "astro/moonrise.h"

#include <cmath>
#include <vector>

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

// The centre of the day searched for the rise from T, from the phase and the altitude at T.
double RiseEstimate(double t) {
    const bool waning = Phase(t) > 180;
    const double offset = EstimateOffset(ObservedAltitude(t));
    return waning ? t - offset + (offset > 0 ? 1 : 0) : t + 0.5 + offset;
}

// The centre of the day searched for the set from T.
double SetEstimate(double t) {
    const bool waxing = Phase(t) < 180;
    const double offset = EstimateOffset(ObservedAltitude(t));
    return waxing ? t + offset + (offset <= 0 ? 1 : 0) : t + 0.5 - offset;
}

// Whether the Moon at altitude Alt lies on the side of the horizon it reaches by the crossing
// sought: above it for a rise, below it for a set.
bool PastCrossing(double alt, bool rising) { return rising ? alt > 0 : alt < 0; }

// A bisection's answer: the midpoint of its last interval, and whether that interval holds a
// crossing for certain (the altitude was seen on both sides of the horizon at its ends).
struct Bracketed {
    double x;
    bool bracketed;
};

// Halves [Lo, Hi] until it is narrower than a second, keeping the crossing inside; returns the
// midpoint of the last interval.
Bracketed Halve(double lo, double hi, bool rising, const ObservingSite& site) {
    double x = 0;
    bool movedLo = false;
    bool movedHi = false;
    for (;;) {
        x = (lo + hi) / 2;
        if (hi - lo < kOneSecond) break;
        if (PastCrossing(ObservedAltitude(x, site), rising)) {
            hi = x;
            movedHi = true;
        } else {
            lo = x;
            movedLo = true;
        }
    }
    return {x, movedLo && movedHi};
}

// Bisection over the day centred on Estimate; Rising tells which side of the crossing is up. A
// window without a crossing converges on one of its ends, far from the horizon, and gives Never;
// near the poles such an end may lie within half a degree of the horizon and pass the final
// test, which is why the answer also says whether a crossing was bracketed.
Bracketed Bisect(double estimate, bool rising) {
    const ObservingSite site;
    const Bracketed b = Halve(estimate - 0.5, estimate + 0.5, rising, site);
    return {RoundHalfEven(ObservedAltitude(b.x, site)) == 0 ? b.x : Never, b.bracketed};
}

// The locale's clock reading (standard plus daylight time) of a universal-time moment.
double ClockOf(double ut) { return StandardToDaylight(UniversalToStandard(ut)); }

// The clock-time result of Search from local date FixedDate, with one retry from the adjacent
// day when the first search lands on another date.
Bracketed OnLocalDate(double fixedDate, Bracketed (*search)(double)) {
    auto clock = [search](double date) {
        const Bracketed b = search(StandardToUniversal(date));
        return Bracketed{ClockOf(b.x), b.bracketed};
    };
    const Bracketed r = clock(fixedDate);
    if (Floor(r.x) == fixedDate) return r;
    const Bracketed r2 = clock(Floor(r.x) < fixedDate ? fixedDate + 1 : fixedDate - 1);
    return Floor(r2.x) == fixedDate ? r2 : Bracketed{Never, false};
}

Bracketed RiseFrom(double t) { return Bisect(RiseEstimate(t), true); }
Bracketed SetFrom(double t) { return Bisect(SetEstimate(t), false); }

// ---------------------------------------------------------------------------------------------
// The scan of a whole day, for days on which the search from the estimate finds nothing: at high
// latitudes a short, low appearance of the Moon lies beside that search's window.
// ---------------------------------------------------------------------------------------------

// The first scan's step: about eight samples a day, refined where the horizon may lie between two.
constexpr double kScanStep = 3.0 / 24;

// An upper bound of how fast the observed altitude can change, degrees a day. The altitude moves
// with the hour angle at most cos(latitude) times its rate (the sidereal rate less the Moon's
// eastward motion, at most 361 degrees a day) and with the declination at most as fast as the
// declination (under 10 degrees a day); parallax, semidiameter and distance add under 2 %.
double AltitudeRateBound() { return 1.05 * (361 * std::abs(std::cos(CurrentLocation.LatitudeRadians)) + 10); }

struct Sample {
    double t;
    double alt;
};

// The Moon's altitude sampled over a span, and the crossings of one direction found in it.
class HorizonScan {
public:
    explicit HorizonScan(bool rising) : rising_(rising), rate_(AltitudeRateBound()) {}

    // Every crossing in [From, To] in the scan's direction, in time order.
    std::vector<double> Crossings(double from, double to) {
        Sample a{from, ObservedAltitude(from, site_)};
        const int steps = static_cast<int>(std::ceil((to - from) / kScanStep));
        for (int i = 1; i <= steps; ++i) {
            const double t = i == steps ? to : from + i * kScanStep;
            const Sample b{t, ObservedAltitude(t, site_)};
            Look(a, b);
            a = b;
        }
        return found_;
    }

private:
    // The crossings between two samples. A change of side is one crossing (the Moon's altitude
    // turns back at most twice a day, never twice within one step); the same side at both ends
    // hides a brief excursion over the horizon only when the rate bound lets the altitude reach
    // it and return in the time between; the span is then halved until it is under a second.
    void Look(const Sample& a, const Sample& b) {
        const bool upA = a.alt > 0;
        const bool upB = b.alt > 0;
        if (upA != upB) {
            if (upB == rising_) found_.push_back(Halve(a.t, b.t, rising_, site_).x);
            return;
        }
        if (std::abs(a.alt) + std::abs(b.alt) > rate_ * (b.t - a.t) || b.t - a.t < kOneSecond) return;
        const double m = (a.t + b.t) / 2;
        const Sample mid{m, ObservedAltitude(m, site_)};
        Look(a, mid);
        Look(mid, b);
    }

    bool rising_;
    double rate_;
    ObservingSite site_;
    std::vector<double> found_;
};

// The clock-time crossing on local date FixedDate found by scanning the whole day, or Never. Of
// two on the same date, the one nearer the moment the search from the estimate centres its day
// on, as that search would take it had its day reached both.
double ScannedOnLocalDate(double fixedDate, bool rising) {
    const double start = StandardToUniversal(fixedDate);
    // Daylight time moves the clock's day an hour earlier in universal time.
    const std::vector<double> crossings = HorizonScan(rising).Crossings(start - 1.0 / 24, start + 1);
    const double estimate = rising ? RiseEstimate(start) : SetEstimate(start);
    double best = Never;
    double bestDistance = Never;
    for (double ut : crossings) {
        const double clock = ClockOf(ut);
        if (Floor(clock) != fixedDate || std::abs(ut - estimate) >= bestDistance) continue;
        best = clock;
        bestDistance = std::abs(ut - estimate);
    }
    return best;
}

// The search from the estimate's result on the date when it bracketed a crossing; otherwise
// (no result, or the end of a window that merely came near the horizon) the whole day's scan.
double OnLocalDateOrScan(double fixedDate, Bracketed (*search)(double), bool rising) {
    const Bracketed r = OnLocalDate(fixedDate, search);
    return r.x != Never && r.bracketed ? r.x : ScannedOnLocalDate(fixedDate, rising);
}

}  // namespace

double Moonrise(double t) { return RiseFrom(t).x; }

double Moonset(double t) { return SetFrom(t).x; }

double MoonriseDST(double fixedDate) { return OnLocalDateOrScan(fixedDate, &RiseFrom, true); }

double MoonsetDST(double fixedDate) { return OnLocalDateOrScan(fixedDate, &SetFrom, false); }

}  // namespace orv::lunar
