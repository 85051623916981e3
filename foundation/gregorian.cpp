#include "foundation/gregorian.h"

#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {

Link<void(GregorianRecord& record)> GregorianHolidaysLink{"GregorianHolidaysLink"};

namespace {

// Whole day counts are handled in 64-bit integers. For whole numbers far below 10^12 the
// program's Floor (with its 15-digit rounding) and the exact integer floor agree: a quotient of
// two such whole numbers is never within 15-digit noise of an integer it does not equal. Anything
// else (fractions, huge values) takes the general path through Floor and Modulo.
constexpr double kWholeLimit = 1e12;
constexpr int64_t kWholeDays = 1000000000000;

inline bool IsSmallWhole(double x) {
    return x > -kWholeLimit && x < kWholeLimit && x == static_cast<double>(static_cast<int64_t>(x));
}

inline int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

inline int64_t FloorMod(int64_t a, int64_t b) { return a - b * FloorDiv(a, b); }

// Floor with a shortcut for numbers that are already whole (15-digit rounding leaves a whole
// number of at most 15 digits unchanged).
inline double FloorDay(double x) { return IsSmallWhole(x) ? x : Floor(x); }

// Refuses a 32-bit product or sum of the calendar formulas that does not fit.
inline void RequireFit32(int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX) throw ConversionError(static_cast<double>(v), "32-bit");
}

// The same value, once it is known to fit.
inline int64_t Fit32(int64_t v) {
    RequireFit32(v);
    return v;
}

// Whole 400-year cycles added to a year so that every year a 32-bit product allows is positive:
// the floors of the leap-year counts then become plain divisions, and the cycles' days
// (146097 each) are taken off again.
constexpr int64_t kCycleShift = 16000;

// Days from R.D. 0 to the day before 1 January of the year: the part of GregorianToFixed that
// depends on the year alone.
inline int64_t DaysBeforeYear(int64_t year) {
    const int64_t y1 = Fit32(year - 1);
    RequireFit32(365 * y1);  // the formula's 32-bit product of the year's days, though computed wider below
    const auto shifted = static_cast<uint64_t>(y1 + 400 * kCycleShift);
    return static_cast<int64_t>(365 * shifted + shifted / 4 - shifted / 100 + shifted / 400) - 146097 * kCycleShift;
}

// Divisible by 4, and by 400 when divisible by 100, that is by 16 when divisible by 25 (C++
// remainders are 0 exactly when the floored ones are; the low bits of a two's-complement number
// give its divisibility by 4 and 16 whatever its sign).
constexpr bool LeapYear(int64_t year) { return (year & 3) == 0 && (year % 25 != 0 || (year & 15) == 0); }

// Days before the first of the month within the year, with the February correction.
inline int64_t DaysBeforeMonth(int64_t year, int64_t month, int64_t day) {
    const int64_t c = month <= 2 ? 0 : (LeapYear(year) ? -1 : -2);
    return FloorDiv(367 * month - 362, 12) + c + day;  // month may be any 16-bit value
}

// Days from the start of a 400-year cycle (one that begins with a year 1 modulo 400) to 1 January
// of each of its years, and to the end of the cycle.
constexpr std::array<uint32_t, 401> MakeCycleYearStarts() {
    std::array<uint32_t, 401> starts{};
    for (uint32_t k = 0; k < 400; ++k) starts[k + 1] = starts[k] + (LeapYear(k + 1) ? 366 : 365);
    return starts;
}
constexpr std::array<uint32_t, 401> kCycleYearStarts = MakeCycleYearStarts();
static_assert(kCycleYearStarts[400] == 146097);

