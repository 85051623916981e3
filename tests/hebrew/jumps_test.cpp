#include "almanac/startup_state.h"
#include "hebrew/jumps.h"

#include <gtest/gtest.h>

#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/molad.h"

namespace orv {
namespace {

class HebrewJumps : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

TEST_F(HebrewJumps, PassoverAndRoshHashanah) {
    struct Case { double from; int32_t direction; int32_t month; int16_t day; double to; };
    const Case cases[] = {
        {G(2024, 4, 23) + 10.0 / 24, +1, 1, 15, G(2025, 4, 13)},  // 15 Nisan 5784, 10:00
        {G(2024, 4, 23) + 10.0 / 24, -1, 1, 15, G(2024, 4, 23)},
        {G(2024, 4, 23), -1, 1, 15, G(2023, 4, 6)},               // from 00:00 of the festival itself
        {G(2024, 4, 23), +1, 1, 15, G(2025, 4, 13)},
        {G(2023, 9, 15) + 0.5, +1, 7, 1, G(2023, 9, 16)},         // 29 Elul 5783
        {G(2023, 9, 17) + 0.5, -1, 7, 1, G(2023, 9, 16)},         // 2 Tishrei 5784
        {G(2023, 9, 16) + 0.5, +1, 1, 15, G(2024, 4, 23)},        // 1 Tishrei: Passover of the same year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FixedToGregorianString(c.from));
        CurrentMoment = c.from;
        JumpYomTov(c.direction, c.month, c.day);
        EXPECT_EQ(CurrentMoment, c.to);
    }
}

TEST_F(HebrewJumps, FromTheDisplayedDayNotALeftOverRecord) {
    FixedToHebrewRecord(G(2000, 1, 1), true, CurrentHebrewDay);  // left by a window closed long ago
    CurrentMoment = G(2024, 4, 23) + 0.4;
    JumpYomTov(+1, 7, 1);
    EXPECT_EQ(CurrentMoment, G(2024, 10, 3));
    EXPECT_EQ(CurrentHebrewDay.Year, 5784);
    CurrentHebrewDay = HebrewDayRecord{};  // never built
    CurrentMoment = G(2024, 4, 23) + 0.4;
    JumpMolad(+1);
    const double next = TraditionalMoladToUniversal(TraditionalMolad(ElapsedMonths19(5784, 2)));
    EXPECT_NEAR(CurrentMoment, next, 1e-9);
}

TEST_F(HebrewJumps, MoladMoments) {
    const double molad = TraditionalMoladToUniversal(TraditionalMolad(ElapsedMonths19(5784, 1)));  // Nisan 5784
    // 30 seconds before a molad counts as at it: Next goes to the one after, Previous to the one before.
    CurrentMoment = molad - 30.0 / 86400;
    JumpMolad(+1);
    EXPECT_NEAR(CurrentMoment, molad + kMoladInterval, 1e-9);
    CurrentMoment = molad - 30.0 / 86400;
    JumpMolad(-1);
    EXPECT_NEAR(CurrentMoment, molad - kMoladInterval, 1e-9);
    // A day after the molad: Previous returns to it; each repeated Next steps one mean month.
    CurrentMoment = molad + 1;
    JumpMolad(-1);
    EXPECT_NEAR(CurrentMoment, molad, 1e-9);
    for (int k = 1; k <= 14; ++k) {
        JumpMolad(+1);
        EXPECT_NEAR(CurrentMoment, molad + k * kMoladInterval, 1e-6) << k;
    }
}

TEST_F(HebrewJumps, ProgressiveMolad) {
    const double m = ProgressiveMoladToUniversal(ProgressiveMolad(71300));
    EXPECT_NEAR(JumpProgressiveMolad(m, +1), ProgressiveMoladToUniversal(ProgressiveMolad(71301)), 1e-9);
    EXPECT_NEAR(JumpProgressiveMolad(m, -1), ProgressiveMoladToUniversal(ProgressiveMolad(71299)), 1e-9);
    EXPECT_NEAR(JumpProgressiveMolad(m + 3, -1), m, 1e-9);
    EXPECT_NEAR(JumpProgressiveMolad(m - 3, +1), m, 1e-9);
}

}  // namespace
}  // namespace orv
