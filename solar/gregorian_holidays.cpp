/*
 * Decides which holidays and observances fall on one Gregorian day, and computes Easter Sunday.
 * GregorianHolidays clears the record, posts the movable Christian feast and Advent Sunday from
 * the year's Easter, then walks the constant table kRules top to bottom. Rows of other months are
 * skipped, Matches tests the year range, the inauguration year, the Easter offset or the
 * day-and-weekday window, and Apply hands the name to the posting helper its Mark selects.
 * Else-rows form chains in which only the first matching row posts. EasterSunday takes the paschal
 * full moon from the Gregorian computus or from the astronomical rule, and each keeps its last
 * year in a shared cache.
 */
#include "solar/gregorian_holidays.h"

#include <climits>

#include "astro/apparent_time.h"
#include "astro/new_moons.h"
#include "astro/solar.h"
#include "astro/time_scales.h"
#include "foundation/checked.h"
#include "foundation/day_numbering.h"
#include "foundation/location.h"
#include "foundation/numeric.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"
#include "solar/orthodox.h"
#include "solar/solar_state.h"

namespace orv {

namespace {

// How a matching rule marks the day.
enum class Mark : uint8_t { Observance, Statutory, ChristianQuiet, ChristianPosted, Civic, Remembrance };

// Bits 0 to 6 set, so every weekday passes; bit w stands for weekday w with Sunday as 0, because
// Matches tests 1u << d.Weekday.
constexpr uint8_t AnyDay = 0x7F;
constexpr uint8_t Sun = 1 << 0, Mon = 1 << 1, Tue = 1 << 2, Thu = 1 << 4, Fri = 1 << 5, Sat = 1 << 6;
// Bits 1 to 5, Monday to Friday: a fixed-date rule limited to MonToFri lapses when that date falls
// on a weekend.
constexpr uint8_t MonToFri = 0x3E;
// Year bounds that no int32_t year can pass, so a rule using them has no start or no end.
constexpr int32_t Always = INT32_MIN;
constexpr int32_t Ever = INT32_MAX;

std::string Epiphany(int32_t y) { return y >= 1777 ? "Epiphany (outside USA)" : "Epiphany"; }
std::string CanadaDay(int32_t y) {
    return AnniversaryText(1867, y) + (y >= 1983 ? "Canada Day" : "Dominion Day (Canada)");
}
std::string CanadaDayHoliday(int32_t y) { return "Holiday for " + CanadaDay(y); }
std::string Independence(int32_t y) { return AnniversaryText(1776, y) + "USA Independence Day"; }
std::string IndependenceHoliday(int32_t y) { return "Holiday for " + Independence(y); }

// One row of the holiday table. A rule matches a day of one of its months whose day of the month
// lies in [firstDay, lastDay] and whose weekday is in the weekday mask, in a year from firstYear
// to lastYear; an Easter rule instead matches the day easterOffset days from Easter Sunday. An
// else-rule is skipped when the rule before it matched.
struct HolidayRule {
    // Bit m stands for month m (1 to 12), so one row can cover several months, as the Easter rows
    // do with March and April.
    uint16_t months;  // bit m for month m
    // An else-row is tested only when the row tried before it in the same month did not match; a
    // skipped else-row leaves that flag set, so the rest of its chain is skipped too.
    bool isElse;
    // Inclusive bounds on the day of the month. A window of seven days with one weekday bit picks
    // the nth weekday: 15 to 21 with Mon is the third Monday.
    int8_t firstDay, lastDay;
    uint8_t weekdays;
    // Inclusive year bounds in astronomical Gregorian years.
    int32_t firstYear, lastYear;
    Mark mark;
    const char* name;
    std::string (*nameOfYear)(int32_t year);  // when set, the name depends on the year
    // (1933 - 1789) = 144 is divisible by 4, so 20 January 1933 passes; 1934 does not.
    bool inaugurationYear = false;            // only when (year - 1789) is divisible by 4
    bool easter = false;                      // matches Easter Sunday + easterOffset
    int8_t easterOffset = 0;
};

constexpr uint16_t M(int m) { return static_cast<uint16_t>(1u << m); }

// A fixed date on any weekday, matching for every year from 'from' through 'to'.
constexpr HolidayRule Day(int m, int day, int32_t from, int32_t to, const char* name, Mark mark = Mark::Observance) {
    return {M(m), false, int8_t(day), int8_t(day), AnyDay, from, to, mark, name, nullptr};
}
constexpr HolidayRule Weekday(int m, uint8_t weekdays, int first, int last, int32_t from, int32_t to, const char* name,
                    Mark mark = Mark::Observance) {
    return {M(m), false, int8_t(first), int8_t(last), weekdays, from, to, mark, name, nullptr};
}
// The helpers take a copy of a rule and set one field, so they can be nested inside the constexpr
// table.
constexpr HolidayRule Else(HolidayRule r) {
    r.isElse = true;
    return r;
}
constexpr HolidayRule Named(HolidayRule r, std::string (*nameOfYear)(int32_t)) {
    r.nameOfYear = nameOfYear;
    return r;
}
constexpr HolidayRule Inauguration(HolidayRule r) {
    r.inaugurationYear = true;
    return r;
}
// Easter rows carry the months March and April, so they are only tried for days of those two
// months. They apply from 326 and are posted with the ChristianQuiet mark.
constexpr HolidayRule EasterDay(int offset, const char* name, bool isElse) {
    HolidayRule r{static_cast<uint16_t>(M(3) | M(4)), isElse, 0, 0, AnyDay, 326, Ever, Mark::ChristianQuiet, name,
                  nullptr};
    r.easter = true;
    r.easterOffset = int8_t(offset);
    return r;
}

// The rules in posting order; within a month every matching rule applies, top to bottom.
constexpr HolidayRule kRules[] = {
    Day(1, 1, Always, Ever, "New Year Day", Mark::Statutory),
    Else(Weekday(1, Mon, 2, 3, Always, Ever, "Holiday for New Year Day", Mark::Statutory)),
    Else(Named(Day(1, 6, 326, Ever, nullptr), Epiphany)),
    Else(Weekday(1, Sun, 15, 21, 1950, Ever, "World Religion Day")),
    Weekday(1, Sun, 2, 8, 1777, Ever, "USA Epiphany"),
    Weekday(1, Mon, 15, 21, 1969, Ever, "USA Martin Luther King Jr Day"),
    Inauguration(Day(1, 20, 1933, Ever, "USA Inauguration Day")),

    Day(2, 2, Always, Ever, "Groundhog Day"),
    Day(2, 2, Always, Ever, "Candlemas"),
    Day(2, 14, Always, Ever, "Valentine Day"),
    Day(2, 15, 1965, Ever, "Canada Flag Day"),
    Day(2, 29, Always, Ever, "Leap Day"),
    Weekday(2, Sun, 1, 7, 1911, Ever, "USA Scout Sunday"),
    Weekday(2, Mon, 15, 21, 1971, Ever, "USA Presidents Day"),

    Inauguration(Day(3, 4, 1789, 1932, "USA Inauguration Day")),
    Day(3, 6, 1836, Ever, "USA Alamo Day"),
    Weekday(3, Mon, 8, 14, 1977, Ever, "Commonwealth Day"),
    Day(3, 17, 1737, Ever, "St. Patrick's Day"),
    Day(3, 30, 1933, Ever, "USA National Doctors Day"),

    Day(4, 1, 1582, Ever, "April Fools Day"),
    Day(4, 8, Always, Ever, "Flower Festival (Japan)"),
    Day(4, 14, 1931, Ever, "Pan-American Day"),
    Weekday(4, MonToFri, 15, 15, 1954, Ever, "USA Tax Day"),
    Weekday(4, Mon, 16, 17, 1954, Ever, "USA Tax Day"),
    Weekday(4, Mon, 15, 21, 1969, Ever, "USA Marathon Monday"),
    Day(4, 19, 1894, 1968, "USA Patriots Day"),
    Day(4, 22, 1970, Ever, "Earth Day"),
    Weekday(4, Fri, 24, 30, 1872, Ever, "USA Arbor Day"),
    Weekday(4, MonToFri, 30, 30, 1917, Ever, "Canada Tax Day"),

    EasterDay(-2, "Good Friday", false),
    EasterDay(0, "Easter", true),
    EasterDay(1, "Easter Monday", true),

    Day(5, 1, Always, Ever, "May Day"),
    Weekday(5, Mon, 1, 2, 1917, Ever, "Canada Tax Day"),
    Day(5, 5, 1862, Ever, "Cinco de Mayo"),
    Day(5, 22, 1933, Ever, "USA National Maritime Day"),
    Day(5, 30, 1866, 1970, "USA Memorial Day"),
    Weekday(5, Sun, 8, 14, 1908, Ever, "Mothers Day"),
    Weekday(5, Sun, 8, 14, 1921, Ever, "Joan of Arc Day"),
    Weekday(5, Mon, 18, 24, 1952, Ever, "Victoria Day (Canada)", Mark::Statutory),  // Monday on or before 24 May
    Else(Weekday(5, Mon, 25, 31, 1971, Ever, "USA Memorial Day")),
    Weekday(5, Sat, 15, 21, 1947, Ever, "USA Armed Forces Day"),

    Weekday(6, Sun, 8, 14, 1957, Ever, "Race Unity Day (Bahá'í sponsored)"),
    Weekday(6, Sun, 15, 21, 1910, Ever, "Fathers Day"),
    Day(6, 14, 1877, Ever, "USA Flag Day"),
    Day(6, 24, 1925, Ever, "St. Jean-Baptiste Day (Québec)"),
    Day(6, 27, 2003, Ever, "Multiculturalism Day (Canada)"),

    Named(Day(7, 1, 1867, Ever, nullptr, Mark::Statutory), CanadaDay),
    Named(Weekday(7, Mon, 2, 3, 1867, Ever, nullptr, Mark::Statutory), CanadaDayHoliday),
    Named(Day(7, 4, 1776, Ever, nullptr), Independence),
    Named(Weekday(7, Mon, 5, 5, 1776, Ever, nullptr), IndependenceHoliday),
    Day(7, 14, 1789, Ever, "Bastille Day (France)"),
    Day(7, 24, 1847, Ever, "Pioneer Day (Mormon)"),

    Weekday(8, Mon, 1, 7, Always, Ever, "Civic Holiday", Mark::Civic),
    Day(8, 6, 1945, Ever, "Hiroshima Day"),
    Day(8, 15, 326, Ever, "Assumption"),
    Day(8, 19, 1939, Ever, "USA National Aviation Day"),

    Weekday(9, Mon, 1, 7, 1867, Ever, "Labour Day (Canada)", Mark::Statutory),
    Weekday(9, Mon, 1, 7, 1776, Ever, "USA Labor Day"),
    Weekday(9, Sun, 7, 13, 1978, Ever, "USA Grandparents Day"),
    Day(9, 11, 2002, Ever, "USA Patriot Day"),
    Day(9, 17, 1787, 1951, "USA Constitution Day"),
    Day(9, 17, 1952, Ever, "USA Citizenship Day"),

    Day(10, 12, 1918, Ever, "Día de la Raza"),
    Weekday(10, Mon, 8, 14, 1957, Ever, "Thanksgiving Day (Canada)", Mark::Statutory),
    Weekday(10, Mon, 8, 14, 1971, Ever, "USA Columbus Day"),
    Weekday(10, Mon, 22, 28, 1968, 1977, "USA Veterans Day"),
    Weekday(10, Sat, 15, 21, 1922, Ever, "USA Sweetest Day"),
    Day(10, 24, 1947, Ever, "United Nations Day"),
    Day(10, 31, 1900, Ever, "Halloween"),

    Weekday(11, Tue, 2, 8, 1845, Ever, "USA Election Day"),
    Weekday(11, Thu, 22, 28, 1942, Ever, "USA Thanksgiving Day"),
    Weekday(11, Fri, 23, 29, 1966, Ever, "USA Black Friday"),
    Weekday(11, Sun, 8, 14, 1919, Ever, "UK Remembrance Day"),
    Day(11, 1, 836, Ever, "All Saints Day"),
    Day(11, 2, 836, Ever, "All Souls Day"),
    Day(11, 5, 1606, Ever, "UK Guy Fawkes Day (Bonfire Night)"),
    Day(11, 11, 1919, Ever, "Remembrance Day (Canada)", Mark::Remembrance),
    Day(11, 11, 1919, 1953, "USA Armistice Day"),
    Day(11, 11, 1954, 1967, "USA Veterans Day"),
    Day(11, 11, 1978, Ever, "USA Veterans Day"),

    Day(12, 7, 1941, Ever, "USA Pearl Harbor Day"),
    Day(12, 15, 1941, Ever, "USA Bill of Rights Day"),
    Day(12, 25, 326, Ever, "Christmas", Mark::ChristianPosted),
    Day(12, 26, Always, Ever, "Boxing Day", Mark::Statutory),
    Weekday(12, Mon, 27, 28, Always, Ever, "Holiday for Boxing Day", Mark::Statutory),
    Weekday(12, Tue, 27, 28, 326, Ever, "Holiday for Christmas", Mark::Statutory),
    Day(12, 31, Always, Ever, "New Year Eve"),
};

// The year range is checked first, so Easter rows never compare against the Never placeholder that
// GregorianHolidays uses before 326.
bool Matches(const HolidayRule& rule, const GregorianRecord& d, double easter) {
    if (d.Year < rule.firstYear || d.Year > rule.lastYear) return false;
    if (rule.inaugurationYear && Modulo(d.Year - 1789.0, 4) != 0) return false;
    if (rule.easter) return d.Fixed == easter + rule.easterOffset;
    // Example: 15 January 2024, a Monday, passes the row for the third Monday (days 15 to 21, mask
    // Mon) when the year is in range.
    return d.Day >= rule.firstDay && d.Day <= rule.lastDay && (rule.weekdays & (1u << d.Weekday)) != 0;
}

// The per-year name function, when set, takes precedence over the fixed name. Observances are
// collected into d.EventText; the other marks go through their own holiday setters.
void Apply(const HolidayRule& rule, GregorianRecord& d) {
    const std::string name = rule.nameOfYear ? rule.nameOfYear(d.Year) : std::string(rule.name);
    switch (rule.mark) {
        case Mark::Observance: AddHolidayEvent(d, d.EventText, name); break;
        case Mark::Statutory: SetStatutoryHoliday(d, name); break;
        case Mark::ChristianQuiet: SetChristianHoliday(d, name, false); break;
        case Mark::ChristianPosted: SetChristianHoliday(d, name, true); break;
        case Mark::Civic: SetCivicHoliday(d, ""); break;
        case Mark::Remembrance: SetRemembranceHoliday(d, name); break;
    }
}

}  // namespace

// The three fields are reset first because the same record may already hold an earlier day's
// results.
void GregorianHolidays(GregorianRecord& d) {
    d.HolidayKind = HolidayNone;
    d.HolidayName.clear();
    d.EventText.clear();

    // Easter stays Never before 326, and the year test in Matches keeps every Easter row away from
    // it.
    double easter = Never;
    if (d.Year >= 326) {  // the Christian rules, from the year after the First Council of Nicaea
        easter = EasterSunday(d.Year, false);
        AddHolidayEvent(d, d.EventText, MovableChristianHoliday(d.Fixed, ToInt32(easter), false, false));
        // The fourth Sunday back from Christmas, Christmas itself counting.
        if (d.Month >= 11 && d.Fixed == NthKDay(-4, 0, GregorianToFixed(d.Year, 12, 25)))
            AddHolidayEvent(d, d.EventText, "Advent Sunday");
    }

    // previousMatched is only updated by rows of this month, so an else-row chains to the last row
    // tried for the same month, whatever rows of other months lie between them in the table.
    const uint16_t month = M(d.Month);
    bool previousMatched = false;
    for (const HolidayRule& rule : kRules) {
        if ((rule.months & month) == 0) continue;
        if (rule.isElse && previousMatched) continue;  // an else-chain stops at its first match
        previousMatched = Matches(rule, d, easter);
        if (previousMatched) Apply(rule, d);
    }

    // The one Sunday in the seven-day window from 28 October to 3 November, from 1518 on.
    if (d.Weekday == 0 && d.Year >= 1518 && ((d.Month == 10 && d.Day >= 28) || (d.Month == 11 && d.Day <= 3)))
        AddHolidayEvent(d, d.EventText, "Reformation Sunday (Protestant)");

    // When the collected events text equals the holiday name, the events text is emptied, so the
    // same text is not held in both fields.
    if (d.HolidayName == d.EventText) d.EventText.clear();
}

// KDayAfter(0, moon) gives the first Sunday strictly after the moon. A paschal moon that falls on
// a Sunday therefore puts Easter seven days later.
double EasterSunday(int32_t year, bool forceUniform) {
    const double paschalMoon = (UniformEaster || forceUniform) ? AstroPaschalMoon(year) : GregorianPaschalMoon(year);
    return KDayAfter(0, paschalMoon);
}

namespace {
// Floored division and remainder of whole numbers: what Quotient and Modulo give for them, without
// the 15-digit rounding that whole numbers never need.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
// Example: FloorDiv(-1, 100) is -1, because -1 / 100 truncates to 0, the remainder is nonzero and
// the signs differ. FloorMod(-1, 19) is then 18.
int64_t FloorMod(int64_t a, int64_t b) { return a - b * FloorDiv(a, b); }
}  // namespace

// The full moon is 19 April minus the epact. For 2024: century 21, s = 10, epact = (14 + 110 - 15
// + 6) mod 30 = 25, which gives 25 March. The next Sunday, 31 March, is Easter.
double GregorianPaschalMoon(int32_t year) {
    PaschalMoonCache& cache = GregorianPaschalMoonCache;
    if (cache.Filled && cache.Year == year) return cache.Fixed;
    const int64_t century = ToInt16(static_cast<double>(FloorDiv(year, 100) + 1));
    const int64_t s = FloorMod(year, 19);
    int64_t epact = FloorMod(14 + 11 * s - FloorDiv(3 * century, 4) + FloorDiv(5 + 8 * century, 25), 30);
    // In these two cases the moon moves one day earlier: epact 0 gives 18 April instead of 19
    // April, and epact 1 with s above 10 gives 17 April instead of 18 April.
    if (epact == 0 || (epact == 1 && s > 10)) epact += 1;
    cache = {true, year, GregorianToFixed(year, 4, 19) - static_cast<double>(epact)};
    return cache.Fixed;
}

// The equinox is the first moment after 1 January at which solar longitude reaches 0, and the moon
// is the first phase 180 after it.
double AstroPaschalMoon(int32_t year) {
    PaschalMoonCache& cache = AstroPaschalMoonCache;
    if (cache.Filled && cache.Year == year) return cache.Fixed;
    const double equinox = SolarLongitudeAfter(GregorianToFixed(year, 1, 1), 0);
    Location kept;
    // Everything up to SetLocation(kept) runs with the Jerusalem preset as the current location,
    // including the time conversions. SetLocation then puts back the location saved in kept; a
    // return placed between the two would leave Jerusalem in place.
    PushLocation(kept, Presets[kPresetJerusalem]);
    const double fullMoon = PhaseAfter(equinox, 180);
    // The day of the full moon by Jerusalem's sundial.
    const double day = Floor(LocalToApparent(UniversalToLocal(fullMoon)));
    SetLocation(kept);
    cache = {true, year, day};
    return day;
}

}  // namespace orv