// Day r of a 400-year cycle lies in year k or k + 1 of the cycle (counted from 0), where k is
// r * 400 / 146097 taken down to a whole number with this 32-bit fixed-point factor; the table
// settles which. The compiler checks it for every day of the cycle.
constexpr uint64_t kCycleYearsPerDay = (uint64_t{400} << 32) / 146097;
constexpr uint32_t CycleYearOfDay(uint32_t r) {
    const auto k = static_cast<uint32_t>((uint64_t{r} * kCycleYearsPerDay) >> 32);
    return k + (r >= kCycleYearStarts[k + 1] ? 1 : 0);
}
constexpr bool CycleYearsHold(uint32_t first, uint32_t end) {
    for (uint32_t r = first; r < end; ++r) {
        const uint32_t k = CycleYearOfDay(r);
        if (r < kCycleYearStarts[k] || r >= kCycleYearStarts[k + 1]) return false;
    }
    return true;
}
// In quarters of the cycle, each within the evaluation steps a compiler allows one constant.
static_assert(CycleYearsHold(0, 36525));
static_assert(CycleYearsHold(36525, 73050));
static_assert(CycleYearsHold(73050, 109575));
static_assert(CycleYearsHold(109575, 146097));

// The year that holds a whole count of days from 1 January of year 1, with the count of its
// 1 January and its length.
struct YearSpan {
    int64_t year;
    int64_t first;
    int64_t length;
};
inline YearSpan YearOfWholeCount(int64_t n) {
    // Whole cycles are added so that the count is positive (beyond the 10^12 days of IsSmallWhole).
    constexpr int64_t kCycles = 7000000;
    const auto z = static_cast<uint64_t>(n + kCycles * 146097);
    const uint64_t q = z / 146097;
    const uint32_t k = CycleYearOfDay(static_cast<uint32_t>(z - q * 146097));
    const int64_t cycles = static_cast<int64_t>(q) - kCycles;
    return {400 * cycles + k + 1, 146097 * cycles + kCycleYearStarts[k],
            kCycleYearStarts[k + 1] - kCycleYearStarts[k]};
}

// The one-entry cache of FixedToGregorianYear, keyed on the count relative to GregorianEpoch, so
// it stays valid when the day numbering changes. A whole count is answered for every day of the
// year computed last (the count of its 1 January and its length are kept), so a walk from day to
// day finds each year once; a fractional count is answered only for itself.
struct YearCache {
    bool valid = false;
    double d0 = 0;
    int32_t year = 0;
    int64_t first = 0;   // count of 1 January of the year
    int64_t length = 0;  // days in the year; 0 while the key is fractional
    bool fits = false;   // 365 (year - 1) is a 32-bit product, as GregorianToFixed needs
};
// Global cache; ResetGregorianCaches (called by ResetBaseState) empties it.
YearCache yearCache;

int32_t YearOfCount(double d0) {
    if (IsSmallWhole(d0)) return static_cast<int32_t>(Fit32(YearOfWholeCount(static_cast<int64_t>(d0)).year));
    const int32_t q400 = ToInt32(Floor(d0 / 146097));
    const double d1 = Modulo(d0, 146097);
    const int32_t q100 = ToInt32(Floor(d1 / 36524));
    const double d2 = Modulo(d1, 36524);
    const int32_t q4 = ToInt32(Floor(d2 / 1461));
    const double d3 = Modulo(d2, 1461);
    const int32_t q1 = ToInt32(Floor(d3 / 365));
    double year = 400.0 * q400 + 100.0 * q100 + 4.0 * q4 + q1;
    if (q100 != 4 && q1 != 4) year += 1;
    return ToInt32(year);
}

// Computes the year of a whole count (below 10^12 in size) into the cache.
inline int32_t FillYearCache(int64_t n) {
    const YearSpan span = YearOfWholeCount(n);
    const auto year = static_cast<int32_t>(Fit32(span.year));
    const int64_t product = 365 * (span.year - 1);
    yearCache = YearCache{true,        static_cast<double>(n), year, span.first,
                          span.length, product >= INT32_MIN && product <= INT32_MAX};
    return year;
}

// FixedToGregorianYear with its cache.
inline int32_t CachedYear(double fixed) {
    const double d0 = fixed - GregorianEpoch;
    if (IsSmallWhole(d0)) {
        const auto n = static_cast<int64_t>(d0);
        if (static_cast<uint64_t>(n - yearCache.first) < static_cast<uint64_t>(yearCache.length))
            return yearCache.year;
        return FillYearCache(n);
    }
    if (yearCache.valid && yearCache.d0 == d0) return yearCache.year;
    const int32_t year = YearOfCount(d0);
    yearCache = YearCache{true, d0, year, 0, 0, false};
    return year;
}

