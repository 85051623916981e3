/*
 * Checks the molad routines against fixed values and against each other. It covers the epochs and
 * month 12, and the day-plus-parts form against the fractional-day form over negative and large
 * month counts. It also covers published Tishrei moladot and their text, the cut-off that moves a
 * molad to the next day, the adjustments, and the mean-month models with their inverses. Month
 * counts l are whole lunations counted from TraditionalMoladEpoch, the value TraditionalMolad(0)
 * returns. ResetSharedState runs before every test, so globals left by one test cannot change the
 * results of another.
 */
#include "almanac/startup_state.h"
#include "hebrew/molad.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "hebrew/arithmetic.h"

namespace orv {
namespace {

class Molad : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

// Shorthand for the fixed day number of a Gregorian date, as a double so it compares directly with
// molad moments.
double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

TEST_F(Molad, EpochAndMoladAdam) {
    EXPECT_DOUBLE_EQ(TraditionalMolad(0), TraditionalMoladEpoch);
    EXPECT_DOUBLE_EQ(molad(1, 7), MoladEpoch);
    // The two epochs differ by exactly a quarter day, six hours.
    EXPECT_NEAR(TraditionalMolad(0) - molad(1, 7), 0.25, 1e-9);

    // Month 12 from the epoch must fall 354 days after HebrewEpoch, on a Friday, at 14 hours into
    // the day.
    const double adam = TraditionalMolad(12);
    EXPECT_EQ(Floor(adam), HebrewEpoch + 354);
    EXPECT_EQ(DayOfWeek(adam), 5);  // Friday
    EXPECT_NEAR(adam - Floor(adam), 14.0 / 24, 1e-9);
    EXPECT_NEAR(adam - TraditionalMoladToUniversal(adam), 0.11597222222222223 + 0.25, 1e-9);
    // The second argument picks the text form: 7 gives hours and parts, 5 gives hours, minutes and
    // leftover parts. An hour's 1080 parts make 18 per minute, so 204 parts = 11 × 18 + 6, that is
    // 11 minutes 6 parts.
    EXPECT_EQ(MoladTimeText(12, 7), "14 hours");
    EXPECT_EQ(MoladTimeText(0, 7), "5 hours 204 parts");
    EXPECT_EQ(MoladTimeText(0, 5), "5 hours 11 minutes 6 parts");
}

TEST_F(Molad, ParallelFormsAgree) {
    // Negative, zero and far-future counts check that the split into day and parts holds on both
    // sides of zero.
    for (int32_t l : {-1000, -1, 0, 1, 12, 50834, 71234, 150000}) {
        SCOPED_TRACE(l);
        EXPECT_NEAR(MyMoladMoment(false, l, 0), TraditionalMolad(l), 1e-6);
        const MoladParts p = TraditionalMoladParts(l);
        EXPECT_NEAR(static_cast<double>(p.day) + static_cast<double>(p.parts) / 25920, TraditionalMolad(l), 1e-6);
        // Parts always stay within one day of 25920 (24 × 1080), even for negative l.
        EXPECT_GE(p.parts, 0);
        EXPECT_LT(p.parts, 25920);
    }
    EXPECT_NEAR(TraditionalMolad(-1), TraditionalMoladEpoch - kMoladInterval, 1e-9);
    // Elul is the last month of its year; Nisan-based months count from the next Tishrei.
    EXPECT_NEAR(molad(5784, 7) - molad(5783, 6), kMoladInterval, 1e-6);
    EXPECT_NEAR(molad(5784, 6) - molad(5784, 7), 12 * kMoladInterval, 1e-6);  // 5784 is a leap year
    // Starting three days after a molad, MoladBefore must return that same molad and not the next
    // one.
    EXPECT_NEAR(MoladBefore(molad(5784, 7) + 3), molad(5784, 7), 1e-6);
}

// Published moladot of Tishrei, as hours from 18:00 of the evening before and parts.
TEST_F(Molad, PublishedMoladotOfTishrei) {
    struct Case { int32_t year; double day; const char* text; };
    const Case cases[] = {
        {5784, G(2023, 9, 15), "11 hours 882 parts"},   // Friday 5:49 and 0 parts
        {5785, G(2024, 10, 3), "9 hours 391 parts"},    // Thursday 3:21 and 13 parts
        {5786, G(2025, 9, 22), "18 hours 187 parts"},   // Monday 12:10 and 7 parts: Rosh Hashanah moves to Tuesday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // ElapsedMonths19 turns a year and Tishrei into the month count l that the traditional
        // functions take.
        const int32_t l = ElapsedMonths19(c.year, 7);
        EXPECT_EQ(TraditionalMoladParts(l).day, c.day);
        EXPECT_EQ(MoladTimeText(l, 7), c.text);
    }
}

TEST_F(Molad, MoladOnTheHourShowsNoParts) {
    // Molad numbers whose parts of the day are a whole number of hours.
    int found = 0;
    // Scans at most 30000 months and stops after five hits. Parts divisible by 1080 are whole
    // hours, so no parts are left to show.
    for (int32_t l = 0; l < 30000 && found < 5; ++l) {
        const MoladParts p = TraditionalMoladParts(l);
        if (p.parts % 1080 != 0) continue;
        ++found;
        const std::string hours = std::to_string(p.parts / 1080);
        // Exactly 1080 parts gives the singular "hour"; the minutes form still prints "0 minutes".
        EXPECT_EQ(MoladTimeText(l, 7), hours + (p.parts == 1080 ? " hour" : " hours"));
        EXPECT_EQ(MoladTimeText(l, 5), hours + (p.parts == 1080 ? " hour" : " hours") + " 0 minutes");
    }
    // Requiring all five hits keeps the loop from passing while checking nothing.
    EXPECT_EQ(found, 5);
}

TEST_F(Molad, MoladDayTurnsAtNoon) {
    for (int32_t l = 70000; l < 70040; ++l) {
        const double t = MyMoladMoment(false, l, 0);
        // A fraction of 0.75 or more belongs to the next day: a moment of 100.8 gives day 101, and
        // 100.7 gives day 100.
        const double expected = (t - Floor(t)) >= 0.75 ? Floor(t) + 1 : Floor(t);
        EXPECT_EQ(MoladDay(false, l), expected) << l;
    }
}

TEST_F(Molad, Adjustments) {
    // With true the adjustment is a fixed 468 parts. With false it depends on l: it is larger at
    // 60834 than at 50834.
    EXPECT_DOUBLE_EQ(MoladAdjustment(50834, true), 468.0 / 25920);
    EXPECT_DOUBLE_EQ(MoladAdjustment(50834, false), 0.018055555555555554);
    EXPECT_NEAR(MoladAdjustment(60834, false), 0.018055555555555554 + 1e8 / 6328338120.0, 1e-15);
    EXPECT_DOUBLE_EQ(NewMoladAdjustment(50863, false), 0.018055555555555554);
    EXPECT_DOUBLE_EQ(AverageMoladAdjust(50934, true), 0.005931712962962963);
    EXPECT_DOUBLE_EQ(AverageMoladAdjust(50934, false), 0);
    // MyMoladMoment with true lies 468 parts earlier than with false.
    EXPECT_NEAR(MyMoladMoment(true, 50834, 0), MyMoladMoment(false, 50834, 0) - 468.0 / 25920, 1e-9);
    EXPECT_NEAR(NewProgressiveMolad(50863), TraditionalMolad(50863) - 468.0 / 25920, 1e-9);
}

TEST_F(Molad, MeanMonthModels) {
    EXPECT_DOUBLE_EQ(LunationToMSM_Solar(71233, true, true), 2.77786071944175);
    EXPECT_DOUBLE_EQ(LunationToMSM_Solar(71233, true, false), 29.530555555555555 + 2.77786071944175 / 86400);
    EXPECT_DOUBLE_EQ(LunationToMSM_Atomic(0, false, true), 1.49283685753612);
    // The forward and inverse models are checked only for consistency, each recovering its input
    // within tolerance.
    EXPECT_NEAR(MSMtoLunation(LunationToMSM(12345)), 12345, 1e-3);
    EXPECT_NEAR(RectifiedMeanYear(0), 29.530610201157714 * 4366 / 353, 1e-12);
    EXPECT_NEAR(MoladIntervalDiff(0), (kMoladInterval - 29.530610201157714) * 86400, 1e-9);
    // The vertex model and its inverse.
    for (int32_t l : {40000, 50834, 71234, 90000}) {
        EXPECT_NEAR(VertexProgressiveMomentToLunation(VertexProgressiveMolad(l)), l, 1e-4) << l;
    }
    // The mean-new-moon models stay within minutes of the traditional molad in our era.
    EXPECT_NEAR(UTmeanNewMoon(71234), TTmeanNewMoon(71234), 0.01);
    // At this month JerusalemLCmolad lies exactly 16 minutes before ProgressiveMolad.
    EXPECT_NEAR(JerusalemLCmolad(71234) - ProgressiveMolad(71234), -16.0 / 1440, 1e-9);
    EXPECT_NEAR(ProgressiveMoladToUniversal(JerusalemLCmolad(71234)), JerusalemLCmolad(71234) - 0.09791666666666667 - 0.25,
                1e-12);
    EXPECT_NEAR(ProgressiveMolad(71234), TraditionalMolad(71234), 0.1);
    EXPECT_NEAR(ProgressiveMomentToLunation(ProgressiveMolad(71234)), 71234, 0.05);
}

}  // namespace
}  // namespace orv
