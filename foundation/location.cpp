#include "foundation/location.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"

namespace orv {

namespace {

// WGS-84 ellipsoid.
constexpr double EquatorialRadiusKm = 6378.137;
constexpr double EccentricitySquaredConstant = 0.0066943799901413165;
constexpr double RadiansPerDegree = 0.0174532925199433;

bool ContainsIsrael(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("israel") != std::string::npos;
}

}  // namespace

int16_t ZoneFromLongitude(double longitude) { return ToInt16(longitude * 24 / 360); }

Location MakeLocation(const std::string& shortName, const std::string& fullName, double latitude, double longitude,
                      double elevation, std::optional<double> zone, bool noDST, bool outsideIsrael, bool useLMT) {
    Location loc;
    loc.ShortName = shortName;
    loc.FullName = fullName;
    if (fullName.empty()) loc.FullName = shortName;
    if (shortName.empty()) loc.ShortName = fullName;
    if (loc.ShortName.empty()) loc.ShortName = "Unknown";
    if (loc.FullName.empty()) loc.FullName = "Unspecified Location";

    loc.LatitudeRadians = DegreesToRadians(latitude);
    loc.LongitudeRadians = DegreesToRadians(longitude);

    loc.Latitude = std::fabs(latitude) > 90 ? Sign(latitude) * 90.0 : latitude;
    loc.North = loc.Latitude >= 0;
    loc.South = !loc.North;

    // Radii of curvature from the latitude as given (the square root of the constant is taken
    // and squared again, as the ellipsoid's eccentricity).
    const double e = std::sqrt(EccentricitySquaredConstant);
    const double e2 = e * e;
    const double sinPhi = SinDegrees(latitude);
    const double w = 1 - e2 * sinPhi * sinPhi;
    loc.KmPerDegreeLatitude = EquatorialRadiusKm * (1 - e2) / std::pow(w, 1.5) * RadiansPerDegree;
    loc.KmPerDegreeLongitude = EquatorialRadiusKm * CosDegrees(latitude) / std::sqrt(w) * RadiansPerDegree;

    loc.Longitude = Modulo(longitude + 180, 360) - 180;
    loc.East = longitude >= 0;
    loc.West = !loc.East;
    loc.Elevation = elevation;

    loc.Zone = zone.has_value() ? *zone : static_cast<double>(ZoneFromLongitude(longitude));
    if (useLMT) loc.Zone = loc.Longitude * 24 / 360;

    loc.OutsideIsrael = ContainsIsrael(fullName) ? false : outsideIsrael;
    loc.NoDST = noDST;
    loc.UseLMT = useLMT;
    return loc;
}

void SetLocation(const Location& loc) {
    if (loc == CurrentLocation) return;
    CurrentLocation = loc;
    CallHook(Hooks().setSunBelowHorizon);
}

void PushLocation(Location& saved, const Location& newLoc) {
    saved = CurrentLocation;
    SetLocation(newLoc);
}

ScopedLocation::ScopedLocation(const Location& other) : saved_(CurrentLocation) {
    try {
        SetLocation(other);
    } catch (...) {
        // The switch failed part way (in the sun-depression hook): put the old locale back.
        try {
            SetLocation(saved_);
        } catch (...) {
        }
        throw;
    }
}

ScopedLocation::~ScopedLocation() {
    // SetLocation makes the saved locale current before it calls the hook, so a failing hook
    // cannot leave the other locale in place; the failure itself has nowhere to go from here.
    try {
        SetLocation(saved_);
    } catch (...) {
    }
}

}  // namespace orv