// Month and day of each day of a common and of a leap year, by the day's number less one.
struct MonthDay {
    uint8_t month, day;
};
struct MonthDayTable {
    MonthDay days[2][366];  // common year, leap year
};
constexpr MonthDayTable MakeMonthDayTable() {
    constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    MonthDayTable t{};
    for (int isLeap = 0; isLeap < 2; ++isLeap) {
        MonthDay* days = t.days[isLeap];
        int prior = 0;
        for (int m = 1; m <= 12; ++m) {
            const int length = kLengths[m - 1] + (m == 2 ? isLeap : 0);
            for (int d = 1; d <= length; ++d) days[prior++] = {static_cast<uint8_t>(m), static_cast<uint8_t>(d)};
        }
    }
    return t;
}
constexpr MonthDayTable kMonthDays = MakeMonthDayTable();

// The epoch and the weekday offset as integers, taken again whenever either value changes.
struct Numbering {
    double epoch = std::numeric_limits<double>::quiet_NaN();
    double offset = std::numeric_limits<double>::quiet_NaN();
    bool whole = false;
    int64_t epochDays = 0;
    int64_t offsetDays = 0;
};
Numbering numbering;

inline const Numbering& CurrentNumbering() {
    if (!(GregorianEpoch == numbering.epoch && WeekdayOffset == numbering.offset)) {
        numbering.epoch = GregorianEpoch;
        numbering.offset = WeekdayOffset;
        numbering.whole = IsSmallWhole(GregorianEpoch) && IsSmallWhole(WeekdayOffset);
        numbering.epochDays = numbering.whole ? static_cast<int64_t>(GregorianEpoch) : 0;
        numbering.offsetDays = numbering.whole ? static_cast<int64_t>(WeekdayOffset) : 0;
    }
    return numbering;
}

// While the epoch and the weekday offset are small whole numbers (always, unless a stored epoch
// was fractional), whole days can be worked in integers throughout.
inline bool WholeEpoch() { return CurrentNumbering().whole; }

// DayOfWeek of a whole fixed day, in integers (WholeEpoch() holds).
inline int64_t WeekdayOfWhole(int64_t fixed) {
    // Whole weeks are added so the remainder is taken of a positive number.
    constexpr int64_t kWeeks = int64_t{1} << 40;
    return static_cast<int64_t>(static_cast<uint64_t>(fixed - numbering.offsetDays + 7 * kWeeks) % 7);
}

// X as a whole number of days when it is one (and small): the integer paths then apply.
inline bool WholeDays(double x, int64_t& days) {
    if (!(x > -kWholeLimit && x < kWholeLimit)) return false;
    days = static_cast<int64_t>(x);
    return static_cast<double>(days) == x;
}

// GregorianYearEnd in integers, unchecked: the caller checks the 32-bit product.
inline int64_t YearEndWhole(int64_t year) {
    return 365 * year + FloorDiv(year, 4) - FloorDiv(year, 100) + FloorDiv(year, 400) +
           static_cast<int64_t>(GregorianEpoch) - 1;
}

// ISOToFixed(year + 1, 1, 1) from the end of the year: the Monday after the Sunday on or before
// 27 December (NthKDay(1, Sunday, 28 December) + 1).
inline int64_t IsoYearStartAfter(int64_t yearEnd) { return yearEnd + 4 - WeekdayOfWhole(yearEnd - 4); }

// The first `count` bytes of a name (the names are plain ASCII).
inline std::string Prefix(const std::string& s, size_t count) { return s.substr(0, count); }

// The pattern "00": at least two digits (month and day are never negative).
std::string Pad2(int64_t v) {
    if (v >= 0 && v < 10) return std::string{'0', static_cast<char>('0' + v)};
    return std::to_string(v);
}

std::string Plain(int64_t v) { return std::to_string(v); }

const std::string& MonthName(int32_t month) {
    if (month < 1 || month > 12) throw std::out_of_range("month " + std::to_string(month) + " has no name");
    return GregorianMonths[static_cast<size_t>(month)];
}

