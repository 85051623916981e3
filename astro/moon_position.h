// Where the Moon is: its apparent ecliptic longitude, latitude and distance by the truncated
// ELP-2000/82 series, and what follows directly from them (phase, apparent diameter, mean
// perigee and apogee, the node, the moment of a given longitude). Every moment is universal time
// in the current day numbering; angles are degrees, distances kilometres.
//
// These names would be ambiguous beside the Sun's and the locale's, so they live in
// namespace orv::lunar: calls read lunar::Longitude, lunar::Phase.
#pragma once

namespace orv::lunar {

// Apparent geocentric ecliptic longitude of the Moon, in [0, 360).
double Longitude(double ut);
// Geocentric ecliptic latitude, not reduced.
double Latitude(double ut);
// Distance between the centres of the Earth and the Moon, km.
double Distance(double ut);
// Apparent angular diameter as seen from the Earth's centre.
double Diameter(double ut);
// The same at a distance from the Earth's centre, km.
double DiameterAt(double distance);

// Longitude, Latitude and Distance at one moment, with the Julian centuries of dynamical time
// they were computed at (JulianCenturies(ut)): the same values as the three functions give, from
// one reading of Delta T and one set of the series' fundamental arguments.
struct Position {
    double centuries;
    double longitude;
    double latitude;
    double distance;
};
Position PositionAt(double ut);
// The Moon's longitude less the Sun's: in [0, 360) (0 new, 90 first quarter, 180 full, 270 last
// quarter), or with plusOrMinus180 in (-180, 180] (negative while waning).
double Phase(double ut, bool plusOrMinus180 = false);
// Mean longitude of the lunar perigee, in [0, 360).
double Perigee(double tee);
// Mean longitude of the lunar apogee, in [0, 360).
double Apogee(double tee);
// Longitude of the ascending node: the mean node in [0, 360), or with trueNode the mean node plus
// its main periodic terms, not reduced again (a true node near 0 may lie just outside).
double AscendingNode(double ut, bool trueNode);
// First moment at or after tee at which the Moon's longitude is lambda, to 0.000001 day.
double LongitudeAfter(double tee, double lambda);

// The series themselves at c Julian centuries of dynamical time from J2000.0, without caches:
// the geometric longitude of the mean equinox of date (mean longitude plus the periodic terms,
// no nutation, not reduced), the latitude and the distance.
double SeriesLongitude(double c);
double SeriesLatitude(double c);
double SeriesDistance(double c);

// Empties the one-entry caches of Longitude, Latitude and Distance.
void ResetMoonPositionCaches();

}  // namespace orv::lunar
