/*
 * Fills the shared Presets array from a table of built-in locales and writes the text shown when
 * the current locale changes. Each row's coordinates go through Coordinate::Degrees into
 * MakeLocation, and the row's slot number picks where the result lands. Jerusalem's and Tehran's
 * rows each also produce a changed copy in another slot. LocaleSwitchReport combines the direction
 * and spherical distance from other files with OblateDistance here, and reads DeltaTDisabled to
 * name the time scale.
 */
#include "foundation/presets.h"

#include <cmath>

#include "foundation/checked.h"
#include "foundation/distance.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_text.h"

namespace orv {
namespace {

// A latitude or longitude: degrees, minutes, seconds and hemisphere, or an exact decimal value.
struct Coordinate {
    // When hemisphere is 0, deg holds the whole signed decimal value and min and sec stay 0.
    double deg = 0, min = 0, sec = 0;
    char hemisphere = 0;  // 'N', 'S', 'E', 'W', or 0 for a decimal value in deg
    // For example, W(122, 0, 33) gives -(122 + 33/3600) = -122.00917. A Dec value keeps its own
    // sign because hemisphere 0 never negates.
    double Degrees() const {
        const double v = deg + min / 60 + sec / 3600;
        return (hemisphere == 'S' || hemisphere == 'W') ? -v : v;
    }
};

constexpr Coordinate N(double d, double m, double s) { return {d, m, s, 'N'}; }
constexpr Coordinate S(double d, double m, double s) { return {d, m, s, 'S'}; }
constexpr Coordinate E(double d, double m, double s) { return {d, m, s, 'E'}; }
constexpr Coordinate W(double d, double m, double s) { return {d, m, s, 'W'}; }
constexpr Coordinate Dec(double v) { return {v, 0, 0, 0}; }

// Slot is the index into Presets. Elevation is in metres: Greenwich's row converts feet with
// 0.3048. Zone is in hours and may be fractional, as Tehran's 3.5 is.
struct PresetRow {
    int slot;
    const char* shortName;
    const char* fullName;
    Coordinate latitude, longitude;
    double elevation;
    double zone;
    bool noDST, outsideIsrael, useLMT;
};

// The built-in locales. Greenwich's elevation is 153.83 feet.
const PresetRow kPresetRows[] = {
    {0, "Alexandria", "Alexandria, Egypt", N(31, 13, 0), E(29, 58, 0), 7, 2, false, true, false},
    {1, "Apple Campus 2", "Cupertino, CA", N(37, 20, 5), W(122, 0, 33), 50.1, -8, false, true, false},
    {2, "Babylon", "Babylon, Iraq", N(32, 33, 11), E(44, 25, 15), 100, 3, true, true, true},
    {3, "Beijing", "Beijing, China", N(39, 55, 0), E(116, 25, 0), 43.5, 8, true, true, false},
    {4, "Bogot\xc3\xa1", "Bogot\xc3\xa1, Colombia", N(4, 34, 0), W(74, 0, 0), 2650, -5, true, true, false},
    {5, "RIRE", "RIRE", Dec(43.7625420218656), Dec(-79.4573092460632), 193, -5, false, true, false},
    {6, "VUZIR", "Baysville, Ontario (VUZIR)", N(45, 9, 44.5), W(79, 6, 37), 320, -5, false, true, false},
    {7, "CFS Alert", "Canadian Forces Station Alert, Nunavut", N(82, 29, 54), W(62, 20, 22), 0, -5, false, true,
     false},
    {8, "Copenhagen", "K\xc3\xb8" "benhavn, Denmark", N(55, 41, 0), E(12, 34, 0), 0, 1, false, true, false},
    {9, "Farmington Hills", "Farmington Hills, Michigan", N(42, 30, 59.4), W(83, 20, 41.4), 263, -5, false, true,
     false},
    {11, "Hanoi", "Hanoi, Viet Nam", N(21, 2, 0), E(105, 51, 0), 12, 7, true, true, false},
    {13, "Jerusalem", "Jerusalem, Israel", N(31, 46, 40), E(35, 14, 4), 800, 2, false, false, false},
    {15, "Greenwich", "Greenwich Observatory, UK", Dec(51.4777815), Dec(0), 153.83 * 0.3048, 0, true, true, false},
    {16, "Lima", "Lima, Peru", S(12, 0, 0), W(77, 0, 0), 0, -5, true, true, false},
    {17, "Limassol", "Limassol, Cyprus", N(34, 42, 0), E(33, 1, 0), 0, 2, false, true, false},
    {18, "Mecca", "Mecca, Saudi Arabia (Kaaba)", N(21, 25, 21), E(39, 49, 34), 298, 3, true, true, false},
    {19, "Melbourne", "Melbourne Harbour Control", S(37, 49, 15), E(144, 55, 57), 0, 10, false, true, false},
    {20, "Montreal", "Montreal (DUZ-OD), Quebec", Dec(45.4921641057119), Dec(-73.6476230621338), 53, -5, false,
     true, false},
    {21, "ZS-TLM", "Toronto (ZS-TLM)", N(43, 42, 46.5), W(79, 25, 42.1), 179, -5, false, true, false},
    {22, "Paris", "Paris Observatory, France", N(48, 50, 11), E(2, 20, 11.7), 27, 1, true, true, true},
    {23, "Reykjavik", "Reykjavik, Iceland", N(64, 10, 0), W(21, 57, 0), 0, 0, true, true, false},
    {24, "Seoul", "Seoul, Korea", N(37, 34, 0), E(126, 58, 0), 0, 9, true, true, false},
    {25, "Tehran", "Azadi Tower, Tehran, Iran", N(35, 41, 59), E(51, 20, 16.5), 1182.86, 3.5, true, true, false},
    {27, "Temple of Zeus", "Olympia, Greece", N(37, 38, 16), E(21, 37, 48), 69, 2, true, true, true},
    {28, "Times Square", "Times Square, Manhattan, USA", Dec(40.7579722222222), Dec(-73.9855277777778), 35, -5,
     false, true, false},
    {29, "Tokyo", "Tokyo, Japan", N(35, 41, 6), E(139, 45, 5), 24, 9, true, true, false},
    {30, "Urbana", "Urbana, Illinois", Dec(40.1), Dec(-88.2), 225, -6, false, true, false},
    {31, "Vatican", "Vatican City", N(41, 54, 8.5), E(12, 27, 20), 50, 1, false, true, false},
    {32, "Yellowknife", "Yellowknife, NWT, Canada", N(62, 27, 20), W(114, 21, 0), 206, -7, false, true, false},
    {33, "Zero", "Zero Milestone, Washington, DC", N(38, 53, 46), W(77, 2, 11.5732), 8.382, -5, false, true, false},
};

// Adds the quotes only; quotes inside the text are not escaped.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

void BuildPresets() {
    // Clearing every slot first leaves slots that no row names (10 and 12) as empty Locations, and
    // keeps a second build from carrying over old values.
    for (auto& slot : Presets) slot = Location{};
    for (const PresetRow& r : kPresetRows) {
        Presets[static_cast<size_t>(r.slot)] =
            MakeLocation(r.shortName, r.fullName, r.latitude.Degrees(), r.longitude.Degrees(), r.elevation, r.zone,
                         r.noDST, r.outsideIsrael, r.useLMT);
        // A derived slot is copied from the slot written just above, so it must be made inside the
        // same iteration. No later row writes slots 14 or 26.
        if (r.slot == kPresetJerusalem) {
            // The Nile-Euphrates midpoint: Jerusalem's latitude four degrees further east, with a
            // zone of its own (2 h 37 min) that is not rebuilt from its longitude.
            Location mid = Presets[kPresetJerusalem];
            mid.ShortName = "N-E Mid";
            mid.FullName = "Nile-Euphrates Midpoint";
            // The copy still carries Jerusalem's radians, so LongitudeRadians must be recomputed
            // with Longitude, or code that uses radians would still see Jerusalem. Example:
            // 35.2344 + 4 = 39.2344 degrees east.
            mid.Longitude = Presets[kPresetJerusalem].Longitude + 4;
            mid.LongitudeRadians = DegreesToRadians(mid.Longitude);
            // 157 / 60 = 2.6167 hours. The zone is set directly, so MakeLocation never rederives
            // it from the new longitude.
            mid.Zone = 157.0 / 60.0;
            mid.OutsideIsrael = true;
            mid.NoDST = true;
            mid.UseLMT = true;
            Presets[kPresetNileEuphrates] = mid;
        } else if (r.slot == kPresetTehran) {
            // The Iran meridian (52.5 degrees east) at Tehran's latitude, for the Persian new year.
            Location meridian = Presets[kPresetTehran];
            // Tehran's latitude and 3.5-hour zone stay unchanged, and 52.5 degrees east is on the
            // same side of Greenwich as Tehran.
            meridian.Longitude = 52.5;
            meridian.LongitudeRadians = DegreesToRadians(52.5);
            Presets[kPresetIranMeridian] = meridian;
        }
    }
}

// F is the mean latitude, G half the latitude difference and lambda half the longitude difference.
// S + C always equals 1, since cL² + sL² = 1. Omega is half the central angle, D the spherical
// distance on the equatorial radius, and H1 and H2 apply the flattening correction.
double OblateDistance(const Location& a, const Location& b) {
    constexpr double kEquatorialRadius = 6378.137;
    constexpr double kFlattening = 0.0033528106647474805;
    const double F = (a.LatitudeRadians + b.LatitudeRadians) / 2;
    const double G = (a.LatitudeRadians - b.LatitudeRadians) / 2;
    const double lambda = (a.LongitudeRadians - b.LongitudeRadians) / 2;
    const double sG = std::sin(G), cG = std::cos(G), sF = std::sin(F), cF = std::cos(F);
    const double sL = std::sin(lambda), cL = std::cos(lambda);
    const double S = sG * sG * cL * cL + cF * cF * sL * sL;
    const double C = cG * cG * cL * cL + sF * sF * sL * sL;
    // Antipodal places leave no direction to measure along (C = 0): take half a meridian, the
    // length every geodesic between them has on the sphere of the formula.
    if (C <= 0) return RoundSignificant(RoundHalfEven(Pi * kEquatorialRadius * 1000) / 1000, 4);
    const double omega = std::atan(std::sqrt(S / C));
    const double D = 2 * omega * kEquatorialRadius;
    // Two identical locales give S = 0, C = 1 and omega = 0. The guards here and on H2 avoid 0/0,
    // so the function returns D = 0.
    const double R = omega == 0 ? 0 : std::sqrt(S * C) / omega;
    const double H1 = (3 * R - 1) / (2 * C);
    const double H2 = S == 0 ? 0 : (3 * R + 1) / (2 * S);
    const double s = D * (1 + kFlattening * H1 * sF * sF * cG * cG - kFlattening * H2 * cF * cF * sG * sG);
    // The distance is first rounded to whole metres, then to 4 significant digits.
    return RoundSignificant(RoundHalfEven(s * 1000) / 1000, 4);
}

std::string LocaleSwitchReport(const Location& cur, const Location& newLoc) {
    const std::string nl = "\r\n";
    // The bearing is rounded to a tenth of a degree before it is shown as a number and as a
    // compass word.
    const double bearing = RoundHalfEven(Direction(cur, newLoc) * 10) / 10;
    const double zoneChange = newLoc.Zone - cur.Zone;
    // The difference is rounded to 3 significant digits before the wrap test. Going from Cupertino
    // (-122.009) to Tokyo (139.752), 261.761 becomes 262 and so counts as over 180.
    double dLon = RoundSignificant(newLoc.Longitude - cur.Longitude, 3);
    if (dLon > 180)
        dLon = -Modulo(-dLon, 180);
    else if (dLon < -180)
        dLon = Modulo(dLon, 180);
    // Latitudes lie within ±90 degrees, so their difference never needs the wrap that longitude
    // gets.
    const double dLat = RoundSignificant(newLoc.Latitude - cur.Latitude, 3);
    const double sphere = DistanceKm(cur, newLoc);
    const double oblate = OblateDistance(cur, newLoc);
    // The value in this unit is km × 10⁹ / 299792458, the light-travel time in microseconds. For
    // example, 1000 km gives 3335.6.
    const std::string ltus = "Lt\xc2\xb7\xc2\xb5s";  // Lt·µs

    std::string t;
    t += "Switching from " + Quoted(cur.FullName) + nl;
    t += "to " + Quoted(newLoc.FullName) + nl;
    t += nl;
    t += "Bearing = " + NumberText(bearing) + "\xc2\xb0 (" + BearingString(bearing, "\xc2\xb0") + ")" + nl;
    // Only a positive change gets an explicit "+". "hour" is singular only for exactly ±1, so
    // Jerusalem to the Nile-Euphrates midpoint shows "+0.6 hours".
    if (zoneChange != 0) {
        t += "Time Zone change = " + std::string(zoneChange > 0 ? "+" : "") +
             FixedText(RoundHalfEven(zoneChange * 10) / 10, 1) + " hour" +
             (std::fabs(zoneChange) == 1 ? "" : "s") + nl;
    } else {
        t += "same time zone" + nl;
    }
    t += nl;
    t += "Spherical Geometric Distance = " + NumberText(sphere) + " km = " +
         NumberText(RoundSignificant(sphere * 1000000000 / 299792458, 5)) + " " + ltus + nl;
    t += "Oblate Spheroid Distance = " + NumberText(oblate) + " km = " +
         NumberText(RoundSignificant(oblate * 1000000000 / 299792458, 5)) + " " + ltus + nl;
    t += "(" + ltus + " = distance that light travels in a microsecond)" + nl;
    t += nl;
    // Absolute values go with a hemisphere letter, so a difference of exactly 0 shows as E or N.
    t += "Difference in Longitude = " + NumberText(std::fabs(dLon)) + "\xc2\xb0" + (dLon < 0 ? "W" : "E") +
         ", Latitude = " + NumberText(std::fabs(dLat)) + "\xc2\xb0" + (dLat < 0 ? "S" : "N") + nl;
    t += nl;
    t += "At " + Quoted(newLoc.FullName) + " there are" + nl;
    // A speed of one degree per hour, divided by 3.6, turns km/h into m/s. For example, 111
    // km/degree is 30.8 m/s.
    t += NumberText(RoundSignificant(newLoc.KmPerDegreeLatitude, 4)) + " km/degree = " +
         NumberText(RoundSignificant(newLoc.KmPerDegreeLatitude / 3.6, 3)) + " m/s of latitude and" + nl;
    t += NumberText(RoundSignificant(newLoc.KmPerDegreeLongitude, 4)) + " km/degree = " +
         NumberText(RoundSignificant(newLoc.KmPerDegreeLongitude / 3.6, 3)) + " m/s of longitude" + nl;
    t += nl;
    // The local mean time offset is the longitude as a fraction of a day (90° gives 0.25, six
    // hours). Longitude 0 adds no offset.
    t += std::string("Local Mean Time = ") + (DeltaTDisabled ? "TT" : "UT");
    if (newLoc.Longitude != 0)
        t += std::string(newLoc.West ? " \xe2\x80\x93 " : " + ") + TimeString(std::fabs(newLoc.Longitude) / 360, 1, false);
    return t;
}

}  // namespace orv
