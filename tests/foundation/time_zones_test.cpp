/*
 * Tests the daylight-saving rules and the clock conversions through shared global state. Each test
 * starts from the reset start-up state with New York as the current location, then changes
 * CurrentLocation, the DST check boxes or the Yom Kippur link as a case needs. Switch moments are
 * day numbers plus 2.0/24, that is 02:00 on the switch day, and isDaylightSavingTime compares a
 * moment with them. The conversions shift a moment by the zone, the longitude or the equation of
 * time, and pass Never through unchanged.
 */
#include "almanac/startup_state.h"
#include "foundation/time_zones.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "astro/apparent_time.h"
#include "astro/solar.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/state.h"

namespace orv {
namespace {

class TimeZones : public ::testing::Test {
protected:
    void SetUp() override {
        // Restores whatever an earlier test changed in the shared state, such as the location, the
        // check boxes or the link, so that the result of a test does not depend on the order in
        // which tests run.
        ResetSharedState();
        // The zone of -5.0 hours and the longitude of -74.006 are the numbers ClockConversions
        // checks against. For example, UniversalToStandard subtracts 5/24 of a day.
        CurrentLocation = MakeLocation("NY", "New York", 40.7128, -74.006, 10, -5.0);
    }
};

// Gives the fixed day number of a Gregorian date as a double, so that a fraction added to it is a
// time of day.
double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

TEST_F(TimeZones, SwitchDaysOfBothRules) {
    const Location israel = MakeLocation("Jerusalem", "Jerusalem, Israel", 31.7778, 35.2344, 800, 2.0);
    struct Case { bool inIsrael; int32_t year; double start; double end; };
    const Case cases[] = {
        {false, 2006, G(2006, 4, 2), G(2006, 10, 29)},
        {false, 2007, G(2007, 3, 11), G(2007, 11, 4)},
        {false, 1990, G(1990, 4, 1), G(1990, 10, 28)},
        {false, 2024, G(2024, 3, 10), G(2024, 11, 3)},
        {true, 2012, G(2012, 3, 30), G(2012, 9, 23)},   // Yom Kippur 5773: Wednesday 26 September
        {true, 2013, G(2013, 3, 29), G(2013, 10, 27)},
        {true, 2005, G(2005, 4, 1), G(2005, 10, 9)},    // Yom Kippur 5766: Thursday 13 October
        {true, 2024, G(2024, 3, 29), G(2024, 10, 27)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // All northern cases come before the Israeli ones, because the location is switched to
        // Jerusalem at the first Israeli case and never switched back.
        if (c.inIsrael) CurrentLocation = israel;
        // Both switches fall at 02:00, so each expected moment is the day number plus 2/24 of a
        // day.
        EXPECT_EQ(DSTStart(c.year), c.start + 2.0 / 24);
        EXPECT_EQ(DSTEnd(c.year), c.end + 2.0 / 24);
    }
}

// Israel's old rule counts back from Yom Kippur, which only the Hebrew calendar knows; without its
// link the rule fails loudly rather than ending daylight time on another rule's day.
TEST_F(TimeZones, IsraelsOldRuleWithoutTheHebrewLink) {
    CurrentLocation = MakeLocation("Jerusalem", "Jerusalem, Israel", 31.7778, 35.2344, 800, 2.0);
    ASSERT_TRUE(YomKippurLink.Installed());  // the start-up state installs it
    // With the link removed, only the Israeli rule that needs Yom Kippur throws, as the next four
    // checks show.
    YomKippurLink.Install(nullptr);
    EXPECT_THROW(DSTEnd(2005), std::logic_error);
    EXPECT_THROW(DSTEnd(2012), std::logic_error);
    EXPECT_EQ(DSTEnd(2013), G(2013, 10, 27) + 2.0 / 24);  // the newer rule never needed the link
    EXPECT_EQ(DSTStart(2005), G(2005, 4, 1) + 2.0 / 24);  // nor the start
    // The reset reinstalls the link, so the 2005 end is again Sunday 9 October, the Sunday before
    // Yom Kippur on 13 October.
    ResetSharedState();
    EXPECT_EQ(DSTEnd(2005), G(2005, 10, 9) + 2.0 / 24);
}

TEST_F(TimeZones, DaylightTimeIsInForceBetweenTheSwitches) {
    // These are the New York switch days of 2007. The cases probe each side of 02:00 on both days:
    // at 01:54 on the end day, daylight time is still in force.
    const double start = G(2007, 3, 11), end = G(2007, 11, 4);
    struct Case { double moment; bool dst; };
    const Case cases[] = {
        {start, true},                       // a bare day number is judged at its noon
        {end, false},
        {start - 1, false},
        {end - 1, true},
        {start + 1.9 / 24, false},           // 01:54 on the start day
        {start + 2.0 / 24, true},            // 02:00
        {end + 1.9 / 24, true},
        {end + 2.0 / 24, false},
        {G(2007, 7, 1) + 0.3, true},
        {G(2007, 1, 1) + 0.3, false},
    };
    // Streams the moment when a check fails, so that the failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(isDaylightSavingTime(c.moment), c.dst) << c.moment;
}

TEST_F(TimeZones, SouthernLocalesInvertThePeriod) {
    // For this southern location the expected results are the reverse of New York's: daylight time
    // is in force in January and November, but not in July.
    CurrentLocation = MakeLocation("Melbourne", "Melbourne Harbour Control", -37.82, 144.93, 0, 10.0);
    EXPECT_TRUE(isDaylightSavingTime(G(2020, 1, 1)));
    EXPECT_FALSE(isDaylightSavingTime(G(2020, 7, 1)));
    EXPECT_FALSE(isDaylightSavingTime(G(2020, 3, 8)));   // the northern start day is the southern end
    EXPECT_TRUE(isDaylightSavingTime(G(2020, 11, 1)));
}

// Each of the three conditions is switched off alone while the others are restored, which shows
// that any one of them suffices to suppress daylight time.
TEST_F(TimeZones, DaylightTimeNeedsTheCheckBoxAndClockTime) {
    const double summer = G(2007, 7, 1) + 0.5;
    ASSERT_TRUE(isDaylightSavingTime(summer));
    AdjustDSTChecked = false;
    EXPECT_FALSE(isDaylightSavingTime(summer));
    AdjustDSTChecked = true;
    AdjustDSTEnabled = false;
    EXPECT_FALSE(isDaylightSavingTime(summer));
    AdjustDSTEnabled = true;
    // This location is otherwise like New York, but its trailing flags alone make the summer
    // moment standard time.
    CurrentLocation = MakeLocation("x", "x", 40.7, -74, 0, -5.0, false, true, true);
    EXPECT_FALSE(isDaylightSavingTime(summer));
}

TEST_F(TimeZones, ClockConversions) {
    const double m = G(2007, 7, 1) + 0.25;
    EXPECT_DOUBLE_EQ(UniversalToStandard(m), m - 5.0 / 24);
    EXPECT_DOUBLE_EQ(StandardToUniversal(UniversalToStandard(m)), m);
    EXPECT_DOUBLE_EQ(StandardToDaylight(m), m + 1.0 / 24);
    EXPECT_DOUBLE_EQ(DaylightToStandard(m), m - 1.0 / 24);
    // In January no daylight time is in force, so StandardToDaylight returns the moment unchanged.
    EXPECT_DOUBLE_EQ(StandardToDaylight(G(2007, 1, 1) + 0.25), G(2007, 1, 1) + 0.25);
    // Degrees of longitude over 360 give a fraction of a day. Here -74.006/360 is about -0.2056
    // day, so local mean time runs about 4 h 56 min behind universal time.
    EXPECT_DOUBLE_EQ(UniversalToLocal(m), m - 74.006 / 360);
    EXPECT_DOUBLE_EQ(LocalToUniversal(UniversalToLocal(m)), m);
    // Adding back the longitude and then subtracting the zone gives 0.2056 - 0.2083, about -0.0028
    // day, or roughly 4 minutes.
    EXPECT_DOUBLE_EQ(LocalToStandard(m), m + 74.006 / 360 - 5.0 / 24);
    // Apparent and mean time differ by the equation of time (taken without iteration).
    EXPECT_DOUBLE_EQ(LocalToApparent(m), m + EquationOfTime(m + 74.006 / 360));
    // In both directions, the equation of time is evaluated at the universal moment, which is the
    // local moment plus 74.006/360.
    EXPECT_DOUBLE_EQ(ApparentToLocal(m), m - EquationOfTime(m + 74.006 / 360));
    EXPECT_DOUBLE_EQ(ApparentToUniversal(m), ApparentToLocal(m) + 74.006 / 360);
    // Around 3 November the equation of time is near its yearly maximum of 16.4 minutes.
    const double nov = G(2007, 11, 3) + 0.5;
    // A fraction of a day times 1440 gives minutes, and the check allows a tolerance of 0.1
    // minute.
    EXPECT_NEAR((LocalToApparent(nov) - nov) * 1440, 16.4, 0.1);
}

TEST_F(TimeZones, NeverPassesThrough) {
    // Each conversion here returns Never as it is, so an event that does not happen stays that way
    // after conversion.
    EXPECT_EQ(UniversalToStandard(Never), Never);
    EXPECT_EQ(StandardToUniversal(Never), Never);
    EXPECT_EQ(StandardToDaylight(Never), Never);
    EXPECT_EQ(DaylightToStandard(Never), Never);
    EXPECT_EQ(UniversalToLocal(Never), Never);
    EXPECT_EQ(LocalToUniversal(Never), Never);
    EXPECT_EQ(LocalToStandard(Never), Never);
}

TEST_F(TimeZones, SwitchNotice) {
    const double start = DSTStart(2007);
    // The notice takes the calendar date and the 02:00 clock time from the moment that DSTStart
    // returns.
    EXPECT_EQ(DSTSwitchText(start, true),
              "Switch to Daylight Saving Time on " + FixedToGregorianString(G(2007, 3, 11)) + " at 02:00 h");
    EXPECT_EQ(DSTSwitchText(DSTEnd(2007), false),
              "Switch to Standard Time on " + FixedToGregorianString(G(2007, 11, 4)) + " at 02:00 h");
}

}  // namespace
}  // namespace orv
