#include "hebrew/arithmetic.h"

#include <array>
#include <utility>

#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "hebrew/alt_modes.h"
#include "hebrew/festivals.h"
#include "hebrew/names.h"

namespace orv {

int32_t LeapMode{};
int32_t AstroHebMode{};
bool AstroHebActive{};
HebrewDayRecord CurrentHebrewDay;

namespace {

// The arithmetic below works on whole numbers only. Floored division of two integers is exact,
// so it gives the same quotients as Floor/Quotient on doubles (whose 15-digit rounding can only
// matter within 1e-15 of an integer, far closer than any of these quotients comes) at a fraction
// of the cost.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
constexpr int64_t FloorMod(int64_t a, int64_t b) { return a - b * FloorDiv(a, b); }

constexpr int64_t PartsPerDay = 25920;
constexpr int64_t LunationParts = 13753;  // 12 hours 793 parts beyond 29 days
constexpr int64_t ElapsedPartsOffset = 12084;

// Days from the reference day to the provisional new year of year Y (before the two
// postponements that look at the neighbouring years).
int64_t ElapsedDays(int64_t y) {
    const int64_t months = FloorDiv(235 * y - 234 + LeapMode, 19);
    const int64_t parts = ElapsedPartsOffset + LunationParts * months;
    int64_t days = 29 * months + FloorDiv(parts, PartsPerDay);
    if (FloorMod(3 * (days + 1), 7) < 3) days += 1;
    return days;
}

// New year of year Y from the elapsed days of Y - 1, Y and Y + 1 (as a fixed day).
int64_t NewYearFrom(int64_t n0, int64_t n1, int64_t n2) {
    int64_t correction = 0;
    if (n2 - n1 == 356) {
        correction = 2;
    } else if (n1 - n0 == 382) {
        correction = 1;
    }
    return HebrewEpoch + n1 + correction;
}

bool LeapYear19(int64_t y) { return FloorMod(LeapMode + 1 + 7 * y, 19) < 7; }

// One Hebrew year laid out once: its new year, its length and the first day of every month.
struct HebrewYearLayout {
    int64_t newYear = 0;
    int64_t length = 0;
    bool leap = false;
    std::array<int16_t, 14> monthLength{};  // index = Nisan-based month number 1..13
    std::array<int64_t, 14> monthStart{};   // fixed day of day 1 of each month of the year
    int16_t lastMonth = 12;

    void Fill(int32_t year, int64_t thisNewYear, int64_t nextNewYear) {
        newYear = thisNewYear;
        length = nextNewYear - thisNewYear;
        leap = LeapYear19(year);
        lastMonth = leap ? 13 : 12;
        const bool longCheshvan = length == 355 || length == 385;
        const bool shortKislev = length == 353 || length == 383;
        for (int m = 1; m <= 13; ++m) monthLength[m] = MonthLength(m, longCheshvan, shortKislev, leap);
        int64_t day = newYear;
        for (int m = 7; m <= lastMonth; ++m) {
            monthStart[m] = day;
            day += monthLength[m];
        }
        if (!leap) monthStart[13] = day;  // month 13 of a common year lands on Nisan
        for (int m = 1; m <= 6; ++m) {
            monthStart[m] = day;
            day += monthLength[m];
        }
    }

    static int16_t MonthLength(int64_t m, bool longCheshvan, bool shortKislev, bool leap) {
        switch (m) {
            case 2: case 4: case 6: case 10: case 13: return 29;
            case 8: return longCheshvan ? 30 : 29;
            case 9: return shortKislev ? 29 : 30;
            case 12: return leap ? 30 : 29;
            default: return 30;
        }
    }

