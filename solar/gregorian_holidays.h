// The secular and Christian holidays and observances of a Gregorian date, and Easter Sunday by
// the Gregorian computus or by the astronomical rule "Uniform Easter (WCC 1997)". Years are
// astronomical Gregorian years; days are fixed days of the current numbering.
#pragma once

#include <cstdint>

#include "foundation/gregorian.h"
#include "foundation/holidays.h"

namespace orv {

// Names the day's holidays in d (kind and name) and posts its observances, which are also
// collected in d.EventText. Called by FixedToGregorian when it is asked to find holidays.
void GregorianHolidays(GregorianRecord& d);

// Fixed day of Easter Sunday of a Gregorian year: the first Sunday strictly after the paschal full
// moon, by the astronomical rule while UniformEaster is on or forceUniform is set.
double EasterSunday(int32_t year, bool forceUniform);
// Fixed day of the ecclesiastical full moon of the Gregorian computus (cached for one year).
double GregorianPaschalMoon(int32_t year);
// Fixed day, in Jerusalem local apparent time, of the first full moon after the northward
// equinox of a Gregorian year (cached for one year).
double AstroPaschalMoon(int32_t year);

}  // namespace orv
