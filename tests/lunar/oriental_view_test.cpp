// What the oriental window shows and offers the month grid: date texts, the leap-month grid of a
// 13-month year, weekday abbreviations and the New Year jumps.
#include <gtest/gtest.h>

#include <string>

#include "foundation/gregorian.h"
#include "lunar/oriental.h"
#include "lunar/oriental_view.h"
#include "oriental_test_support.h"

namespace orv {
namespace {

using namespace oriental;

// Each test starts from the fixture's reset shared state and built-in locales; a UseVariant call
// lasts only until TearDown resets the state again.
class OrientalViewTest : public testing::OrientalFixture {};

TEST_F(OrientalViewTest, LeapYearGridHasThirteenMonths) {
    // Lunar 2020 has a leap fourth month, so the grid holds 13 names, with the leap month placed
    // right after the ordinary fourth (index 4).
    const auto english = GridMonthNames(2020);
    ASSERT_EQ(english.size(), 13u);
    EXPECT_EQ(english[0], "Principle Month");
    EXPECT_EQ(english[3], "4th Month");
    EXPECT_EQ(english[4], "Leap 4th Month");
    EXPECT_EQ(english[5], "5th Month");
    EXPECT_EQ(english[12], "12th Month");
    // UseVariant also reruns SetOrientEpochs, so each later grid is built for the new variant's
    // names.
    UseVariant(0, false);
    const auto chinese = GridMonthNames(2020);
    ASSERT_EQ(chinese.size(), 13u);
    EXPECT_EQ(chinese[4], "4 sìyuè rùnyuè");
    EXPECT_EQ(chinese[5], "5 wuyuè");
    UseVariant(1, false);
    EXPECT_EQ(GridMonthNames(2020)[4], "4 shigatsu +");
    EXPECT_EQ(GridMonthNames(2019).size(), 12u);

    // Position 5 is the leap fourth month, 6 the fifth month.
    UseVariant(0, true);
    // Grid positions are 1-based and count the leap month: position 5 is the leap fourth month
    // (from 23 May 2020) and position 13 the twelfth month.
    EXPECT_EQ(GridToFixed(2020, 5, 1), G(2020, 5, 23));
    EXPECT_EQ(GridToFixed(2020, 6, 1), G(2020, 6, 21));
    EXPECT_EQ(GridToFixed(2020, 4, 1), G(2020, 4, 23));
    EXPECT_EQ(GridToFixed(2020, 13, 1), G(2021, 1, 13));
    // Without a leap month, position 5 is simply the fifth month.
    EXPECT_EQ(GridToFixed(2019, 5, 5), G(2019, 6, 7));  // Dragon Boat 2019, a 12-month year
}

TEST_F(OrientalViewTest, GridDatesCountTheLeapMonth) {
    const struct {
        int32_t y;
        int16_t m;
        int16_t d;
        int16_t month;
        int16_t day;
        int16_t length;
    } cases[] = {{2020, 5, 22, 4, 30, 30}, {2020, 6, 1, 5, 10, 29}, {2020, 6, 21, 6, 1, 30}, {2020, 2, 1, 1, 8, 29},
                 {2019, 6, 7, 5, 5, 30}};
    // Each case gives a Gregorian day, its expected grid position, day and month length. For
    // example, 21 June 2020 is day 1 of the fifth month, which sits at grid position 6 because the
    // leap month comes before it.
    for (const auto& c : cases) {
        const OrientRecord r = FixedToOrient(G(c.y, c.m, c.d), false);
        const ViewDate v = GridDate(r);
        EXPECT_EQ(v.year, c.y);
        EXPECT_EQ(v.month, c.month) << c.m << "/" << c.d;
        EXPECT_EQ(v.day, c.day);
        EXPECT_EQ(v.daysInMonth, c.length);
        // The conversion must round-trip, so grid positions and civil days map one to one.
        EXPECT_EQ(GridToFixed(v.year, v.month, v.day), G(c.y, c.m, c.d));
        // The column of day 1 is its weekday.
        EXPECT_EQ(v.column, DayOfWeek(G(c.y, c.m, c.d) - c.day + 1));
    }
}

TEST_F(OrientalViewTest, WeekdayAbbreviations) {
    struct Case {
        int32_t variant;
        bool english;
        const char* sunday;
        const char* friday;
        const char* fridayAbbrev;
        const char* sundayAbbrev;
    };
    // Index 0 of the day-name arrays is Sunday and index 5 is Friday.
    const Case cases[] = {
        {0, true, "Sunday", "Day 5", "( 5 )", "Sun"},
        {2, true, "Sunday", "Day 5", "( 5 )", "Sun"},
        {1, true, "Sun day", "Gold day", "Gold", "Sun"},
        {3, true, "Lord's", "Sixth", "6th", "Lord"},
        {0, false, "xingqi rì", "xingqi wu", "wu", "rì"},
        {1, false, "nichiyobi", "kin'yobi", "kin", "nichi"},
        {2, false, "Il yo il", "Keum yo il", "Keum", "Il"},
        {3, false, "chù nhât", "thú sáu", "sáu", "chù "},
    };
    for (const Case& c : cases) {
        UseVariant(c.variant, c.english);
        std::array<std::string, 7> names;
        std::array<std::string, 7> abbrevs;
        GridDayNames(names, abbrevs);
        SCOPED_TRACE(std::to_string(c.variant) + (c.english ? " English" : ""));
        EXPECT_EQ(names[0], c.sunday);
        EXPECT_EQ(names[5], c.friday);
        EXPECT_EQ(abbrevs[5], c.fridayAbbrev);
        EXPECT_EQ(abbrevs[0], c.sundayAbbrev);
    }
}

TEST_F(OrientalViewTest, LabelTexts) {
    const OrientRecord leap = FixedToOrient(G(2020, 5, 23), true);
    EXPECT_EQ(OrientDateText(leap), " Year 37/60 = 7-1 (Gold-Rat), month 4+, day 1");
    EXPECT_EQ(LeapMonthCaption(leap), "Month 4");
    EXPECT_EQ(LeapMonthCaption(FixedToOrient(G(2019, 5, 23), false)), "Month");
    EXPECT_EQ(SexDayText(G(2000, 1, 1) + 0.3), " 55/60 = 5-7 (Earth-Horse)");
    EXPECT_EQ(SolarTermsText(FixedToOrient(G(2020, 12, 21), true)), "10-11");
    // rfind with start 0 tests only for a prefix.
    EXPECT_EQ(ZoneLabelText(8).rfind("Midnight Solar Longitude at Time Zone UT+8h", 0), 0u);
    EXPECT_EQ(ZoneLabelText(8).back(), ':');
    const std::string longitude = MidnightLongitudeText(G(2020, 12, 22) + 0.7);
    EXPECT_EQ(longitude.rfind("270.", 0), 0u) << longitude;
    // The text is four bytes of "270.", one decimal digit and two bytes for the degree sign.
    EXPECT_EQ(longitude.size(), 7u);  // 270.n°, the degree sign two bytes
}

TEST_F(OrientalViewTest, NewYearJumps) {
    const double ny = G(2020, 1, 25);
    const OrientRecord r = FixedToOrient(ny, false);
    // From 10:00 on New Year's Day, a backward jump lands on that day's midnight. From that
    // midnight itself it goes on to the previous New Year. A forward jump reaches the next New
    // Year from either moment.
    EXPECT_EQ(NewYearJump(r, ny + 10.0 / 24, -1), ny);           // the start of New Year's Day
    EXPECT_EQ(NewYearJump(r, ny, -1), G(2019, 2, 5));           // then the previous New Year
    EXPECT_EQ(NewYearJump(r, ny + 10.0 / 24, 1), G(2021, 2, 12));
    EXPECT_EQ(NewYearJump(r, ny, 1), G(2021, 2, 12));
    const OrientRecord later = FixedToOrient(G(2020, 8, 1), false);
    // From mid-year, a backward jump stops at the current year's New Year.
    EXPECT_EQ(NewYearJump(later, G(2020, 8, 1), -1), ny);
}

}  // namespace
}  // namespace orv
