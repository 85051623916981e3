// Symmetry454 and Symmetry010 dates on fixed days of the current numbering: the first day of a
// year under the active leap rule, the year of a day, the leap test, and the conversions between
// a fixed day and a Symmetry year, month and day.
//
// Every year and every quarter begins on the start weekday (SymStartWeekday); a year has 52 weeks,
// or 53 with a leap week after its fourth quarter. The quarter structure (SymQuarterStructure)
// says which month of a quarter is long; the layout (SymControls.Zur454) whether months count
// 4 or 5 weeks (Symmetry454) or 30 or 31 days (Symmetry010). The leap week is appended to
// December, or stands alone as month 13 (SymLeapWeekStandsAlone). Years are plain numbers with a
// year 0; months and days are 1-based.
#pragma once

#include <cstdint>

#include "solar/symmetry_types.h"

namespace orv {

// Fixed day of the first day of Symmetry year symYear under the active rule; with justTheMoment
// the rule's unrounded new-year moment (UT, with its fraction of a day) instead.
double SymNewYear(int32_t symYear, bool justTheMoment);
// The new-year moment of year under a tropical year whose length is 365 + startFraction days up
// to year yearBeginProgressive, changes linearly to 365 + endFraction days at yearEndProgressive
// and stays there; offset days are added to Gregorian 1 January of year 1.
double LinApprox(int32_t year, int32_t yearBeginProgressive, int32_t yearEndProgressive, double startFraction,
                 double endFraction, double offset);

// Symmetry year of the day Floor(fixedDate); startOfYear receives that year's first day.
int32_t FixedToSymYear(double fixedDate, double& startOfYear);
int32_t FixedToSymYear(double fixedDate);
// The year has a leap week.
bool isSymLeapYear(int32_t symYear);
// Days of the year before month symMonth (1 to 13) in the current layout and structure; 0 for a
// month outside 1 to 13 or an unknown structure.
int16_t SymDaysBeforeMonth(int16_t symMonth);
// Day of the year of a month and day.
int16_t SymDayOfYear(int16_t symMonth, int16_t symDay);
// Fixed day of a Symmetry date. Month and day are not checked: month 13 of a year without a leap
// week gives a day of the next year.
double SymToFixed(int32_t symYear, int16_t symMonth, int16_t symDay);
// The Symmetry date of the day Floor(fixed); with withEvents the day's observances are posted and
// the feast fields filled.
SymRecord FixedToSymRecord(double fixed, bool withEvents);
// Makes CurrentSymDate the record of the displayed day (built without events) unless it already
// is. The window's refresh keeps it current only while the window is shown; whatever starts from
// the displayed day's Symmetry date while the window may be hidden renews it first.
const SymRecord& RenewCurrentSymDate();

}  // namespace orv
