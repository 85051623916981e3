// The Moon's equatorial coordinates and, for the current locale, its altitude (geocentric,
// topocentric and as observed at the horizon) and azimuth. Moments are universal time in the
// current day numbering except for Azimuth, which takes the locale's clock; angles are degrees.
#pragma once

namespace orv::lunar {

// Right ascension, in [0, 360).
double RightAscension(double ut);
// Declination, -90 to 90.
double Declination(double ut);
// Geocentric altitude of the Moon's centre for the current locale.
double Altitude(double ut);
// Parallax in altitude.
double Parallax(double ut);
// Altitude of the centre as seen from the Earth's surface: Altitude less Parallax.
double TopocentricAltitude(double ut);
// Apparent altitude of the upper limb: topocentric altitude plus the horizon dip, 34' of
// refraction and the semidiameter. Moonrise and moonset are where it crosses 0.
double ObservedAltitude(double ut);

// What the observed altitude takes from the current locale, read once for a search that
// evaluates it at many moments of the same locale.
struct ObservingSite {
    ObservingSite();
    double longitude;
    double sinLatitude;
    double cosLatitude;
    double dip;  // HorizonDip()
};
// ObservedAltitude(ut) at the site read before: the same value.
double ObservedAltitude(double ut, const ObservingSite& site);
// Azimuth, degrees clockwise from true north, in [0, 360), at a moment of the locale's clock
// (standard time plus daylight saving time while in force).
double Azimuth(double localMoment);

}  // namespace orv::lunar
