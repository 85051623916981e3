/*
 * Decides which observances one Symmetry date carries and posts each of them through AddSymEvent.
 * SymHolidays adds the leap week and the mid-quarter day first, then, from year 326, the movable
 * feasts of two Easters. It then walks kObservances in order and posts every row that Applies
 * accepts. A row holds a month, a day range, a weekday, a half-open span of years and a When case.
 * Applies tests the common parts and the case against the record's fields and the shared
 * SymControls.Zur454, SymStartWeekday and leap-week placement.
 */
#include "solar/symmetry_observances.h"

#include <array>
#include <cstdint>

#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "solar/gregorian_holidays.h"
#include "solar/orthodox.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_rules.h"
#include "solar/symmetry_texts.h"

namespace orv {

namespace {

// Open ends of a row's year span: fromYear Always admits every year, and toYear Ever excludes
// none.
constexpr int32_t Always = INT32_MIN;
constexpr int32_t Ever = INT32_MAX;
// Weekday numbers as in SymRecord::Weekday, 0 = Sunday; AnyWeekday switches the weekday test off.
constexpr int8_t AnyWeekday = -1;
constexpr int8_t Sun = 0, Mon = 1, Tue = 2, Thu = 4, Fri = 5, Sat = 6;

// What besides the month, the day range, the weekday and the years a row asks of the day.
enum class When : uint8_t {
    Plain,
    ByLayout,         // day firstDay in the weeks-per-month layout, lastDay in the days-per-month one
    Inauguration,     // (Y - 1789) divisible by 4
    LastWeekday,      // the weekday in the month's last seven days
    TaxDay,           // the Monday after a weekend 15 April, else the 15th
    LastWorkday,      // the month's last day, neither Saturday nor Sunday
    ReformationOct,   // a Sunday at most three days before the month's end
    LastDay,          // the month's last day
    AfterJuly4th1776, // the day is after 4 July 1776 (years then do not count)
    AfterJuly1st1867, // the day is after 1 July 1867
    NewYearEve,       // December's last day, unless the leap week follows as a month of its own
};

// One table row. For LastWeekday, LastWorkday, ReformationOct, LastDay, NewYearEve and TaxDay the
// day range is never tested. ByLayout reads the two bounds as two alternative days.
struct Observance {
    int8_t month;
    int8_t firstDay;
    int8_t lastDay;
    int8_t weekday;    // AnyWeekday or 0 = Sunday to 6
    int32_t fromYear;  // first year
    int32_t toYear;    // first year no longer observed
    When when;
    const char* name;
    std::string (*nameOfYear)(int32_t year) = nullptr;  // a name that depends on the year
};

// From 1983 the name is Canada Day and before that Dominion Day, each following the anniversary
// text counted from 1867.
std::string CanadaDay(int32_t y) { return AnniversaryText(1867, y) + (y >= 1983 ? "Canada Day" : "Dominion Day (Canada)"); }
std::string CanadaDayHoliday(int32_t y) { return "Holiday for " + CanadaDay(y); }
std::string Independence(int32_t y) { return AnniversaryText(1776, y) + "USA Independence Day"; }

// A row for one fixed day of the month, on any weekday.
constexpr Observance Day(int m, int d, int32_t from, int32_t to, const char* name, When when = When::Plain) {
    return {int8_t(m), int8_t(d), int8_t(d), AnyWeekday, from, to, when, name};
}
// A row for one weekday within days first to last; e.g. Wd(1, 15, 21, Mon, ...) holds only the
// third Monday of month 1, since days 15 to 21 contain exactly one Monday.
constexpr Observance Wd(int m, int first, int last, int8_t weekday, int32_t from, int32_t to, const char* name,
                        When when = When::Plain) {
    return {int8_t(m), int8_t(first), int8_t(last), weekday, from, to, when, name};
}
// Gives the row a name that depends on the year; Applies ignores it, and SymHolidays prefers it
// over name.
constexpr Observance Named(Observance o, std::string (*nameOfYear)(int32_t)) {
    o.nameOfYear = nameOfYear;
    return o;
}

// Every row whose conditions hold is posted, in this order.
const std::array kObservances = {
    Day(1, 1, Always, Ever, "New Year Day"),
    Wd(1, 2, 3, Mon, Always, Ever, "Holiday for New Year Day"),
    Wd(1, 9, 7, AnyWeekday, 326, Ever, "Epiphany", When::ByLayout),
    Wd(1, 15, 21, Sun, 1950, Ever, "World Religion Day"),
    Wd(1, 15, 21, Mon, 1969, Ever, "USA Martin Luther King Jr Day"),
    Day(1, 20, 1933, Ever, "USA Inauguration Day", When::Inauguration),
    Wd(2, 1, 7, Sun, 1911, Ever, "USA Scout Sunday"),
    Day(2, 2, Always, Ever, "Groundhog Day"),
    Wd(2, 9, 5, AnyWeekday, 326, Ever, "Candlemas", When::ByLayout),
    Day(2, 14, Always, Ever, "Valentine Day"),
    Day(2, 15, 1965, Ever, "Canada Flag Day"),
    Wd(2, 15, 21, Mon, 1971, Ever, "USA Presidents Day"),
    Day(3, 4, 1789, 1933, "USA Inauguration Day", When::Inauguration),
    Day(3, 6, 1836, Ever, "USA Alamo Day"),
    Wd(3, 8, 14, Mon, 1977, Ever, "Commonwealth Day"),
    Day(3, 17, 1737, Ever, "St. Patrick's Day"),
    Wd(3, 1, 37, Thu, 1933, Ever, "USA National Doctors Day", When::LastWeekday),
    Day(4, 1, 1582, Ever, "April Fools Day"),
    Day(4, 14, 1931, Ever, "Pan-American Day"),
    Wd(4, 15, 17, AnyWeekday, Always, Ever, "USA Tax Day", When::TaxDay),
    Wd(4, 15, 21, Mon, 1969, Ever, "USA Marathon Monday"),
    Day(4, 19, 1894, 1969, "USA Patriots Day"),
    Day(4, 22, 1970, Ever, "Earth Day"),
    Wd(4, 1, 37, Fri, 1872, Ever, "USA Arbor Day", When::LastWeekday),
    Wd(4, 1, 37, AnyWeekday, 1917, Ever, "Canada Tax Day", When::LastWorkday),
    Day(5, 1, Always, Ever, "May Day"),
    Wd(5, 1, 2, Mon, 1917, Ever, "Canada Tax Day"),
    Day(5, 5, 1862, Ever, "Cinco de Mayo"),
    Day(5, 22, 1933, Ever, "USA National Maritime Day"),
    Wd(5, 8, 14, Sun, 1908, Ever, "Mothers Day"),
    Wd(5, 8, 14, Sun, 1921, Ever, "Joan of Arc Day"),
    Wd(5, 15, 21, Sat, 1947, Ever, "USA Armed Forces Day"),
    Wd(5, 18, 24, Mon, 1952, Ever, "Victoria Day (Canada)"),
    Wd(5, 1, 37, Mon, 1866, Ever, "USA Memorial Day", When::LastWeekday),
    Wd(5, 1, 37, Mon, Always, Ever, "UK Spring Holiday", When::LastWeekday),
    Day(6, 14, 1877, Ever, "USA Flag Day"),
    Day(6, 24, 1925, Ever, "St. Jean-Baptiste Day (Qu\xC3\xA9" "bec)"),
    Day(6, 27, 2003, Ever, "Multiculturalism Day (Canada)"),
    Wd(6, 8, 14, Sun, 1957, Ever, "Race Unity Day (Bah\xC3\xA1'\xC3\xAD sponsored)"),
    Wd(6, 15, 21, Sun, 1910, Ever, "Fathers Day"),
    Named(Day(7, 1, 1867, Ever, nullptr), CanadaDay),
    Named(Wd(7, 2, 3, Mon, 1867, Ever, nullptr), CanadaDayHoliday),
    Named(Day(7, 4, Always, Ever, nullptr, When::AfterJuly4th1776), Independence),
    Day(7, 14, 1789, Ever, "Bastille Day (France)"),
    Day(7, 24, 1847, Ever, "Pioneer Day (Mormon)"),
    Wd(8, 1, 7, Mon, Always, Ever, "Civic Holiday"),
    Day(8, 6, 1945, Ever, "Hiroshima Day"),
    Day(8, 15, 326, Ever, "Assumption"),
    Day(8, 19, 1939, Ever, "USA National Aviation Day"),
    Wd(9, 1, 7, Mon, Always, Ever, "Labour Day (Canada)", When::AfterJuly1st1867),
    Wd(9, 1, 7, Mon, Always, Ever, "USA Labor Day", When::AfterJuly4th1776),
    Day(9, 11, 2002, Ever, "USA Patriot Day"),
    Day(9, 17, 1787, 1952, "USA Constitution Day"),
    Day(9, 17, 1952, Ever, "USA Citizenship Day"),
    Wd(9, 7, 13, Sun, 1978, Ever, "USA Grandparents Day"),
    Wd(10, 8, 14, Mon, 1957, Ever, "Thanksgiving Day (Canada)"),
    Wd(10, 8, 14, Mon, 1971, Ever, "USA Columbus Day"),
    Wd(10, 22, 28, Mon, 1968, 1978, "USA Veterans Day"),
    Wd(10, 15, 21, Sat, 1922, Ever, "USA Sweetest Day"),
    Wd(10, 1, 37, Sun, 1518, Ever, "Reformation Sunday (Protestant)", When::ReformationOct),
    Day(10, 12, 1918, Ever, "D\xC3\xAD" "a de la Raza"),
    Day(10, 24, 1947, Ever, "United Nations Day"),
    Wd(10, 1, 37, AnyWeekday, 1900, Ever, "Halloween", When::LastDay),
    Wd(11, 1, 3, Sun, 1518, Ever, "Reformation Sunday (Protestant)"),
    Wd(11, 8, 14, Sun, 1919, Ever, "UK Remembrance Day"),
    Wd(11, 2, 8, Tue, 1845, Ever, "USA Election Day"),
    Wd(11, 22, 28, Thu, 1942, Ever, "USA Thanksgiving Day"),
    Wd(11, 23, 29, Fri, 1966, Ever, "USA Black Friday"),
    Day(11, 1, 836, Ever, "All Saints Day"),
    Day(11, 2, 836, Ever, "All Souls Day"),
    Day(11, 5, 1606, Ever, "UK Guy Fawkes Day (Bonfire Night)"),
    Day(11, 11, 1919, Ever, "Remembrance Day (Canada)"),
    Day(11, 11, 1919, 1954, "USA Armistice Day"),
    Day(11, 11, 1954, 1968, "USA Veterans Day"),
    Day(11, 11, 1978, Ever, "USA Veterans Day"),
    Day(12, 7, 1941, Ever, "USA Pearl Harbor Day"),
    Day(12, 15, 1941, Ever, "USA Bill of Rights Day"),
    Day(12, 25, 326, Ever, "Christmas"),
    Day(12, 26, Always, Ever, "Boxing Day"),
    Wd(12, 27, 28, Mon, Always, Ever, "Holiday for Boxing Day"),
    Wd(12, 27, 28, Tue, 326, Ever, "Holiday for Christmas"),
    Wd(12, 1, 37, AnyWeekday, Always, Ever, "New Year Eve", When::NewYearEve),
    Day(13, 7, Always, Ever, "New Year Eve"),
};

// Whether a row's conditions hold for the date.
bool Applies(const Observance& o, const SymRecord& r) {
    const int32_t y = r.Year;
    // Years are half-open: a row with 1919 and 1954 covers 1919 to 1953, so a row that starts in
    // 1954 never overlaps it.
    if (r.Month != o.month || y < o.fromYear || y >= o.toYear) return false;
    if (o.weekday != AnyWeekday && r.Weekday != o.weekday) return false;
    // The last seven days: for a 31-day month, days 25 to 31 (31 - 25 = 6).
    const bool lastWeek = r.MonthLength - r.Day < 7;
    const bool lastDay = r.Day == r.MonthLength;
    // These cases decide on their own and return before the day-range test.
    switch (o.when) {
    // E.g. Epiphany (9, 7) falls on day 9 in the weeks-per-month layout and on day 7 otherwise.
    case When::ByLayout: return r.Day == (SymControls.Zur454 ? o.firstDay : o.lastDay);
    case When::LastWeekday: return lastWeek;
    case When::LastWorkday: return lastDay && r.Weekday != Sat && r.Weekday != Sun;
    // Together with the row's Sunday, this picks a Sunday on days 28 to 31 of a 31-day month.
    case When::ReformationOct: return r.MonthLength - r.Day <= 3;
    case When::LastDay: return lastDay;
    case When::NewYearEve: return lastDay && !(r.IsLeap && SymLeapWeekStandsAlone());
    case When::TaxDay: {
        // The 15th falls on the start weekday; after a weekend start the Monday takes it.
        const int32_t k = (SymStartWeekday + 1) % 7;
        // A Saturday start (6) gives k = 0 and day 17, the Monday; a Sunday start (0) gives k = 1
        // and day 16; every other start keeps the 15th.
        const int32_t day = k < 2 ? 17 - k : 15;
        // This row has no year bound, but it only counts after 4 July 1776.
        return r.Day == day && r.Fixed > FixedJuly4th1776;
    }
    default: break;
    }
    // Plain, Inauguration and the two After cases reach this point and use the day range.
    if (r.Day < o.firstDay || r.Day > o.lastDay) return false;
    switch (o.when) {
    // Every fourth year from 1789: 1793 and 1797 pass, 1794 does not.
    case When::Inauguration: return Modulo(y - 1789.0, 4) == 0;
    case When::AfterJuly4th1776: return r.Fixed > FixedJuly4th1776;
    case When::AfterJuly1st1867: return r.Fixed > FixedJuly1st1867;
    default: return true;
    }
}

// 1-based position of part in text, 0 when it does not occur.
size_t Position(const std::string& text, const char* part) {
    const size_t at = text.find(part);
    // The 1-based result lets SymHolidays add two positions and compare the sum.
    return at == std::string::npos ? 0 : at + 1;
}

}  // namespace

void AddSymEvent(const SymRecord& rec, std::string& eventsSoFar, const std::string& newEvent) {
    // An empty name, from a feast or from a year function, posts nothing.
    if (newEvent.empty()) return;
    AddDayEvent(SymEventsCalendarName(), SymShortDateString(rec), eventsSoFar, newEvent,
                EventColorLabel::SymmetryDateBox);
}

void SymHolidays(SymRecord& rec) {
    const int32_t y = rec.Year;
    // Each day of week 53 gets the leap-week label.
    if (rec.WeekOfYear == 53) AddSymEvent(rec, rec.EventText, "Leap Week (Semaine de la R\xC3\xA9volution)");
    if (rec.DayOfQuarter == 46) AddSymEvent(rec, rec.EventText, OrdinalNumber(rec.Quarter) + " Mid-Quarter Day");
    std::string feastA;
    std::string feastB;
    // No Christian feasts before year 326; several of the table's Christian rows also start at
    // 326.
    if (y > 325) {
        // The movable feasts follow the astronomical Easter except under the Gregorian-like rules.
        const bool uniform = !(isSymISORule(SymLeapRule) || SymLeapRule == "71/400");
        const int32_t easter = ToInt32(EasterSunday(y, uniform));
        feastA = MovableChristianHoliday(rec.Fixed, easter, false, uniform);
        // The fixed Easter: the Sunday among days 95 to 101 of the year.
        const int32_t sw = SymStartWeekday >= 0 && SymStartWeekday <= 6 ? SymStartWeekday : 1;
        // Fixed - DayOfYear is the day before day 1, so this lands on day 101 - (sw + 2) % 7,
        // between 95 and 101. A Monday start gives 101 - 3 = day 98, which is 97 days, or 13 weeks
        // and 6 days, after the first Monday: a Sunday.
        const double fixedEaster = rec.Fixed - rec.DayOfYear + 101 - (sw + 2) % 7;
        feastB = MovableChristianHoliday(rec.Fixed, ToInt32(fixedEaster), false, false);
        // Advent Sunday is the fourth Sunday before the Symmetry 25 December; it is tested only on
        // Sundays of November and December.
        if (rec.Month >= 11 && rec.Weekday == 0 && rec.Fixed == NthKDay(-4, 0, SymToFixed(y, 12, 25)))
            AddSymEvent(rec, rec.EventText, "Advent Sunday");
    }
    // FeastName gets the feast of the astronomical or uniform Easter; it is empty before 326 and
    // on days without one.
    rec.FeastName = feastA;
    // The flag is 1 only when one word starts the name and the other is absent. "Good Friday"
    // gives 1 + 0 and "Easter Sunday" gives 0 + 1, while a name with "Easter" further in sums past
    // 1.
    rec.EasterFlag = Position(feastA, "Good") + Position(feastA, "Easter") == 1 ? 1 : 0;
    if (!feastA.empty()) {
        std::string alone;  // listed, but kept out of the record's text
        AddSymEvent(rec, alone, feastA);
    }
    if (!feastB.empty()) {
        // The fixed-Easter feast is posted with "Fixed " in place of any "Uniform ".
        ReplaceAll(feastB, "Uniform ", "");
        AddSymEvent(rec, rec.EventText, "Fixed " + feastB);
    }
    // Table order is posting order, and several rows may post on the same day.
    for (const Observance& o : kObservances) {
        if (!Applies(o, rec)) continue;
        // For the rows built with Named, the name is null and the function of the year supplies
        // it.
        AddSymEvent(rec, rec.EventText, o.nameOfYear ? o.nameOfYear(y) : std::string(o.name));
    }
}

}  // namespace orv