    // Day 1 of month M counted as the conversion counts it: from Tishrei forward, months past
    // Adar Sheini being 30 days; Nisan to Elul after the year's last month.
    int64_t Start(int64_t m) const {
        if (m >= 1 && m <= 13) return monthStart[m];
        if (m > 13) return monthStart[13] + 29 + 30 * (m - 14);
        return monthStart[1];  // month 0 or below: nothing added after the year's last month
    }
};

void LayoutOfYear(int32_t year, HebrewYearLayout& layout) {
    const int64_t n0 = ElapsedDays(int64_t{year} - 1);
    const int64_t n1 = ElapsedDays(year);
    const int64_t n2 = ElapsedDays(int64_t{year} + 1);
    const int64_t n3 = ElapsedDays(int64_t{year} + 2);
    layout.Fill(year, NewYearFrom(n0, n1, n2), NewYearFrom(n1, n2, n3));
}

// Finds the Hebrew year of fixed day F; returns it with its new year and the next one.
int32_t YearOfFixed(int64_t f, int64_t& thisNewYear, int64_t& nextNewYear) {
    // The mean year slightly exceeds every real span, so the guess is never after the year sought.
    int64_t y = ToInt32(Floor((static_cast<double>(f) - HebrewEpoch) / (35975351.0 / 98496)));
    int64_t n0 = ElapsedDays(y - 1), n1 = ElapsedDays(y), n2 = ElapsedDays(y + 1);
    int64_t newYear = NewYearFrom(n0, n1, n2);
    int64_t remembered = newYear;
    while (newYear <= f) {
        remembered = newYear;
        ++y;
        n0 = n1;
        n1 = n2;
        n2 = ElapsedDays(y + 1);
        newYear = NewYearFrom(n0, n1, n2);
    }
    thisNewYear = remembered;
    nextNewYear = newYear;
    return ToInt32(static_cast<double>(y - 1));
}

}  // namespace

double HebrewElapsedDays(int32_t hYear) { return static_cast<double>(ElapsedDays(hYear)); }

double HebrewNewYear(int32_t hYear) {
    const int64_t y = hYear;
    return static_cast<double>(NewYearFrom(ElapsedDays(y - 1), ElapsedDays(y), ElapsedDays(y + 1)));
}

int16_t DaysInHebrewYear(int32_t hYear) {
    const int64_t y = hYear;
    const int64_t n0 = ElapsedDays(y - 1), n1 = ElapsedDays(y), n2 = ElapsedDays(y + 1), n3 = ElapsedDays(y + 2);
    return ToInt16(static_cast<double>(NewYearFrom(n1, n2, n3) - NewYearFrom(n0, n1, n2)));
}

bool LongCheshvan(int32_t hYear) {
    const int16_t length = DaysInHebrewYear(hYear);
    return length == 355 || length == 385;
}

bool ShortKislev(int32_t hYear) {
    const int16_t length = DaysInHebrewYear(hYear);
    return length == 353 || length == 383;
}

bool isHebrewLeapYear19(int32_t hYear) { return LeapYear19(hYear); }

bool isHebrewLeapYear353(int32_t hYear) {
    if (AstroHebMode == 0) return isHebrewLeapYear19(hYear);
    return FloorMod(130 * int64_t{hYear} + 130 + 139, 353) < 130;
}

bool isHebrewLeapYear(bool rectify, int32_t hYear) {
    return rectify ? isHebrewLeapYear353(hYear) : isHebrewLeapYear19(hYear);
}

int16_t LastDayOfHebrewMonth(int32_t hYear, int32_t hMonth) {
    if (AstroHebActive) {
        const double start = AstroHebrewToFixed(hYear, hMonth, 1);
        return ToInt16(HopToNextMonth(start, hYear, hMonth, true) - start);
    }
    switch (hMonth) {
        case 8: return LongCheshvan(hYear) ? 30 : 29;
        case 9: return ShortKislev(hYear) ? 29 : 30;
        case 12: return isHebrewLeapYear19(hYear) ? 30 : 29;
        default: return HebrewYearLayout::MonthLength(hMonth, false, false, false);
    }
}

int16_t LastMonthOfHebrewYear(int32_t hYear) {
    if (AstroHebActive) {
        const bool astroLeap = isAstroHebrewLeapYear(hYear);
        SetAdarName(AstroHebrewMonthNames, astroLeap);
        return astroLeap ? 13 : 12;
    }
    const bool leap = isHebrewLeapYear19(hYear);
    SetAdarName(HebrewMonthNames, leap);
    return leap ? 13 : 12;
}

double HebrewToFixed(int32_t hYear, int32_t hMonth, int16_t hDay) {
    if (AstroHebActive) return AstroHebrewToFixed(hYear, hMonth, hDay);
    HebrewYearLayout layout;
    LayoutOfYear(hYear, layout);
    // Counting from Tishrei past the year's last month names that year's Adar.
    if (hMonth < 7) SetAdarName(HebrewMonthNames, layout.leap);
    return static_cast<double>(layout.Start(hMonth) + hDay - 1);
}

int32_t FixedToHebrewYear(double fixedDate) {
    int64_t thisNewYear = 0, nextNewYear = 0;
    return YearOfFixed(ToInt64(Floor(fixedDate)), thisNewYear, nextNewYear);
}

int32_t ElapsedMonths19(int32_t hYear, int32_t hMonth) {
    const int64_t y = hMonth < 7 ? int64_t{hYear} + 1 : hYear;
    return ToInt32(static_cast<double>(FloorDiv(235 * y - 234, 19) + (hMonth - 7)));
}

int32_t ElapsedMonths353(int32_t hYear, int32_t hMonth) {
    const int64_t y = hMonth < 7 ? int64_t{hYear} + 1 : hYear;
    return ToInt32(static_cast<double>(FloorDiv(4366 * y - 4097, 353) + (hMonth - 7)));
}

int32_t ElapsedMonths(bool rectify, int32_t hYear, int32_t hMonth) {
    return rectify ? ElapsedMonths353(hYear, hMonth) : ElapsedMonths19(hYear, hMonth);
}

void FixedToHebrewRecord(double fixedDate, bool withEvents, HebrewDayRecord& dayRec) {
    HebrewDayRecord rec;
    const double fixed = Floor(fixedDate);
    const int64_t f = ToInt64(fixed);
    rec.Fixed = fixed;

    int64_t thisNewYear = 0, nextNewYear = 0;
    const int32_t year = YearOfFixed(f, thisNewYear, nextNewYear);
    HebrewYearLayout layout;
    layout.Fill(year, thisNewYear, nextNewYear);
    SetAdarName(HebrewMonthNames, layout.leap);
    rec.Year = year;
    rec.DayOfYear = ToInt16(static_cast<double>(f - thisNewYear + 1));

    int32_t month = f >= layout.Start(1) ? 1 : 7;
    while (f > layout.Start(month) + layout.monthLength[month] - 1) ++month;
    rec.Month = month;
    rec.Day = ToInt16(static_cast<double>(f - layout.Start(month) + 1));

    const int32_t weekday = DayOfWeek(fixed);
    rec.Weekday = weekday + 1;
    rec.WeekdayName = HebrewWeekdayName(fixed);

    if (withEvents) FillHebrewDayEvents(rec);
    dayRec = std::move(rec);
}

void ResetHebrewArithmeticState() {
    LeapMode = 0;
    AstroHebMode = 21;
    AstroHebActive = false;
    ResetNisanFirstDayCache();
    InHebrew = false;
    LoadHebrewNames();
    CurrentHebrewDay = HebrewDayRecord{};
}

double YomKippurOfGregorianYear(int32_t y) { return HebrewToFixed(FixedToHebrewYear(GregorianYearEnd(y)), 7, 10); }

}  // namespace orv
