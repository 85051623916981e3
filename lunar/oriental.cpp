#include "lunar/oriental.h"

#include <array>

#include "astro/new_moons.h"
#include "astro/solar.h"
#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "lunar/oriental_events.h"
#include "lunar/oriental_names.h"

namespace orv::oriental {

namespace {

// A zone that holds before a Gregorian date; the last row of a variant has no end.
struct ZoneSpan {
    int32_t year;
    int16_t month;
    int16_t day;
    double hours;     // used when preset < 0
    int preset;       // else the zone of this built-in locale
};

constexpr double kBeijingMeanTime = 1397.0 / 180;  // 7 h 45 min 40 s
constexpr double kTokyoMeanTime = 4193.0 / 450;    // 9 h 19 min 4 s
constexpr double kSeoulMeanTime = 3809.0 / 450;    // 8 h 27 min 52 s

constexpr ZoneSpan kChineseZones[] = {{1929, 2, 10, kBeijingMeanTime, -1}, {0, 0, 0, 0, kPresetBeijing}};
constexpr ZoneSpan kJapaneseZones[] = {{1888, 2, 12, kTokyoMeanTime, -1}, {0, 0, 0, 0, kPresetTokyo}};
constexpr ZoneSpan kKoreanZones[] = {{1908, 4, 1, kSeoulMeanTime, -1},
                                     {1912, 1, 1, 8.5, -1},
                                     {1954, 3, 21, 0, kPresetSeoul},
                                     {1961, 8, 10, 8.5, -1},
                                     {0, 0, 0, 0, kPresetSeoul}};
constexpr ZoneSpan kVietnameseZones[] = {
    {1929, 2, 10, kBeijingMeanTime, -1}, {1968, 1, 1, 0, kPresetBeijing}, {0, 0, 0, 0, kPresetHanoi}};

// The most month starts a suì table holds: the month of the solstice, up to 13 more, and the
// first one on or after the next solstice, with room to spare.
constexpr int kMaxSuiMonths = 17;
// The most days the solstice search steps from its estimate (it needs one or two).
constexpr int kMaxSolsticeSteps = 10;
// The most months PriorLeapMonth walks back: a suì has at most 14 month starts.
constexpr int kMaxMonthsBack = 15;
// The most new moons LeapMonthOfYear looks at: a year has at most 13 months.
constexpr int kMaxLeapSearch = 14;

// One suì, from the day of a winter solstice s1 to the day before the next one s2, with its month
// starts and the major term at each start's midnight. FixedToOrient, the New Year search and the
// month grid all read these, so each suì's astronomy is computed once.
struct SuiTable {
    bool filled = false;
    double s1 = 0;
    double s2 = 0;
    int count = 0;                                 // month starts held
    std::array<double, kMaxSuiMonths> start{};     // [0] holds s1, [1] is m12, the last is >= s2
    std::array<int16_t, kMaxSuiMonths> major{};    // CurrentMajorSolarTerm(start[k])
    int nextM11 = 0;                               // index of the month that holds s2
    bool leapSui = false;

