#include "almanac/startup_state.h"
#include "foundation/checked.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>


namespace orv {
namespace {

class CheckedTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

TEST_F(CheckedTest, RoundsHalvesToEven) {
    struct Case {
        double x;
        int32_t expected;
    };
    // The values one step either side of 0.5 and 2.5 show that rounding works on the exact double
    // rather than after adding a half: 2.4999999999999996 gives 2 and 2.5000000000000004 gives 3.
    // 495.5 goes up to the even 496.
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, 0},  {-1.5, -2}, {-2.5, -2},
        {2.4999999999999996, 2}, {2.5000000000000004, 3}, {0.49999999999999994, 0}, {-7.6, -8}, {7.4, 7},
        {495.5, 496},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        EXPECT_EQ(ToInt32(c.x), c.expected);
        EXPECT_EQ(ToInt16(c.x), c.expected);
        EXPECT_EQ(ToInt64(c.x), c.expected);
        EXPECT_EQ(RoundHalfEven(c.x), c.expected);
    }
    // RoundHalfEven returns a double, so a value far beyond every integer width comes back
    // unchanged instead of throwing.
    EXPECT_EQ(RoundHalfEven(1e20), 1e20);
}

TEST_F(CheckedTest, LimitsFitAfterRounding) {
    EXPECT_EQ(ToInt32(2147483647.4), 2147483647);
    // -2147483648.6 in the throwing list rounds to -2147483649 and no longer fits.
    EXPECT_EQ(ToInt32(-2147483648.5), -2147483648);  // the half goes to the even limit
    EXPECT_EQ(ToInt16(32767.4), 32767);
    EXPECT_EQ(ToInt16(32766.5), 32766);
    EXPECT_EQ(ToInt16(-32768.5), -32768);
    // -2^63 is exactly a double and is the int64 minimum. +2^63, in the throwing list, is one past
    // the maximum.
    EXPECT_EQ(ToInt64(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ToInt64(9223372036854774784.0), 9223372036854774784);  // the largest double below 2^63
    EXPECT_EQ(ToInt64(1e15 + 0.5), 1000000000000000);
}

TEST_F(CheckedTest, ValuesThatDoNotFitThrow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 2147483647.5 rounds to the even 2147483648, one past the limit, so it throws although its
    // integer part fits. NaN and both infinities are refused too.
    for (const double x : {2147483647.5, 2147483648.0, -2147483649.0, -2147483648.6, 9E+99, nan, inf, -inf}) {
        SCOPED_TRACE(testing::Message() << "x = " << x);
        EXPECT_THROW(ToInt32(x), ConversionError);
    }
    for (const double x : {32767.5, 32768.0, -32769.0, -32768.6, 1e9, nan, inf}) {
        SCOPED_TRACE(testing::Message() << "x = " << x);
        EXPECT_THROW(ToInt16(x), ConversionError);
    }
    // -9223372036854777856.0 is the next double below -2^63, so no double between it and the limit
    // exists to test.
    for (const double x : {9223372036854775808.0, -9223372036854777856.0, 1e300, -1e300, nan, inf, -inf}) {
        SCOPED_TRACE(testing::Message() << "x = " << x);
        EXPECT_THROW(ToInt64(x), ConversionError);
    }
    // The exception keeps the value as it was passed in, not rounded, and its message names the
    // width that was asked for.
    try {
        ToInt16(40000.25);
        FAIL() << "no exception";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.value(), 40000.25);
        EXPECT_NE(std::string(e.what()).find("16-bit"), std::string::npos);
    }
}

}  // namespace
}  // namespace orv
