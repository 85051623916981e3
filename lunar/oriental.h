// The East-Asian lunisolar calendar in its Chinese, Japanese, Korean and Vietnamese variants
// (OrientVariant): civil zones with their historical changes, solar terms, winter solstices, new
// moons, the leap-month rule, New Year, conversion of fixed days to oriental dates and back, and
// the sexagenary (stem-branch) names.
//
// The calendar is astronomical. A month begins on the civil day, in the variant's zone, that holds
// the new moon; solar terms are read from the Sun's apparent longitude at midnight of that zone.
// The suì, from one winter solstice to the next, holds the 11th month; a suì with 13 month starts
// after its 11th month has a leap month, the first of those months that holds no major solar term.
//
// Days are fixed days of the current numbering (whole doubles); moments are universal time unless
// called standard (the variant's zone).
#pragma once

#include <cstdint>
#include <string>

namespace orv::oriental {

inline constexpr double kMeanSynodicMonth = 29.530588853;
inline constexpr double kMeanTropicalYear = 365.242189;

// The oriental date of one day.
struct OrientRecord {
    double FixedDay = 0;        // the day (whole)
    double NewYearDay = 0;      // first day of the oriental year
    double NextNewYearDay = 0;  // first day of the next oriental year
    int32_t WesternYear = 0;    // Gregorian year that holds NewYearDay
    int16_t Cycle = 0;          // 60-year cycle, counted from 1 at OrientCycleEpoch
    int16_t Year = 0;           // year in the cycle, 1 to 60
    bool LeapYear = false;      // New Year to New Year is longer than 365 days (13 months)
    bool LeapSui = false;       // the suì that holds the day has a leap month
    int32_t ElapsedYears = 0;   // years counted from 1 at OrientCycleEpoch
    int32_t EraYear = 0;        // years counted from 1 at OrientYearEpoch (the year the window shows)
    int16_t Month = 0;          // 1 to 12
    bool LeapMonth = false;     // the month repeats the number of the month before it
    int16_t MonthLength = 0;    // 29 or 30
    int16_t Day = 0;            // day of the month, from 1
    int16_t Weekday = 0;        // 0 Sunday to 6 Saturday
    // Filled only when the day events are asked for.
    int16_t MinorTerm = 0;
    bool MinorTermStarts = false;
    int16_t MajorTerm = 0;
    bool MajorTermStarts = false;
    std::string TermEvents;      // solar terms (and the Korean earth-dominant days)
    std::string FestivalEvents;  // festivals and month starts
};

// Zone of the variant in hours east of universal time at moment tee; a switch takes effect from
// the whole fixed day of its date on. The modern zones are those of the built-in locales Beijing,
// Tokyo, Seoul and Hanoi.
double OrientZone(double tee);
// tee - OrientZone(tee) / 24: a zone moment as universal time.
double OrientUniversal(double tee);
// tee + OrientZone(tee) / 24: a universal moment in the zone.
double OrientStandard(double tee);
// The universal moment at which civil day Floor(date) begins in the zone.
double OrientMidnight(double date);

// The major solar term (1 to 12; term k begins at longitude 30k + 300 mod 360) and the minor one
// (term k begins at 30k + 285 mod 360) at the zone's midnight that starts day date.
int16_t CurrentMajorSolarTerm(double date);
int16_t CurrentMinorSolarTerm(double date);
// The day of the last winter solstice (longitude 270) on or before date: the last day whose
// midnight longitude has not passed 270 degrees.
double WinterSolsticeOnOrBefore(double date);
// The first zone moment after zone moment tee at which the Sun's longitude is lambda degrees.
double OrientSolarLongitudeAfter(double tee, int16_t lambda);
// The civil day of the first new moon after the midnight that starts day date, and of the last
// new moon before it.
double OrientNewMoonOnOrAfter(double date);
double OrientNewMoonBefore(double date);
// The month that starts on day date has no major solar term beginning in it.
bool NoMajorSolarTerm(double date);
// Some month from the one starting on mPrime up to the one starting on m has no major term.
bool PriorLeapMonth(double mPrime, double m);
// New Year of the suì that holds date: the second month start after the solstice, or the third
// when a leap month falls in the first two months.
double OrientNewYearInSui(double date);
// The last New Year on or before date.
double OrientNewYearOnOrBefore(double date);

// First day of year cYear + offset of cycle `cycle` (offsets -1, 0 and 1). Two entries are kept.
double NewYear(int16_t cycle, int16_t cYear, int16_t offset);
// The oriental date of Floor(fixedDate); with withEvents also its solar terms and festivals, which
// are posted to the day's events list.
OrientRecord FixedToOrient(double fixedDate, bool withEvents);
// The number of the leap month of a year, 0 when it has none. One entry is kept.
int16_t LeapMonthOfYear(int16_t cycle, int16_t year);
// The fixed day of an oriental date. A date that does not exist gives the day so counted.
double OrientToFixed(int16_t cycle, int16_t cYear, int16_t cMonth, bool cLeapMonth, int16_t cDay);
// Month, "*" for a leap month or "-", and the day in two digits: "4*05", "12-30".
std::string FixedToOrientMonthDay(double fixedDate);

// Stem-branch name of sexagenary number n ("Gold-Rat" for 37 in English), or with numeric its
// numbers ("37/60 = 7-1").
std::string SexagesimalName(int32_t n, bool numeric);
// The sexagenary name of a day: 1 January 2000 is number 55, Gregorian 1 January AD 1 number 16.
std::string DayName(double fixedDate, bool numeric);
// SexagesimalName(year, false).
std::string YearName(int16_t year);

// Empties every cache of the oriental arithmetic. The caches also empty themselves when the
// variant, the cycle epoch (the year-count option), the day numbering or the Delta T switch
// changes.
void EmptyOrientCaches();

}  // namespace orv::oriental
