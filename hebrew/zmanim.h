// Zmanim: the moments of a civil day at which the Sun stands a fixed depression below the
// horizon in the morning or evening, seasonal hours as clock time, the planetary hour (mazzal)
// of a moment and the short title of a day for the end-of-day labels. Every moment is standard
// time of the current locale (no daylight saving); Never when the event does not happen.
#pragma once

#include <cstdint>
#include <string>

#include "hebrew/arithmetic.h"

namespace orv {

// Depressions in degrees below the horizon.
double JewishRecognition(double date);  // morning, 10.2°
double Dawn16Deg02(double date);        // morning, 16°02'
double Dawn19Deg46(double date);        // morning, 19°46'
double Dusk4Deg40(double date);         // evening, 4°40' (three stars, Vilna Gaon)
double Dusk5Deg55(double date);         // evening, 5°55' (Rav of Ladi)
double Dusk8Deg30(double date);         // evening, 8°30' (end of Shabbat and festivals)
double Dusk16Deg02(double date);        // evening, 16°02'
double Dusk19Deg46(double date);        // evening, 19°46' (Rabbeinu Tam)

// Sunrise plus four daytime seasonal hours.
double TenthSundialHour(double date);
// Seasonal hour Hour (0 = the apparent midnight that begins the day, 6 sunrise, 12 apparent
// noon, 18 sunset, 24 the midnight that ends it) as a standard-time moment.
double ZmanToStandard(double date, double hour);
// Index 1..7 into PlanetaryHourRulers of the planet that rules the hour of a moment (the count
// of a day's hours starts at 18:00 of the evening before).
int32_t MomentToMazzal(double moment);
std::string MomentToMazzalName(double moment);

// The day's title for the end-of-day labels: festival over fast over minor festival, and
// "Shabbat" on Shabbat; without full names only "Shabbat", "Yom Tov", "Fast" or empty.
std::string DayTitle(const HebrewDayRecord& day, bool fullNames);
// The text before its first " (" when that is not at its start.
std::string StripParen(const std::string& text);

}  // namespace orv
