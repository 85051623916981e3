// The clocks of the current locale (universal, standard, daylight and local mean time; local
// apparent time, which needs the Sun, is in astro/apparent_time.h) and the daylight-saving rules.
// All moments are in the current day numbering; every procedure reads CurrentLocation.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/links.h"

namespace orv {

double UniversalToStandard(double moment);   // UT + Zone hours; Never stays Never
double StandardToUniversal(double moment);   // standard - Zone hours; Never stays Never
double StandardToDaylight(double moment);    // + 1 hour while daylight time is in force; Never stays Never
double DaylightToStandard(double moment);    // - 1 hour while daylight time is in force at that clock moment
double LocalToUniversal(double moment);      // local mean - longitude / 360 of a day
double UniversalToLocal(double moment);      // UT + longitude / 360 of a day; Never stays Never
double LocalToStandard(double moment);       // local mean to standard time; Never stays Never

// Whether daylight-saving time is in force at a clock moment of the current locale. Needs the
// time panel's daylight-saving box checked and enabled and a locale that does not keep local mean
// time. A bare day number is judged at its noon. Southern locales invert the period.
bool isDaylightSavingTime(double moment);

// Moment (02:00 of the switch day) at which daylight time starts / ends in Gregorian Year, by the
// North-American rule outside Israel and the Israeli rule inside.
double DSTStart(int32_t year);
double DSTEnd(int32_t year);

// Fixed day of Yom Kippur (10 Tishri) of the Hebrew year that begins in the autumn of Gregorian
// year y: Israel's old rule ends daylight time on the Sunday before it. The Hebrew calendar's
// YomKippurOfGregorianYear, installed by InstallCoreLinks (almanac/core_links.h).
extern Link<double(int32_t gregorianYear)> YomKippurLink;

// "Switch to Daylight Saving Time on <long date> at hh:mm h" (or "... Standard Time ...").
std::string DSTSwitchText(double moment, bool toDaylight);

}  // namespace orv
