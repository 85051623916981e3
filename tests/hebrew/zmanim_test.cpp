/*
 * Tests the zmanim functions. Events from the deepest dawn to the deepest dusk must come in
 * strictly increasing order and fall on the asked date, and depressions that are never reached
 * must report Never. ZmanToStandard's seasonal hours are checked against midnight, sunrise, midday
 * and sunset. The tests also cover planetary hours (mazzal) and DayTitle with StripParen. Each
 * test starts from reset globals in Jerusalem, and the functions read CurrentLocation, so tests
 * that reassign it change every later call within that test.
 */
#include "almanac/startup_state.h"
#include "hebrew/zmanim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "astro/sun_events.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/state.h"
#include "hebrew/names.h"

namespace orv {
namespace {

class Zmanim : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        CurrentLocation = MakeLocation("Jerusalem", "Jerusalem, Israel", 31.7778, 35.2344, 0, 2.0);
    }
};

// Shorthand that turns a Gregorian date into a fixed day number.
double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

// In order, from the deepest dawn to the deepest dusk, all on the asked date of the locale's clock,
// also where the zone lies across the date line from the place (Apia at UT+13, Kiritimati at
// UT+14, the Chatham Islands at UT+12:45), where the clock runs a date ahead of local mean time.
TEST_F(Zmanim, TheEightEventsInTheirOrder) {
    const Location places[] = {CurrentLocation, MakeLocation("Apia", "Apia", -13.8333, -171.7667, 0, 13.0),
                               MakeLocation("Kiritimati", "Kiritimati", 1.8721, -157.4278, 0, 14.0),
                               MakeLocation("Chatham", "Chatham Islands", -43.9535, -176.5597, 0, 12.75)};
    for (const Location& place : places) {
        CurrentLocation = place;
        // Mid-January plus the equinoxes and solstices of 2024, to cover short days, long days and
        // the days between.
        for (const double day : {G(2024, 1, 15), G(2024, 3, 20), G(2024, 6, 21), G(2024, 9, 22), G(2024, 12, 21)}) {
            SCOPED_TRACE(place.ShortName + " " + std::to_string(day));
            // Ten moments: two dawn depressions, recognition, sunrise, sunset and five dusk
            // depressions.
            const double order[] = {Dawn19Deg46(day), Dawn16Deg02(day), JewishRecognition(day), Sunrise(day),
                                    Sunset(day),      Dusk4Deg40(day),  Dusk5Deg55(day),        Dusk8Deg30(day),
                                    Dusk16Deg02(day), Dusk19Deg46(day)};
            // The check starts at 1 so that each moment is compared with the one before it.
            for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(order[i - 1], order[i]) << i;
            EXPECT_EQ(std::floor(order[0]), day);
            EXPECT_EQ(std::floor(order[9]), day);
            // Seasonal hour 12 is midday, which must also stay on the asked date.
            EXPECT_EQ(std::floor(ZmanToStandard(day, 12)), day);
        }
    }
}

// At the June solstice the Sun at 55°N sinks at most about 90 − 55 − 23.44 ≈ 11.56° below the
// horizon. Depressions of 16°02' and 19°46' are never reached, while 4°40', 5°55' and 8°30' are.
TEST_F(Zmanim, DeepDepressionsNeverHappenAt55NorthInJune) {
    CurrentLocation = MakeLocation("North", "55 N", 55, 10, 0, 1.0);
    const double day = G(2024, 6, 21);
    EXPECT_EQ(Dawn16Deg02(day), Never);
    EXPECT_EQ(Dawn19Deg46(day), Never);
    EXPECT_EQ(Dusk16Deg02(day), Never);
    EXPECT_EQ(Dusk19Deg46(day), Never);
    EXPECT_NE(Dusk4Deg40(day), Never);
    EXPECT_NE(Dusk5Deg55(day), Never);
    EXPECT_NE(Dusk8Deg30(day), Never);
    EXPECT_NE(JewishRecognition(day), Never);
}

