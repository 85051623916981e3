// The astronomical ("Uniform", WCC 1997) Easter rule: the first Sunday after the first full moon
// after the northward equinox, the full moon dated by Jerusalem's sundial.
#include <gtest/gtest.h>

#include "almanac/startup_state.h"
#include "astro/time_scales.h"
#include "fixtures/csv_rows.h"
#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "solar/gregorian_holidays.h"
#include "solar/orthodox.h"
#include "solar/solar_state.h"

namespace orv {
namespace {

class AstroEasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        BuildPresets();
        CurrentLocation = Presets[kPresetGreenwich];
    }
    void TearDown() override { ResetSharedState(); }
};

double Greg(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

double ParseDay(const std::string& s) {
    testing_support::IsoDate date;
    EXPECT_TRUE(testing_support::ParseIsoDate(s, date)) << s;
    return Greg(date.year, date.month, date.day);
}

// python3-ephem's paschal full moons, made once by tests/fixtures/make_astro_easter_fixture.py.
// Years whose full moon lies within 15 minutes of an apparent midnight or of the equinox are left
// out: two ephemerides may put those on either side.
TEST_F(AstroEasterTest, PaschalMoonEqualsIndependentEphemeris) {
    const auto rows = testing_support::ReadCsvRows(ORV_SOURCE_DIR "/tests/fixtures/astro_easter_ephem.csv");
    ASSERT_FALSE(rows.empty()) << "fixture missing";
    int compared = 0;
    for (const auto& cells : rows) {
        ASSERT_EQ(cells.size(), 4u);
        if (std::stoi(cells[3]) < 15) continue;
        const int32_t year = std::stoi(cells[0]);
        EXPECT_EQ(AstroPaschalMoon(year), ParseDay(cells[1])) << year;
        EXPECT_EQ(EasterSunday(year, true), ParseDay(cells[2])) << year;
        ++compared;
    }
    EXPECT_GT(compared, 190);
    EXPECT_EQ(CurrentLocation.ShortName, "Greenwich");  // the locale is given back
}

TEST_F(AstroEasterTest, PublishedUniformEasters) {
    // The years where the astronomical rule and the Gregorian computus part.
    EXPECT_EQ(EasterSunday(2019, true), Greg(2019, 3, 24));
    EXPECT_EQ(EasterSunday(2019, false), Greg(2019, 4, 21));
    EXPECT_EQ(EasterSunday(2038, true), Greg(2038, 3, 28));
    EXPECT_EQ(EasterSunday(2024, true), Greg(2024, 3, 31));
    UniformEaster = true;  // the option alone switches the rule
    EXPECT_EQ(EasterSunday(2019, false), Greg(2019, 3, 24));
    EXPECT_EQ(OrthodoxEaster(2019), Greg(2019, 3, 24));
}

TEST_F(AstroEasterTest, UniformEasterNamesTheFeasts) {
    UniformEaster = true;
    const GregorianRecord easter = FixedToGregorian(Greg(2024, 3, 31), true);
    EXPECT_EQ(easter.HolidayKind, HolidayChristian);
    EXPECT_EQ(easter.HolidayName, "Easter");
    EXPECT_EQ(easter.EventText, "Uniform Easter");
    const GregorianRecord palm = FixedToGregorian(Greg(2019, 3, 17), true);
    EXPECT_EQ(palm.EventText, "Uniform Palm Sunday, St. Patrick's Day");
    const JulianRecord julian = FixedToJulian(Greg(2019, 3, 24), true, false);
    EXPECT_EQ(julian.EventText, "Uniform Easter");
}

TEST_F(AstroEasterTest, InJerusalemNothingSwitches) {
    CurrentLocation = Presets[kPresetJerusalem];
    EXPECT_EQ(AstroPaschalMoon(2019), Greg(2019, 3, 21));
    EXPECT_EQ(CurrentLocation.ShortName, "Jerusalem");
}

TEST_F(AstroEasterTest, CacheFollowsDeltaT) {
    AstroPaschalMoonCache = {true, 2019, 12345};  // a value only the cache can give
    GregorianPaschalMoonCache = {true, 2019, 54321};
    SetDeltaTDisabled(true);
    EXPECT_EQ(AstroPaschalMoon(2019), Greg(2019, 3, 21));
    EXPECT_EQ(GregorianPaschalMoon(2019), 54321);  // the computus does not depend on Delta T
}

TEST_F(AstroEasterTest, CacheFollowsTheNumbering) {
    EXPECT_EQ(AstroPaschalMoon(2019), Greg(2019, 3, 21));
    ApplyFixedDayNumbering(Greg(2001, 1, 1), 1, "1 January 2001");
    EXPECT_EQ(AstroPaschalMoon(2019), Greg(2019, 3, 21));
    EXPECT_EQ(EasterSunday(2019, true), Greg(2019, 3, 24));
}

}  // namespace
}  // namespace orv
