// The Easter comparison: year by year from the displayed Gregorian year, the March equinox and
// the full moon after it (in Jerusalem local mean time), Passover, and Easter Sunday by the
// Gregorian computus, the Orthodox (Julian) computus and the astronomical Uniform rule, all as
// dates of one calendar: Gregorian, Julian (or Revised Julian) or Symmetry.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The calendar the report's dates are written in.
inline constexpr int32_t kEasterByGregorian = 1;
inline constexpr int32_t kEasterByJulian = 2;
inline constexpr int32_t kEasterBySymmetry = 3;

// The short date text of the day Floor(fixed) in that calendar ("Thu, Mar 19, 2020"). Bit 1 of
// TrimMode drops the weekday (the text up to its first ", "), bit 2 the year (from its last ", "):
// 2 gives "Thu, Mar 19", 3 gives "Mar 19".
std::string FixedToCalendarText(double fixed, int32_t calendarType, int16_t trimMode);

// "Easter Comparison by Revised Julian Dates", by the calendar and its settings in force.
std::string EasterComparisonTitle(int32_t calendarType);

// Asks for the file and writes the report from the year of CurrentGregorianDate (at least 1): 25
// years as a web page, 100 as text. While it runs the locale is Jerusalem and the Uniform Easter
// option is off; both are given back on every way out. Writes nothing when the dialog is cancelled.
void ReportEasterComparison(int32_t calendarType);

}  // namespace orv
