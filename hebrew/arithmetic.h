// Arithmetic of the fixed Hebrew calendar: the new year from the mean lunation of 29 days
// 12 hours 793 parts with its postponements, year and month lengths, the 7-in-19 leap rule (and
// the 130-in-353 rule kept beside it), and conversion between fixed days and Hebrew dates.
// Months are numbered from Nisan = 1; the year begins with Tishrei = 7; Adar Sheini = 13.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// One Hebrew day. The fields after WeekdayName carry the day's events and stay empty unless an
// events filler runs on the record.
struct HebrewDayRecord {
    double Fixed = 0;            // the fixed day (a whole number)
    int32_t Year = 0;            // Hebrew year
    int32_t Month = 0;           // Nisan = 1 ... Adar Sheini = 13
    int16_t Day = 0;             // 1 to 30
    int16_t DayOfYear = 0;       // 1 = 1 Tishrei
    int32_t Weekday = 0;         // 1 = Sunday (Yom Rishon) to 7 = Shabbat
    std::string WeekdayName;     // "Yom Rishon" ...
    std::string MevarchimText;
    std::string MoladText;
    int16_t RoshChodeshDay = 0;  // 0; -1 on day 30; 1 or 2 on day 1
    std::string SpecialShabbat;
    std::string YomTov;
    std::string CholHamoed;
    std::string MinorFestivals;
    std::string Fasts;
    std::string OmerText;
    std::string Observances;
    bool IsChanukah = false;
};

// Shared variables of the Hebrew arithmetic, kept beside it; ResetHebrewArithmeticState (called by
// ResetHebrewState) gives them their start-up values.
// Settings the arithmetic reads: a shift of the 19-year cycle (0) and the calendar mode (21; any
// value other than 0 selects the 130-in-353 rule in isHebrewLeapYear353).
extern int32_t LeapMode;
extern int32_t AstroHebMode;
// While set (only inside the alternative calendar's day record), HebrewToFixed,
// LastDayOfHebrewMonth and LastMonthOfHebrewYear work in the calendar of AstroHebMode.
extern bool AstroHebActive;
// The record of the displayed Hebrew day.
extern HebrewDayRecord CurrentHebrewDay;

// Fixed day of 1 Tishrei of hYear.
double HebrewNewYear(int32_t hYear);
// Days in hYear: 353, 354, 355, 383, 384 or 385.
int16_t DaysInHebrewYear(int32_t hYear);
bool isHebrewLeapYear19(int32_t hYear);   // 7-in-19 rule
bool isHebrewLeapYear353(int32_t hYear);  // 130-in-353 rule (7-in-19 when AstroHebMode is 0)
bool isHebrewLeapYear(bool rectify, int32_t hYear);
// Length in days of month hMonth (Nisan = 1) of hYear; 30 for a month number outside 2..13.
int16_t LastDayOfHebrewMonth(int32_t hYear, int32_t hMonth);
// 13 in a leap year, else 12.
int16_t LastMonthOfHebrewYear(int32_t hYear);
// Fixed day of a Hebrew date. Day and month are not checked: an overlong day runs on into the
// following months, and month 13 of a common year lands on Nisan.
double HebrewToFixed(int32_t hYear, int32_t hMonth, int16_t hDay);
// The Hebrew year containing Floor(FixedDate).
int32_t FixedToHebrewYear(double fixedDate);
// Months before month hMonth of hYear since the epoch (Tishrei of year 1 = 0).
int32_t ElapsedMonths19(int32_t hYear, int32_t hMonth);   // 235-in-19 rule
int32_t ElapsedMonths353(int32_t hYear, int32_t hMonth);  // 4366-in-353 rule
int32_t ElapsedMonths(bool rectify, int32_t hYear, int32_t hMonth);

// Days from the epoch's reference day to the provisional new year of hYear.
double HebrewElapsedDays(int32_t hYear);
bool LongCheshvan(int32_t hYear);  // the year has 355 or 385 days
bool ShortKislev(int32_t hYear);   // the year has 353 or 383 days

// Fills DayRec with the Hebrew date of Floor(FixedDate). With WithEvents the festival rules
// (FillHebrewDayEvents, hebrew/festivals.h) then run on the record.
void FixedToHebrewRecord(double fixedDate, bool withEvents, HebrewDayRecord& dayRec);

// Returns the settings above to their start-up values and empties CurrentHebrewDay.
void ResetHebrewArithmeticState();

// Fixed day of 10 Tishrei of the Hebrew year that begins in the autumn of Gregorian year y: the
// day Israel's old daylight-saving rule counts back from (YomKippurLink, foundation/time_zones.h).
double YomKippurOfGregorianYear(int32_t y);

}  // namespace orv