TEST_F(Zmanim, SeasonalHoursMeetTheSunEvents) {
    for (const double day : {G(2024, 1, 15), G(2024, 6, 21)}) {
        SCOPED_TRACE(day);
        // Seasonal hours are numbered 0 for midnight, 6 for sunrise, 12 for midday, 18 for sunset
        // and 24 for the next midnight.
        EXPECT_DOUBLE_EQ(ZmanToStandard(day, 0), Midnight(day));
        EXPECT_NEAR(ZmanToStandard(day, 6), Sunrise(day), 1e-9);
        EXPECT_DOUBLE_EQ(ZmanToStandard(day, 12), Midday(day));
        EXPECT_NEAR(ZmanToStandard(day, 18), Sunset(day), 1e-9);
        EXPECT_NEAR(ZmanToStandard(day, 24), Midnight(day + 1), 1e-9);
        // Hour 9 lies three sixths of the sunrise-to-midday span before midday.
        EXPECT_NEAR(ZmanToStandard(day, 9), Midday(day) - 3 * (Midday(day) - Sunrise(day)) / 6, 1e-9);
        // The tenth sundial hour begins four daytime hours after sunrise.
        EXPECT_NEAR(TenthSundialHour(day), Sunrise(day) + 4 * DaytimeTemporalHour(day), 1e-9);
        // Near sunrise and sunset the longer of the neighbouring hours counts.
        EXPECT_NEAR(ZmanToStandard(day, 5), Sunrise(day) - std::max(PreDawnTemporalHour(day), MorningTemporalHour(day)),
                    1e-9);
        // Hour 19 uses the longer of the afternoon and evening hours, just as hour 5 does on the
        // morning side.
        EXPECT_NEAR(ZmanToStandard(day, 19),
                    Sunset(day) + std::max(AfternoonTemporalHour(day), EveningTemporalHour(day)), 1e-9);
        // Night hours are counted forward from midnight before dawn and backward from the next
        // midnight in the evening.
        EXPECT_NEAR(ZmanToStandard(day, 3), Midnight(day) + 3 * PreDawnTemporalHour(day), 1e-9);
        EXPECT_NEAR(ZmanToStandard(day, 21), Midnight(day + 1) - 3 * EveningTemporalHour(day), 1e-9);
    }
}

TEST_F(Zmanim, SeasonalHoursWithoutASunrise) {
    CurrentLocation = MakeLocation("Polar", "80 N", 80, 15, 0, 1.0);
    const double day = G(2024, 12, 21);
    // Every hour that is reckoned from sunrise or sunset is Never; midday and midnight are still
    // found.
    for (const double h : {3.0, 6.0, 9.0, 15.0, 18.0, 21.0}) EXPECT_EQ(ZmanToStandard(day, h), Never) << h;
    EXPECT_NE(ZmanToStandard(day, 12), Never);
    EXPECT_NE(ZmanToStandard(day, 0), Never);
}

TEST_F(Zmanim, PlanetaryHours) {
    struct Case { double moment; int32_t mazzal; const char* name; };
    const Case cases[] = {
        {G(2024, 6, 22) + 0.75, 6, "Kochav (Mercury)"},   // Saturday 18:00
        {G(2024, 6, 23) + 0.25, 4, "Chamah (Sun)"},       // Sunday 06:00
        {G(2024, 6, 25) + 0.75, 1, "Shabbtai (Saturn)"},  // Tuesday 18:00
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MomentToMazzal(c.moment), c.mazzal);
        EXPECT_EQ(MomentToMazzalName(c.moment), c.name);
        // Each later hour steps the mazzal by one and wraps from 7 to 1: mazzal 6 plus 2 hours
        // gives (5+2)%7+1 = 1. Sampling at the middle of each hour keeps the checks off the
        // boundaries.
        for (int h = 1; h <= 8; ++h) EXPECT_EQ(MomentToMazzal(c.moment + (h + 0.5) / 24), (c.mazzal - 1 + h) % 7 + 1);
    }
}

TEST_F(Zmanim, DayTitles) {
    HebrewDayRecord day;
    day.Weekday = 3;
    // A weekday with no observance has no title in either form.
    EXPECT_EQ(DayTitle(day, false), "");
    EXPECT_EQ(DayTitle(day, true), "");
    day.MinorFestivals = "Lag B'Omer (33rd day of the Omer)";
    EXPECT_EQ(DayTitle(day, false), "");
    EXPECT_EQ(DayTitle(day, true), "Lag B'Omer");
    day.Fasts = "Ta'anit Bechorot (Fast of Firstborn)";
    // The short form names only a category, and a minor festival alone has none. The full form
    // drops the parenthesised part.
    EXPECT_EQ(DayTitle(day, false), "Fast");
    EXPECT_EQ(DayTitle(day, true), "Ta'anit Bechorot");
    day.YomTov = "Passover 1";
    EXPECT_EQ(DayTitle(day, false), "Yom Tov");
    day.Weekday = 7;
    // Shabbat takes precedence over Yom Tov, which takes precedence over Fast.
    EXPECT_EQ(DayTitle(day, false), "Shabbat");
    // The full form joins Shabbat and the festival with ", ".
    EXPECT_EQ(DayTitle(day, true), "Shabbat, Passover 1");
    HebrewDayRecord shabbat;
    shabbat.Weekday = 7;
    shabbat.SpecialShabbat = "Zachor";
    EXPECT_EQ(DayTitle(shabbat, true), "Shabbat Zachor");
    // A text that starts with a space before its parenthesis, and a text with no parenthesis, come
    // back unchanged.
    EXPECT_EQ(StripParen(" (x) y"), " (x) y");
    EXPECT_EQ(StripParen("a"), "a");
}

}  // namespace
}  // namespace orv
