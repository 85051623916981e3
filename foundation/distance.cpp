/*
 * Builds the locale texts that the windows show: haversine distance, initial bearing and its
 * compass wording, a web-map address or HTML anchor for a locale, and the one-line locale
 * description. Map hosts are read once from the settings store into MapServerHosts by
 * LoadMapServerHosts, and each is checked again by MapHost every time MapLink builds an address.
 * Coordinates come from Location in both radians and degrees: the trigonometry uses the radian
 * fields, and the texts use the degree fields.
 */
#include "foundation/distance.h"

#include <cctype>
#include <cmath>

#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "platform/platform.h"

namespace orv {

namespace {

// Metres, so DistanceKm divides by 1000.
constexpr double EarthRadiusMetres = 6.367e6;

// Percent-encodes a query value: every byte but the unreserved characters A-Z a-z 0-9 - . _ ~
// becomes %XX, so a locale name can never add a parameter or break out of the address.
std::string PercentEncode(const std::string& s) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (const unsigned char c : s) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High nibble then low nibble, e.g. ',' (0x2C) becomes "%2C" and a blank becomes
            // "%20".
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// A host taken from a setting is used only when it is a plain host name (letters, digits, dots,
// hyphens, an optional port); anything else falls back to the built-in default.
std::string MapHost(int32_t index) {
    const std::string& host = MapServerHosts[static_cast<size_t>(index)];
    bool plain = !host.empty();
    for (const unsigned char c : host) {
        // The colon admits a port, as in "host:8080".
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':')) plain = false;
    }
    return plain ? host : DefaultMapServerHosts[static_cast<size_t>(index)];
}

// Number of characters (not bytes) of a UTF-8 text.
size_t CharacterCount(const std::string& s) {
    size_t count = 0;
    for (const unsigned char c : s) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so the two bytes of "é" count once.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Text of the absolute value of a coordinate, unrounded.
std::string AbsText(double x) { return NumberText(std::fabs(x)); }

}  // namespace

void LoadMapServerHosts() {
    for (size_t k = 0; k < MapServerHosts.size(); ++k) {
        MapServerHosts[k] =
            platform().GetSetting("Orvendal", "Links", "MapHost" + std::to_string(k), DefaultMapServerHosts[k]);
    }
}

double DistanceKm(const Location& a, const Location& b) {
    const double sinHalfLat = std::sin((b.LatitudeRadians - a.LatitudeRadians) / 2);
    const double sinHalfLon = std::sin((b.LongitudeRadians - a.LongitudeRadians) / 2);
    // Haversine: h is the square of the sine of half the central angle.
    double h = sinHalfLat * sinHalfLat +
               std::cos(a.LatitudeRadians) * std::cos(b.LatitudeRadians) * sinHalfLon * sinHalfLon;
    h = std::fmin(std::fmax(h, 0.0), 1.0);  // rounding must not push it outside [0, 1]
    const double c = 2 * ArcTanRadians(std::sqrt(1 - h), std::sqrt(h));
    // A central angle of 0.1 radian gives 0.1 × 6367000 / 1000 = 636.7 km.
    const double km = c * EarthRadiusMetres / 1000;
    return RoundSignificant(RoundPlaces(km, 3), 4);
}

double Direction(const Location& from, const Location& focus) {
    const double phi = from.LatitudeRadians;
    const double lambda = from.LongitudeRadians;
    const double phiF = focus.LatitudeRadians;
    const double lambdaF = focus.LongitudeRadians;
    const double x = std::cos(phi) * std::tan(phiF) - std::sin(phi) * std::cos(lambda - lambdaF);
    const double y = std::sin(lambdaF - lambda);
    // Rounding to 10 places treats values such as 1E-17 as zero. Two points on the equator give x
    // = cos 0 · tan 0 − sin 0 · cos Δλ = 0, so the result is settled by the sign of y alone.
    if (RoundPlaces(x, 10) == 0) {
        // Due east or west (as along the equator): the bearing is 90 or 270, not north.
        const double east = RoundPlaces(y, 10);
        if (east > 0) return 90;
        if (east < 0) return 270;
        // Same point, or no usable direction: reported as north.
        return 0;
    }
    return ArcTanDegrees(y, x);
}

