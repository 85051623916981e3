/*
 * Tests for the built-in place table, the oblate-earth distance, the text reported on switching
 * places, and two time panel text helpers. The fixture resets shared state and rebuilds Presets
 * before each test, so table reads see fresh rows. TearDown resets again because tests change
 * shared flags such as DeltaTDisabled.
 */
#include "almanac/startup_state.h"
#include "foundation/presets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/time_panel_text.h"
#include "foundation/state.h"

namespace orv {
namespace {

class PresetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        BuildPresets();
    }
    void TearDown() override { ResetSharedState(); }
};

// Splits on CRLF only. The piece after the last separator is always kept, so "a\r\nb" gives
// {"a","b"}, text without CRLF gives one element, and a trailing CRLF adds an empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", start)) {
        out.push_back(text.substr(start, p - start));
        start = p + 2;
    }
    out.push_back(text.substr(start));
    return out;
}

TEST_F(PresetsTest, TableSlotsAndDerivedCopies) {
    EXPECT_EQ(Presets[15].ShortName, "Greenwich");
    EXPECT_NEAR(Presets[15].Elevation, 46.887384, 1e-9);
    EXPECT_NEAR(Presets[13].Latitude, 31 + 46 / 60.0 + 40 / 3600.0, 1e-12);
    EXPECT_NEAR(Presets[16].Latitude, -12.0, 1e-12);  // Lima is south
    EXPECT_LT(Presets[1].Longitude, 0);                 // Cupertino is west
    // Slots 10 and 12 are unused rows, left with empty names.
    EXPECT_TRUE(Presets[10].ShortName.empty());
    EXPECT_TRUE(Presets[12].FullName.empty());

    // The midpoint row copies Jerusalem's latitude and shifts its longitude 4 degrees east.
    const Location& mid = Presets[kPresetNileEuphrates];
    EXPECT_EQ(mid.ShortName, "N-E Mid");
    EXPECT_DOUBLE_EQ(mid.Longitude, Presets[kPresetJerusalem].Longitude + 4);
    EXPECT_DOUBLE_EQ(mid.Zone, 157.0 / 60.0);  // kept, although the copy keeps local mean time
    EXPECT_TRUE(mid.UseLMT);
    EXPECT_DOUBLE_EQ(mid.Latitude, Presets[kPresetJerusalem].Latitude);

    // Longitude 52.5 over 15 degrees per hour gives exactly the 3.5 hour zone.
    const Location& iran = Presets[kPresetIranMeridian];
    EXPECT_DOUBLE_EQ(iran.Longitude, 52.5);
    EXPECT_DOUBLE_EQ(iran.Zone, 3.5);
    EXPECT_EQ(iran.FullName, Presets[kPresetTehran].FullName);

    // The three local-mean-time rows take their zone from the longitude.
    EXPECT_NEAR(Presets[22].Zone, Presets[22].Longitude / 15, 1e-12);
}

TEST_F(PresetsTest, OblateDistanceParisToWashington) {
    // The classic worked example of Andoyer's formula: Paris Observatory to the US Naval
    // Observatory, 6181.63 km.
    const Location paris = MakeLocation("P", "Paris", 48 + 50 / 60.0 + 11 / 3600.0, 2 + 20 / 60.0 + 14 / 3600.0, 0, 1);
    const Location usno =
        MakeLocation("W", "Washington", 38 + 55 / 60.0 + 17 / 3600.0, -(77 + 3 / 60.0 + 56 / 3600.0), 0, -5);
    // Andoyer's 6181.63 km is expected back as exactly 6182, so the result is rounded to whole
    // kilometres.
    EXPECT_DOUBLE_EQ(OblateDistance(paris, usno), 6182);
    EXPECT_DOUBLE_EQ(OblateDistance(paris, paris), 0);
    const Location antipode = MakeLocation("A", "Antipode", -paris.Latitude, paris.Longitude - 180, 0, 0);
    EXPECT_GT(OblateDistance(paris, antipode), 19000);  // no failure for antipodal places
}

