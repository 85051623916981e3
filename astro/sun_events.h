// Sun events of the current locale: dawn, sunrise, apparent noon and midnight, sunset, dusk, the
// temporal hours, the Sun's altitude and the azimuths of the rising and setting Sun. Every moment
// returned is standard time of the locale (no daylight saving) or Never when the event does not
// happen that day. Only Floor(Date) of a date argument matters: a date of the locale's standard
// clock.
//
// A date's apparent day is the one whose mean noon lies nearest the date's noon on the clock: the
// local mean date of the same number wherever the zone lies within 12 hours of the place's mean
// time, the one before or after where a zone kept across the date line puts the clock a date ahead
// or behind. The date's morning runs from the apparent midnight that begins that day to its
// apparent noon, its evening from that noon to the next apparent midnight; in standard time these
// may reach a little past the date's midnights (an evening event just after midnight is still the
// date's own).
#pragma once

namespace orv {

// The local apparent (and mean) date whose day belongs to the clock date Floor(Date), the date
// itself at a place whose zone lies within 12 hours of its mean time. Its apparent noon is
// ApparentDateOf(Date) + 0.5 as a local apparent moment, and the midnight that ends it + 1.
double ApparentDateOf(double date);

// The moment in the date's morning (Dawn) or evening (Dusk) at which the Sun's centre, climbing or
// sinking, is Alpha degrees below the horizon; Never when it does not cross that depression in that
// half of the date. Alpha below 0 is above the horizon.
double Dawn(double date, double alpha);
double Dusk(double date, double alpha);
double Sunrise(double date);   // Dawn(Date, SunBelowHorizon)
double Sunset(double date);    // Dusk(Date, SunBelowHorizon)
double Midday(double date);    // apparent noon of the date's apparent day
double Midnight(double date);  // apparent midnight that begins the date's apparent day

// A - B, or Never when either is Never.
double MomentDiff(double a, double b);
// Length (days) of one twelfth of the day from sunrise to sunset, or Never.
double DaytimeTemporalHour(double date);
// Length (days) of one twelfth of the night from this sunset to the next sunrise, or Never.
double NighttimeTemporalHour(double date);
// Lengths (days) of one sixth of apparent midnight to sunrise, sunrise to apparent noon, apparent
// noon to sunset and sunset to the next apparent midnight; Never when the sunrise or sunset
// needed is Never.
double PreDawnTemporalHour(double date);
double MorningTemporalHour(double date);
double AfternoonTemporalHour(double date);
double EveningTemporalHour(double date);
// Standard-time moment of seasonal hour Hour (0 to 24; 6 = sunrise, 18 = sunset) of the day:
// before 6 counted in night hours from the sunset before, from 6 to 18 in daytime hours from
// sunrise, after 18 in night hours from sunset. Never when an event or hour it needs is Never.
double SundialToStandard(double date, double hour);
// Start + Count x HourLength, or Never when Start or HourLength is Never or the sum passes Never.
double AddTemporalHours(double start, double count, double hourLength);

// The Sun's altitude in degrees at a local apparent moment (no refraction).
double SolarAltitude(double apparent);
// Dip of the horizon in degrees for the current locale's elevation (0 at or below sea level).
double HorizonDip();
// Azimuth (degrees from true north, clockwise) of the Sun at sunrise (Rising) or sunset; with
// Apparent the event is taken at the dip plus the refraction-and-semidiameter depression.
double SunriseSunsetAzimuth(double date, bool apparent, bool rising);
double SunriseAzimuth(double date, bool apparent);

}  // namespace orv