const std::string& WeekdayNameOf(int32_t weekday) {
    if (weekday < 0 || weekday > 6) throw std::out_of_range("weekday " + std::to_string(weekday) + " has no name");
    return WeekdayNames[static_cast<size_t>(weekday)];
}

// Sets an empty text to a name. Copying a name of 3 to 11 characters (every weekday name) takes
// three 4-byte moves and no branch on its length: a plain copy branches on the length inside the
// library's copy, and over days in no order the weekday names' lengths (6 to 9) are random, so
// those branches would be mispredicted about half of the time. The moves cover [0, 4),
// [min(4, size - 3), + 4) and [size - 3, size + 1): together every character and the
// terminating null, never beyond it, into a text first made 15 long (its room without memory of
// its own) and then cut to the name's length.
void SetWeekdayName(std::string& text, const std::string& name) {
    const size_t size = name.size();
    if (size < 3 || size > 11) {
        text = name;
        return;
    }
    text.resize(15);
    char* to = text.data();
    const char* from = name.data();
    const size_t middle = size - 3 < 4 ? size - 3 : 4;
    std::memcpy(to, from, 4);
    std::memcpy(to + middle, from + middle, 4);
    std::memcpy(to + size - 3, from + size - 3, 4);
    text.resize(size);
}

}  // namespace

void ResetGregorianCaches() { yearCache = YearCache{}; }

double GregorianToFixed(int32_t year, int16_t month, int16_t day) {
    return GregorianEpoch - 1 + static_cast<double>(DaysBeforeYear(year) + DaysBeforeMonth(year, month, day));
}

bool isGregorianLeapYear(int32_t year) { return LeapYear(year); }

int32_t FixedToGregorianYear(double fixed) { return CachedYear(fixed); }

namespace {

// The numbers of a GregorianRecord.
struct DateFields {
    double fixed = 0;
    int32_t year = 0;
    int64_t dayOfYear = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t weekday = 0;
};

// The date fields of a day by the general steps, for any epoch and any size of day:
// FixedToGregorian's path where its integer one does not apply.
DateFields DateFieldsGenerally(double date) {
    DateFields f;
    f.fixed = date;
    const int32_t year = CachedYear(date);
    f.year = year;
    const bool leap = LeapYear(year);
    // The year being known, the day lies within it and every count below is a small whole
    // number: the steps of GregorianToFixed for 1 January, 1 March and the month's first day,
    // taken relative to the day before 1 January.
    const double base = GregorianEpoch - 1 + static_cast<double>(DaysBeforeYear(year));
    const auto prior = static_cast<int64_t>(date - base) - 1;  // days since 1 January
    f.dayOfYear = prior + 1;
    const int64_t c = prior < (leap ? 60 : 59) ? 0 : (leap ? 1 : 2);  // before 1 March: 0
    const int64_t month = (12 * (prior + c) + 373) / 367;
    f.month = static_cast<int32_t>(month);
    const int64_t monthCorrection = month <= 2 ? 0 : (leap ? -1 : -2);
    f.day = static_cast<int32_t>(prior + 1 - ((367 * month - 362) / 12 + monthCorrection));
    f.weekday = WholeEpoch() ? static_cast<int32_t>(WeekdayOfWhole(static_cast<int64_t>(date))) : DayOfWeek(date);
    return f;
}

// The date fields of a day, in integers where the epoch and the day are small whole numbers and
// the year's 32-bit products fit. The year cache holds the count of 1 January of its year: the
// day of the year is the difference, and month and day come from the table.
DateFields DateFieldsOf(double fixed) {
    int64_t day = 0;
    const bool wholeFixed = WholeDays(fixed, day);
    const double date = wholeFixed ? fixed : Floor(fixed);
    const Numbering& w = CurrentNumbering();
    if (!(w.whole && (wholeFixed || WholeDays(date, day)))) return DateFieldsGenerally(date);
    const int64_t n = day - w.epochDays;
    if (static_cast<uint64_t>(n - yearCache.first) >= static_cast<uint64_t>(yearCache.length)) {
        if (n > -kWholeDays && n < kWholeDays)
            FillYearCache(n);
        else
            CachedYear(date);
    }
    const YearCache& y = yearCache;
    if (!y.fits) return DateFieldsGenerally(date);
    DateFields f;
    f.fixed = date;
    f.year = y.year;
    const int64_t prior = n - y.first;
    f.dayOfYear = prior + 1;
    const MonthDay md = kMonthDays.days[y.length - 365][prior];
    f.month = md.month;
    f.day = md.day;
    f.weekday = static_cast<int32_t>(WeekdayOfWhole(day));
    return f;
}

}  // namespace

