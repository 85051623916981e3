// The locale record: a named place with its coordinates, elevation and clock rules, and the two
// procedures that switch the current locale for a computation that needs another place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// One locale. Copied whole on assignment; the field order is the record's order.
struct Location {
    std::string ShortName;              // menu name
    std::string FullName;               // e.g. "Alexandria, Egypt"
    double Latitude = 0;                // degrees, north positive, clamped to [-90, 90]
    double KmPerDegreeLatitude = 0;     // WGS-84 meridian arc per degree at this latitude
    double LatitudeRadians = 0;         // latitude as given, reduced into [0, 360), in radians
    double Longitude = 0;               // degrees, east positive, in [-180, 180)
    double KmPerDegreeLongitude = 0;    // WGS-84 parallel arc per degree at this latitude
    double LongitudeRadians = 0;        // longitude as given, reduced into [0, 360), in radians
    bool North = false;                 // Latitude >= 0
    bool South = false;                 // !North
    bool East = false;                  // longitude as given >= 0
    bool West = false;                  // !East
    double Elevation = 0;               // metres above sea level
    double Zone = 0;                    // hours east of UT of standard time (fractions allowed)
    bool OutsideIsrael = false;         // true: North-American daylight-saving rule; false: Israeli
    bool NoDST = false;                 // the locale observes no daylight-saving time
    bool UseLMT = false;                // the locale keeps local mean time (Zone = longitude / 15)

    // Two records are the same locale only when every field agrees: a copy with the short name of
    // another (the Iran-meridian copy of Tehran) is still another place.
    bool operator==(const Location&) const = default;
};

// Builds a locale. A missing Zone is the longitude's nearest whole hour (halves to even); a full
// name containing "israel" (any case) selects the Israeli daylight-saving rule. Never fails.
Location MakeLocation(const std::string& shortName, const std::string& fullName, double latitude, double longitude,
                      double elevation, std::optional<double> zone = std::nullopt, bool noDST = false,
                      bool outsideIsrael = true, bool useLMT = false);

// Longitude in hours (degrees / 15) rounded to the nearest whole hour, halves to even.
int16_t ZoneFromLongitude(double longitude);

// Saved receives a copy of CurrentLocation; then SetLocation(NewLoc).
void PushLocation(Location& saved, const Location& newLoc);

// Makes Loc current when it is not already the current locale (then the sunrise depression is
// recomputed through the time panel's hook); otherwise does nothing.
void SetLocation(const Location& loc);

// Makes Other the current locale for the life of the object and the locale it found current again
// when it ends, on every path out, an exception included. Both switches go through SetLocation.
class ScopedLocation {
public:
    explicit ScopedLocation(const Location& other);
    ~ScopedLocation();
    ScopedLocation(const ScopedLocation&) = delete;
    ScopedLocation& operator=(const ScopedLocation&) = delete;

private:
    Location saved_;
};

}  // namespace orv
