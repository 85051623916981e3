// Great-circle distance and bearing between locales, compass text of a bearing, web-map links
// and the one-line description of a locale.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/location.h"

namespace orv {

// Great-circle distance in kilometres on a sphere of radius 6367 km, to four significant figures.
double DistanceKm(const Location& a, const Location& b);
// Initial great-circle bearing from From towards Focus, degrees clockwise from true north, [0, 360).
double Direction(const Location& from, const Location& focus);
// Bearing as a deviation from the nearest compass point, e.g. "5.5° S of True E".
std::string BearingString(double bearing, const std::string& units);

// Map-service hosts used when no setting overrides them (index = MapServerIndex).
inline constexpr std::array<const char*, 4> DefaultMapServerHosts = {
    "www.mapquest.com", "maps.google.com", "www.bing.com", "geohack.toolforge.org"};
// Reads the map-service hosts from the settings store (application "Orvendal", section "Links",
// keys "MapHost0" to "MapHost3"); a missing key keeps the default. The start-up calls it once.
void LoadMapServerHosts();

// Captions of the main window's map-service menu (index = MapServerIndex); items 4 to 7 are
// hidden and have no link.
inline constexpr std::array<const char*, 8> MapServerCaptions = {
    "Map&Quest", "&Google Maps", "&Bing Maps", "Geo&Hack", "&Map24", "MSN World &Atlas", "Gea&Bios",
    "&SINTEF Virtual Globe"};

// A map address for Loc from the service MapServerIndex; with a LinkText, an HTML anchor around it
// (LinkText is HTML supplied by the caller); with AsLink false, LinkText itself.
std::string MapLink(const Location& loc, const std::string& linkText, bool asLink);

// "Quito, Ecuador:  0.25°S, 78.5°W, elevation 850m, time zone -05:00".
std::string LocationDescription(const Location& loc);

}  // namespace orv
