// The Sun's apparent position and the quantities that go with it: nutation in longitude,
// aberration, obliquity of the ecliptic, declination, equation of time and sidereal time. An
// argument called moment is universal time in the current day numbering; angles are degrees.
#pragma once

namespace orv {

// Apparent geocentric ecliptic longitude of the Sun, degrees; in [0, 360) when reduce is true.
// With isCenturies true, moment is already the Julian centuries c of TT from J2000.0.
double SolarLongitude(double moment, bool reduce = true, bool isCenturies = false);
// Annual aberration correction to the Sun's longitude, degrees (about -20 arc-seconds).
double Aberration(double moment, bool isCenturies = false);
// Nutation in longitude (delta psi, IAU 1980 series), degrees.
double Nutation(double moment, bool isCenturies = false);
// Mean obliquity of the ecliptic, degrees.
double Obliquity(double moment);
// The same at c Julian centuries of dynamical time from J2000.0 (c = JulianCenturies(moment)).
double ObliquityAtCenturies(double c);
// Declination of the Sun, degrees, -90 to 90.
double SolarDeclination(double moment);
// Apparent minus mean solar time, in days, never beyond +-0.5.
double EquationOfTime(double moment);

// Greenwich mean sidereal time, degrees in [0, 360), from the UT moment without Delta T.
double SiderealFromMoment(double moment);
// The same value, with the linear term multiplied out in two steps.
double MeanSiderealTime(double moment);
// Greenwich apparent sidereal time, degrees (mean time plus the nutation correction, not reduced
// again, so it may lie a few thousandths of a degree outside [0, 360)).
double ApparentSiderealTime(double moment);
// The same from values already at hand: c = JulianCenturies(moment) and cosObliquity =
// CosDegrees(Obliquity(moment)).
double ApparentSiderealTime(double moment, double c, double cosObliquity);

// First UT moment, not before moment, at which the Sun's apparent longitude is lambda degrees
// (360 acts as 0), found to 0.00001 day.
double SolarLongitudeAfter(double moment, double lambda);
// Estimate, never after moment, of the last UT moment at which the Sun's longitude was lambda.
double EstimatePriorSolarLongitude(double moment, double lambda);

// Longitude of the Sun at the mean perigee of the Earth's orbit, degrees in [0, 360) (~283).
double SolarPerigeeLongitude(double moment);
// Longitude of the Sun at the mean apogee, degrees in [0, 360) (~103).
double SolarApogeeLongitude(double moment);

// Empties the one-entry caches of SolarLongitude, Aberration, Nutation and EquationOfTime.
void ResetSolarCaches();

}  // namespace orv
