#include "almanac/startup_state.h"
#include "solar/solar_state.h"
#include "solar/symmetry_jumps.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_test_support.h"

namespace orv {
namespace {

using symmetry_test::UseRule;
using symmetry_test::UseStartWeekday;

class SymmetryJumpsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
    // Shows a moment as the window's refresh would.
    static void Show(double moment) {
        CurrentMoment = moment;
        CurrentSymDate = FixedToSymRecord(moment, false);
    }
    static void Jump(void (*jump)(int16_t), int16_t p) {
        jump(p);
        CurrentSymDate = FixedToSymRecord(CurrentMoment, false);
    }
};

TEST_F(SymmetryJumpsTest, LeapWeeks) {
    // Leap years under 52/293 around: 2004, 2009, 2015, 2021, 2026, 2032.
    const auto leapWeek = [](int32_t y) { return SymNewYear(y + 1, false) - 7; };
    Show(SymToFixed(2018, 5, 5) + 0.3);
    Jump(JumpLeapWeek, 1);
    EXPECT_EQ(CurrentMoment, leapWeek(2021));
    Jump(JumpLeapWeek, 1);  // from inside a leap week: at least five years on
    EXPECT_EQ(CurrentMoment, leapWeek(2026));
    Jump(JumpLeapWeek, -1);  // from the first leap-week day: the previous one
    EXPECT_EQ(CurrentMoment, leapWeek(2021));
    Show(SymToFixed(2021, 3, 1));  // a leap year before its leap week
    Jump(JumpLeapWeek, -1);
    EXPECT_EQ(CurrentMoment, leapWeek(2015));
}

TEST_F(SymmetryJumpsTest, NewYearMoments) {
    Show(SymToFixed(2024, 6, 1));
    Jump(JumpNYmoment, 1);
    const double m = SymNewYear(2025, true);
    EXPECT_EQ(CurrentMoment, m);
    EXPECT_NE(CurrentMoment, Floor(CurrentMoment));
    Jump(JumpNYmoment, 1);  // standing on a moment: the following one
    EXPECT_EQ(CurrentMoment, SymNewYear(2026, true));
    Jump(JumpNYmoment, -1);
    EXPECT_EQ(CurrentMoment, m);
    Jump(JumpNYmoment, -1);
    EXPECT_EQ(CurrentMoment, SymNewYear(2024, true));
    UseRule("ISO");
    Show(SymToFixed(2024, 6, 1) + 0.5);
    Jump(JumpNYmoment, 1);
    EXPECT_EQ(CurrentMoment, SymNewYear(2025, false));
}

TEST_F(SymmetryJumpsTest, LeapCycles) {
    ASSERT_EQ(AMod(1759, 293), 1);
    Show(SymNewYear(1759, false) + 0.25);
    Jump(JumpSymCycle, 1);
    EXPECT_EQ(CurrentMoment, SymNewYear(1759, false) + 107016 + 0.25);
    EXPECT_EQ(CurrentSymDate.Year, 2052);
    Jump(JumpSymCycle, -1);
    EXPECT_EQ(CurrentMoment, SymNewYear(1759, false) + 0.25);
    Show(SymToFixed(2024, 4, 4) + 0.5);
    Jump(JumpSymCycle, 1);
    EXPECT_EQ(CurrentMoment, SymNewYear(2052, false));
    Show(SymToFixed(2024, 4, 4) + 0.5);
    Jump(JumpSymCycle, -1);
    EXPECT_EQ(CurrentMoment, SymNewYear(1759, false));
}

TEST_F(SymmetryJumpsTest, FixedEasters) {
    struct Case {
        int16_t weekday;
        int16_t aprilDay;
    };
    const Case cases[] = {{0, 8}, {1, 7}, {2, 6}, {3, 5}, {4, 4}, {5, 10}, {6, 9}};
    for (const Case& c : cases) {
        UseStartWeekday(c.weekday);
        const double easter = SymToFixed(2024, 4, c.aprilDay);
        EXPECT_EQ(DayOfWeek(easter), 0) << c.weekday;
        Show(easter + 0.5);  // noon of the fixed Easter
        Jump(JumpFixedEaster, 1);
        EXPECT_EQ(CurrentMoment, SymToFixed(2025, 4, c.aprilDay));
        Show(easter + 0.5);
        Jump(JumpFixedEaster, -1);
        EXPECT_EQ(CurrentMoment, easter);
        Jump(JumpFixedEaster, -1);
        EXPECT_EQ(CurrentMoment, SymToFixed(2023, 4, c.aprilDay));
    }
}

// The jumps start from the displayed day even when nothing has renewed its Symmetry date since
// the moment moved (the window is hidden, or "Again" runs before any refresh): three jumps in a
// row land where three jumps with a refresh between them land.
TEST_F(SymmetryJumpsTest, RepeatedJumpsWithoutRefreshMoveEveryTime) {
    struct Case {
        const char* name;
        void (*jump)(int16_t);
    };
    const Case cases[] = {{"leap week", JumpLeapWeek},
                          {"new-year moment", JumpNYmoment},
                          {"leap cycle", JumpSymCycle},
                          {"fixed Easter", JumpFixedEaster}};
    const double start = SymToFixed(2024, 6, 20) + 0.5;
    for (const Case& c : cases)
        for (const int16_t p : {int16_t{1}, int16_t{-1}}) {
            std::vector<double> refreshed;
            Show(start);
            for (int i = 0; i < 3; ++i) {
                Jump(c.jump, p);
                refreshed.push_back(CurrentMoment);
            }
            // The record still holds a day a century away: only the moment is displayed.
            CurrentSymDate = FixedToSymRecord(SymToFixed(1900, 1, 1), false);
            CurrentMoment = start;
            for (int i = 0; i < 3; ++i) {
                c.jump(p);
                EXPECT_EQ(CurrentMoment, refreshed[static_cast<size_t>(i)]) << c.name << " " << p << " #" << i;
            }
        }
}

}  // namespace
}  // namespace orv
