#include "almanac/startup_state.h"
#include "astro/astro_state.h"
#include "astro/sun_events.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/numeric.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"

namespace orv {
namespace {

class SunEvents : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }
constexpr double OneMinute = 1.0 / 1440;

// Sunrise, sunset and the three twilights of five places on 24 dates, against an independent
// ephemeris set to the same conventions (centre of the Sun, no refraction, no elevation).
TEST_F(SunEvents, AgreeWithAnIndependentEphemerisWithinAMinute) {
    std::ifstream in(ORV_SOURCE_DIR "/tests/fixtures/sun_events.csv");
    ASSERT_TRUE(in) << "fixture missing";
    std::string line;
    std::getline(in, line);  // header
    int rows = 0;
    double worst = 0;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string place, lat, lon, zone, date, event, depression, expected;
        std::getline(row, place, ',');
        std::getline(row, lat, ',');
        std::getline(row, lon, ',');
        std::getline(row, zone, ',');
        std::getline(row, date, ',');
        std::getline(row, event, ',');
        std::getline(row, depression, ',');
        std::getline(row, expected, ',');
        CurrentLocation = MakeLocation(place, place, std::stod(lat), std::stod(lon), 0, std::stod(zone));
        SunBelowHorizon = std::stod(depression);
        const double day = std::stod(date);
        const double alpha = std::stod(depression);
        double got = 0;
        if (event == "sunrise") {
            got = Sunrise(day);
        } else if (event == "sunset") {
            got = Sunset(day);
        } else if (event.find("dawn") != std::string::npos) {
            got = Dawn(day + 0.6, alpha);
        } else {
            got = Dusk(day + 0.2, alpha);
        }
        const double diff = std::fabs(got - std::stod(expected));
        worst = std::fmax(worst, diff);
        EXPECT_LT(diff, OneMinute) << place << " " << date << " " << event;
        ++rows;
    }
    EXPECT_EQ(rows, 960);
    RecordProperty("worst_seconds", std::to_string(worst * 86400));
}

TEST_F(SunEvents, PolarDayAndNight) {
    CurrentLocation = MakeLocation("North", "80 N", 80, 15, 0, 1.0);
    const double december = G(2023, 12, 15);
    EXPECT_EQ(Sunrise(december), Never);
    EXPECT_EQ(Sunset(december), Never);
    EXPECT_EQ(DaytimeTemporalHour(december), Never);
    EXPECT_EQ(NighttimeTemporalHour(december), Never);
    EXPECT_EQ(SunriseAzimuth(december, false), Never);
    EXPECT_NEAR(Midday(december), december + 0.5, 0.02);
    EXPECT_NEAR(Midnight(december), december, 0.02);
    const double june = G(2023, 6, 15);
    EXPECT_EQ(Sunrise(june), Never);  // midnight sun
    EXPECT_EQ(Sunset(june), Never);
    EXPECT_NEAR(SolarAltitude(june + 0.5), 90 - 80 + 23.3, 0.2);  // noon altitude
    EXPECT_NEAR(SolarAltitude(december + 0.5), 90 - 80 - 23.3, 0.2);

    CurrentLocation = MakeLocation("Sixty", "60 N", 60, 10, 0, 1.0);
    const double midsummer = G(2023, 6, 21);
    EXPECT_EQ(Dawn(midsummer, 18), Never);  // no astronomical twilight
    EXPECT_EQ(Dusk(midsummer, 18), Never);
    EXPECT_NE(Sunrise(midsummer), Never);
    EXPECT_NE(Sunset(midsummer), Never);
}

// Days close to the edge of polar day, where the search has the most to do: every answer is
// either Never or a moment of the asked day, and no search runs away.
TEST_F(SunEvents, SearchesNearPolarLimitsStayBounded) {
    for (double lat : {65.5, 66.3, 66.6, 67.0, -66.5, 72.0}) {
        CurrentLocation = MakeLocation("P", "P", lat, 25, 0, 2.0);
        for (double d = G(2023, 5, 1); d < G(2023, 8, 15); d += 3) {
            for (double alpha : {SunBelowHorizon, 6.0, 12.0, 18.0, -5.0}) {
                const double rise = Dawn(d, alpha), set = Dusk(d, alpha);
                if (rise != Never) {
                    EXPECT_NEAR(rise, d + 0.5, 0.75) << lat << " " << d << " " << alpha;
                }
                if (set != Never) {
                    EXPECT_NEAR(set, d + 0.5, 0.75) << lat << " " << d << " " << alpha;
                }
                EXPECT_TRUE(std::isfinite(rise) && std::isfinite(set));
            }
        }
    }
}

