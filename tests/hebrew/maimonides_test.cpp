#include "almanac/startup_state.h"
#include "hebrew/maimonides.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/molad.h"

namespace orv {
namespace {

class Maimonides : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        ResetHebrewArithmeticState();
    }
    void TearDown() override { ResetSharedState(); }
};

double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

TEST_F(Maimonides, SunAtTheEpoch) {
    EXPECT_DOUBLE_EQ(RMBM_SolarMeanLongitude(RMBM_Epoch), 7.058888888888889);
    EXPECT_DOUBLE_EQ(RMBM_ApogeeLongitude(RMBM_Epoch), 86.7522222222222);
    const double course = Modulo(RMBM_SolarMeanLongitude(RMBM_Epoch) - RMBM_ApogeeLongitude(RMBM_Epoch), 360);
    EXPECT_GT(course, 280);
    EXPECT_LT(course, 290);
    EXPECT_NEAR(RMBM_SolarTrueLongitude(RMBM_Epoch) - RMBM_SolarMeanLongitude(RMBM_Epoch), 1.95, 0.01);
    // The evening that begins Thursday 3 Nisan 4938.
    EXPECT_EQ(DayOfWeek(Floor(RMBM_Epoch) + 1), 4);
    HebrewDayRecord r;
    FixedToHebrewRecord(RMBM_Epoch + 1, false, r);
    EXPECT_EQ(r.Year, 4938);
    EXPECT_EQ(r.Month, 1);
    EXPECT_EQ(r.Day, 3);
}

TEST_F(Maimonides, SolarCorrection) {
    struct Case {
        double course;
        double table;  // degrees
    };
    const Case cases[] = {{0, 0},           {180, 0},           {90, 119.0 / 60},      {270, -119.0 / 60},
                          {45, 82.0 / 60},  {75, 114.0 / 60},   {285, -114.0 / 60},    {360 - 1e-9, 0},
                          {100, 118.0 / 60}, {175, 10.5 / 60}};
    for (const Case& c : cases) {
        EXPECT_NEAR(RMBM_SolarLongitudeAdjust(c.course, true), c.table, 1e-7) << c.course;
        // The fitted polynomial stays within two arc-minutes of the table.
        EXPECT_NEAR(RMBM_SolarLongitudeAdjust(c.course, false), c.table, 2.0 / 60) << c.course;
    }
    EXPECT_DOUBLE_EQ(RMBM_SolarAngleOfCourseTable(9), 119.0 / 60);
    EXPECT_THROW(RMBM_SolarAngleOfCourseTable(19), std::out_of_range);
}

TEST_F(Maimonides, SpringCrossingOf2024) {
    const double from = molad(5784, 1) + 0.25 - 30;
    const double t = RMBM_SolarLongitudeAfter(from, 0);
    EXPECT_GE(t, from);
    EXPECT_EQ(Floor(t), G(2024, 3, 19));
    EXPECT_NEAR((t - Floor(t)) * 24 * 60, 10 * 60 + 40, 10);
    EXPECT_NEAR(Modulo(RMBM_SolarTrueLongitude(t) + 180, 360) - 180, 0, 1e-5);
    // Never before its start, even when the start is just past the crossing.
    EXPECT_GE(RMBM_SolarLongitudeAfter(t + 0.01, 0), t + 0.01);
    EXPECT_GT(RMBM_SolarLongitudeAfter(t + 0.01, 0), t + 300);
}

TEST_F(Maimonides, TekufotOfShmuelAndAdda) {
    // Nisan 5769 begins at the midnight starting Wednesday 8 April 2009 (18:00 from the evening).
    EXPECT_DOUBLE_EQ(RMBM_TekufatShmuel(5769, 0) + 0.25, G(2009, 4, 8));
    EXPECT_NEAR(RMBM_TekufatShmuel(5784, 180) + 0.25, G(2023, 10, 8) + 3.0 / 24, 1e-9);
    // Tishrei and Tevet of a year come before its Nisan and Tammuz.
    const int16_t order[] = {180, 270, 0, 90};
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(RMBM_TekufatShmuel(5784, order[i]) - RMBM_TekufatShmuel(5784, order[i - 1]), 91.3125, 1e-6);
        EXPECT_NEAR(RMBM_TekufatAdda(5784, order[i]) - RMBM_TekufatAdda(5784, order[i - 1]),
                    91 + (7 + (519 + 31.0 / 76) / 1080) / 24, 1e-7);
        EXPECT_NEAR(RMBM_TekufatDorwinde(5784, order[i]) - RMBM_TekufatDorwinde(5784, order[i - 1]), 91 + 91.0 / 293,
                    1e-7);
    }
    // Shmuel's tekufot repeat on the same weekday and hour every 28 years.
    EXPECT_NEAR(RMBM_TekufatShmuel(5769 + 28, 0) - RMBM_TekufatShmuel(5769, 0), 1461 * 7, 1e-6);
    // A year of Adda is 365 days 5 h 997 parts 48 moments, the mean year of 235 months / 19.
    EXPECT_NEAR(RMBM_TekufatAdda(5785, 0) - RMBM_TekufatAdda(5784, 0), 235 * kMoladInterval / 19, 1e-7);
    // Fifteen Julian years after 5769: noon of Sunday 7 April 2024 (18 hours from the evening).
    EXPECT_NEAR(RMBM_TekufatShmuel(5784, 0) + 0.25, G(2024, 4, 7) + 0.75, 1e-9);
}

TEST_F(Maimonides, MoonAndSigns) {
    const double t = RMBM_Epoch;
    EXPECT_DOUBLE_EQ(RMBM_LunarPathMeanLongitude(t), 84.47833333333334);
    // The mean Sun at the epoch (7°) lies below 15°: no correction of the mean Moon.
    EXPECT_DOUBLE_EQ(RMBM_LunarMeanLongitude(t), 31.245277777777776);
    EXPECT_NEAR(RMBM_LunarRoshLongitude(t), 360 - 180.95777777777778, 1e-9);
    EXPECT_NEAR(RMBM_LunarZanavLongitude(t), 360 - 0.95777777777778, 1e-9);
    EXPECT_DOUBLE_EQ(RMBM_LunarAngleOfCourseTable(10), 308.0 / 60);
    EXPECT_DOUBLE_EQ(RMBM_LunarLatitudeTable(9), 5);
    for (double day = 0; day < 400; day += 7.3) {
        const double lat = RMBM_LunarLatitude(t + day, true);
        ASSERT_LE(std::abs(lat), 5.0) << day;
        ASSERT_NEAR(lat, RMBM_LunarLatitude(t + day, false), 0.1) << day;
        // The true Moon stays within the largest correction (5°8') of the mean Moon.
        const double diff = Modulo(RMBM_LunarTrueLongitude(t + day) - RMBM_LunarMeanLongitude(t + day) + 180, 360) - 180;
        ASSERT_LE(std::abs(diff), 308.0 / 60 + 1e-9) << day;
    }
    EXPECT_EQ(RMBM_DegreesInConstellation(42.5).substr(0, 11), "Taurus 12\u00B0");
    EXPECT_EQ(RMBM_DegreesInConstellation(359).substr(0, 7), "Pisces ");
}

}  // namespace
}  // namespace orv
