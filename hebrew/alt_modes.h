// The alternative Hebrew calendars selected by AstroHebMode (0 = the traditional calendar):
// calendars whose months begin at an observed or computed conjunction or crescent near
// Jerusalem or the Nile-Euphrates midpoint (the "astronomical" modes 1 to 8, 15, 16 and 23), and
// calendars on the 130-in-353 leap cycle whose months follow the traditional, an adjusted or a
// progressive molad (modes 9 to 14 and 17 to 22). Months are Nisan-based (Nisan = 1, Tishrei = 7,
// Adar Sheini = 13); results are fixed days in the current day numbering.
//
// The astronomical rules are computed at the rule's locale: Jerusalem for modes below 23, the
// Nile-Euphrates midpoint for mode 23. NisanFirstDay, AstroHebrewToFixed and
// AstroFixedToHebrewRecord switch to it around their own work and give the caller's locale back on
// every path; HopToNextMonth and RectHebrewToFixed use whatever locale is current.
#pragma once

#include <cstdint>
#include <string>

#include "hebrew/arithmetic.h"

namespace orv {

// The traditional mean month, 29 days 12 hours 793 parts.
inline constexpr double kTraditionalMonth = 29.53059413580247;

// The text naming a mode; a negative mode stands for AstroHebMode; "Unknown Hebrew Calendar Mode"
// for a mode outside 0..23.
std::string AstroRule(int32_t mode = -1);

// Fixed day of 1 Nisan of hYear under AstroHebMode (0 in mode 0 and in an unknown mode). The last
// two years asked stay cached (with their mode), and a cached year costs no locale switch.
double NisanFirstDay(int32_t hYear);
// Empties the 1 Nisan cache.
void ResetNisanFirstDayCache();

// First day of the month after month hMonth of hYear that began on MonthStart: 29 or 30 days
// later by the mode's rule, then the Rosh Hashanah weekday rule when allowed.
double HopToNextMonth(double monthStart, int32_t hYear, int32_t hMonth, bool allowRoshHashanahShift = true);

// The year has 13 months: more than 365 days from the previous year's 1 Nisan to this one's.
bool isAstroHebrewLeapYear(int32_t hYear);

// A provisional Rosh Hashanah on Sunday, Wednesday or Friday moves by a day: later when Elul
// (from ElulFirstDay) had 29 days, else earlier. The Elul29 form judges Tammuz + Av + Elul (88 days
// when Tammuz has 29) from TammuzFirstDay.
double ShiftRoshHashanah(double elulFirstDay, double provisionalRoshHashanah);
double ShiftRoshHashanahElul29(double tammuzFirstDay, double provisionalRoshHashanah);

// Fixed day of a date of the alternative calendar, walking the months from 1 Nisan.
double AstroHebrewToFixed(int32_t hYear, int32_t hMonth, int16_t hDay);
// The same for the 353-year-cycle modes, Tishrei to Adar walked from HebrewNewYear353.
double RectHebrewToFixed(int32_t hYear, int32_t hMonth, int16_t hDay);

// 1 Tishrei of the 353-year cycle: the molad of Tishrei (progressive in mode 21, else traditional)
// with the weekday and molad-zaken postponements.
double HebrewNewYear353(int32_t hYear);
// The same on the 19-year cycle; the alt form writes the weekday tests differently and agrees.
double HebrewNewYear19(int32_t hYear);
double HebrewNewYear19alt(int32_t hYear);
// 1 Tishrei from the molad day (MoladDay), traditional or rectified.
double MyHebrewNewYear(bool rectify, int32_t hYear);
double MyHebrewNewYearAlt(bool rectify, int32_t hYear);
int16_t DaysInRectHebrewYear(int32_t hYear);
int16_t DaysInMyHebrewYear(bool rectify, int32_t hYear);

// The Hebrew day of Floor(FixedDate) in the alternative calendar (Year counted as the traditional
// calendar counts it, DayOfYear 0); with WithEvents the festival rules then run on it with
// AstroHebActive set. Mode 0 is FixedToHebrewRecord.
void AstroFixedToHebrewRecord(double fixedDate, bool withEvents, HebrewDayRecord& day);

}  // namespace orv
