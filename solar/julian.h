// The Julian and Revised Julian calendars, Roman dates counted to the Kalends, Nones and Ides,
// Roman numerals, years from the founding of Rome (AUC), Olympiads, dominical letters and the
// day difference between the Julian and the Gregorian date of a day.
//
// Years are labels without a year 0: 1 is AD 1, -1 is 1 BC. Months and days are 1-based. A rule
// switch selects the Revised Julian leap rule: it applies when the Julian window's Revise box is
// checked (JulianRevise) and the caller passes allowRectify true; otherwise the classic rule holds.
// Year texts follow the window's AUC box (JulianUseAUC), YearRomeFounded and OlympiadStart.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orv {

// The Julian date of one day.
struct JulianRecord {
    double Fixed = 0;       // the whole fixed day
    int32_t Year = 0;       // year label (no year 0)
    int16_t Month = 0;      // 1 to 12
    int16_t Day = 0;        // 1 to 31
    std::string EventText;  // the day's Julian events posted so far, joined by ", "
};

// The Roman date of one day: a count back, inclusive, to the next Kalends, Nones or Ides.
struct RomanRecord {
    double Fixed = 0;       // the whole fixed day
    int32_t Year = 0;       // year label of the reference day
    int16_t Month = 0;      // month of the reference day, 1 to 12
    int32_t Event = 0;      // reference day: 1 Kalends, 2 Nones, 3 Ides
    int16_t Count = 0;      // 1 = the reference day itself, 2 = the day before (pridie), ...
    bool LeapDay = false;   // 25 February of a leap year, the second day counted 6 (bis)
};

// The Olympiad of a Julian date: cycle number from 1 and year 1 to 4 in the cycle.
struct OlympiadRecord {
    int32_t Cycle = 0;
    int16_t YearInCycle = 0;
};

// Latin names: months (index 0 = Ianuarius), weekdays (index 0 = Sunday), and the reference
// days of a Roman date (index 0 = event 1, kalendas).
extern const std::array<std::string, 12> LatinMonths;
extern const std::array<std::string, 7> LatinWeekdays;
extern const std::array<std::string, 3> RomanEventNames;

bool isJulianLeapYear(int32_t jYear, bool allowRectify, bool skipYearZero);
// Fixed day of a Julian date (under the rule switch).
double JulianToFixed(int32_t jYear, int16_t jMonth, int16_t jDay, bool allowRectify, bool skipYearZero);
// Julian date of the day Floor(fixedDate); with reportEvents the day's Orthodox feasts are posted
// and collected in EventText.
JulianRecord FixedToJulian(double fixedDate, bool reportEvents, bool allowRectify);

// Day of the month of the Ides (15 in March, May, July, October, else 13) and of the Nones.
int16_t IdesOfMonth(int32_t month);
int16_t NonesOfMonth(int32_t month);
// Fixed day of a Roman date (classic rule).
double RomanToFixed(int32_t jYear, int32_t jMonth, int32_t jEvent, int16_t jCount, bool jLeapDay);
// Roman date of the day Floor(fixedDate); with reportEvent a Kalends, Nones or Ides is posted.
RomanRecord FixedToRoman(double fixedDate, bool reportEvent);
// "Martis dies, ante diem III kalendas Ianuarius MMXXI AD": weekday, count and year in numerals.
std::string RomanDateString(const RomanRecord& r);

// Roman numeral of |decNumber| (decimal digits from 4000 on, empty for 0), then negSuffix for a
// negative number, else posSuffix.
std::string DecimalToRoman(int32_t decNumber, const std::string& negSuffix, const std::string& posSuffix);

// Year label to AUC year and back, by YearRomeFounded (the founding year is AUC 1).
int32_t JulianYearToAUC(int32_t year);
int32_t AUCToJulianYear(int32_t auc);
// "2020 AD", "44 BC", "2773 AUC", "1 PUC", or with numerals "MMDCCLXXIII AUC".
std::string JulianYearString(int32_t year, bool inRomanNumerals);
// "Sunday, January 5, 2020 AD" and "Sun, Jan 5, 2020 AD".
std::string JulianDateString(const JulianRecord& r);
std::string JulianShortDateString(const JulianRecord& r);
// The short date, respectively "Jan 5", of a day under the rule switch with allowRectify true.
std::string FixedToJulianShortDate(double fixedDate);
std::string FixedToJulianMonthDay(double fixedDate);

// Olympiad of a Julian date; an Olympiad year begins on 1 July; modern cycles from 1896.
OlympiadRecord JulianToOlympiad(const JulianRecord& r);
// "c32 y1" for the Olympiad of 1 August of the year, or empty for years before OlympiadStart and
// from 395 to 1895.
std::string YearToOlympiadString(double jYear);

// Dominical letter(s) of a Julian year under the rule switch ("A", "AG" for a leap year that
// begins on a Sunday); remembers its last year.
std::string DominicalLetters(int32_t year);

// Days the Julian date (rule switch, allowRectify true) of a day is behind its Gregorian date.
int16_t JulianGregDiff(double fixedDate);

// The Julian window's title: "Revised Julian" while the revised rule is on, else "Julian".
std::string JulianCalendarTitle();

}  // namespace orv
