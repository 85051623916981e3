// The fixture the oriental calendar tests share: a fresh shared state with the built-in locales
// (whose zones the calendar reads), a variant chooser and Gregorian days.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "almanac/startup_state.h"
#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "lunar/lunar_state.h"

namespace orv::testing {

class OrientalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        BuildPresets();
    }
    void TearDown() override { ResetSharedState(); }
    // Shows the variant (0 Chinese, 1 Japanese, 2 Korean, 3 Vietnamese) in English or not.
    static void UseVariant(int32_t variant, bool english = true) {
        OrientVariant = variant;
        OrientUseEnglish = english;
        SetOrientEpochs();
    }
    static double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }
};

}  // namespace orv::testing
