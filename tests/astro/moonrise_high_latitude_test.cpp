// Moonrise and moonset where the Moon's day is short or long: every crossing of the horizon that a
// fine scan of the Moon's altitude finds on a date is shown, "never" only on dates without one,
// and a shown time is a real crossing of the horizon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "almanac/startup_state.h"
#include "astro/moon_coordinates.h"
#include "astro/moon_test_support.h"
#include "astro/moonrise.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"

namespace orv {
namespace {

using testing::Minute;

constexpr double kSecond = 1.0 / 86400;

class MoonriseHighLatitudeTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }

    static void PlaceAt(double latitude, double longitude, double zone) {
        CurrentLocation = MakeLocation("Test", "Test observer", latitude, longitude, 0, zone, true);
        AdjustDSTChecked = false;
        AdjustDSTEnabled = false;
    }
};

// The rises and sets of one local date (standard time, no daylight saving) found by sampling the
// observed altitude at every Step from the date's midnight to the next: a crossing lies between
// two samples on either side of the horizon, and is given as their midpoint.
struct ScannedDay {
    std::vector<double> rises;
    std::vector<double> sets;
};
ScannedDay ScanDate(double date, double step) {
    ScannedDay day;
    const double start = StandardToUniversal(date);
    const int samples = static_cast<int>(std::lround(1 / step));
    double before = lunar::ObservedAltitude(start);
    for (int i = 1; i <= samples; ++i) {
        const double t = start + i * step;
        const double alt = lunar::ObservedAltitude(t);
        if ((before > 0) != (alt > 0)) (alt > 0 ? day.rises : day.sets).push_back(t - step / 2);
        before = alt;
    }
    return day;
}

// Checks one event of Date against the scan: shown exactly when the scan found one, on Date, the
// Moon on the far side of the horizon a second after it and on the near side a second before,
// and within Step of a crossing the scan found.
void ExpectEvent(double date, double shown, const std::vector<double>& scanned, bool rising, double step) {
    SCOPED_TRACE(rising ? "rise" : "set");
    if (shown == Never) {
        EXPECT_TRUE(scanned.empty()) << "the Moon crosses the horizon, yet never is shown";
        return;
    }
    EXPECT_EQ(Floor(shown), date);
    const double ut = StandardToUniversal(shown);
    const double before = lunar::ObservedAltitude(ut - kSecond);
    const double after = lunar::ObservedAltitude(ut + kSecond);
    EXPECT_EQ(after > 0, rising) << "altitude " << after << " a second after";
    EXPECT_EQ(before > 0, !rising) << "altitude " << before << " a second before";
    if (scanned.empty()) return;  // an appearance shorter than the scan's step
    double nearest = 1;
    for (double t : scanned) nearest = std::min(nearest, std::abs(t - ut));
    EXPECT_LE(nearest, step);
}

// A year of dates at places where the search from the day's estimate alone misses about
// one event in twenty: north of the Arctic circle, on Svalbard and on the Antarctic coast, and near
// both poles, where the Moon is up or down for two weeks at a time and moves slowly.
struct HighPlace {
    const char* name;
    double latitude, longitude, zone;
    double step;  // the scan's step; the Moon's altitude near a pole changes slowly
};

class EveryCrossingTest : public MoonriseHighLatitudeTest, public ::testing::WithParamInterface<HighPlace> {};

TEST_P(EveryCrossingTest, EveryCrossingOfAYearIsShownAndNeverOnlyWithoutOne) {
    const HighPlace& place = GetParam();
    PlaceAt(place.latitude, place.longitude, place.zone);
    const double first = GregorianToFixed(2025, 1, 1);
    int rises = 0;
    int sets = 0;
    for (int i = 0; i < 366; ++i) {
        const double date = first + i;
        SCOPED_TRACE("day " + std::to_string(i) + " of 2025");
        const ScannedDay scan = ScanDate(date, place.step);
        ExpectEvent(date, lunar::MoonriseDST(date), scan.rises, true, place.step);
        ExpectEvent(date, lunar::MoonsetDST(date), scan.sets, false, place.step);
        rises += !scan.rises.empty();
        sets += !scan.sets.empty();
    }
    // The places see the Moon rise and set at least once a month, and stay up or down on other
    // dates.
    EXPECT_GE(rises, 12);
    EXPECT_GE(sets, 12);
    EXPECT_LT(rises, 366);
}

INSTANTIATE_TEST_SUITE_P(HighLatitudes, EveryCrossingTest,
                         ::testing::Values(HighPlace{"Tromso", 69.65, 18.96, 1, Minute},
                                           HighPlace{"Longyearbyen", 78.2, 15.6, 1, Minute},
                                           HighPlace{"South69", -69, 0, 0, Minute},
                                           HighPlace{"North89", 89, 0, 0, 10 * Minute},
                                           HighPlace{"South89", -89, 0, 0, 10 * Minute}),
                         [](const ::testing::TestParamInfo<HighPlace>& p) { return std::string(p.param.name); });

// Two dates at Tromso on which the Moon is up for a short while in the afternoon (checked against
// two independent ephemerides): it rises at 13:27 and sets at 15:11 on 2 January 2025, and rises
// at 14:32 on 15 January 2025, on the clock one hour ahead of universal time.
TEST_F(MoonriseHighLatitudeTest, ShortAfternoonAppearancesAtTromso) {
    PlaceAt(69.65, 18.96, 1);
    const struct {
        int day;
        bool rising;
        int hour, minute;
    } cases[] = {{2, true, 13, 27}, {2, false, 15, 11}, {15, true, 14, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + (c.rising ? " rise" : " set"));
        const double date = GregorianToFixed(2025, 1, static_cast<int16_t>(c.day));
        const double shown = c.rising ? lunar::MoonriseDST(date) : lunar::MoonsetDST(date);
        EXPECT_NEAR(shown, date + c.hour / 24.0 + c.minute * Minute, Minute);
    }
}

}  // namespace
}  // namespace orv