// Every answer is Never or a moment of the asked date's own half: a dawn between the apparent
// midnight that begins the date and its apparent noon, a dusk between that noon and the next
// apparent midnight, and that noon no further from the date's noon on the clock than 12 hours and
// the equation of time. Every day of a year, from the equator to the poles, far east and west of the zone's
// meridian and with zones across the date line from the place (UT+13 at 171.8 W, UT+14 at 180 W,
// UT-12 at 179 E, UT-10 at 172.9 E), at depressions from 5 degrees above the horizon to 18 below.
TEST_F(SunEvents, EveryAnswerLiesInItsOwnDatesHalf) {
    struct Place { double lat, lon, zone; };
    const Place places[] = {{0, 100, 7},     {30, -170, -11}, {50, 14.4, 1},  {60, 170, 12},   {64, -22, 0},
                            {65.5, 25, 2},   {66.3, -148, -10}, {66.6, 133, 9}, {67, 25, 2},   {72, 25, 2},
                            {-54.8, -68.3, -3}, {-66.5, 0, 0}, {-66.5, 140, 10}, {-80, 15, 1}, {89.9, 0, 0},
                            {90, 0, 0},      {-90, 0, 0},     {-13.8, -171.8, 13}, {10, -180, 14}, {-30, 179, -12},
                            {52.9, 172.9, -10}, {68, -175, 13}};
    constexpr double kSlack = 1.0 / 86400;
    constexpr double kNoonSpread = 0.5 + 17.0 / 1440;  // half a day and the equation of time, days
    for (const Place& p : places) {
        CurrentLocation = MakeLocation("P", "P", p.lat, p.lon, 0, p.zone);
        for (double d = G(2024, 7, 1); d < G(2025, 7, 1); d += 1) {
            const double midnight = Midnight(d), noon = Midday(d), next = Midnight(d + 1);
            EXPECT_NEAR(noon, d + 0.5, kNoonSpread) << p.lon << " " << p.zone << " " << d;
            for (double alpha : {SunBelowHorizon, 6.0, 12.0, 18.0, -5.0}) {
                SCOPED_TRACE(std::to_string(p.lat) + " " + std::to_string(p.lon) + " " + std::to_string(d) + " " +
                             std::to_string(alpha));
                const double rise = Dawn(d, alpha), set = Dusk(d, alpha);
                if (rise != Never) {
                    EXPECT_GE(rise, midnight - kSlack);
                    EXPECT_LE(rise, noon + kSlack);
                }
                if (set != Never) {
                    EXPECT_GE(set, noon - kSlack);
                    EXPECT_LE(set, next + kSlack);
                }
            }
        }
    }
}

TEST_F(SunEvents, TemporalHoursAndNoon) {
    CurrentLocation = MakeLocation("Jerusalem", "Jerusalem, Israel", 31.7778, 35.2344, 0, 2.0);
    const double d = G(2023, 3, 20);  // near the equinox: days and nights of about twelve hours
    EXPECT_NEAR(DaytimeTemporalHour(d) * 24, 1.01, 0.02);
    EXPECT_NEAR(NighttimeTemporalHour(d) * 24, 0.99, 0.02);
    EXPECT_DOUBLE_EQ(DaytimeTemporalHour(d), (Sunset(d) - Sunrise(d)) / 12);
    EXPECT_DOUBLE_EQ(NighttimeTemporalHour(d), (Sunrise(d + 1) - Sunset(d)) / 12);
    // Apparent noon lies halfway between sunrise and sunset, and the Sun is then highest.
    EXPECT_NEAR(Midday(d), (Sunrise(d) + Sunset(d)) / 2, 1.0 / 1440);
    EXPECT_NEAR(Midnight(d + 1) - Midnight(d), 1, 1.0 / 1440);
    const double apparentNoon = d + 0.5;
    EXPECT_GT(SolarAltitude(apparentNoon), SolarAltitude(apparentNoon - 0.01));
    EXPECT_GT(SolarAltitude(apparentNoon), SolarAltitude(apparentNoon + 0.01));
    EXPECT_NEAR(SolarAltitude(apparentNoon), 90 - 31.7778, 0.5);
}

TEST_F(SunEvents, MomentDiffPassesNeverOn) {
    EXPECT_EQ(MomentDiff(Never, 3), Never);
    EXPECT_EQ(MomentDiff(3, Never), Never);
    EXPECT_EQ(MomentDiff(5, 3), 2);
}

TEST_F(SunEvents, HorizonDip) {
    struct Case { double elevation, dip; };
    const Case cases[] = {{0, 0}, {-20, 0}, {100, 0.32}, {1000, 1.02}};
    for (const auto& c : cases) {
        CurrentLocation = MakeLocation("x", "x", 0, 0, c.elevation);
        EXPECT_NEAR(HorizonDip(), c.dip, 0.005) << c.elevation;
    }
}

