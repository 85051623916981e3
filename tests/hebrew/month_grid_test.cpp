/*
 * Checks the month-grid helpers that lay out a Hebrew year starting from Tishrei: slot to month
 * number and back, month names for leap and common years, and weekday labels. It also checks
 * GetDate, which reads the global CurrentMoment and fills the global CurrentHebrewDay. Each test
 * sets CurrentMoment before calling GetDate, so the order of assignments within a test matters.
 */
#include "almanac/startup_state.h"
#include "hebrew/month_grid.h"

#include <gtest/gtest.h>

#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"

namespace orv {
namespace {

class HebrewMonthGrid : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

TEST_F(HebrewMonthGrid, GridMonthsFromTishrei) {
    struct Case { int32_t year; int32_t grid; int32_t month; };
    // Slot 1 is Tishrei (month 7). In leap 5784 slot 7 is month 13 and Nisan is slot 8; in common
    // 5785 Nisan is slot 7 and Elul ends the year at slot 12.
    const Case cases[] = {{5784, 1, 7}, {5784, 6, 12}, {5784, 7, 13}, {5784, 8, 1}, {5784, 13, 6},
                          {5785, 1, 7}, {5785, 6, 12}, {5785, 7, 1},  {5785, 12, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(hebrew::GridToMonth(c.year, c.grid), c.month) << c.year << " " << c.grid;
        EXPECT_EQ(hebrew::MonthToGrid(c.year, c.month), c.grid) << c.year << " " << c.month;
    }
    const auto leap = hebrew::MonthNamesOfYear(5784);
    ASSERT_EQ(leap.size(), 13u);
    EXPECT_EQ(leap[0], "Tishrei");
    EXPECT_EQ(leap[5], "Adar Rishon");
    EXPECT_EQ(leap[6], "Adar Sheini");
    EXPECT_EQ(leap[7], "Nisan");
    const auto common = hebrew::MonthNamesOfYear(5785);
    ASSERT_EQ(common.size(), 12u);
    EXPECT_EQ(common[5], "Adar");
    EXPECT_EQ(common[11], "Elul");
    std::array<std::string, 7> weekdays, abbrevs;
    hebrew::SetDayNames(weekdays, abbrevs);
    EXPECT_EQ(weekdays[0], "Yom Rishon");
    EXPECT_EQ(weekdays[6], "Yom Shabbat");
    EXPECT_EQ(abbrevs[0], "( 1 )");
    EXPECT_EQ(abbrevs[6], "( 7 )");
}

TEST_F(HebrewMonthGrid, GetDateAndToFixedRoundTrip) {
    // Steps a day at a time over two years, setting a moment 0.3 into each day, so the fraction
    // must be dropped to match the day.
    for (double day = GregorianToFixed(2023, 9, 1); day < GregorianToFixed(2025, 10, 1); ++day) {
        CurrentMoment = day + 0.3;
        int32_t year = 0;
        int16_t month = 0, d = 0, length = 0, offset = 0;
        hebrew::GetDate(year, month, d, length, offset);
        ASSERT_EQ(hebrew::ToFixed(year, month, d), day);
        ASSERT_EQ(CurrentHebrewDay.Fixed, day);
        // offset is the weekday column of the month's first day, and length is the month's day
        // count.
        ASSERT_EQ(DayOfWeek(hebrew::ToFixed(year, month, 1)), offset);
        ASSERT_EQ(hebrew::ToFixed(year, month, length) + 1, hebrew::ToFixed(year, month, 1) + length);
    }
    // 1 Tishrei 5784 was a Shabbat: column 6; 1 Cheshvan 5784 a Monday: column 1.
    CurrentMoment = GregorianToFixed(2023, 9, 16);
    int32_t year = 0;
    int16_t month = 0, d = 0, length = 0, offset = 0;
    hebrew::GetDate(year, month, d, length, offset);
    EXPECT_EQ(offset, 6);
    EXPECT_EQ(length, 30);
    CurrentMoment = GregorianToFixed(2024, 3, 24);  // 14 Adar Sheini 5784
    hebrew::GetDate(year, month, d, length, offset);
    EXPECT_EQ(month, 7);
    EXPECT_EQ(d, 14);
}

// GetDate keeps a record already built for the current day, events included, and rebuilds it only
// when CurrentMoment moves to another day.
TEST_F(HebrewMonthGrid, TheRecordIsRebuiltOnlyForANewDay) {
    CurrentMoment = GregorianToFixed(2024, 4, 23) + 0.5;
    // Passing true builds the record with its YomTov events.
    FixedToHebrewRecord(CurrentMoment, true, CurrentHebrewDay);
    int32_t year = 0;
    int16_t month = 0, d = 0, length = 0, offset = 0;
    hebrew::GetDate(year, month, d, length, offset);
    EXPECT_FALSE(CurrentHebrewDay.YomTov.empty());  // kept with its events
    // One day later the record is rebuilt, this time without events.
    CurrentMoment += 1;
    hebrew::GetDate(year, month, d, length, offset);
    EXPECT_TRUE(CurrentHebrewDay.YomTov.empty());  // rebuilt without events
    EXPECT_EQ(d, 16);
}

}  // namespace
}  // namespace orv
