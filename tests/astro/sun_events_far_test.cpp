// Sun events far east and west of Greenwich, near both polar circles and where the zone lies across
// the date line from the place, against an independent ephemeris (tests/fixtures/
// make_sun_events_far.py and make_sun_events_clock_date.py, PyEphem): a year of dates across the
// polar transitions, each date's own event, or Never where the Sun does not reach the depression
// in that half of the date.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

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

// What a fixture's rows came to: the worst error in seconds per place, and how many events and
// nevers were checked.
struct Tally {
    std::map<std::string, double> worst;
    int events = 0, nevers = 0;

    void Record(const ::testing::Test& test) const {
        for (const auto& [place, seconds] : worst) {
            std::string key = "worst_seconds_" + place;
            for (char& ch : key) ch = ch == ' ' ? '_' : ch;
            test.RecordProperty(key, std::to_string(seconds));
        }
    }
};

// Makes the place of a fixture row (place, latitude, longitude, zone) the current locale.
void SetPlaceOfRow(const std::vector<std::string>& row) {
    CurrentLocation = MakeLocation(row[0], row[0], std::stod(row[1]), std::stod(row[2]), 0, std::stod(row[3]));
    SunBelowHorizon = kSunriseDepression;
}

// Checks the eight events of a fixture row, whose moment and margin columns start at First, for the
// date Day (seconds of standard time from its start): every event where the ephemeris has one,
// within seconds wherever the Sun crosses the depression briskly and within a minute at the polar
// transitions; Never where it has none.
void CheckEventsOfRow(const std::vector<std::string>& row, size_t first, double day, Tally& tally) {
    const std::string& place = row[0];
    for (size_t i = 0; i < std::size(kColumns); ++i) {
        const EventColumn& c = kColumns[i];
        const std::string& moment = row[first + 2 * i];
        const double margin = std::stod(row[first + 1 + 2 * i]);
        // Any moment of the date names it.
        double got = 0;
        if (c.depression == 0) {
            got = c.morning ? Sunrise(day + 0.7) : Sunset(day + 0.3);
        } else {
            got = c.morning ? Dawn(day + 0.9, c.depression) : Dusk(day, c.depression);
        }
        SCOPED_TRACE(place + " " + row[4] + " " + c.name);
        if (moment == "never") {
            ++tally.nevers;
            if (margin > kAltitudeError) {
                EXPECT_EQ(got, Never) << "the Sun misses it by " << margin << "\"";
            }
            continue;
        }
        ++tally.events;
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
        tally.worst[place] = std::fmax(tally.worst[place], diff);
    }
}

// Every event where the ephemeris has one, within seconds wherever the Sun crosses the depression
// briskly (everywhere at mid-latitudes) and within a minute at the polar transitions; Never where
// it has none.
TEST_F(SunEventsFar, EveryDatesOwnEventOrNever) {
    const auto rows = testing::ReadCsvRows(ORV_SOURCE_DIR "/tests/fixtures/sun_events_far.csv");
    ASSERT_EQ(rows.size(), 2787u) << "fixture missing or changed";
    Tally tally;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 5u + 2 * std::size(kColumns));
        SetPlaceOfRow(row);
        CheckEventsOfRow(row, 5, std::stod(row[4]), tally);
    }
    EXPECT_EQ(tally.events, 17467);
    EXPECT_EQ(tally.nevers, 4829);
    tally.Record(*this);
}

// Where the standard zone lies more than 12 hours from the place's mean time (Apia, Kiritimati and
// the Chatham Islands lie west of 180 degrees and keep a clock of the far east, Attu lies east of
// it and keeps Alaska's), the clock's date and the local mean date differ: a date's events, noon
// and midnight are those of the apparent day whose noon falls on that date of the clock, within
// the same tolerance (tests/fixtures/make_sun_events_clock_date.py, PyEphem, every second date of
// a year).
TEST_F(SunEventsFar, EventsOfTheClocksDateWhereTheZoneCrossesTheDateLine) {
    const auto rows = testing::ReadCsvRows(ORV_SOURCE_DIR "/tests/fixtures/sun_events_clock_date.csv");
    ASSERT_EQ(rows.size(), 732u) << "fixture missing or changed";
    Tally tally;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 7u + 2 * std::size(kColumns));
        SetPlaceOfRow(row);
        const double day = std::stod(row[4]);
        SCOPED_TRACE(row[0] + " " + row[4]);
        const double noon = Midday(day + 0.2);
        EXPECT_GE(noon, day);
        EXPECT_LT(noon, day + 1);
        EXPECT_NEAR(noon, day + std::stod(row[6]) * kSecond, kTimeError * kSecond);
        EXPECT_NEAR(Midnight(day + 0.8), day + std::stod(row[5]) * kSecond, kTimeError * kSecond);
        CheckEventsOfRow(row, 7, day, tally);
    }
    EXPECT_EQ(tally.events, 5783);
    EXPECT_EQ(tally.nevers, 73);
    tally.Record(*this);
}

}  // namespace
}  // namespace orv
