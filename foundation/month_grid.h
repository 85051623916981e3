// The arithmetic behind the month grid: the date of a moment as a calendar view shows it (year,
// month, day, month length and the column of day 1), the day that a month change keeps, and the
// height of the grid's window. The Gregorian view and its ISO-week alternative live here; other
// calendars supply their own view dates.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orv {

// The date of a moment in one calendar view. Month 0 means the moment has no date in the view.
struct ViewDate {
    int32_t year = 0;
    int16_t month = 0;        // 1-based position in the view's month list
    int16_t day = 0;          // day of the month
    int16_t daysInMonth = 0;  // length of that month
    int16_t column = 0;       // column 0 to 6 of day 1
};

// Gregorian months, day 1's column by weekday (0 = Sunday).
ViewDate GregorianViewDate(double moment);
double GregorianViewToFixed(int32_t year, int16_t month, int16_t day);
// ISO weeks in groups of four: month = group 1 to 13, day = day within the group, length 28
// (35 for group 13 of a 53-week year), column 0 (Monday first).
ViewDate ISOViewDate(double moment);
double ISOViewToFixed(int32_t year, int16_t group, int16_t day);
// The thirteen group names "Week 1-4" ... "Week 49-End".
std::array<std::string, 13> ISOGroupNames();
// Text of ISO-view cell i of group `group`: week, "-", weekday.
std::string ISOCellText(int i, int16_t group);

// The day a month change keeps in a month of `length` days: a day past the end moves back by
// whole weeks when the length is a multiple of 7 (it keeps its weekday column), else to the last day.
int16_t DayKeptInMonth(int16_t day, int16_t length);

// Height in twips of the grid window. In the Across layout every trailing week row whose first
// cell is blank is dropped (rows taken from the last up, stopping at the first row that is used).
inline constexpr int kGridCellHeight = 255;
int FitGridHeightTwips(int designHeight, bool across, const std::array<bool, 42>& blank);

}  // namespace orv
