// Season moments, Meeus' mean equinoxes, the mean and progressive solar years, stepping by years
// and the clamp to the supported range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "almanac/startup_state.h"
#include "astro/astro_tables.h"
#include "astro/seasons.h"
#include "astro/solar.h"
#include "astro/time_scales.h"
#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"

namespace orv {
namespace {

constexpr double Minute = 1.0 / 1440;

class Seasons : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
    ScopedScriptedPlatform platform_;
};

TEST_F(Seasons, MeeusExample27a) {
    // June solstice 1962: JDE = 2437837.39245 (JDE0 = 2437837.38589 without the periodic terms).
    SetDeltaTDisabled(true);
    EXPECT_NEAR(EquinoxSolsticeMeeus(1962, 90, true), JDToFixed(2437837.39245), 0.000005);
    EXPECT_NEAR(EquinoxSolsticeMeeus(1962, 90, false), JDToFixed(2437837.38589), 0.000005);
}

TEST_F(Seasons, MeeusPolynomialsFollowTheSearchAcrossTheirRange) {
    // Meeus' tables are good to a minute or so near their centre and drift slowly outside it;
    // both tables meet at 1000; beyond -1000 and 4000 the smoothed search takes over.
    const struct {
        int year;
        double tolerance;  // days
    } cases[] = {{-1000, 0.02}, {0, 0.01}, {999, 0.002}, {1000, 0.002}, {1962, 0.002}, {2026, 0.002},
                 {3000, 0.01}, {4000, 0.04}};
    for (const auto& c : cases)
        for (int16_t season : {0, 90, 180, 270}) {
            const double searched = SeasonMoment(c.year, season, 0);
            EXPECT_NEAR(EquinoxSolsticeMeeus(c.year, season, true), searched, c.tolerance)
                << c.year << " season " << season;
        }
    EXPECT_EQ(EquinoxSolsticeMeeus(4001, 90, true), MeanSeasonMoment(4001, 90));
    EXPECT_EQ(EquinoxSolsticeMeeus(-1001, 270, false), MeanSeasonMoment(-1001, 270));
    EXPECT_THROW(EquinoxSolsticeMeeus(2000, 45, true), std::invalid_argument);
}

// The mean-equinox moment as the polynomials and the 24 periodic terms define it, summed term by
// term with the program's own cosine.
double PlainEquinoxSolsticeMeeus(int32_t year, int16_t season) {
    const MeanEquinoxPolynomial& p = year < 1000 ? MeanEquinoxTableA[season / 90] : MeanEquinoxTableB[season / 90];
    const double y = year < 1000 ? year / 1000.0 : (year - 2000) / 1000.0;
    const double jde0 = p[0] + p[1] * y + p[2] * y * y + p[3] * y * y * y + p[4] * y * y * y * y;
    const double t = (jde0 - 2451545.0) / 36525;
    const double w = 35999.373 * t - 2.47;
    const double dl = 1 + 0.0334 * CosDegrees(w) + 0.0007 * CosDegrees(2 * w);
    double s = 0;
    for (const EquinoxPeriodicTerm& term : EquinoxPeriodicTerms) s += term.a * CosDegrees(term.b + term.c * t);
    return DynamicalToUniversal(JDToFixed(jde0 + s / (100000 * dl)));
}

TEST_F(Seasons, MeeusMomentsEqualTheirTermByTermSumInEveryYear) {
    int differing = 0;
    for (int32_t year = -1000; year <= 4000; ++year) {
        for (const int16_t season : {0, 90, 180, 270}) {
            const double plain = PlainEquinoxSolsticeMeeus(year, season);
            if (EquinoxSolsticeMeeus(year, season, true) != plain && ++differing < 5)
                ADD_FAILURE() << year << " season " << season << ": " << EquinoxSolsticeMeeus(year, season, true)
                              << " against " << plain;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(Seasons, MeanSeasonMomentFallsInItsYear) {
    // The mean of three passages 50 years apart lies within a day of the year's own passage.
    EXPECT_NEAR(MeanSeasonMoment(2000, 0), SeasonMoment(2000, 0, 0), 1.0);
    // 280 degrees is searched from ten days earlier, so it is the passage about 1 January.
    const double jan = MeanSeasonMoment(2000, 280);
    EXPECT_NEAR(jan, JDToFixed(2451545.0), 3.0);
}

TEST_F(Seasons, SeasonMomentOfNegativeLongitudeIsThePreviousYear) {
    // The 280-degree passage near 1 January: asked for as (Y, -280) or as (Y - 1, 280), in
    // either order, it is the same instant, and (Y, 280) is a year later.
    const double a = SeasonMoment(2024, -280, 0);
    const double b = SeasonMoment(2023, 280, 0);
    EXPECT_EQ(a, b);
    EXPECT_NEAR(a, JDToFixed(2460310.5), 3.0);  // about 1 January 2024
    const double later = SeasonMoment(2024, 280, 0);
    EXPECT_NEAR(later - a, 365.24, 0.1);
    ResetSharedState();
    EXPECT_EQ(SeasonMoment(2023, 280, 0), b);
    EXPECT_EQ(SeasonMoment(2024, -280, 0), a);
    EXPECT_EQ(SeasonMoment(2024, -280, 0.25), a + 0.25);
    // The June solstice of 2026: 21 June, 08:24 UT.
    EXPECT_NEAR(SeasonMoment(2026, 90, 0), JDToFixed(2461212.5) + (8 + 24 / 60.0) / 24, 2 * Minute);
}

TEST_F(Seasons, CachedSeasonMomentFollowsTheDayNumbering) {
    const double before = SeasonMoment(2010, 180, 0);
    const double shift = -730484 - GregorianEpoch;
    GregorianEpoch = -730484;  // day 1 = 1 January 2001
    SetFixedEpoch(1, 1, "test");
    EXPECT_NEAR(SeasonMoment(2010, 180, 0), before + shift, 1e-6);
}

TEST_F(Seasons, MeanSolarYear) {
    // Year 1 begins at 1 January AD 1 (TT); the count is the same instant under any numbering.
    EXPECT_NEAR(MomentToMeanSolarYear(MeanSolarYearToMoment(1)), 1, 1e-9);
    const double m = J2000 + 1234.5;
    const double y = MomentToMeanSolarYear(m);
    EXPECT_NEAR(y, 1 + (UniversalToDynamical(m) - GregorianEpoch) / 365.242194, 1e-12);
    EXPECT_NEAR(MeanSolarYearToMoment(y), m, 1e-8);
    GregorianEpoch = -730484;
    SetFixedEpoch(1, 1, "test");
    EXPECT_NEAR(MomentToMeanSolarYear(m - 1 - 730484), y, 1e-9);
}

TEST_F(Seasons, ProgressiveYear) {
    EXPECT_NEAR(ProgressiveYearLength(GregorianEpoch), 365.24233, 0.000005);
    const double y2000 = JDToFixed(2451544.5);
    EXPECT_NEAR(ProgressiveYearLength(y2000), 365.24218, 0.00001);
    EXPECT_NEAR(MomentToProgressiveYear(GregorianEpoch), 1, 1e-12);
    for (double year : {-5000.5, 1.0, 1500.25, 2024.75, 9000.0}) {
        EXPECT_NEAR(MomentToProgressiveYear(ProgressiveYearToMoment(year)), year, 1e-6) << year;
    }
    EXPECT_NEAR(MomentToProgressiveYear(y2000), 2000, 0.02);
    const double m = y2000 + 100.25;
    EXPECT_NEAR(AddProgressiveYears(m, 10) - m, 3652.42, 0.01);
    EXPECT_NEAR(AddProgressiveYears(AddProgressiveYears(m, 2.5), -2.5), m, 1e-4);
}

TEST_F(Seasons, AddSolarYears) {
    const double m = JDToFixed(2460000.5) + 0.3;
    const double lon = SolarLongitude(m);
    const double next = AddSolarYears(m, 1);
    EXPECT_NEAR(next - m, 365.2422, 0.02);
    EXPECT_NEAR(SolarLongitude(next), lon, 0.0001);
    const double back = AddSolarYears(m, -0.25);
    EXPECT_NEAR(m - back, 91.3, 3);
    EXPECT_NEAR(std::remainder(SolarLongitude(back) - (lon - 90), 360), 0, 0.0001);
    const double tenBack = AddSolarYears(m, -10);
    EXPECT_NEAR(m - tenBack, 3652.42, 0.05);
    EXPECT_EQ(platform_->beeps, 0);
    // A start beyond the supported range beeps and searches from its last day.
    const double far = AddSolarYears(MaxFixedDay - 100.0, 5);
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_GE(far, MaxFixedDay);
    EXPECT_LT(far, MaxFixedDay + 366.0);
}

TEST_F(Seasons, ClampToSupportedRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double moment, expected;
        int beeps;
    } cases[] = {
        {static_cast<double>(MinFixedDay), static_cast<double>(MinFixedDay), 0},
        {static_cast<double>(MaxFixedDay), static_cast<double>(MaxFixedDay), 0},
        {MinFixedDay + 0.5, MinFixedDay + 0.5, 0},
        {MinFixedDay - 0.001, static_cast<double>(MinFixedDay), 1},
        {MaxFixedDay + 0.001, static_cast<double>(MaxFixedDay), 1},
        {Never, static_cast<double>(MaxFixedDay), 1},
        {inf, static_cast<double>(MaxFixedDay), 1},
        {-inf, static_cast<double>(MinFixedDay), 1},
        {std::nan(""), static_cast<double>(MinFixedDay), 1},
    };
    for (const auto& c : cases) {
        platform_->beeps = 0;
        const double r = ClampToSupportedRange(c.moment);
        EXPECT_EQ(r, c.expected) << c.moment;
        EXPECT_TRUE(std::isfinite(r));
        EXPECT_EQ(platform_->beeps, c.beeps) << c.moment;
    }
}

}  // namespace
}  // namespace orv