std::string BearingString(double bearing, const std::string& units) {
    static const char* const clockwise = "EESSWWNN";
    static const char* const counterClockwise = "WNNEESSWW";
    static const char* const points[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW", "N"};
    const double b = Modulo(bearing, 360);
    // s runs from 0 to 8. For bearings from 337.5 to just under 360 it is 8, which points[8] ("N")
    // and counterClockwise[8] cover; there dev is never positive, so clockwise is not indexed at
    // 8.
    const auto s = static_cast<int>(RoundHalfEven(b / 45));
    // For bearing 100: s = 2, dev = 10, giving "10° S of True E". For 350: s = 8, dev = −10,
    // giving "10° W of True N". A deviation that rounds to 0.0 leaves only "True E".
    const double dev = RoundPlaces(b - 45 * s, 1);
    std::string text;
    if (dev != 0) {
        text = NumberText(std::fabs(dev)) + units + " ";
        text += dev > 0 ? clockwise[s] : counterClockwise[s];
        text += " of ";
    }
    return text + "True " + points[s];
}

std::string MapLink(const Location& loc, const std::string& linkText, bool asLink) {
    if (!asLink) return linkText;
    const std::string lat = NumberText(RoundPlaces(loc.Latitude, 6));
    const std::string lon = NumberText(RoundPlaces(loc.Longitude, 6));
    const std::string fullName = PercentEncode(loc.FullName);
    std::string body;
    switch (MapServerIndex) {
        case 0:
            // Parameters are joined with "&amp;" because the address usually goes into an href.
            // The plain-address branch below turns them back into '&'.
            body = MapHost(0) + "/?center=" + lat + "," + lon + "&amp;zoom=9&amp;q=" + fullName;
            break;
        case 1:
            body = MapHost(1) + "/maps?ll=" + lat + "," + lon + "&amp;spn=10,10&amp;t=k&amp;q=" + lat + "," + lon;
            break;
        case 2:
            body = MapHost(2) + "/maps/?v=2&amp;cp=" + lat + "~" + lon + "&amp;lvl=12&amp;style=r&amp;sp=an." + lat +
                   "_" + lon + "_" + PercentEncode(loc.ShortName) + "_" + fullName;
            break;
        case 3:
            body = MapHost(3) + "/geohack/geohack.php?pagename=" + fullName + "&amp;params=" + AbsText(loc.Latitude) +
                   "_" + (loc.North ? "N" : "S") + "_" + AbsText(loc.Longitude) + "_" + (loc.East ? "E" : "W");
            break;
        // Any other index leaves the body empty.
        default:
            break;
    }
    std::string address = "http://" + body;
    // With no link text the caller wants the bare address, so the entity escapes are undone.
    if (linkText.empty()) {
        ReplaceAll(address, "&amp;", "&");
        return address;
    }
    std::string caption;
    if (MapServerIndex >= 0 && MapServerIndex < static_cast<int32_t>(MapServerCaptions.size())) {
        caption = MapServerCaptions[static_cast<size_t>(MapServerIndex)];
        const auto amp = caption.find('&');
        // Only the first '&' is removed: the menu caption's accelerator marker.
        if (amp != std::string::npos) caption.erase(amp, 1);
    }
    // The caption and name are escaped for the title attribute, but linkText is inserted as HTML
    // unchanged.
    return "<a title=\"Click to see &quot;" + HtmlEscape(caption) + "&quot; map of &quot;" + HtmlEscape(loc.FullName) +
           "&quot;\" href=\"" + address + "\" target=_blank>" + linkText + "</a>";
}

std::string LocationDescription(const Location& loc) {
    std::string text = loc.FullName + ":  ";
    text += NumberText(RoundPlaces(std::fabs(loc.Latitude), 4)) + "°" + (loc.South ? "S" : "N");
    text += ", " + NumberText(RoundPlaces(std::fabs(loc.Longitude), 4)) + "°" + (loc.West ? "W" : "E");
    text += ", ";
    const double elevation = RoundPlaces(loc.Elevation, 1);
    // Elevation is shown as ignored when the option is enabled but unchecked, whatever its value.
    if (UseElevationEnabled && !UseElevationChecked) {
        text += "ignore elevation";
    } else if (elevation == 0) {
        text += "sea level";
    } else {
        text += "elevation " + NumberText(elevation) + "m";
    }
    text += ", ";
    // A name of 38 characters or more drops "time ", which shortens the line.
    if (CharacterCount(loc.FullName) < 38) text += "time ";
    text += "zone ";
    if (loc.Zone == 0) {
        text += "UT";
    } else {
        text += loc.Zone > 0 ? "+" : "-";
        // The zone is in hours; dividing by 24 gives the day fraction that TimeString formats, so
        // −5 is shown as "-05:00".
        text += TimeString(std::fabs(loc.Zone) / 24, 2, false);
    }
    return text;
}

}  // namespace orv