GregorianRecord FixedToGregorian(double fixed, bool findHolidays) {
    const DateFields f = DateFieldsOf(fixed);
    // The record is made only now, so that its weekday name is known to be an empty text.
    GregorianRecord r;
    r.Fixed = f.fixed;
    r.DayOfYear = static_cast<int16_t>(f.dayOfYear);
    r.Year = f.year;
    r.Month = f.month;
    r.Day = static_cast<int16_t>(f.day);
    r.Weekday = f.weekday;
    SetWeekdayName(r.WeekdayName, WeekdayNameOf(r.Weekday));
    if (findHolidays) GregorianHolidaysLink(r);
    return r;
}

int16_t DaysInGregorianMonth(int32_t year, int16_t month) {
    int64_t days = 30 + FloorMod(month + FloorDiv(month, 8), 2);
    if (month == 2) days -= LeapYear(year) ? 1 : 2;
    return static_cast<int16_t>(days);
}

double GregorianYearEnd(int32_t year) {
    const int64_t y = year;
    return static_cast<double>(Fit32(365 * y) + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400)) +
           GregorianEpoch - 1;
}

double RevisedJulianYearEnd(int32_t year) {
    // Years before 1 count without a year 0, so 0 falls together with -1 (1 BCE).
    const int64_t y = year < 0 ? int64_t{year} + 1 : int64_t{year};
    const int64_t c = ToInt16(static_cast<double>(FloorDiv(y, 100)));
    return static_cast<double>(Fit32(365 * y) + FloorDiv(y, 4) - c + FloorDiv(2 * c + 6, 9)) + GregorianEpoch - 1;
}

int32_t WeekdayOfYearEnd(int32_t year) { return DayOfWeek(GregorianYearEnd(year)); }

int32_t DayOfWeek(double fixed) {
    const double x = FloorDay(fixed) - WeekdayOffset;
    if (IsSmallWhole(x)) return static_cast<int32_t>(FloorMod(static_cast<int64_t>(x), 7));
    return ToInt32(Modulo(x, 7));
}

double KDayOnOrBefore(int32_t k, double fixed) { return fixed - DayOfWeek(fixed - k); }
double KDayOnOrAfter(int32_t k, double fixed) { return KDayOnOrBefore(k, fixed + 6); }
double KDayNearest(int32_t k, double fixed) { return KDayOnOrBefore(k, fixed + 3); }
double KDayBefore(int32_t k, double fixed) { return KDayOnOrBefore(k, fixed - 1); }
double KDayAfter(int32_t k, double fixed) { return KDayOnOrBefore(k, fixed + 7); }

double NthKDay(int16_t n, int32_t k, double fixed) {
    return n > 0 ? 7.0 * n + KDayBefore(k, fixed) : 7.0 * n + KDayAfter(k, fixed);
}

double FirstKDay(int32_t k, double fixed) { return NthKDay(1, k, fixed); }
double LastKDay(int32_t k, double fixed) { return NthKDay(-1, k, fixed); }

double CountKDays(int32_t k, double fixed1, double fixed2) {
    const double lo = fixed1 < fixed2 ? fixed1 : fixed2;
    const double hi = fixed1 < fixed2 ? fixed2 : fixed1;
    const double first = KDayOnOrAfter(k, lo);
    if (first > hi) return 0;
    return (KDayOnOrBefore(k, hi) - first) / 7 + 1;
}

double ISOToFixed(int32_t year, int16_t week, int16_t day) {
    const int32_t prev = static_cast<int32_t>(Fit32(int64_t{year} - 1));
    return NthKDay(week, 0, GregorianToFixed(prev, 12, 28)) + day;
}

