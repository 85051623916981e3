// The five clocks of the current locale (universal, standard, daylight, local mean and local
// apparent time) and the daylight-saving rules. All moments are in the current day numbering;
// every procedure reads CurrentLocation.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

double UniversalToStandard(double moment);   // UT + Zone hours; Never stays Never
double StandardToUniversal(double moment);   // standard - Zone hours; Never stays Never
double StandardToDaylight(double moment);    // + 1 hour while daylight time is in force; Never stays Never
double DaylightToStandard(double moment);    // - 1 hour while daylight time is in force at that clock moment
double LocalToUniversal(double moment);      // local mean - longitude / 360 of a day
double UniversalToLocal(double moment);      // UT + longitude / 360 of a day; Never stays Never
double LocalToStandard(double moment);       // local mean to standard time; Never stays Never
double LocalToApparent(double moment);       // local mean + equation of time
double ApparentToLocal(double moment);       // apparent - equation of time at the apparent moment
double ApparentToUniversal(double moment);   // local apparent to UT

// Whether daylight-saving time is in force at a clock moment of the current locale. Needs the
// time panel's daylight-saving box checked and enabled and a locale that does not keep local mean
// time. A bare day number is judged at its noon. Southern locales invert the period.
bool isDaylightSavingTime(double moment);

// Moment (02:00 of the switch day) at which daylight time starts / ends in Gregorian Year, by the
// North-American rule outside Israel and the Israeli rule inside.
double DSTStart(int32_t year);
double DSTEnd(int32_t year);

// "Switch to Daylight Saving Time on <long date> at hh:mm h" (or "... Standard Time ...").
std::string DSTSwitchText(double moment, bool toDaylight);

}  // namespace orv
