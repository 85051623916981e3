// The day numbering: which fixed day is Gregorian 1 January of year 1 (GregorianEpoch), the epoch
// constants derived from it, renumbering while keeping the displayed dates, and conversions
// between moments and the clock, the platform's date value, Julian Day and Modified Julian Day.
// A moment is a double count of days in the current numbering; whole numbers are midnights.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/links.h"

namespace orv {

// Calls from the day numbering into core code that sits above it (the lunar and holiday code),
// installed by InstallCoreLinks (almanac/core_links.h).
// NthNewMoon(N): moment (UT, current numbering) of new moon number N. SetFixedEpoch clears
// NewMoonZero and then asks for new moon 0 through this link.
extern Link<double(int32_t n)> NthNewMoonLink;
// Empties the one-entry caches of the Gregorian and astronomical paschal moons, which hold fixed
// days of the numbering in force when they were filled; ApplyFixedDayNumbering calls it.
extern Link<void()> ClearPaschalMoonCachesLink;

// Makes the day now numbered Floor(dayOne) day 1, stores the epoch moment and name, and
// recomputes every derived epoch variable. Moments held elsewhere are not touched. A numbering
// whose derived 32-bit values would not fit is refused with ConversionError before anything
// changes.
// A caller that knows the epoch it wants stores GregorianEpoch first and passes dayOne = 1.
void SetFixedEpoch(double dayOne, double epochMoment, const std::string& epochName);
// As SetFixedEpoch, but CurrentMoment and SavedMoment keep their dates and times of day; ends
// with the time panel's tooltip and a refresh.
void ApplyFixedDayNumbering(double dayOne, double epochMoment, const std::string& epochName);
// SymEpoch from GregorianEpoch and SymStartWeekday (0 = Sunday): the day of that weekday
// nearest Gregorian 1 January, year 1.
void SetSymmetryEpoch();
// OrientCycleEpoch and OrientYearEpoch from GregorianEpoch, OrientVariant and CEyear.
void SetOrientEpochs();

// The computer clock's local date and time as a moment (one reading of the clock).
double MomentOfNow();
// Today, the day the calendar windows and reports take as the present: TodayInLocale.
double FixedToday();
// FixedToday plus the time of day: the current locale's clock reading (standard plus daylight
// time) at the system clock's instant, to the whole second, whatever the computer's zone.
double MomentOfNowFromClock();

// The system clock's instant read once, whatever the computer's time zone, as the universal
// time of Now: through the current locale's clock to the whole second and back, so that a
// computer set to the locale's zone gets what its own clock's reading gives; at the instant
// itself where that clock is ambiguous (the hour daylight saving time repeats).
double NowInUniversalTime();
// Today: the current locale's date at the system clock's instant, at midnight.
double TodayInLocale();

// The platform's date value (days since 30 December 1899, fraction kept), at least 1.
double FixedToVBDate(double fixed);
// Julian Day of a moment, and back.
double FixedToJD(double moment);
double JDToFixed(double jd);
// Modified Julian Day of a moment.
double FixedToMJD(double moment);

// The day-number box's text of a moment: its general number text, but never in exponent form,
// however near to zero the moment is ("0.00001", not "1E-05"); within 1E-15 of zero it is "0".
std::string DayNumberText(double moment);

}  // namespace orv