TEST_F(SunEvents, RisingAndSettingAzimuths) {
    CurrentLocation = MakeLocation("NY", "New York", 40.7128, -74.006, 0, -5.0);
    for (bool apparent : {false, true}) {
        const double summer = SunriseAzimuth(G(2023, 6, 21), apparent);
        const double winter = SunriseAzimuth(G(2023, 12, 21), apparent);
        EXPECT_NEAR(summer, 58, 1.5) << apparent;  // north of east
        EXPECT_NEAR(winter, 122, 1.5) << apparent;
        const double set = SunriseSunsetAzimuth(G(2023, 6, 21), apparent, false);
        EXPECT_NEAR(set, 360 - summer, 0.1) << apparent;  // mirrored about the meridian
        EXPECT_GT(set, 270);
    }
    // At the equinox the Sun rises almost due east.
    EXPECT_NEAR(SunriseAzimuth(G(2023, 3, 20), false), 90, 1);
}

// Every built-in locale keeps its zone within 12 hours of its mean time, so the half days searched
// for a date there are the local mean date's own: its sun events, noon and midnight stay exactly
// the values they have always had. Each digest sums the bits of every value of two years (every
// third day) at one locale, as this program gave them before far-zone dates were handled; a
// digest that changes names its locale and its new value.
TEST_F(SunEvents, BuiltInLocalesKeepTheirEventsToTheBit) {
    struct Expected {
        int slot;
        uint64_t digest;
    };
    const Expected expected[] = {
        {0, 0x687c662005d672c5ull},  // Alexandria
        {1, 0x0b0a4070e3cfb34eull},  // Apple Campus 2
        {2, 0x5ad741d325ca35fdull},  // Babylon
        {3, 0x0d7ef7958121fa7dull},  // Beijing
        {4, 0xd9d18c77bc814ca5ull},  // Bogotá
        {5, 0xbbf31a6decb1b9ceull},  // RIRE
        {6, 0xf3dddc6eb726a1a0ull},  // VUZIR
        {7, 0xb7b44ac55c873d9dull},  // CFS Alert
        {8, 0xefa13bf29e578265ull},  // Copenhagen
        {9, 0x94b08a4430790259ull},  // Farmington Hills
        {11, 0xc8b40bb851f7f8c8ull},  // Hanoi
        {13, 0xeed77fd79cd7cff2ull},  // Jerusalem
        {14, 0x7cecb0070043e1ecull},  // N-E Mid
        {15, 0x3807c9696aefa066ull},  // Greenwich
        {16, 0xe8d38aa36e3f8a8aull},  // Lima
        {17, 0xa6db400d1e046855ull},  // Limassol
        {18, 0x8569b3dae7d0b391ull},  // Mecca
        {19, 0x31ca0eabf9a6d029ull},  // Melbourne
        {20, 0xcad231a8616ace53ull},  // Montreal
        {21, 0x3a4b873c0fea00c8ull},  // ZS-TLM
        {22, 0x74614ac0dc748c44ull},  // Paris
        {23, 0x3e676abae2e3ea8dull},  // Reykjavik
        {24, 0x52f3ba7dc2b2c51bull},  // Seoul
        {25, 0xe4cc801c53d0445bull},  // Tehran
        {26, 0x2ee0f97632f4c4c5ull},  // Tehran
        {27, 0x7aa450590a199ab1ull},  // Temple of Zeus
        {28, 0x5327834203f91af2ull},  // Times Square
        {29, 0x4d1f3aadf400abeeull},  // Tokyo
        {30, 0x586a48d42c65c21bull},  // Urbana
        {31, 0x9baa9c6f01ef9f37ull},  // Vatican
        {32, 0xcb996ef1ad7328aeull},  // Yellowknife
        {33, 0x9213a7eeef738827ull},  // Zero
    };
    BuildPresets();
    std::map<int, uint64_t> digests;
    for (int slot = 0; slot < static_cast<int>(Presets.size()); ++slot) {
        if (Presets[static_cast<size_t>(slot)].ShortName.empty()) continue;  // Home, until the user sets it
        CurrentLocation = Presets[static_cast<size_t>(slot)];
        SunBelowHorizon = 50.0 / 60 + 29.0 / 3600 + HorizonDip();
        uint64_t digest = 14695981039346656037ull;  // FNV-1a, 64 bits
        auto add = [&digest](double value) {
            const auto bits = std::bit_cast<uint64_t>(value);
            for (int i = 0; i < 64; i += 8) {
                digest ^= (bits >> i) & 0xff;
                digest *= 1099511628211ull;
            }
        };
        for (double d = G(2024, 1, 1); d <= G(2025, 12, 31); d += 3) {
            add(Midnight(d));
            add(Midday(d));
            add(Sunrise(d));
            add(Sunset(d));
            for (double alpha : {6.0, 12.0, 18.0, -5.0}) {
                add(Dawn(d, alpha));
                add(Dusk(d, alpha));
            }
        }
        digests[slot] = digest;
    }
    ASSERT_EQ(digests.size(), std::size(expected));
    for (const Expected& e : expected) {
        EXPECT_EQ(digests[e.slot], e.digest) << Presets[static_cast<size_t>(e.slot)].ShortName << " now has 0x"
                                            << std::hex << digests[e.slot];
    }
}

}  // namespace
}  // namespace orv
