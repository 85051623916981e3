// What the Julian and Roman window shows and copies, as texts: its caption with the day
// difference from the Gregorian date, the Olympiad and AUC tooltips, the Julian month length of
// the month grid and the information box. Years are Julian year labels (no year 0).
#pragma once

#include <cstdint>
#include <string>

namespace orv::julian {

// "(13 days behind Gregorian) ", "(1 day ahead of Gregorian) ", "(equal to Gregorian) ": n days
// the Julian date is behind the Gregorian date of the day.
std::string DifferenceText(int32_t n);
// The window caption: title, then the difference unless AUC years are shown, then "and Roman".
std::string WindowCaption(const std::string& title, bool useAUC, int32_t n);

// Tooltip of the AUC check box for the year Rome was founded (a year label, BC when negative).
std::string AUCToolTip(int32_t yearRomeFounded);

// Olympiad tooltips for the cycles counted from the start year S (1896 for the modern cycles).
struct OlympiadTips {
    std::string label, cycleDecimal, cycleRoman;
};
OlympiadTips OlympiadToolTips(int32_t start);

// Days in a Julian month: 31 and 30 alternating with the swap at August; February 29 in a leap
// year, else 28.
int16_t MonthLength(int16_t month, bool leapYear);

// The information box and its title, for the classic or the revised rule; displayedDay and today
// are whole fixed days, n as for DifferenceText.
std::string InfoTitle(bool revised);
std::string InfoText(bool revised, double displayedDay, double today, int32_t n);

}  // namespace orv::julian
