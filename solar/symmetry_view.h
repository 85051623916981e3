// The Symmetry calendar as the month grid shows it: the date of the displayed day with the
// column of its month's first day, the fixed day of a grid date, the month list of a year and
// the weekday headers (the start weekday first).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/month_grid.h"

namespace orv {

// The date of CurrentMoment; CurrentSymDate is rebuilt (without events) when it is not the
// record of that day.
ViewDate SymmetryViewDate();
// The fixed day of a grid date; a leap-week day asked of a common year gives the day a week
// before the next year's first day.
double SymmetryViewToFixed(int32_t year, int16_t month, int16_t day);
// Column 0 to 6 of day 1 of a month, counted from the start weekday, by its place in the quarter.
int16_t SymMonthOffset(int16_t monthInQuarter);
// The month names of a year: 12, or 13 when the leap week stands alone in a leap year.
std::vector<std::string> SymMonthNameList(int32_t year);
// The entry of that list to select for the displayed day (0-based): the month, or December for
// a stand-alone leap week the list does not hold.
int SymMonthListIndex(size_t count);
// Weekday names and abbreviations from the start weekday on.
void SymDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev);

}  // namespace orv
