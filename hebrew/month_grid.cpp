/*
 * Converts between the grid's Tishrei-first month order and the arithmetic's Nisan-first
 * numbering, and provides the names and the displayed day's position the month grid shows.
 * GridToMonth and MonthToGrid invert each other within one year. ToFixed goes through GridToMonth,
 * so a grid month must be read in the same year it came from.
 */
#include "hebrew/month_grid.h"

#include "foundation/numeric.h"
#include "hebrew/arithmetic.h"
#include "hebrew/jumps.h"
#include "hebrew/names.h"

namespace orv::hebrew {

// Grid months up to months - 6 (6 or 7) run from Tishrei and add 6; the rest start at Nisan. For
// example, grid 8 in a leap year gives 8 - 7 = 1.
int32_t GridToMonth(int32_t year, int32_t gridMonth) {
    const int32_t months = isHebrewLeapYear19(year) ? 13 : 12;
    return gridMonth <= months - 6 ? gridMonth + 6 : gridMonth - (months - 6);
}

// Months from Nisan come after the year's 6 or 7 months from Tishrei, so leap-year Nisan is 1 + 7
// = 8.
int32_t MonthToGrid(int32_t year, int32_t month) {
    if (month >= 7) return month - 6;
    return month + (isHebrewLeapYear19(year) ? 7 : 6);
}

std::vector<std::string> MonthNamesOfYear(int32_t year) {
    std::vector<std::string> names;
    const int32_t last = LastMonthOfHebrewYear(year);  // names this year's Adar
    for (int32_t m = 7; m <= last; ++m) names.push_back(HebrewMonthNames[static_cast<size_t>(m)]);
    for (int32_t m = 1; m <= 6; ++m) names.push_back(HebrewMonthNames[static_cast<size_t>(m)]);
    return names;
}

void SetDayNames(std::array<std::string, 7>& weekdays, std::array<std::string, 7>& abbrevDayNames) {
    for (size_t i = 0; i < 7; ++i) {
        weekdays[i] = "Yom " + HebrewWeekdayNames[i];
        abbrevDayNames[i] = "( " + std::to_string(i + 1) + " )";
    }
}

void GetDate(int32_t& theYear, int16_t& theMonth, int16_t& theDay, int16_t& daysInMonth, int16_t& offset) {
    EnsureCurrentHebrewDay();
    const HebrewDayRecord& d = CurrentHebrewDay;
    theYear = d.Year;
    theMonth = static_cast<int16_t>(MonthToGrid(d.Year, d.Month));
    theDay = d.Day;
    daysInMonth = LastDayOfHebrewMonth(d.Year, d.Month);
    // Subtracting the day of the month from the weekday steps back to day 1's column; for example,
    // day 3 on weekday 5 gives column 2.
    offset = static_cast<int16_t>(Modulo(d.Weekday - d.Day, 7));
}

double ToFixed(int32_t theYear, int16_t theMonth, int16_t theDay) {
    return HebrewToFixed(theYear, GridToMonth(theYear, theMonth), theDay);
}

}  // namespace orv::hebrew