    // NoMajorSolarTerm(start[k]), for k < count - 1.
    bool NoMajor(int k) const { return major[static_cast<size_t>(k)] == major[static_cast<size_t>(k) + 1]; }
    // Index of the month that holds day d (s1 <= d < s2).
    int MonthOf(double d) const {
        int k = 0;
        while (k + 1 < count && start[static_cast<size_t>(k) + 1] <= d) ++k;
        return k;
    }
    // PriorLeapMonth(m12, start[k]).
    bool PriorLeap(int k) const {
        for (int j = 1; j <= k && j < count - 1; ++j)
            if (NoMajor(j)) return true;
        return false;
    }
};

// What every cache depends on beyond its key; a change empties them all.
struct CacheContext {
    double gregorianEpoch = 0;
    int32_t variant = -1;
    double cycleEpochOffset = 0;
    bool deltaTDisabled = false;
    bool operator==(const CacheContext&) const = default;
};

struct NewYearEntry {
    double key = 0;  // 0: empty (no request has key 0)
    double value = 0;
};

struct LeapEntry {
    bool filled = false;
    int16_t cycle = 0;
    int16_t year = 0;
    int16_t month = 0;
};

struct Caches {
    CacheContext context;
    std::array<SuiTable, 4> sui;
    size_t nextSui = 0;
    std::array<NewYearEntry, 2> newYear;
    LeapEntry leap;
};

// Global caches (emptied when their context changes); EmptyOrientCaches (called by ResetLunarState) empties them.
Caches& TheCaches() {
    static Caches caches;
    CacheContext now{GregorianEpoch, OrientVariant, OrientCycleEpoch - GregorianEpoch, DeltaTDisabled};
    if (!(caches.context == now)) {
        caches = Caches{};
        caches.context = now;
    }
    return caches;
}

double RoundedMonths(double days) { return RoundHalfEven(days / kMeanSynodicMonth); }

// The number of the new moon at moment t (a result of NewMoonBefore or NewMoonAfter).
int32_t NewMoonNumber(double t) {
    int32_t k = ToInt32(ApproxNthMoon(t));
    for (int i = 0; i < 4; ++i) {
        const double m = NthNewMoon(k);
        if (m < t - 15)
            ++k;
        else if (m > t + 15)
            --k;
        else
            break;
    }
    return k;
}

void BuildSui(SuiTable& sui, double d) {
    sui = SuiTable{};
    sui.s1 = WinterSolsticeOnOrBefore(d);
    sui.s2 = WinterSolsticeOnOrBefore(sui.s1 + 370);
    // The month that holds the solstice, then each following new moon: the first new moon after
    // the midnight that follows a month start is the next numbered new moon.
    const double t0 = NewMoonBefore(OrientMidnight(sui.s1 + 1));
    int32_t k = NewMoonNumber(t0);
    double t = t0;
    for (;;) {
        const size_t i = static_cast<size_t>(sui.count);
        sui.start[i] = Floor(OrientStandard(t));
        sui.major[i] = CurrentMajorSolarTerm(sui.start[i]);
        ++sui.count;
        if (sui.start[i] >= sui.s2 || sui.count == kMaxSuiMonths) break;
        t = NthNewMoon(++k);
    }
    sui.nextM11 = 0;
    for (int j = 0; j < sui.count; ++j)
        if (sui.start[static_cast<size_t>(j)] <= sui.s2) sui.nextM11 = j;
    sui.leapSui = RoundedMonths(sui.start[static_cast<size_t>(sui.nextM11)] - sui.start[1]) == 12;
    sui.filled = true;
}

// The suì table that holds day d, from the cache or computed.
const SuiTable& SuiOf(double d) {
    Caches& c = TheCaches();
    for (const SuiTable& s : c.sui)
        if (s.filled && s.s1 <= d && d < s.s2) return s;
    SuiTable& s = c.sui[c.nextSui];
    c.nextSui = (c.nextSui + 1) % c.sui.size();
    BuildSui(s, d);
    return s;
}

const ZoneSpan* ZonesOf(int32_t variant, size_t& n) {
    switch (variant) {
        case 0:
            n = std::size(kChineseZones);
            return kChineseZones;
        case 1:
            n = std::size(kJapaneseZones);
            return kJapaneseZones;
        case 2:
            n = std::size(kKoreanZones);
            return kKoreanZones;
        default:
            n = std::size(kVietnameseZones);
            return kVietnameseZones;
    }
}

double SpanHours(const ZoneSpan& z) { return z.preset < 0 ? z.hours : Presets[static_cast<size_t>(z.preset)].Zone; }

std::string TwoDigits(int32_t n) { return std::string(n < 10 && n >= 0 ? "0" : "").append(std::to_string(n)); }

}  // namespace

double OrientZone(double tee) {
    size_t n = 0;
    const ZoneSpan* zones = ZonesOf(OrientVariant, n);
    for (size_t i = 0; i + 1 < n; ++i)
        if (tee < GregorianToFixed(zones[i].year, zones[i].month, zones[i].day)) return SpanHours(zones[i]);
    return SpanHours(zones[n - 1]);
}

double OrientUniversal(double tee) { return tee - OrientZone(tee) / 24; }
double OrientStandard(double tee) { return tee + OrientZone(tee) / 24; }
double OrientMidnight(double date) { return OrientUniversal(Floor(date)); }

int16_t CurrentMajorSolarTerm(double date) {
    const double s = SolarLongitude(OrientUniversal(date));
    return ToInt16(AMod(2 + Floor(s / 30), 12));
}

int16_t CurrentMinorSolarTerm(double date) {
    const double s = SolarLongitude(OrientUniversal(date));
    return ToInt16(AMod(3 + Floor((s - 15) / 30), 12));
}

double WinterSolsticeOnOrBefore(double date) {
    const double approx = EstimatePriorSolarLongitude(OrientMidnight(date + 1), 270);
    double day = Floor(approx) - 1;
    for (int i = 0; i < kMaxSolsticeSteps && SolarLongitude(OrientMidnight(day + 1)) <= 270; ++i) day += 1;
    return day;
}

double OrientSolarLongitudeAfter(double tee, int16_t lambda) {
    return OrientStandard(SolarLongitudeAfter(OrientUniversal(tee), lambda));
}

double OrientNewMoonOnOrAfter(double date) { return Floor(OrientStandard(NewMoonAfter(OrientMidnight(date)))); }
double OrientNewMoonBefore(double date) { return Floor(OrientStandard(NewMoonBefore(OrientMidnight(date)))); }

bool NoMajorSolarTerm(double date) {
    return CurrentMajorSolarTerm(date) == CurrentMajorSolarTerm(OrientNewMoonOnOrAfter(date + 1));
}

bool PriorLeapMonth(double mPrime, double m) {
    for (int i = 0; i < kMaxMonthsBack && m >= mPrime; ++i) {
        if (NoMajorSolarTerm(m)) return true;
        m = OrientNewMoonBefore(m);
    }
    return false;
}

double OrientNewYearInSui(double date) {
    const SuiTable& s = SuiOf(Floor(date));
    if (s.leapSui && (s.NoMajor(1) || s.NoMajor(2))) return s.start[3];
    return s.start[2];
}

double OrientNewYearOnOrBefore(double date) {
    const double y = OrientNewYearInSui(date);
    if (date < y) return OrientNewYearInSui(date - 180);
    return y;
}

double NewYear(int16_t cycle, int16_t cYear, int16_t offset) {
    const int16_t k = ToInt16(60.0 * cycle + cYear);
    const double key = k - 60.5 + offset;
    Caches& c = TheCaches();
    for (const NewYearEntry& e : c.newYear)
        if (e.key == key) return J2000 + e.value;
    const double y = OrientNewYearOnOrBefore(Floor(key * kMeanTropicalYear + OrientCycleEpoch));
    c.newYear[1] = c.newYear[0];
    c.newYear[0] = {key, y - J2000};
    return y;
}

OrientRecord FixedToOrient(double fixedDate, bool withEvents) {
    OrientRecord r;
    const double d = Floor(fixedDate);
    r.FixedDay = d;
    const SuiTable& s = SuiOf(d);
    const int i = s.MonthOf(d);
    const double m = s.start[static_cast<size_t>(i)];
    const double m12 = s.start[1];
    r.LeapSui = s.leapSui;
    const int c = (r.LeapSui && s.PriorLeap(i)) ? 1 : 0;
    r.Month = ToInt16(AMod(RoundedMonths(m - m12) - c, 12));
    r.ElapsedYears = ToInt32(Floor(1.5 - r.Month / 12.0 + (d - OrientCycleEpoch) / kMeanTropicalYear));
    r.EraYear = ToInt32(Floor(1.5 - r.Month / 12.0 + (d - OrientYearEpoch) / kMeanTropicalYear));
    r.Cycle = ToInt16(Floor((r.ElapsedYears - 1) / 60.0) + 1);
    r.Year = ToInt16(AMod(r.ElapsedYears, 60));
    // The leap month: the first month of a 13-month suì, from m12 on, that has no major term.
    r.LeapMonth = r.LeapSui && i + 1 < s.count && s.NoMajor(i) && !(i >= 1 && s.PriorLeap(i - 1));
    r.Day = ToInt16(d - m + 1);
    r.Weekday = static_cast<int16_t>(DayOfWeek(d));
    r.MonthLength = ToInt16(s.start[static_cast<size_t>(i) + 1] - m);
    // The New Year searches may replace suì tables, so s is not read after them.
    r.NewYearDay = NewYear(r.Cycle, r.Year, 0);
    r.NextNewYearDay = NewYear(r.Cycle, r.Year, 1);
    r.LeapYear = r.NextNewYearDay - r.NewYearDay > 365;
    r.WesternYear = FixedToGregorianYear(r.NewYearDay);
    if (withEvents) OrientDayEvents(r);
    return r;
}

int16_t LeapMonthOfYear(int16_t cycle, int16_t year) {
    {
        const LeapEntry& e = TheCaches().leap;
        if (e.filled && e.cycle == cycle && e.year == year) return e.month;
    }
    const double y0 = ToInt32(NewYear(cycle, year, 0));
    const double y1 = NewYear(cycle, year, 1);
    int16_t result = 0;
    if (y1 - y0 >= 365) {
        double d = y0;
        for (int i = 0; i < kMaxLeapSearch; ++i) {
            d = OrientNewMoonOnOrAfter(d + 1);
            const OrientRecord r = FixedToOrient(d, false);
            if (r.LeapMonth) {
                result = r.Month;
                break;
            }
        }
    }
    TheCaches().leap = {true, cycle, year, result};
    return result;
}

double OrientToFixed(int16_t cycle, int16_t cYear, int16_t cMonth, bool cLeapMonth, int16_t cDay) {
    const double y = NewYear(cycle, cYear, 0);
    const double p = OrientNewMoonOnOrAfter(y + ToInt16(29.0 * cMonth) - 29);
    const OrientRecord r = FixedToOrient(p, false);
    const double start = (r.Month == cMonth && r.LeapMonth == cLeapMonth) ? p : OrientNewMoonOnOrAfter(p + 1);
    return start + cDay - 1;
}

std::string FixedToOrientMonthDay(double fixedDate) {
    const OrientRecord r = FixedToOrient(fixedDate, false);
    return std::to_string(r.Month).append(r.LeapMonth ? "*" : "-").append(TwoDigits(r.Day));
}

std::string SexagesimalName(int32_t n, bool numeric) {
    const int32_t stem = ToInt32(AMod(n, 10));
    const int32_t branch = ToInt32(AMod(n, 12));
    if (numeric)
        return std::to_string(ToInt32(AMod(n, 60))) + "/60 = " + std::to_string(stem) + "-" + std::to_string(branch);
    const OrientNameTables& names = OrientNames();
    return names.Stems[static_cast<size_t>(stem - 1)] + "-" + names.Branches[static_cast<size_t>(branch - 1)];
}

std::string DayName(double fixedDate, bool numeric) {
    return SexagesimalName(ToInt32(Floor(fixedDate) - GregorianEpoch + 16), numeric);
}

std::string YearName(int16_t year) { return SexagesimalName(year, false); }

void EmptyOrientCaches() {
    Caches& c = TheCaches();
    const CacheContext context = c.context;
    c = Caches{};
    c.context = context;
}

}  // namespace orv::oriental
