/*
 * Checks the location helpers: great-circle distance and initial bearing between two points, the
 * wording of a bearing relative to the compass, map-service links for a location, and a location's
 * one-line description. Links and descriptions depend on shared settings (selected service index,
 * per-service hosts, elevation checkbox flags). Each test starts from reset state and sets only
 * what it needs.
 */
#include "almanac/startup_state.h"
#include "foundation/distance.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/location.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"

namespace orv {
namespace {

// Tests below write MapServerIndex, MapServerHosts and the elevation flags, so resetting first
// keeps one test's choices out of the next. MapLinks inherits this SetUp.
class Distance : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

Location Place(double lat, double lon) { return MakeLocation("p", "p", lat, lon, 0); }

TEST_F(Distance, GreatCircleDistances) {
    struct Case { Location a, b; double km; };
    const Case cases[] = {
        {Place(31.7778, 35.2344), Place(31.7778, 35.2344), 0},
        {Place(10, 20), Place(11, 20), 111.1},          // 2 pi 6367 / 360, four figures
        {Place(0, 0), Place(0, 180), 20000},            // antipodes: half a circumference, 20002.6
        {Place(0, -90), Place(0, 90), 20000},
        {Place(51.4778, 0), Place(40.7128, -74.006), 5576},  // Greenwich to New York
        {Place(-33.8688, 151.2093), Place(35.685, 139.7514), 7820},
    };
    for (const auto& c : cases) {
        // Exact equality holds only because DistanceKm returns an already rounded figure. Checking
        // both argument orders shows the distance is symmetric.
        EXPECT_EQ(DistanceKm(c.a, c.b), c.km) << c.a.Latitude << "," << c.a.Longitude;
        EXPECT_EQ(DistanceKm(c.b, c.a), c.km);
    }
}

TEST_F(Distance, InitialBearings) {
    struct Case { Location from, to; double bearing; double tolerance; };
    const Case cases[] = {
        {Place(0, 10), Place(0, 20), 90, 0},            // due east along the equator
        {Place(0, 20), Place(0, 10), 270, 0},           // due west
        {Place(0, 170), Place(0, -170), 90, 0},         // east across the date line
        {Place(0, 10), Place(0, 10), 0, 0},             // the same place
        {Place(10, 20), Place(30, 20), 0, 1e-9},        // due north
        {Place(30, 20), Place(10, 20), 180, 1e-9},      // due south
        {Place(51.4778, 0), Place(40.7128, -74.006), 288.43, 0.01},
        {Place(31.7778, 35.2344), Place(21.4225, 39.8262), 157.30, 0.01},  // Jerusalem to Mecca
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.Latitude) + " " + std::to_string(c.from.Longitude));
        // A zero tolerance makes the cardinal cases exact, and the same place gives 0. Longitudes
        // 170 to -170 count as a 20 degree step east, not 340 west.
        EXPECT_NEAR(Direction(c.from, c.to), c.bearing, c.tolerance);
    }
    // Towards a point due east on the same northern parallel the great circle starts a little
    // north of east.
    const double east = Direction(Place(45, 0), Place(45, 10));
    EXPECT_LT(east, 90);
    EXPECT_GT(east, 85);
}

TEST_F(Distance, BearingText) {
    struct Case { double bearing; const char* text; };
    // The text is measured from the nearest cardinal point toward its neighbour: 95.5 is 5.5 past
    // E toward S, and 67.5 is 22.5 from E on the north side. Exactly 45 gives NE. -10 reads as
    // 350. Offsets that round to zero at one decimal, such as 359.96 and 180.04, give the bare
    // cardinal name.
    const Case cases[] = {
        {95.5, "5.5° S of True E"}, {45, "True NE"},        {350, "10° W of True N"},
        {22.5, "22.5° E of True N"}, {67.5, "22.5° N of True E"}, {-10, "10° W of True N"},
        {0, "True N"},              {359.96, "True N"},      {200, "20° W of True S"},
        {180.04, "True S"},         {290.25, "20.2° N of True W"},
    };
    for (const auto& c : cases) EXPECT_EQ(BearingString(c.bearing, "°"), c.text) << c.bearing;
    // The unit string is inserted as given after the number, so an entity passes through
    // unchanged.
    EXPECT_EQ(BearingString(95.5, "&deg;"), "5.5&deg; S of True E");
}

class MapLinks : public Distance {
protected:
    Location quito = MakeLocation("Quito", "Quito, Ecuador", -0.25, -78.5, 850, -5.0);
};

TEST_F(MapLinks, AddressOfEveryService) {
    const std::string cases[] = {
        "http://www.mapquest.com/?center=-0.25,-78.5&zoom=9&q=Quito%2C%20Ecuador",
        "http://maps.google.com/maps?ll=-0.25,-78.5&spn=10,10&t=k&q=-0.25,-78.5",
        "http://www.bing.com/maps/?v=2&cp=-0.25~-78.5&lvl=12&style=r&sp=an.-0.25_-78.5_Quito_Quito%2C%20Ecuador",
        "http://geohack.toolforge.org/geohack/geohack.php?pagename=Quito%2C%20Ecuador&params=0.25_S_78.5_W",
        "http://",
    };
    // Each index selects its own query layout, with the long name percent-encoded. Index 3 writes
    // absolute coordinates with S and W letters, and index 4 yields only the scheme prefix.
    for (int32_t index = 0; index <= 4; ++index) {
        MapServerIndex = index;
        EXPECT_EQ(MapLink(quito, "", true), cases[index]) << index;
    }
}

TEST_F(MapLinks, AsLinkFalseGivesTheTextBack) {
    EXPECT_EQ(MapLink(quito, "caption", false), "caption");
    EXPECT_EQ(MapLink(quito, "", false), "");
}

