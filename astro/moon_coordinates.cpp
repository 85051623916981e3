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

// Sine and cosine of an angle in degrees, from one reduction: the values SinDegrees and
// CosDegrees give.
struct SinCos {
    double sin;
    double cos;
};
SinCos SinCosDegrees(double angle) {
    const double radians = DegreesToRadians(angle);
    return {std::sin(radians), std::cos(radians)};
}

// Right ascension and declination from the ecliptic longitude and latitude and the obliquity.
Equatorial EquatorialOf(double lambda, double beta, const SinCos& epsilon) {
    const SinCos l = SinCosDegrees(lambda);
    const SinCos b = SinCosDegrees(beta);
    Equatorial e;
    e.rightAscension = ArcTanDegrees(l.sin * epsilon.cos - TanDegrees(beta) * epsilon.sin, l.cos);
    e.declination = ArcSinDegrees(b.sin * epsilon.cos + b.cos * epsilon.sin * l.sin);
    return e;
}

// Right ascension and declination from one evaluation of the longitude, latitude and obliquity.
Equatorial EquatorialAt(double ut) {
    const double lambda = Longitude(ut);
    const double beta = Latitude(ut);
    return EquatorialOf(lambda, beta, SinCosDegrees(Obliquity(ut)));
}

// What the altitude takes from the locale.
struct Observer {
    double longitude;
    SinCos latitude;
};
Observer CurrentObserver() { return {CurrentLocation.Longitude, SinCosDegrees(CurrentLocation.Latitude)}; }

// The geocentric altitude from the equatorial position and the apparent sidereal time.
double AltitudeOf(const Equatorial& e, double siderealTime, double longitude, const SinCos& latitude) {
    const double hourAngle = Modulo(longitude + siderealTime - e.rightAscension, 360);
    const SinCos d = SinCosDegrees(e.declination);
    return ArcSinDegrees(latitude.sin * d.sin + latitude.cos * d.cos * CosDegrees(hourAngle));
}

double ParallaxOf(double altitude, double distance) {
    return ArcSinDegrees(EarthEquatorialRadiusKm * CosDegrees(altitude) / distance);
}

}  // namespace

double RightAscension(double ut) { return EquatorialAt(ut).rightAscension; }

double Declination(double ut) { return EquatorialAt(ut).declination; }

double Altitude(double ut) {
    const Observer observer = CurrentObserver();
    return AltitudeOf(EquatorialAt(ut), ApparentSiderealTime(ut), observer.longitude, observer.latitude);
}

double Parallax(double ut) { return ParallaxOf(Altitude(ut), Distance(ut)); }

double TopocentricAltitude(double ut) { return Altitude(ut) - Parallax(ut); }

double ObservedAltitude(double ut) { return ObservedAltitude(ut, ObservingSite()); }

ObservingSite::ObservingSite() {
    const Observer observer = CurrentObserver();
    longitude = observer.longitude;
    sinLatitude = observer.latitude.sin;
    cosLatitude = observer.latitude.cos;
    dip = HorizonDip();
}

double ObservedAltitude(double ut, const ObservingSite& site) {
    // One reading of the position, the obliquity and the altitude serves every part; each part
    // is the number its own function gives.
    const Position p = PositionAt(ut);
    const SinCos epsilon = SinCosDegrees(ObliquityAtCenturies(p.centuries));
    const Equatorial e = EquatorialOf(p.longitude, p.latitude, epsilon);
    const double altitude = AltitudeOf(e, ApparentSiderealTime(ut, p.centuries, epsilon.cos), site.longitude,
                                       {site.sinLatitude, site.cosLatitude});
    const double topocentric = altitude - ParallaxOf(altitude, p.distance);
    return topocentric + site.dip + HorizonRefraction + DiameterAt(p.distance) / 2;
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
