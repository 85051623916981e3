/*
 * Checks the ordinal prefix put before an anniversary name and how SetCivicHoliday fills a
 * Gregorian record. The fixture resets shared state before and after each test.
 */
#include "almanac/startup_state.h"
#include "foundation/holidays.h"

#include <gtest/gtest.h>

#include "foundation/gregorian.h"

namespace orv {
namespace {

class HolidayFieldsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

double Greg(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

TEST_F(HolidayFieldsTest, AnniversaryText) {
    EXPECT_EQ(AnniversaryText(1867, 2017), "150th ");
    EXPECT_EQ(AnniversaryText(1776, 1777), "1st ");
    EXPECT_EQ(AnniversaryText(1776, 1788), "12th ");
    // A year equal to or before the founding year gives empty text, so no zeroth or negative
    // anniversary is ever written.
    EXPECT_EQ(AnniversaryText(1776, 1776), "");
    EXPECT_EQ(AnniversaryText(1776, 1700), "");
}

TEST_F(HolidayFieldsTest, CivicHolidayQualifier) {
    GregorianRecord r = FixedToGregorian(Greg(2023, 8, 7), false);
    SetCivicHoliday(r, "Ontario");
    EXPECT_EQ(r.HolidayKind, HolidayCivic);
    EXPECT_EQ(r.HolidayName, "Civic Holiday (Ontario)");
    EXPECT_EQ(r.EventText, "");
}

}  // namespace
}  // namespace orv