TEST_F(PresetsTest, SwitchReportLines) {
    const std::vector<std::string> lines = Lines(LocaleSwitchReport(Presets[15], Presets[31]));
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "Switching from \"Greenwich Observatory, UK\"");
    EXPECT_EQ(lines[1], "to \"Vatican City\"");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].rfind("Bearing = ", 0), 0u);
    EXPECT_EQ(lines[4], "Time Zone change = +1.0 hour");
    EXPECT_EQ(lines[8], "(Lt\xc2\xb7\xc2\xb5s = distance that light travels in a microsecond)");
    EXPECT_EQ(lines[12], "At \"Vatican City\" there are");
    EXPECT_EQ(lines[16].rfind("Local Mean Time = UT + 49m", 0), 0u);
}

// Singular "hour" appears only for a one-hour change, and equal zones give a separate wording.
TEST_F(PresetsTest, SwitchReportZoneAndLongitudeCases) {
    struct Case {
        double zoneFrom, zoneTo;
        const char* line;
    } cases[] = {
        {0, 2, "Time Zone change = +2.0 hours"},
        {2, 0, "Time Zone change = -2.0 hours"},
        {0, -1, "Time Zone change = -1.0 hour"},
        {3, 3, "same time zone"},
    };
    for (const Case& c : cases) {
        const Location a = MakeLocation("A", "A place", 10, 10, 0, c.zoneFrom);
        const Location b = MakeLocation("B", "B place", 10, 20, 0, c.zoneTo);
        EXPECT_EQ(Lines(LocaleSwitchReport(a, b))[4], c.line);
    }
    // The raw longitude difference is 200 degrees. It is reported as 160 degrees, with the
    // direction letter flipped between the two orders.
    const Location east = MakeLocation("E", "East", 0, 100, 0, 0);
    const Location west = MakeLocation("W", "West", 0, -100, 0, 0);
    EXPECT_EQ(Lines(LocaleSwitchReport(east, west))[10].rfind("Difference in Longitude = 160\xc2\xb0" "E", 0), 0u);
    EXPECT_EQ(Lines(LocaleSwitchReport(west, east))[10].rfind("Difference in Longitude = 160\xc2\xb0W", 0), 0u);

    // Zero longitude gives a bare "UT". New York's -75 degrees over 15 gives minus 5h.
    const Location zero = MakeLocation("Z", "Zero", 0, 0, 0, 0);
    const Location ny = MakeLocation("N", "New York", 40, -75, 0, -5);
    EXPECT_EQ(Lines(LocaleSwitchReport(ny, zero))[16], "Local Mean Time = UT");
    EXPECT_EQ(Lines(LocaleSwitchReport(zero, ny))[16], "Local Mean Time = UT \xe2\x80\x93 5h");
    // With Delta T off, the same line is expressed in TT instead of UT.
    DeltaTDisabled = true;
    EXPECT_EQ(Lines(LocaleSwitchReport(ny, zero))[16], "Local Mean Time = TT");
}

// A saved day of 11 against a current day of 10 reads "1 day before". A 0.0004-day gap rounds to
// "0", and zero takes the plural "days before" wording.
TEST(TimePanelText, SavedDifference) {
    struct Case {
        double saved, current;
        const char* amount;
        const char* toFrom;
    } cases[] = {
        {11, 10, "1", "day before saved date."},
        {7.5, 10, "2.5", "days after saved date."},
        {10, 10, "0", "days before saved date."},
        {10.0004, 10, "0", "days before saved date."},
    };
    for (const Case& c : cases) {
        const SavedDifference d = SavedDifferenceText(c.saved, c.current);
        EXPECT_EQ(d.amount, c.amount);
        EXPECT_EQ(d.toFrom, c.toFrom);
    }
}

// Values are rounded to one decimal. Only a nonzero rounded value gets a hemisphere letter, so
// -0.04 shows none and -0.06 shows south.
TEST(TimePanelText, DeclinationDisplay) {
    EXPECT_EQ(DeclinationDisplay(-0.04), "0.0\xc2\xb0");
    EXPECT_EQ(DeclinationDisplay(-0.06), "0.1\xc2\xb0S");
    EXPECT_EQ(DeclinationDisplay(23.44), "23.4\xc2\xb0N");
    EXPECT_EQ(DeclinationDisplay(0), "0.0\xc2\xb0");
}

}  // namespace
}  // namespace orv