TEST_F(MapLinks, AnchorKeepsEntitiesAndEscapesTheName) {
    MapServerIndex = 1;
    // The title quotes the service and long names with &quot; entities, every & in the href
    // becomes &amp;, and the caption is the link text.
    EXPECT_EQ(MapLink(quito, "Quito", true),
              "<a title=\"Click to see &quot;Google Maps&quot; map of &quot;Quito, Ecuador&quot;\" "
              "href=\"http://maps.google.com/maps?ll=-0.25,-78.5&amp;spn=10,10&amp;t=k&amp;q=-0.25,-78.5\" "
              "target=_blank>Quito</a>");
    // A hostile name can neither leave the title attribute nor add a query parameter.
    const Location hostile = MakeLocation("A&B", "x\" onmouseover=\"alert(1)<b>&q=1", 10, 20, 0);
    MapServerIndex = 0;
    // The long name is escaped twice: as HTML entities inside the title and percent-encoded inside
    // the query value, so its quote, angle brackets, & and = turn into &quot;, &lt;, %22, %3D and
    // the like.
    const std::string anchor = MapLink(hostile, "here", true);
    EXPECT_NE(anchor.find("map of &quot;x&quot; onmouseover=&quot;alert(1)&lt;b&gt;&amp;q=1&quot;\""),
              std::string::npos);
    EXPECT_NE(anchor.find("q=x%22%20onmouseover%3D%22alert%281%29%3Cb%3E%26q%3D1\""), std::string::npos);
    MapServerIndex = 2;
    EXPECT_NE(MapLink(hostile, "", true).find("_A%26B_"), std::string::npos);
}

TEST_F(MapLinks, HostsComeFromSettingsWhenTheyArePlainHostNames) {
    MapServerIndex = 1;
    MapServerHosts[1] = "maps.example.org";
    EXPECT_EQ(MapLink(quito, "", true).rfind("http://maps.example.org/maps?ll=", 0), 0u);
    // A configured host is used only when it is a bare host name. This one carries a path, a query
    // and a quote, so the link keeps the built-in host.
    MapServerHosts[1] = "evil.example/x?y=\"";
    EXPECT_EQ(MapLink(quito, "", true).rfind("http://maps.google.com/maps?ll=", 0), 0u);
}

TEST_F(MapLinks, HostsAreReadFromTheSettingsStore) {
    {
        // Settings are read while the scripted platform is in scope. The loaded hosts stay in
        // MapServerHosts after it ends, which the checks below rely on, and absent keys keep the
        // defaults.
        ScopedScriptedPlatform scripted;
        scripted->settings["Orvendal"]["Links"]["MapHost3"] = "geohack.example.net";
        LoadMapServerHosts();
    }
    EXPECT_EQ(MapServerHosts[3], "geohack.example.net");
    EXPECT_EQ(MapServerHosts[0], DefaultMapServerHosts[0]);
    MapServerIndex = 3;
    EXPECT_EQ(MapLink(quito, "", true).rfind("http://geohack.example.net/geohack/", 0), 0u);
}

TEST_F(MapLinks, CoordinatesAreRoundedToSixPlacesExceptForGeoHack) {
    // Format 1 rounds to six decimals (40.7579722222222 becomes 40.757972), while format 3 keeps
    // every printed digit and turns signs into N and W.
    const Location loc = MakeLocation("T", "T", 40.7579722222222, -73.9855277777778, 35);
    MapServerIndex = 1;
    EXPECT_EQ(MapLink(loc, "", true), "http://maps.google.com/maps?ll=40.757972,-73.985528&spn=10,10&t=k&q=40.757972,-73.985528");
    MapServerIndex = 3;
    EXPECT_EQ(MapLink(loc, "", true),
              "http://geohack.toolforge.org/geohack/geohack.php?pagename=T&params=40.7579722222222_N_73.9855277777778_W");
}

TEST_F(Distance, LocaleDescriptions) {
    struct Case { Location loc; const char* text; };
    // Coordinates carry a hemisphere letter, so longitude 0 reads 0°E. Elevation has one decimal
    // (46.887384 gives 46.9m), and 0 reads sea level. Zone offsets print as ±hh:mm (5.5 gives
    // +05:30), and 0 prints UT.
    const Case cases[] = {
        {MakeLocation("Quito", "Quito, Ecuador", -0.25, -78.5, 850, -5.0),
         "Quito, Ecuador:  0.25°S, 78.5°W, elevation 850m, time zone -05:00"},
        {MakeLocation("G", "Greenwich Observatory, UK", 51.4777815, 0, 46.887384, 0.0),
         "Greenwich Observatory, UK:  51.4778°N, 0°E, elevation 46.9m, time zone UT"},
        {MakeLocation("D", "Delhi", 28.6139, 77.209, 0, 5.5), "Delhi:  28.6139°N, 77.209°E, sea level, time zone +05:30"},
        {MakeLocation("C", "Canadian Forces Station Alert, Nunavut", 82.4983, -62.3394, 0, -5.0),
         "Canadian Forces Station Alert, Nunavut:  82.4983°N, 62.3394°W, sea level, zone -05:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(LocationDescription(c.loc), c.text);

    // The flag stays cleared for the next check, which disables the box as well.
    UseElevationChecked = false;
    EXPECT_EQ(LocationDescription(cases[0].loc), "Quito, Ecuador:  0.25°S, 78.5°W, ignore elevation, time zone -05:00");
    UseElevationEnabled = false;  // a disabled box does not say "ignore"
    EXPECT_EQ(LocationDescription(cases[0].loc), cases[0].text);
}

}  // namespace
}  // namespace orv