bool isISOLongYear(int32_t year) {
    return WeekdayOfYearEnd(year) == 4 || WeekdayOfYearEnd(static_cast<int32_t>(Fit32(int64_t{year} - 1))) == 3;
}

ISORecord FixedToISO(double fixed) {
    ISORecord r;
    const double date = FloorDay(fixed);
    const int32_t approx = CachedYear(date - 3);
    if (WholeEpoch()) {
        // The same steps in integers; the year being known, the date is a small whole number.
        // The 32-bit products of the year formulas lie between 365 (year - 2) and 365 year.
        const auto day = static_cast<int64_t>(date);
        const int64_t approxEnd = YearEndWhole(approx);
        const int64_t nextStart = IsoYearStartAfter(approxEnd);
        int64_t year = approx, start = 0, end = approxEnd, prevEnd = 0;
        if (day >= nextStart) {
            year = Fit32(int64_t{approx} + 1);
            start = nextStart;
            prevEnd = approxEnd;
            end = approxEnd + (LeapYear(year) ? 366 : 365);
        } else {
            prevEnd = approxEnd - (LeapYear(year) ? 366 : 365);
            start = IsoYearStartAfter(prevEnd);
        }
        Fit32(365 * Fit32(year - 2));
        Fit32(365 * year);
        r.Year = static_cast<int32_t>(year);
        r.LongYear = WeekdayOfWhole(end) == 4 || WeekdayOfWhole(prevEnd) == 3;
        r.Week = static_cast<int16_t>(FloorDiv(day - start, 7) + 1);
        r.Weekday = static_cast<int16_t>(FloorMod(day - static_cast<int64_t>(WeekdayOffset) - 1, 7) + 1);
        r.DayOfYear = static_cast<int16_t>(7 * r.Week - 7 + r.Weekday);
        r.Fixed = date;
        return r;
    }
    const int32_t next = static_cast<int32_t>(Fit32(int64_t{approx} + 1));
    r.Year = date >= ISOToFixed(next, 1, 1) ? next : approx;
    r.LongYear = isISOLongYear(r.Year);
    const double sinceWeek1 = date - ISOToFixed(r.Year, 1, 1);
    r.Week = IsSmallWhole(sinceWeek1) ? static_cast<int16_t>(FloorDiv(static_cast<int64_t>(sinceWeek1), 7) + 1)
                                      : ToInt16(Floor(sinceWeek1 / 7) + 1);
    const double w = date - WeekdayOffset;
    r.Weekday = IsSmallWhole(w) ? static_cast<int16_t>(FloorMod(static_cast<int64_t>(w) - 1, 7) + 1)
                                : ToInt16(AMod(w, 7));
    r.DayOfYear = static_cast<int16_t>(7 * r.Week - 7 + r.Weekday);
    r.Fixed = date;
    return r;
}

std::string ISODateString(const ISORecord& d) {
    return Plain(d.Year) + "-W" + Pad2(d.Week) + "-" + Plain(d.Weekday);
}

std::string GregorianDateLongString(const GregorianRecord& d) {
    return d.WeekdayName + ", " + MonthName(d.Month) + " " + Plain(d.Day) + ", " + Plain(d.Year);
}

std::string GregorianDateText(const GregorianRecord& d, int16_t style) {
    switch (style) {
        case 0:
            return Prefix(d.WeekdayName, 3) + ", " + Prefix(MonthName(d.Month), 3) + " " + Plain(d.Day) + ", " +
                   Plain(d.Year);
        case 1:
            return Plain(d.Year) + "." + Pad2(d.Month) + "." + Pad2(d.Day) + " " + Prefix(d.WeekdayName, 3);
        case 2:
            return Plain(d.Year) + "." + Pad2(d.Month) + "." + Pad2(d.Day);
        case 3:
            return Prefix(MonthName(d.Month), 3) + " " + Plain(d.Day);
        default:
            return "";
    }
}

std::string FixedToGregorianString(double fixed) { return GregorianDateLongString(FixedToGregorian(fixed, false)); }

}  // namespace orv
