/*
 * Tests the month-grid helpers: Gregorian and ISO view dates and their round trip to fixed day
 * numbers, the day kept when moving to a shorter month, and the grid height once empty week rows
 * are dropped.
 */
#include "almanac/startup_state.h"
#include "foundation/month_grid.h"

#include <gtest/gtest.h>

#include "foundation/gregorian.h"

namespace orv {
namespace {

class MonthGridTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

TEST_F(MonthGridTest, GregorianViewGivesMonthLengthAndColumnOfDayOne) {
    struct Case {
        int32_t y;
        int16_t m, d, length, column;
    };
    // Columns: 1 January 2023 a Sunday, 1 February 2024 a Thursday, 1 September 1752 (proleptic) a Friday.
    for (const Case& c : {Case{2023, 1, 31, 31, 0}, Case{2024, 2, 10, 29, 4}, Case{2023, 2, 28, 28, 3},
                          Case{1752, 9, 14, 30, 5}, Case{2000, 12, 1, 31, 5}}) {
        // Adding 0.75 of a day leaves the date unchanged. Columns count from Sunday at 0, so a
        // Thursday is 4 and a Friday is 5.
        const ViewDate v = GregorianViewDate(GregorianToFixed(c.y, c.m, c.d) + 0.75);
        EXPECT_EQ(v.year, c.y);
        EXPECT_EQ(v.month, c.m);
        EXPECT_EQ(v.day, c.d);
        EXPECT_EQ(v.daysInMonth, c.length) << c.y << "-" << c.m;
        EXPECT_EQ(v.column, c.column) << c.y << "-" << c.m;
        EXPECT_EQ(GregorianViewToFixed(c.y, c.m, c.d), GregorianToFixed(c.y, c.m, c.d));
    }
    // A day past the end of the month runs on into the next.
    EXPECT_EQ(GregorianViewToFixed(2023, 2, 29), GregorianToFixed(2023, 3, 1));
}

TEST_F(MonthGridTest, IsoViewGroupsWeeksByFour) {
    struct Case {
        int32_t y;
        int16_t m, d;
        int32_t isoYear;
        int16_t group, day, length;
    };
    // 31 December 2020 is ISO 2020-W53-4, 1 January 2024 is 2024-W01-1, 1 January 2021 is 2020-W53-5.
    for (const Case& c : {Case{2020, 12, 31, 2020, 13, 32, 35}, Case{2024, 1, 1, 2024, 1, 1, 28},
                          Case{2021, 1, 1, 2020, 13, 33, 35}, Case{2023, 12, 31, 2023, 13, 28, 28},
                          Case{2024, 2, 5, 2024, 2, 8, 28}}) {
        // Weeks fall into 13 groups of four, with the last group taking weeks 49 to the end. Days
        // count from the group's first week, so W53-4 is (53 - 49) × 7 + 4 = 32.
        const double fixed = GregorianToFixed(c.y, c.m, c.d);
        const ViewDate v = ISOViewDate(fixed);
        EXPECT_EQ(v.year, c.isoYear);
        EXPECT_EQ(v.month, c.group);
        EXPECT_EQ(v.day, c.day);
        EXPECT_EQ(v.daysInMonth, c.length);
        EXPECT_EQ(v.column, 0);
        EXPECT_EQ(ISOViewToFixed(v.year, v.month, v.day), fixed);
    }
    const auto names = ISOGroupNames();
    EXPECT_EQ(names[0], "Week 1-4");
    EXPECT_EQ(names[12], "Week 49-End");
    // Cells are zero-based within a group: cell 34 of group 13 is 4 weeks and 6 days past week 49,
    // giving "53-7".
    EXPECT_EQ(ISOCellText(0, 13), "49-1");
    EXPECT_EQ(ISOCellText(7, 2), "6-1");
    EXPECT_EQ(ISOCellText(34, 13), "53-7");
}

TEST_F(MonthGridTest, DayKeptInMonthKeepsTheWeekdayColumnInWholeWeekMonths) {
    struct Case {
        int16_t day, length, kept;
    };
    // In a 28-day month a day past the end steps back whole weeks, so 31 becomes 24; in other
    // months it is cut to the last day.
    for (const Case& c : {Case{31, 28, 24}, Case{31, 29, 29}, Case{35, 28, 28}, Case{31, 30, 30}, Case{15, 28, 15},
                          Case{30, 28, 23}, Case{29, 28, 22}})
        EXPECT_EQ(DayKeptInMonth(c.day, c.length), c.kept) << c.day << " in " << c.length;
}

TEST_F(MonthGridTest, AcrossLayoutDropsUnusedWeekRows) {
    const int design = 3500;
    std::array<bool, 42> fourRows{};  // 28 days from column 0
    for (int i = 28; i < 42; ++i) fourRows[i] = true;
    // true marks an empty cell. With the last two rows empty and true as the second argument, the
    // height loses 420 plus two rows of kGridCellHeight + 40; with false it loses 400.
    EXPECT_EQ(FitGridHeightTwips(design, true, fourRows), design - 420 - 2 * (kGridCellHeight + 40));
    EXPECT_EQ(FitGridHeightTwips(design, false, fourRows), design - 400);
    std::array<bool, 42> sixRows{};  // 31 days from column 6
    for (int i = 0; i < 6; ++i) sixRows[i] = true;
    for (int i = 37; i < 42; ++i) sixRows[i] = true;
    EXPECT_EQ(FitGridHeightTwips(design, true, sixRows), design - 420);
}

}  // namespace
}  // namespace orv
