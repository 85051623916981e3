/*
 * Works out where the Previous and Next menus, the lunation box and the numbering options move the
 * displayed moment. Each jump takes the current moment cm and a direction dir (negative means
 * back). It runs a coarse search for the Moon's phase, a crescent sighting, an apsis longitude or
 * a solar longitude, then repeats the search from a fixed anchor: the preceding new moon, or
 * January 1 of the event's year. That anchor makes the result the same event wherever the first
 * search began. Crescent sightings are searched in standard time and converted back to universal
 * time, with Never passed through unchanged. Two option tables and the lunation conversions share
 * the offset used by NthNewMoon's numbering.
 */
#include "almanac/jumps.h"

#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstdlib>

#include "astro/crescent.h"
#include "astro/lunations.h"
#include "astro/moon_position.h"
#include "astro/new_moons.h"
#include "astro/seasons.h"
#include "astro/solar.h"
#include "astro/time_panel_text.h"
#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"

namespace orv {

namespace {
// Mean lengths in days, used to step over one whole lunation or one whole year.
constexpr double kSynodicMonth = 29.530588853;
constexpr double kSolarYear = 365.242189;

// January 1 of the Gregorian year that holds the moment, used as the anchor for re-searching solar
// events.
double Jan1Of(double moment) { return GregorianToFixed(FixedToGregorianYear(moment), 1, 1); }
}  // namespace

// Text that is not a number gives {0, false}, which is neither accepted nor refused. For example,
// "753" with min 1 and max 1000 gives year -753, and "2.5" rounds to 2 and gives -2.
BCYearAnswer ReadBCYear(const std::string& answer, int16_t max, int16_t min) {
    const TypedNumber t = ParseTypedNumber(answer);
    if (t.kind != TypedKind::Number) return {};
    const double n = RoundHalfEven(t.value);
    // The year is -n: 32768 BC would be a year that no 16-bit year holds, whatever the range allows.
    if (n < min || n > max || -n < INT16_MIN || -n > INT16_MAX) return {0, true};
    return {static_cast<int16_t>(-n), false};
}

// Entry 0 is empty, so each option number indexes its own entry.
const std::array<DayNumbering, kDayNumberingCount + 1> kDayNumberings = {{
    {"", 0},
    {"1 = &Displayed date", 1},
    {"&Gregorian epoch (rata die)", 1},
    {"match &Windows OS (61 = Mar 1, 1900)", 61},
    {"January 1, 2001 (start 3rd millennium)", 1},
    {"match &Pick OS date (Jan 1, 1968)", 0},
    {"match &Julian Day Number (JDN)", 0.5},
    {"match &Modified Julian Day (MJD)", 0},
    {"match &Truncated Julian Day (TJD)", 0},
    {"&COBOL epoch (ANSI date)", 1},
    {"Persian epoch", 1},
    {"Chinese epoch", 1},
    {"&Hebrew epoch", 1},
}};

// Option 1 makes the displayed day day 1 by flooring the current moment. Any option outside 1 to
// 12 gives 0.
double DayNumberingDayOne(int32_t option, double currentMoment) {
    switch (option) {
        case 1: return Floor(currentMoment);
        case 2: return GregorianEpoch;
        case 3: return VBDateOffset + 1;
        case 4: return FixedJan1st2001;
        case 5: return FixedDec31st1967 + 1;
        case 6: return Floor(JDEpoch) + 1;
        case 7: return MJDEpoch + 1;
        case 8: return TJDEpoch + 1;
        case 9: return GregorianToFixed(1601, 1, 1);
        case 10: return PersianEpoch;
        case 11: return OrientYearEpoch;
        case 12: return HebrewEpoch;
        default: return 0;
    }
}

// Entry 0 is empty, so each option number indexes its own entry. The offset turns a J2000 lunation
// number into this numbering.
const std::array<LunationNumbering, kLunationNumberingCount + 1> kLunationNumberings = {{
    {"", 0, 0},
    {"&J2000", 0, 0},
    {"&Brown", 953, 1},
    {"&Islamic", 17038, 1},
    {"RD &Nth", 24724, 0},
    {"&Goldstine", 37105, 0},
    {"&Hebrew", 71234, 1},
}};

// Moves from the numbering to NthNewMoon's index by adding 24724 and removing the offset. Modulo
// keeps the fraction in [0, 1) even for negative numbers: -0.25 gives new moon -1 plus 0.75 of a
// lunation, which is phase 270 after it. With offset 0, 10.5 gives new moon 24734, then the first
// phase of 180 after it.
double LunationMoment(double lunation, int32_t lunationOffset) {
    const double n = Floor(lunation);
    const double f = Modulo(lunation, 1);
    double m = lunar::NthNewMoon(ToInt32(n + 24724 - lunationOffset));
    if (f > 0) m = lunar::PhaseAfter(m, f * 360);
    return m;
}

// Near a new moon the lunation number is rounded rather than floored. For example, j = 99.97 gives
// 100 and names the lunation about to begin; away from a new moon, 99.5 gives 99.
double DefaultLunationNumber(double moment, int32_t lunationOffset) {
    const double s = lunar::Phase(moment, true);
    const double j = lunar::MomentToLunation(moment);
    const double d = std::fabs(s) >= 2 ? Floor(j) : RoundHalfEven(j);
    return d + lunationOffset;
}

namespace {
// Never is a sentinel, so it must not be shifted by the zone offset.
double FromStandard(double v) { return v == Never ? Never : StandardToUniversal(v); }
}  // namespace

// Searching from the preceding new moon returns the same quarter for any starting moment within
// the lunation.
double RefineLunarPhase(double moment, double q) { return lunar::PhaseAfter(lunar::NewMoonBefore(moment), q); }

// The phase, rounded to a tenth of a degree and wrapped into [0, 360), tells which part of the
// lunation cm is in; 359.96 becomes 0, which counts as the new moon. Each branch returns the
// nearest event in the direction dir among the new moon, crescent, quarters, full moon and old
// crescent. A sighting is used only when it exists and lies on the right side of cm; otherwise the
// phase event past it is used.
double LunarEventJump(double cm, int dir) {
    const double p = Modulo(RoundPlaces(lunar::Phase(cm), 1), 360);
    if (dir < 0) {
        if (p <= 90) {
            const double v = FromStandard(lunar::VisibleCrescentAfter(cm - 10));
            if (v != Never && v < cm) return v;
            // At the new moon itself, its own morning's old crescent still belongs to this lunation.
            if (p == 0) return FromStandard(lunar::LastOldCrescentBeforeNewMoon(UniversalToStandard(cm)));
            // The new moon that began the current lunation.
            return lunar::NewMoonBefore(cm + 1);
        }
        // The phase has passed 90 but not 180, so the last first quarter lies behind cm.
        if (p <= 180) return RefineLunarPhase(lunar::PhaseBefore(cm + 1, 90), 90);
        if (p <= 270) return RefineLunarPhase(lunar::PhaseBefore(cm + 1, 180), 180);
        const double v = FromStandard(lunar::VisibleOldCrescentBefore(cm + 10));
        if (v != Never && v < cm) return v;
        return RefineLunarPhase(lunar::PhaseBefore(cm + 1, 270), 270);
    }
    // Before the first quarter, the next event is the lunation's first crescent if it is still
    // ahead, and otherwise the first quarter.
    if (p < 90) {
        // The lunation's first crescent, which may be seen on the new moon's own evening.
        const double m = lunar::NewMoonAfter(cm - 10);
        const double v = FromStandard(lunar::FirstCrescentAfterNewMoon(UniversalToStandard(m)));
        if (v != Never && cm < v) return v;
        return RefineLunarPhase(lunar::PhaseAfter(cm - 1, 90), 90);
    }
    if (p < 180) return RefineLunarPhase(lunar::PhaseAfter(cm - 1, 180), 180);
    if (p < 270) return RefineLunarPhase(lunar::PhaseAfter(cm - 1, 270), 270);
    const double v = FromStandard(lunar::VisibleOldCrescentAfter(cm - 10));
    if (v != Never && cm < v) return v;
    // No old crescent lies ahead, so the next event is the coming new moon.
    return lunar::NewMoonAfter(cm - 1);
}

// If the phase at cm already rounds to q, the search starts 3 days away so it skips the current
// quarter. For example, with q = 90 and a phase of 89.6, the search begins at cm+3.
double QuarterJump(double cm, int dir, double q) {
    const double r = RoundHalfEven(lunar::Phase(cm));
    double m;
    if (dir < 0)
        m = lunar::PhaseBefore(r == q ? cm - 3 : cm, q);
    else
        m = lunar::PhaseAfter(r == q ? cm + 3 : cm, q);
    return RefineLunarPhase(m, q);
}

double CrescentJump(double cm, int dir, bool old) {
    const double t = UniversalToStandard(cm);
    double (*search)(double) = old ? (dir < 0 ? lunar::VisibleOldCrescentBefore : lunar::VisibleOldCrescentAfter)
                                   : (dir < 0 ? lunar::VisibleCrescentBefore : lunar::VisibleCrescentAfter);
    return FromStandard(search(t));
}

// If the Moon's longitude at cm rounds to the apsis longitude, cm already sits on that apsis, so
// the jump is a whole lunation. Otherwise the search goes forward to that longitude, or back from
// a lunation and 3 days earlier. Because the apsis moves, two passes recompute its longitude at
// the estimate and search again from 3 days before it.
double MeanLunarApsisJump(double cm, int dir, bool perigee) {
    auto apsis = [perigee](double m) { return perigee ? lunar::Perigee(m) : lunar::Apogee(m); };
    double a = apsis(cm);
    if (RoundHalfEven(lunar::Longitude(cm)) == RoundHalfEven(a))
        cm += dir * kSynodicMonth;
    else if (dir > 0)
        cm = lunar::LongitudeAfter(cm, a);
    else
        cm = lunar::LongitudeAfter(cm - kSynodicMonth - 3, a);
    for (int i = 0; i < 2; ++i) {
        a = apsis(cm);
        cm = lunar::LongitudeAfter(cm - 3, a);
    }
    return cm;
}

// Works like the lunar version but for the Sun: it steps a whole year, uses a 5-day margin and
// does one refining pass.
double MeanApsisJump(double cm, int dir, bool perihelion) {
    auto apsis = [perihelion](double m) { return perihelion ? SolarPerigeeLongitude(m) : SolarApogeeLongitude(m); };
    double a = apsis(cm);
    if (RoundHalfEven(SolarLongitude(cm)) == RoundHalfEven(a))
        cm += dir * kSolarYear;
    else if (dir > 0)
        cm = SolarLongitudeAfter(cm, a);
    else
        cm = SolarLongitudeAfter(cm - kSolarYear - 5, a);
    a = apsis(cm);
    return SolarLongitudeAfter(cm - 5, a);
}

// Re-searching from January 1 of the found event's year makes the result the first time that year
// the Sun reaches lambda, whatever moment the search began at.
double SolarEventAfter(double moment, double lambda) {
    const double m = SolarLongitudeAfter(moment, lambda);
    return SolarLongitudeAfter(Jan1Of(m), lambda);
}

// Starting a day later skips an event that falls at cm.
double NextSolarEvent(double cm, double lambda) { return SolarEventAfter(cm + 1, lambda); }

// Searches from 10 days back. If that event's day is before cm's day, it is the previous event;
// otherwise it is on or after cm's day, and the search is repeated from a year and 5 days earlier.
double PreviousSolarEvent(double cm, double lambda) {
    const double e = SolarLongitudeAfter(cm - 10, lambda);
    if (Floor(cm) > Floor(e)) return SolarLongitudeAfter(Jan1Of(e), lambda);
    return SolarEventAfter(cm - kSolarYear - 5, lambda);
}

// q is the multiple of 90 nearest the Sun's longitude; 100 gives 90, and 315 gives 360, which
// wraps to 270 or 90 on a step. Going back, the event from 100 days earlier is used if its day is
// at least one before cm's; otherwise the quarter before is used. Going forward works the same way
// with the quarter after.
double SolarEventJump(double cm, int dir) {
    double q = 90 * RoundHalfEven(SolarLongitude(cm) / 90);
    const double e = SolarLongitudeAfter(cm - 100, q);
    if (dir < 0) {
        if (Floor(cm) - Floor(e) >= 1) return SolarLongitudeAfter(Jan1Of(e), q);
        q = Modulo(q - 90, 360);
        const double m = SolarLongitudeAfter(cm - 100, q);
        return SolarLongitudeAfter(Jan1Of(m), q);
    }
    if (Floor(e) - Floor(cm) >= 1) return SolarLongitudeAfter(Jan1Of(e), q);
    q = Modulo(q + 90, 360);
    const double m = SolarLongitudeAfter(cm, q);
    return SolarLongitudeAfter(Jan1Of(m), q);
}

// The Besselian start is taken from candidate years g-1 or g-2 going back, and g or g+1 going
// forward, compared by whole days with cm. The other two kinds convert cm to a fractional year
// number and back.
double YearStartJump(double cm, int dir, YearStart kind) {
    if (kind == YearStart::Besselian) {
        const int32_t g = FixedToGregorianYear(cm);
        auto b = [](int32_t y) { return SeasonMoment(y + 1, -280, 0); };
        double e;
        if (dir < 0) {
            e = b(g - 1);
            if (!(Floor(cm) > Floor(e))) e = b(g - 2);
        } else {
            e = b(g);
            if (!(Floor(cm) < Floor(e))) e = b(g + 1);
        }
        return e;
    }
    const bool progressive = kind == YearStart::RotationAdjusted;
    // Rounding to six places makes a moment at a year's start count as that whole year;
    // 2024.9999999 becomes 2025. A backward jump then goes to the start of 2024.
    const double y = RoundPlaces(progressive ? MomentToProgressiveYear(cm) : MomentToMeanSolarYear(cm), 6);
    auto toMoment = [progressive](double year) {
        return progressive ? ProgressiveYearToMoment(year) : MeanSolarYearToMoment(year);
    };
    // Going back from a whole year gives the year before it; from within a year, it gives that
    // year's own start.
    if (dir < 0) return toMoment(Floor(y) == y ? y - 1 : Floor(y));
    return toMoment(Floor(y) + 1);
}


// Multiplying both sides by dir makes one test serve both directions: with dir = -1 it reads cm >
// e. For example, with cm after Easter of year y, going back returns Easter y and going forward
// returns Easter y+1.
double YearlyEventJump(double cm, int dir, bool forceUniform, EasterFn easter) {
    // The year comes from the moment itself, not from a date kept by a window that may be hidden.
    const int32_t y = FixedToGregorianYear(cm);
    const double e = easter(y, forceUniform);
    if (dir * cm < dir * e) return e;
    return easter(y + dir, forceUniform);
}

}  // namespace orv
