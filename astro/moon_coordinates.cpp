#include "astro/moon_coordinates.h"

#include <cmath>

#include "astro/moon_position.h"
#include "astro/solar.h"
#include "astro/sun_events.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"

namespace orv::lunar {
namespace {

constexpr double EarthEquatorialRadiusKm = 6378.137;
constexpr double HorizonRefraction = 34.0 / 60;

struct Equatorial {
    double rightAscension;
    double declination;
};

// Right ascension and declination from one evaluation of the longitude, latitude and obliquity.
Equatorial EquatorialAt(double ut) {
    const double lambda = Longitude(ut);
    const double beta = Latitude(ut);
    const double epsilon = Obliquity(ut);
    const double sinEps = SinDegrees(epsilon);
    const double cosEps = CosDegrees(epsilon);
    const double sinLambda = SinDegrees(lambda);
    Equatorial e;
    e.rightAscension = ArcTanDegrees(sinLambda * cosEps - TanDegrees(beta) * sinEps, CosDegrees(lambda));
    e.declination = ArcSinDegrees(SinDegrees(beta) * cosEps + CosDegrees(beta) * sinEps * sinLambda);
    return e;
}

}  // namespace

double RightAscension(double ut) { return EquatorialAt(ut).rightAscension; }

double Declination(double ut) { return EquatorialAt(ut).declination; }

double Altitude(double ut) {
    const Equatorial e = EquatorialAt(ut);
    const double hourAngle = Modulo(CurrentLocation.Longitude + ApparentSiderealTime(ut) - e.rightAscension, 360);
    const double phi = CurrentLocation.Latitude;
    return ArcSinDegrees(SinDegrees(phi) * SinDegrees(e.declination) +
                         CosDegrees(phi) * CosDegrees(e.declination) * CosDegrees(hourAngle));
}

double Parallax(double ut) {
    return ArcSinDegrees(EarthEquatorialRadiusKm * CosDegrees(Altitude(ut)) / Distance(ut));
}

double TopocentricAltitude(double ut) { return Altitude(ut) - Parallax(ut); }

double ObservedAltitude(double ut) {
    return TopocentricAltitude(ut) + HorizonDip() + HorizonRefraction + Diameter(ut) / 2;
}

double Azimuth(double localMoment) {
    const double ut = StandardToUniversal(DaylightToStandard(localMoment));
    const Equatorial e = EquatorialAt(ut);
    const double hourAngle = Modulo(CurrentLocation.Longitude + SiderealFromMoment(ut) - e.rightAscension, 360);
    const double phi = CurrentLocation.LatitudeRadians;
    const double fromSouth = ArcTanDegrees(SinDegrees(hourAngle), CosDegrees(hourAngle) * std::sin(phi) -
                                                                      TanDegrees(e.declination) * std::cos(phi));
    return Modulo(fromSouth + 180, 360);
}

}  // namespace orv::lunar
