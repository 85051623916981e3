// The modern astronomical Persian (Iranian) solar calendar. A year begins on the first day at
// whose local apparent noon on the official meridian of Iran (52.5 degrees east, 3.5 hours ahead
// of UT) the Sun's apparent longitude has passed 0 degrees; a year is leap when the next one
// begins 366 days later. Days are whole fixed days of the current numbering carried in doubles;
// years are 32-bit with no year 0 (a year 0 given here is taken as year 1); months run from
// 1 = Farvardin to 12 = Esfand; Persian weekdays from 0 = Shanbeh (Saturday) to 6 = Jom'eh.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/location.h"

namespace orv::persian {

// The mean year of the first guess of a new-year search, in days.
inline constexpr double kMeanYear = 365.2423611111111;

// The Persian date of one day.
struct PersianRecord {
    double Fixed = 0;        // the whole fixed day
    double NewYear = 0;      // 1 Farvardin of Year
    double NextNewYear = 0;  // 1 Farvardin of the year after
    bool IsLeap = false;     // NextNewYear - NewYear above 365
    int32_t Year = 0;
    int16_t Month = 0;            // 1 to 12
    int16_t Day = 0;              // 1 to 31
    int16_t DayOfYear = 0;        // 1 to 366
    int16_t DaysBeforeMonth = 0;  // days of the year before day 1 of Month
    int16_t MonthLength = 0;      // 31, 30, or 29 for Esfand of a common year
    int32_t Weekday = 0;          // PersianWeekdayNum of Fixed
    std::string EventText;        // the day's Persian events posted so far, joined by ", "
};

// The built-in locale that stands for the meridian of Iran (the Tehran preset moved to 52.5
// degrees east, zone 3.5 hours). Fills the built-in locales first when they are still empty.
const Location& IranMeridian();

// Fixed day of 1 Farvardin of the year. Years whose first guess lies far outside the supported
// days (MinFixedDay to MaxFixedDay, with a few years' margin) are not searched: they beep and give
// the mean-year guess, as does a search that fails to settle.
double Norouz(int32_t persianYear);
// The next year's new year falls more than 365 days after this one's.
bool isLeapYear(int32_t persianYear);
// The Persian year that contains the day Floor(fixedDate).
int32_t FixedToPersianYear(double fixedDate);
// The Persian date of the day Floor(moment); with withEvents the day's Persian festivals and the
// spring-equinox moment are posted to the events list and collected in EventText.
PersianRecord FixedToPersianRecord(double moment, bool withEvents);
// Norouz(year) - 1 + days before the month + day. Month and day are not checked: a day past the
// month's end runs on into the next month.
double PersianToFixed(int32_t year, int16_t month, int16_t day);
// Persian weekday of a whole fixed day: 0 = Shanbeh ... 6 = Jom'eh (PersianEpoch is a Jom'eh).
int32_t PersianWeekdayNum(double fixed);

// Days of a year before day 1 of the month: 31 per month up to Mehr, then 30 per month.
int16_t DaysBeforeMonth(int16_t month);

// ---- Texts of the Persian window ------------------------------------------------------------
// The window's caption, also the calendar name of its events.
inline constexpr const char* kPersianCaption = "Persian (modern astronomical)";
// Month names, index 0 = Farvardin (month 1).
extern const std::array<std::string, 12> PersianMonthNames;
// Weekday names, index 0 = Shanbeh to 6 = Jom'eh; index 7 empty.
extern const std::array<std::string, 8> PersianWeekdayNames;
// The month grid's weekday abbreviations, index 0 = Shanbeh.
extern const std::array<std::string, 7> PersianWeekdayAbbrevs;

// "1 Farvardin 1403 PE"; years below 1 with "BPE" and their minus sign ("10 Dey -12 BPE").
std::string PersianDateText(const PersianRecord& r);
// The date label's caption: a blank, the weekday name, ", " and the date text.
std::string PersianDateCaption(const PersianRecord& r);
// The Tahvil event of the record's day, or empty: the moment of the spring equinox in Iran
// standard time when it falls on that day (looked for on 1 Farvardin and the year's last day).
std::string TahvilEvent(const PersianRecord& r);
// The information box: its title and its text (lines joined by line breaks).
inline constexpr const char* kPersianInfoTitle = "The Persian Calendar";
std::string PersianInfoText();

}  // namespace orv::persian
