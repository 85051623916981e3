// The proleptic Gregorian calendar and ISO week dates on fixed days of the current numbering,
// the weekday of a day, the weekday ("k-day") rules, year ends, and the Gregorian date texts.
// Years are astronomical: year 0 is 1 BCE. Months are 1-based; weekdays 0 = Sunday unless said.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/links.h"

namespace orv {

// The Gregorian date of one day.
struct GregorianRecord {
    double Fixed = 0;         // the fixed day (whole)
    int16_t DayOfYear = 0;    // 1 to 366
    int32_t Year = 0;         // astronomical year
    int32_t Month = 0;        // 1 to 12
    int16_t Day = 0;          // 1 to 31
    int32_t Weekday = 0;      // 0 = Sunday to 6 = Saturday
    std::string WeekdayName;
    int32_t HolidayKind = 0;  // 0 none, 1 Christian, 2 statutory, 3 civic, 4 remembrance
    std::string HolidayName;  // empty when none
    std::string EventText;    // the day's other observances, joined by ", "
};

// The ISO week date of one day.
struct ISORecord {
    double Fixed = 0;
    int32_t Year = 0;         // ISO week-numbering year
    int16_t Week = 0;         // 1 to 53
    int16_t Weekday = 0;      // 1 = Monday to 7 = Sunday
    int16_t DayOfYear = 0;    // 7 * (Week - 1) + Weekday
    bool LongYear = false;    // the ISO year has 53 weeks
};

// Names the day's holidays in the record and posts them: the holiday rules (solar/), installed by
// InstallCoreLinks (almanac/core_links.h).
extern Link<void(GregorianRecord& record)> GregorianHolidaysLink;

// Gregorian date of Floor(fixed); with findHolidays the day's holidays are named and posted.
GregorianRecord FixedToGregorian(double fixed, bool findHolidays);
// Fixed day of a Gregorian date; pure arithmetic, so month 13 runs into the next year.
double GregorianToFixed(int32_t year, int16_t month, int16_t day);
// Gregorian year containing a fixed day (one-entry cache keyed relative to GregorianEpoch).
int32_t FixedToGregorianYear(double fixed);
// Empties the year cache of FixedToGregorianYear.
void ResetGregorianCaches();
bool isGregorianLeapYear(int32_t year);
int16_t DaysInGregorianMonth(int32_t year, int16_t month);
// Fixed day of 31 December of the year, Gregorian, respectively Revised Julian.
double GregorianYearEnd(int32_t year);
double RevisedJulianYearEnd(int32_t year);
// Weekday (0 = Sunday) of 31 December of the year.
int32_t WeekdayOfYearEnd(int32_t year);
// Weekday of a fixed day, 0 = Sunday to 6 = Saturday, under any numbering.
int32_t DayOfWeek(double fixed);

// Weekday rules: K is a weekday 0 = Sunday to 6; a fraction of Fixed is carried into the result.
double KDayOnOrBefore(int32_t k, double fixed);
double KDayOnOrAfter(int32_t k, double fixed);
double KDayBefore(int32_t k, double fixed);   // strictly before
double KDayAfter(int32_t k, double fixed);    // strictly after
double KDayNearest(int32_t k, double fixed);
// N > 0: the N-th K-day counting Fixed and going forward; N < 0: the |N|-th going backward;
// N = 0: KDayAfter.
double NthKDay(int16_t n, int32_t k, double fixed);
double FirstKDay(int32_t k, double fixed);    // first on or after Fixed
double LastKDay(int32_t k, double fixed);     // last on or before Fixed
// Number of days of weekday K in the closed interval between the two days (either order).
double CountKDays(int32_t k, double fixed1, double fixed2);

// Fixed day of an ISO week date (day 1 = Monday to 7 = Sunday).
double ISOToFixed(int32_t year, int16_t week, int16_t day);
ISORecord FixedToISO(double fixed);
bool isISOLongYear(int32_t year);

// "2020-W01-7".
std::string ISODateString(const ISORecord& d);
// "Sunday, January 5, 2020".
std::string GregorianDateLongString(const GregorianRecord& d);
// Style 0 "Sun, Jan 5, 2020"; 1 "2020.01.05 Sun"; 2 "2020.01.05"; 3 "Jan 5"; other styles "".
std::string GregorianDateText(const GregorianRecord& d, int16_t style);
// GregorianDateLongString of the day, without holidays.
std::string FixedToGregorianString(double fixed);

}  // namespace orv
