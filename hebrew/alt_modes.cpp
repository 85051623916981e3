#include "hebrew/alt_modes.h"

#include <array>
#include <cmath>

#include "astro/crescent.h"
#include "astro/new_moons.h"
#include "astro/seasons.h"
#include "astro/solar.h"
#include "astro/sun_events.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/numeric.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"
#include "hebrew/festivals.h"
#include "hebrew/molad.h"
#include "hebrew/names.h"

namespace orv {
namespace {

constexpr double M = kTraditionalMonth;

// A crescent is computed visible within a few days of a conjunction; the search gives up after
// this many days and takes the first day it tried.
constexpr int kCrescentSearchDays = 30;
// Sunsets tried after a conjunction before the half-day rule gives up.
constexpr int kSunsetSearchDays = 10;

// The 1 Nisan cache: the last two years asked, each with the mode it was computed in and its day
// counted from HebrewEpoch (so a change of day numbering keeps it valid).
struct NisanEntry {
    int32_t year = 0;
    int32_t mode = -1;
    double offset = 0;  // 0 = empty
};
// Global cache; ResetNisanFirstDayCache (called by ResetHebrewState) empties it.
std::array<NisanEntry, 2> NisanCache;

const Location& RuleLocale() { return Presets[AstroHebMode == 23 ? kPresetNileEuphrates : kPresetJerusalem]; }

double SunsetU(double x) { return StandardToUniversal(Sunset(x)); }
double Local(double x) { return UniversalToLocal(x); }
double Std(double x) { return UniversalToStandard(x); }
double Frac(double x) { return TimeOfDayFraction(x); }

// The northward equinox of Hebrew year Y.
double Equinox(int32_t y) {
    if (AstroHebMode == 23)
        return SolarLongitudeAfter(HebrewEpoch + 365.0 * (y - 1) + Floor(8.0 * y / 33), 0);
    return SolarLongitudeAfter(ProgressiveYearToMoment(static_cast<double>(y) - 3760), 0);
}

// The first evening after the conjunction C (a universal moment) on which the crescent is
// computed visible, plus one: the first day of the month.
double CrescentMonthStart(double c) {
    const double first = Floor(c) + 2;
    for (int i = 0; i < kCrescentSearchDays; ++i)
        if (lunar::VisibleCrescent(first + i) > 0) return first + i + 1;
    return first + 1;
}

// Mode 2: the day after the sunset closest to the conjunction C.
double ClosestSunsetStart(double c) {
    const double s = SunsetU(c);
    double d = Floor(s) + 1;
    if (s > c && s - c > c - SunsetU(c - 1)) d -= 1;
    return d;
}

// Mode 3: the day after the first sunset more than half a day after the conjunction C.
double HalfDaySunsetStart(double c) {
    double s = SunsetU(c);
    for (int i = 1; i <= kSunsetSearchDays && !(s - c > 0.5); ++i) s = SunsetU(c + i);
    return Floor(s) + 1;
}

// Modes 4 and 15: the day after the conjunction's day, or the day after that when the conjunction
// T (local or standard time) comes after 06:00.
double AfterSixStart(double t) {
    if (Frac(t) > 0.25) t += 1;
    return Floor(t) + 1;
}

// Mode 16: as above, with that day's sunrise in place of 06:00.
double AfterSunriseStart(double t) {
    if (t > Sunrise(t)) t += 1;
    return Floor(t) + 1;
}

// Modes 4 to 7, 15 and 16 from a conjunction C.
double ConjunctionRule(int32_t mode, double c) {
    switch (mode) {
        case 4: return AfterSixStart(Local(c));
        case 5: return Floor(Local(c) + 2);
        case 6: return Floor(Local(c) + 1.75);
        case 7: return Floor(Local(c) + 1.25);
        case 15: return AfterSixStart(Std(c));
        case 16: return AfterSunriseStart(Std(c));
        default: return 0;
    }
}

double FirstCandidate(int32_t mode, int32_t y, double e) {
    const int32_t n = ElapsedMonths353(y, 1);
    switch (mode) {
        case 1: return CrescentMonthStart(lunar::NewMoonBefore(e));
        case 2: return ClosestSunsetStart(lunar::NewMoonBefore(e));
        case 3: return HalfDaySunsetStart(lunar::NewMoonBefore(e));
        case 4: case 5: case 6: case 7: case 15: case 16: return ConjunctionRule(mode, lunar::NewMoonBefore(e));
        case 8: return Floor(Local(AdjustedMoladBefore(e)) + 1.75);
        case 9: return Floor(Local(AdjustedMoladBefore(n * M + HebrewEpoch)) + 1.75);
        case 10: return Floor(AdjustedMolad(y, 1, true) + 1.75);
        case 11: return Floor(AdjustedMolad(y, 1, true) + 1);
        case 12: return Floor(MoladEpoch + n * M + 1);
        case 13: return Floor(MoladEpoch + n * M + 1.75);
        case 14: return Floor(Local(MoladToUniversal(MoladEpoch + n * M)) + 1.75);
        case 17: case 19: return Floor(ProgressiveMolad(n) + 1);
        case 18: case 20: return Floor(TraditionalMolad(n) + 1);
        case 21: case 22: return HebrewNewYear353(y + 1) - 177;
        case 23: {
            const double full = lunar::PhaseAfter(e, 180);
            return Floor(Local(lunar::NewMoonAfter(full - 30)) + 1);
        }
        default: return 0;
    }
}

// The month a lunation later, when the first candidate's 15 Nisan evening is not after the
// equinox.
double SecondCandidate(int32_t mode, double first, double e) {
    switch (mode) {
        case 1: return CrescentMonthStart(lunar::NewMoonAfter(first));
        case 2: return ClosestSunsetStart(lunar::NewMoonAfter(first + 7));
        case 3: return HalfDaySunsetStart(lunar::NewMoonAfter(first + 7));
        case 8: return Floor(Local(AdjustedMoladAfter(AdjustedMoladBefore(e))) + 1.75);
        default: return ConjunctionRule(mode, lunar::NewMoonAfter(e));
    }
}

bool NeedsEquinoxCheck(int32_t mode) { return (mode >= 1 && mode <= 8) || mode == 15 || mode == 16; }

// Rosh Hashanah on Sunday, Wednesday or Friday (weekday 1 = Sunday).
bool Adu(int32_t w) { return w == 1 || w == 4 || w == 6; }
// The same written as the alt forms write it, from DayOfWeek (0 = Sunday).
bool AduAlt(int32_t dow) { return (3 * dow) % 7 < 3; }

// The molad kind of HebrewNewYear353 and its neighbours: progressive in mode 21, else traditional.
double NewYearMolad(int32_t n) { return AstroHebMode == 21 ? ProgressiveMolad(n) : TraditionalMolad(n); }

// The shared steps of HebrewNewYear353 and HebrewNewYear19: N is the molad number of Tishrei,
// leap the year's leap rule.
double NewYearFromMolad(int32_t hYear, int32_t n, bool (*leap)(int32_t), bool altTests) {
    const double t = NewYearMolad(n) + 0.25;
    const double d = Floor(t);
    const int32_t dow = DayOfWeek(t);
    if (altTests ? AduAlt(dow) : Adu(dow + 1)) return d + 1;
    if (t - d > 0.5) {
        const bool tuesday = altTests ? dow == 2 : dow + 1 == 3;
        const bool monday = altTests ? dow == 1 : dow + 1 == 2;
        if (tuesday && !leap(hYear) && Floor(NewYearMolad(n + 12) + 0.25) - d == 355) return d + 2;
        if (monday && leap(hYear - 1) && d - Floor(NewYearMolad(n - 13) + 0.25) == 383) return d + 1;
    }
    return d;
}

double MyNewYear(bool rectify, int32_t hYear, bool altTests) {
    const int32_t n = ElapsedMonths(rectify, hYear, 7);
    const double d = MoladDay(rectify, n);
    const int32_t dow = DayOfWeek(d);
    if (altTests ? AduAlt(dow) : Adu(dow + 1)) return d + 1;
    const bool tuesday = altTests ? dow == 2 : dow + 1 == 3;
    const bool monday = altTests ? dow == 1 : dow + 1 == 2;
    if (tuesday && !isHebrewLeapYear(rectify, hYear) && MoladDay(rectify, n + 12) - d == 355) return d + 2;
    if (monday && isHebrewLeapYear(rectify, hYear - 1) && d - MoladDay(rectify, n - 13) == 383) return d + 1;
    return d;
}

// Modes 21 and 22: the fixed month lengths of the 353-year cycle.
double FixedLengthHop(double s, int32_t y, int32_t m) {
    switch (m) {
        case 1: case 5: case 7: case 11: return s + 30;
        case 2: case 4: case 6: case 10: case 13: return s + 29;
        case 3: return s + 30;
        case 8: {
            const int16_t days = DaysInRectHebrewYear(y);
            return s + ((days == 355 || days == 385) ? 30 : 29);
        }
        case 9: {
            const int16_t days = DaysInRectHebrewYear(y);
            return s + ((days == 353 || days == 383) ? 29 : 30);
        }
        case 12: return s + (isHebrewLeapYear353(y) ? 30 : 29);
        default: return s + 30;
    }
}

// Whether the month from S has 30 days by the rule of the mode; Y and M name the month.
bool FullMonth(int32_t mode, double s, int32_t y, int32_t m) {
    const auto cn = [s] { return lunar::NewMoonAfter(s + 7); };
    const auto n = [y, m] { return ElapsedMonths353(y, m) + 1; };
    double c = 0;
    switch (mode) {
        case 1: return !(lunar::VisibleCrescent(s + 28) > 0);
        case 2: {
            const double conj = cn();
            return std::abs(SunsetU(s + 29) - conj) < std::abs(conj - SunsetU(s + 28));
        }
        case 3: return SunsetU(s + 28) - cn() < 0.5;
        case 4: c = AfterSixStart(Local(cn())); break;
        case 5: c = Floor(Local(cn()) + 2); break;
        case 6: c = Floor(Local(cn()) + 1.75); break;
        case 7: c = Floor(Local(cn()) + 1.25); break;
        case 8: case 9: c = Floor(Local(AdjustedMoladAfter(AdjustedMoladBefore(s + 7))) + 1.75); break;
        case 10: c = Floor(MoladEpoch + n() * M - AverageMoladAdjust(n(), true) + 1.75); break;
        case 11: c = Floor(MoladEpoch + n() * M - AverageMoladAdjust(n(), true) + 1); break;
        case 12: c = Floor(MoladEpoch + n() * M + 1); break;
        case 13: c = Floor(MoladEpoch + n() * M + 1.75); break;
        case 14: c = Floor(Local(MoladBefore(s + 7) + M) + 1.75); break;
        case 15: c = AfterSixStart(Std(cn())); break;
        case 16: c = AfterSunriseStart(Std(cn())); break;
        case 17: case 19: c = Floor(ProgressiveMolad(n()) + 1); break;
        case 18: case 20: c = Floor(TraditionalMolad(n()) + 1); break;
        case 23: c = Floor(Local(cn()) + 1); break;
        default: return false;  // mode 0 and unknown modes: 29 days
    }
    return c > s + 29;
}

// Finds the Nisan-based year whose 1 Nisan is the last at or before day F, starting from Y.
// A year is never far from the estimate, so a few steps either way suffice.
int32_t NisanYearOf(double f, int32_t y, double& start) {
    start = NisanFirstDay(y);
    for (int i = 0; i < 4 && f < start; ++i) start = NisanFirstDay(--y);
    for (int i = 0; i < 4; ++i) {
        const double next = NisanFirstDay(y + 1);
        if (f < next) break;
        ++y;
        start = next;
    }
    return y;
}

}  // namespace

std::string AstroRule(int32_t mode) {
    if (mode < 0) mode = AstroHebMode;
    const std::string p = "130/353 FixedCycle, delta=139, ";
    const std::string before = "Sunset Before FLOOR(";
    switch (mode) {
        case 0: return "7/19 Metonic Leap Cycle, Traditional Molad, Fixed Month Lengths";
        case 1: return "Crescent";
        case 2: return "Sunset Closest to Conjunction";
        case 3: return "First Sunset >1/2 Day After Conjunction";
        case 4: return "Sunset After Conjunction, or Next if Conjunction After 06:00h JMST";
        case 5: return before + "Conjunction + 2 days)";
        case 6: return before + "Conjunction + 42h)";
        case 7: return before + "Conjunction + " + "30" + "h)";
        case 8: return before + "MEAN Conjunction + 42h)";
        case 9: return p + before + "MEAN Conjunction + 42h)";
        case 10: return p + before + "Adjusted Molad + 42h)";
        case 11: return p + before + "Adjusted Molad + " + "24" + "h)";
        case 12: case 18: return p + before + "Traditional Molad + " + "24" + "h)";
        case 13: return p + before + "Traditional Molad + 42h)";
        case 14: return p + before + "Molad + 42h)";
        case 15: return "Sunset After Conjunction, or Next if Conjunction After 06:00h IST";
        case 16: return "Sunset After Sunrise After Conjunction";
        case 17: return p + before + "Progressive Molad + " + "24" + "h)";
        case 19: return p + before + "Progressive Molad + " + "24" + "h), Av=30d Elul=29d";
        case 20: return p + before + "Traditional Molad + " + "24" + "h), Av=30d Elul=29d";
        case 21: return p + "Nile-Euphrates Midpoint Molad with Fixed Month Lengths";
        case 22: return p + "Traditional Molad with Fixed Month Lengths";
        case 23:
            return "Sunset >=24h after Conjunction before 1st Opposition after Northward Equinox at Nile-Euphrates "
                   "Midpoint";
        default: return "Unknown Hebrew Calendar Mode";
    }
}

double NisanFirstDay(int32_t hYear) {
    const int32_t mode = AstroHebMode;
    if (mode <= 0 || mode > 23) return 0;
    for (const NisanEntry& entry : NisanCache)
        if (entry.year == hYear && entry.mode == mode && entry.offset != 0) return HebrewEpoch + entry.offset;

    double d = 0;
    {
        const ScopedLocation rule(RuleLocale());
        const bool astronomical = NeedsEquinoxCheck(mode) || mode == 23;
        const double e = astronomical ? Equinox(hYear) : 0;
        d = FirstCandidate(mode, hYear, e);
        if (NeedsEquinoxCheck(mode) && SunsetU(d + 14) <= e) d = SecondCandidate(mode, d, e);
    }
    NisanCache[1] = NisanCache[0];
    NisanCache[0] = {hYear, mode, d - HebrewEpoch};
    return d;
}

void ResetNisanFirstDayCache() { NisanCache = {}; }

double HopToNextMonth(double monthStart, int32_t hYear, int32_t hMonth, bool allowRoshHashanahShift) {
    const int32_t mode = AstroHebMode;
    const double s = monthStart;
    if (mode == 21 || mode == 22) return FixedLengthHop(s, hYear, hMonth);
    if ((mode == 19 || mode == 20) && hMonth == 5) return s + 30;
    if ((mode == 19 || mode == 20) && hMonth == 6) return s + 29;
    double r = FullMonth(mode, s, hYear, hMonth) ? s + 30 : s + 29;
    if (allowRoshHashanahShift) {
        if (mode == 19 || mode == 20) {
            if (hMonth == 4) r = ShiftRoshHashanahElul29(s, r + 59) - 59;
        } else if (hMonth == 6) {
            r = ShiftRoshHashanah(s, r);
        }
    }
    return r;
}

bool isAstroHebrewLeapYear(int32_t hYear) { return NisanFirstDay(hYear) - NisanFirstDay(hYear - 1) > 365; }

double ShiftRoshHashanah(double elulFirstDay, double provisional) {
    if (!Adu(DayOfWeek(provisional) + 1)) return provisional;
    return provisional - elulFirstDay == 29 ? provisional + 1 : provisional - 1;
}

double ShiftRoshHashanahElul29(double tammuzFirstDay, double provisional) {
    if (!Adu(DayOfWeek(provisional) + 1)) return provisional;
    return provisional - tammuzFirstDay == 88 ? provisional + 1 : provisional - 1;
}

double AstroHebrewToFixed(int32_t hYear, int32_t hMonth, int16_t hDay) {
    const ScopedLocation rule(RuleLocale());
    int32_t y = hMonth >= 7 ? hYear - 1 : hYear;
    double s = NisanFirstDay(y);
    for (int32_t k = 2; k <= hMonth; ++k) {
        s = HopToNextMonth(s, y, k - 1, true);
        if (k == 7) ++y;
    }
    return s + hDay - 1;
}

double RectHebrewToFixed(int32_t hYear, int32_t hMonth, int16_t hDay) {
    double s = 0;
    int32_t k = 2;
    if (hMonth >= 7) {
        s = HebrewNewYear353(hYear);
        k = 8;
    } else {
        s = NisanFirstDay(hYear);
    }
    for (; k <= hMonth; ++k) s = HopToNextMonth(s, hYear, k - 1, true);
    return s + hDay - 1;
}

double HebrewNewYear353(int32_t hYear) {
    return NewYearFromMolad(hYear, ElapsedMonths353(hYear, 7), isHebrewLeapYear353, false);
}

double HebrewNewYear19(int32_t hYear) {
    return NewYearFromMolad(hYear, ElapsedMonths19(hYear, 7), isHebrewLeapYear19, false);
}

double HebrewNewYear19alt(int32_t hYear) {
    return NewYearFromMolad(hYear, ElapsedMonths19(hYear, 7), isHebrewLeapYear19, true);
}

double MyHebrewNewYear(bool rectify, int32_t hYear) { return MyNewYear(rectify, hYear, false); }

double MyHebrewNewYearAlt(bool rectify, int32_t hYear) { return MyNewYear(rectify, hYear, true); }

int16_t DaysInRectHebrewYear(int32_t hYear) {
    return ToInt16(HebrewNewYear353(hYear + 1) - HebrewNewYear353(hYear));
}

int16_t DaysInMyHebrewYear(bool rectify, int32_t hYear) {
    return ToInt16(MyHebrewNewYear(rectify, hYear + 1) - MyHebrewNewYear(rectify, hYear));
}

void AstroFixedToHebrewRecord(double fixedDate, bool withEvents, HebrewDayRecord& day) {
    if (AstroHebMode == 0) return FixedToHebrewRecord(fixedDate, withEvents, day);
    HebrewDayRecord rec;
    {
        const ScopedLocation rule(RuleLocale());
        const double fixed = Floor(fixedDate);
        int32_t y = ToInt32(Floor((fixedDate - HebrewEpoch) / 365.2423611111111) + 1);
        double s = 0;
        y = NisanYearOf(fixed, y, s);
        int32_t month = 1;
        // At most 13 months lie between two 1 Nisans.
        for (int i = 0; i < 13 && s != fixed; ++i) {
            const double next = HopToNextMonth(s, y, month, true);
            if (next > fixed) break;
            ++month;
            if (month == 7) ++y;
            s = next;
        }
        rec.Fixed = fixed;
        rec.Year = y;
        rec.Month = month;
        rec.Day = ToInt16(fixed - s + 1);
        rec.DayOfYear = 0;
        rec.Weekday = DayOfWeek(fixed) + 1;
        rec.WeekdayName = HebrewWeekdayName(fixed);
        if (month == 12) SetAdarName(AstroHebrewMonthNames, isAstroHebrewLeapYear(y));
    }
    day = std::move(rec);
    if (withEvents) {
        AstroHebActive = true;
        struct Lower {
            ~Lower() { AstroHebActive = false; }
        } lower;
        FillHebrewDayEvents(day);
    }
}

}  // namespace orv
