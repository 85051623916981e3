// Sun events far east and west of Greenwich and near both polar circles, against an independent
// ephemeris (tests/fixtures/make_sun_events_far.py, PyEphem): a year of dates across the polar
// transitions, each date's own event, or Never where the Sun does not reach the depression in
// that half of the date.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "almanac/startup_state.h"
#include "astro/astro_state.h"
#include "astro/moon_test_support.h"
#include "astro/sun_events.h"
#include "foundation/location.h"
#include "foundation/state.h"

namespace orv {
namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr double kSunriseDepression = 50.0 / 60 + 29.0 / 3600;
// The program's Sun, a simpler model than the ephemeris's (a shorter series, the mean obliquity),
// differs from it by up to a few seconds of time in hour angle and some arc-seconds in altitude.
// Where the Sun grazes the depression the second moves the moment by minutes, so an event is
// allowed kTimeError plus the time the Sun takes there to move kAltitudeError arc-seconds; a half
// day in which the ephemeris has the Sun miss the depression by no more than kAltitudeError may
// go either way.
constexpr double kTimeError = 3;       // seconds
constexpr double kAltitudeError = 10;  // arc-seconds

struct EventColumn {
    const char* name;
    double depression;  // 0: SunBelowHorizon (sunrise, sunset)
    bool morning;
};
constexpr EventColumn kColumns[] = {
    {"sunrise", 0, true}, {"sunset", 0, false}, {"dawn6", 6, true},   {"dusk6", 6, false},
    {"dawn12", 12, true}, {"dusk12", 12, false}, {"dawn18", 18, true}, {"dusk18", 18, false},
};

class SunEventsFar : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

// Every event where the ephemeris has one, within seconds wherever the Sun crosses the depression
// briskly (everywhere at mid-latitudes) and within a minute at the polar transitions; Never where
// it has none.
TEST_F(SunEventsFar, EveryDatesOwnEventOrNever) {
    const auto rows = testing::ReadCsvRows(ORV_SOURCE_DIR "/tests/fixtures/sun_events_far.csv");
    ASSERT_EQ(rows.size(), 2787u) << "fixture missing or changed";
    std::map<std::string, double> worst;  // seconds, per place
    int events = 0, nevers = 0;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 5u + 2 * std::size(kColumns));
        const std::string& place = row[0];
        CurrentLocation = MakeLocation(place, place, std::stod(row[1]), std::stod(row[2]), 0, std::stod(row[3]));
        SunBelowHorizon = kSunriseDepression;
        const double day = std::stod(row[4]);
        for (size_t i = 0; i < std::size(kColumns); ++i) {
            const EventColumn& c = kColumns[i];
            const std::string& moment = row[5 + 2 * i];
            const double margin = std::stod(row[6 + 2 * i]);
            // Any moment of the date names it.
            double got = 0;
            if (c.depression == 0) {
                got = c.morning ? Sunrise(day + 0.7) : Sunset(day + 0.3);
            } else {
                got = c.morning ? Dawn(day + 0.9, c.depression) : Dusk(day, c.depression);
            }
            SCOPED_TRACE(place + " " + row[4] + " " + c.name);
            if (moment == "never") {
                ++nevers;
                if (margin > kAltitudeError) {
                    EXPECT_EQ(got, Never) << "the Sun misses it by " << margin << "\"";
                }
                continue;
            }
            ++events;
            if (got == Never) {
                ADD_FAILURE() << "Never where the ephemeris has an event";
                continue;
            }
            const double diff = std::fabs(got - (day + std::stod(moment) * kSecond)) / kSecond;
            EXPECT_LT(diff, kTimeError + kAltitudeError / margin) << "rate " << margin << "\"/s";
            EXPECT_LT(diff, 60);
            if (margin >= 5) {
                EXPECT_LT(diff, 5);
            }
            worst[place] = std::fmax(worst[place], diff);
        }
    }
    EXPECT_EQ(events, 17467);
    EXPECT_EQ(nevers, 4829);
    for (const auto& [place, seconds] : worst) {
        std::string key = "worst_seconds_" + place;
        for (char& ch : key) ch = ch == ' ' ? '_' : ch;
        RecordProperty(key, std::to_string(seconds));
    }
}

}  // namespace
}  // namespace orv
