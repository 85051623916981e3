/*
 * Tests the text produced for moments, which are day counts whose fraction is the time of day.
 * Each numbered style is checked in both its long and compact form, and the file also covers
 * durations, angles, temporal hours and Orbital/RAY years. Most tests feed tables of cases through
 * ExpectStyles. The fixture clears shared state around every test, because the temporal-hour test
 * writes the global TemporalHourFormat.
 */
#include "almanac/startup_state.h"
#include "foundation/time_text.h"

#include <gtest/gtest.h>

#include "astro/seasons.h"
#include "astro/time_panel_text.h"
#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {
namespace {

// Resetting in both SetUp and TearDown keeps a global set by one test, such as TemporalHourFormat,
// from changing the results of the next test.
class TimeText : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

// Converts a clock reading to a fraction of a day, e.g. Clock(12, 0, 0) = 43200 / 86400 = 0.5.
double Clock(double h, double m, double s) { return (h * 3600 + m * 60 + s) / 86400; }

struct StyleCase {
    double moment;
    int32_t style;
    const char* longText;
    const char* compactText;
};

// Each case is checked twice, with compact false and then true, and the style and moment are
// streamed into any failure message.
void ExpectStyles(const std::vector<StyleCase>& cases) {
    for (const StyleCase& c : cases) {
        EXPECT_EQ(TimeString(c.moment, c.style, false), c.longText) << "style " << c.style << " at " << c.moment;
        EXPECT_EQ(TimeString(c.moment, c.style, true), c.compactText) << "style " << c.style << " at " << c.moment;
    }
}

TEST_F(TimeText, EveryStyleAtFiveOhThree) {
    // In styles 5 and 6, the 7.4 s past 5:03 is 2.22 parts (one part is 10/3 s). That gives 2
    // parts, and 0.22 × 76 moments per part = 16.7, which rounds to 17. The 76 follows from
    // 1969920 moments / 25920 parts per day. In style 7, 187.4 s gives 56.2, so 56 parts.
    const double t = Clock(5, 3, 7.4);
    ExpectStyles({
        {t, 0, "05:03:07", "05:03:07"},
        {t, 1, "5h 3m 7s", "5h 3m 7s"},
        {t, 2, "05:03", "05:03"},
        {t, 3, "05h 03m", "05h 03m"},
        {t, 4, "5h 3m", "5h 3m"},
        {t, 5, "5 hours 3 minutes 2 parts", "5h 3m 2p"},
        {t, 6, "5 hours 3 minutes 2 parts 17 moments", "5h 3m 2p 17r"},
        {t, 7, "5 hours 56 parts", "5h 56p"},
        {t, 8, "5 hours 56 parts 17 moments", "5h 56p 17r"},
        {t, 9, "5:03", "5:03"},
        {t, 14, "5h 3m 7.4s", "5:03:07.4"},
    });
    // 187 s gives 56.1 parts shown as 56, 187 / 60 = 3.117 minutes shown as 3.12, and 187 / 3600 =
    // 0.052 hours shown as 0.05.
    const double u = Clock(0, 3, 7);
    ExpectStyles({
        {u, 10, "56 parts", "56p"},
        {u, 11, "187 seconds", "187s"},
        {u, 12, "3.12 minutes", "3.12m"},
        {u, 13, "0.05 hours", "0.05h"},
    });
}

TEST_F(TimeText, RoundingUpToMidnightShowsMidnight) {
    // Styles that round to whole seconds carry 59.6 s up to 86400 s and wrap to midnight. Style 6
    // does not wrap: 59.6 s is 17.88 parts, so 17 parts and 0.88 × 76 = 66.9, which rounds to 67
    // moments.
    const double t = Clock(23, 59, 59.6);
    ExpectStyles({
        {t, 0, "00:00:00", "00:00:00"},
        {t, 1, "0s", "0s"},
        {t, 2, "00:00", "00:00"},
        {t, 6, "23 hours 59 minutes 17 parts 67 moments", "23h 59m 17p 67r"},
        {t, 14, "23h 59m 59.6s", "23:59:59.6"},
        {Clock(23, 59, 59.9999), 12, "0 minutes", "0m"},
        {Clock(23, 59, 59.9999), 13, "0 hours", "0h"},
    });
}

// At noon, styles 1, 6, 7 and 8 drop zero components. Style 4 keeps a trailing space, and style 5
// still prints "0 minutes". A count of exactly 1 takes the singular word.
TEST_F(TimeText, NoonAndSingularWords) {
    ExpectStyles({
        {0.5, 1, "12h", "12h"},
        {0.5, 4, "12h ", "12h "},
        {0.5, 5, "12 hours 0 minutes", "12h 0m"},
        {0.5, 6, "12 hours", "12h"},
        {0.5, 7, "12 hours", "12h"},
        {0.5, 8, "12 hours", "12h"},
        {0.5, 14, "12h 0m 0.0s", "12:00:00.0"},
        {Clock(1, 1, 1), 5, "1 hour 1 minute", "1h 1m"},
        {Clock(1, 1, 1), 1, "1h 1m 1s", "1h 1m 1s"},
        {Clock(1, 1, 1), 14, "1h 1m 1.0s", "1:01:01.0"},
        {Clock(1, 0, 0), 7, "1 hour", "1h"},
        {Clock(0, 0, 10.0 / 3), 6, "0 hours 1 part", "0h 1p"},         // 1 part = 3 1/3 seconds
        {Clock(0, 1, 0) + 1.0 / 1969920, 6, "0 hours 1 minute 1 moment", "0h 1m 1r"},
        {1.0 / 25920, 10, "1 part", "1p"},
        {1.0 / 86400, 11, "1 second", "1s"},
        {1.0 / 1440, 12, "1 minute", "1m"},
        {1.0 / 24, 13, "1 hour", "1h"},
        {0, 1, "0s", "0s"},
        {Clock(0, 5, 0), 1, "5m", "5m"},
        {Clock(2, 0, 0), 4, "2h ", "2h "},
    });
}

// The whole-day part is dropped and negative moments wrap forward: -0.25 leaves 0.75 (18:00), and
// -1000.75 leaves 0.25 (06:00).
TEST_F(TimeText, WholeDaysAndNegativeMomentsGiveTheTimeOfDay) {
    ExpectStyles({
        {737610.75, 0, "18:00:00", "18:00:00"},
        {-0.25, 0, "18:00:00", "18:00:00"},
        {-1000.75, 2, "06:00", "06:00"},
        {4382544.5, 9, "12:00", "12:00"},
    });
}

// The decimal styles print their value as the general number text of a double, for every value
// they can produce.
TEST_F(TimeText, DecimalStylesPrintTheGeneralNumberText) {
    // 144000 = 1440 minutes × 100, so k covers every hundredth of a minute in a day.
    for (int64_t k = 0; k < 144000; ++k) {
        const double minutes = k / 100.0;
        // A moment whose minutes round to exactly k hundredths.
        const double moment = 5 + (k + 0.25) / 100.0 / 1440;
        // The extra 0.25 hundredth places the moment inside the rounding interval of k, away from
        // the halfway point, so rounding lands exactly on k.
        ASSERT_EQ(TimeString(moment, 12, true), NumberText(minutes) + "m") << k;
        // Hours go up to only 2400 hundredths, which is 24 hours.
        if (k < 2400) {
            ASSERT_EQ(TimeString(5 + (k + 0.25) / 100.0 / 24, 13, true), NumberText(k / 100.0) + "h") << k;
        }
    }
}

// Never and -Never print "never" for every style tried here, even the unlisted 99, while an
// ordinary moment in style 15 or -1 gives empty text.
TEST_F(TimeText, NeverAndUnknownStyles) {
    for (bool compact : {false, true}) {
        for (int32_t style : {0, 6, 14, 99}) {
            EXPECT_EQ(TimeString(Never, style, compact), "never");
            EXPECT_EQ(TimeString(-Never, style, compact), "never");
        }
        EXPECT_EQ(TimeString(0.5, 15, compact), "");
        EXPECT_EQ(TimeString(0.5, -1, compact), "");
    }
}

TEST_F(TimeText, TimeOfDayFraction) {
    EXPECT_EQ(TimeOfDayFraction(737610.75), 0.75);
    EXPECT_EQ(TimeOfDayFraction(-0.25), 0.75);
    // Results are rounded to 12 decimals, so a value within that distance of a whole day gives 0
    // rather than a fraction near 1.
    EXPECT_EQ(TimeOfDayFraction(3), 0);
    EXPECT_EQ(TimeOfDayFraction(2.9999999999999), 0);   // within 12 decimals of the next day
    EXPECT_EQ(TimeOfDayFraction(-2.0000000000001), 0);
    EXPECT_NEAR(TimeOfDayFraction(0.123456789012345), 0.123456789012, 1e-15);
}

TEST_F(TimeText, Durations) {
    const struct {
        double duration;
        int32_t style;
        bool compact;
        const char* text;
    } cases[] = {
        {2.5, 2, false, "2 days 12:00"}, {1.25, 2, true, "1d 06:00"}, {0.25, 2, false, "06:00"},
        {1.5, 2, false, "1 day 12:00"},  {-1.5, 2, false, "12:00"},    {3, 1, true, "3d 0s"},
    };
    // Whole days come first as "N days", "1 day" or "Nd". A negative duration shows only its
    // wrapped time of day: -1.5 gives 12:00 with no day count.
    for (const auto& c : cases) EXPECT_EQ(DurationString(c.duration, c.style, c.compact), c.text) << c.duration;
    EXPECT_THROW(DurationString(Never, 2, false), ConversionError);
}

TEST_F(TimeText, Angles) {
    const struct {
        double angle;
        const char* text;
        int16_t deg, min;
        double sec;
    } cases[] = {
        {12.5, "12\u00B0 30'", 12, 30, 0},
        {12, "12\u00B0", 12, 0, 0},
        {360, "0\u00B0", 0, 0, 0},
        {-0.5, "-(0\u00B0 30')", 0, 30, 0},
        {-12.5, "-(12\u00B0 30')", 12, 30, 0},
        {12 + 0.4 / 3600, "12\u00B0 0' 0.4\"", 12, 0, 0.4},
        {370.25 + 7 / 3600.0, "10\u00B0 15' 7\"", 10, 15, 7},
        {359.99999, "0\u00B0", 0, 0, 0},  // rounds to a full circle
    };
    for (const auto& c : cases) {
        // The outputs start at -1 so the test shows that DegreesToDMS writes each of them.
        int16_t deg = -1, min = -1;
        double sec = -1;
        EXPECT_EQ(DegreesToDMS(c.angle, deg, min, sec), c.text) << c.angle;
        EXPECT_EQ(deg, c.deg) << c.angle;
        EXPECT_EQ(min, c.min) << c.angle;
        EXPECT_DOUBLE_EQ(sec, c.sec) << c.angle;
    }
    // Rounds to the nearest minute: 29 s rounds down and 31 s rounds up.
    EXPECT_EQ(AngleToDMString(10 + 15 / 60.0 + 29 / 3600.0), "10\u00B0 15'");
    EXPECT_EQ(AngleToDMString(10 + 15 / 60.0 + 31 / 3600.0), "10\u00B0 16'");
    EXPECT_EQ(AngleToDMString(-(10 + 15 / 60.0 + 31 / 3600.0)), "-(10\u00B0 16')");
    // The day fraction times 360: 0.5 gives 180, and -0.25 wraps to 0.75, which gives 270.
    EXPECT_EQ(DayFractionToDegrees(737610.5), 180);
    EXPECT_EQ(DayFractionToDegrees(-0.25), 270);
}

TEST_F(TimeText, TemporalHours) {
    // A 67-minute hour: format 1 gives 1:07, format 2 gives 67.0 minutes, and format 3 gives 67 /
    // 60 = 1.117, shown as 1.12. A length of 0.05 day is 72 minutes, which is 1.20 in format 3.
    const double length = 67.0 / 1440;
    const struct {
        int32_t format;
        double length;
        const char* text;
    } cases[] = {
        {1, length, "1:07"}, {2, length, "67.0"}, {3, length, "1.12"}, {3, 0.05, "1.20"},
        {4, length, ""},     {0, length, ""},     {1, Never, "never"}, {2, Never, "never"},
    };
    for (const auto& c : cases) {
        // This writes the global that the fixture resets after the test.
        TemporalHourFormat = c.format;
        EXPECT_EQ(TemporalHourString(c.length), c.text) << c.format;
    }
}

// The Orbital and RAY dates are shown to five places: near year 0 they read as plain decimals,
// never in exponent form ("-1E-05").
TEST_F(TimeText, OrbitalDatesNearYearZeroAreShownAsPlainDecimals) {
    struct Case {
        double year;
        const char* text;
    };
    for (const Case& c : {Case{-0.00001, "-0.00001"}, Case{0.00009, "0.00009"}, Case{0.00004, "0.00004"},
                          Case{-0.00007, "-0.00007"}, Case{0.5, "0.5"}, Case{2024.25, "2024.25"}}) {
        // The same year text is expected from both converters, so each reverses its own conversion
        // from year to moment.
        EXPECT_EQ(OrbitalOrRAYText(ProgressiveYearToMoment(c.year), false), c.text) << c.year;
        EXPECT_EQ(OrbitalOrRAYText(MeanSolarYearToMoment(c.year), true), c.text) << c.year;
    }
}

}  // namespace
}  // namespace orv
