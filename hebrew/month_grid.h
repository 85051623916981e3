// The Hebrew months in the month grid, which counts them in the order of the year from Tishrei
// (grid month 1), while the arithmetic counts from Nisan (Nisan = 1, Tishrei = 7, Adar Sheini =
// 13). In a leap year Adar Sheini is grid month 7 and Nisan grid month 8.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orv::hebrew {

// Arithmetic month of grid month g of year Y, and back.
int32_t GridToMonth(int32_t year, int32_t gridMonth);
int32_t MonthToGrid(int32_t year, int32_t month);

// The month names of a year in grid order (12 or 13).
std::vector<std::string> MonthNamesOfYear(int32_t year);
// The weekday headers "Yom Rishon" .. and the abbreviations "( 1 )" .. "( 7 )".
void SetDayNames(std::array<std::string, 7>& weekdays, std::array<std::string, 7>& abbrevDayNames);
// The displayed day's Hebrew year, grid month, day, month length and column (0 = Sunday) of day 1.
// CurrentHebrewDay is rebuilt without events when it is not the displayed day.
void GetDate(int32_t& theYear, int16_t& theMonth, int16_t& theDay, int16_t& daysInMonth, int16_t& offset);
// The fixed day of a day of a grid month.
double ToFixed(int32_t theYear, int16_t theMonth, int16_t theDay);

}  // namespace orv::hebrew
