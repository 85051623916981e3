/*
 * Checks the text helpers in the gregorian namespace: dominical letters, a year's place in the
 * 400-year cycle, day-of-year sums for the Gregorian and ISO calendars, ISO week events and the
 * fixed information texts. Records are built with FixedToGregorian and FixedToISO and handed to
 * the helpers. Shared state is reset around every test.
 */
#include "almanac/startup_state.h"
#include "solar/gregorian_texts.h"

#include <gtest/gtest.h>

#include "foundation/gregorian.h"

namespace orv {
namespace {

class GregorianTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

TEST_F(GregorianTextsTest, DominicalLettersOfPublishedYears) {
    struct Case {
        int32_t year;
        const char* letters;
    };
    // A leap year gets two letters, the first for January and February and the second for the rest
    // of the year. 2023 began on a Sunday, which gives A.
    const Case cases[] = {
        {2023, "A"}, {2024, "GF"}, {2000, "BA"}, {1900, "G"},
        {0, "BA"},    // a leap year that began on a Saturday
        {2021, "C"},  {2022, "B"}, {2020, "ED"}, {2100, "C"},
    };
    for (const Case& c : cases) EXPECT_EQ(gregorian::DominicalLetters(c.year), c.letters) << c.year;
}

TEST_F(GregorianTextsTest, PlaceInTheFourHundredYearCycle) {
    struct Case {
        int32_t year;
        const char* text;
    };
    // Years are counted 1 to 400 within a cycle, so year 400 closes the 1st cycle AD. On the BC
    // side the 1st cycle runs from -399 up to 0, and -400 closes the 2nd.
    const Case cases[] = {
        // AMod(2024, 400) is 24: the rule, not the 25 once printed beside it.
        {2024, "24th year of 6th cycle AD"},
        {1, "1st year of 1st cycle AD"},
        {400, "400th year of 1st cycle AD"},
        {0, "400th year of 1st cycle BC"},
        {-399, "1st year of 1st cycle BC"},
        {-400, "400th year of 2nd cycle BC"},
        {2001, "1st year of 6th cycle AD"},
        {1611, "11th year of 5th cycle AD"},
        {1612, "12th year of 5th cycle AD"},
        {1613, "13th year of 5th cycle AD"},
    };
    for (const Case& c : cases) EXPECT_EQ(gregorian::CycleText(c.year), c.text) << c.year;
}

TEST_F(GregorianTextsTest, CycleCopyNamesTheLeapYearAndTheCycleLength) {
    // The copy text adds the leap or non-leap label and writes "400-year cycle". 1900 is common
    // because it is divisible by 100 but not by 400, while -400 is leap.
    EXPECT_EQ(gregorian::CycleCopyText("Gregorian and ISO", 2024, gregorian::CycleText(2024)),
              "Gregorian and ISO year 2024 (leap) = 24th year of 6th 400-year cycle AD");
    EXPECT_EQ(gregorian::CycleCopyText("Gregorian and ISO", 1900, gregorian::CycleText(1900)),
              "Gregorian and ISO year 1900 (non-leap) = 300th year of 5th 400-year cycle AD");
    EXPECT_EQ(gregorian::CycleCopyText("Gregorian and ISO", -400, gregorian::CycleText(-400)),
              "Gregorian and ISO year -400 (leap) = 400th year of 2nd 400-year cycle BC");
}

TEST_F(GregorianTextsTest, DayOfYearSums) {
    // The sum is the day of the year plus the days left, which adds up to the year's length. 1
    // March 2024 is day 61, with 305 days to follow in a 366-day year.
    EXPECT_EQ(gregorian::DayOfYearText(FixedToGregorian(GregorianToFixed(2024, 12, 31), false)),
              "Gregorian day 366+0=366");
    EXPECT_EQ(gregorian::DayOfYearText(FixedToGregorian(GregorianToFixed(2023, 12, 31), false)),
              "Gregorian day 365+0=365");
    EXPECT_EQ(gregorian::DayOfYearText(FixedToGregorian(GregorianToFixed(2024, 3, 1), false)),
              "Gregorian day 61+305=366");
}

TEST_F(GregorianTextsTest, ISODaysAndEvents) {
    struct Case {
        int32_t y;
        int16_t m, d;
        const char* dayText;
        const char* event;
    };
    // ISO 2020 has 53 weeks (371 days), so 1 January 2021 is its day 369. Week 53 is flagged as
    // the leap week, and the Monday of week 1 as the start of the ISO year, even when it falls in
    // the previous Gregorian December.
    const Case cases[] = {
        {2021, 1, 1, "ISO day 369+2=371", "ISO Standard Leap Week"},  // 2020-W53-5
        {2020, 12, 28, "ISO day 365+6=371", "ISO Standard Leap Week"},
        {2021, 1, 3, "ISO day 371+0=371", "ISO Standard Leap Week"},
        {2021, 1, 4, "ISO day 1+363=364", "Begin ISO Year 2021"},     // 2021-W01-1
        {2019, 12, 30, "ISO day 1+370=371", "Begin ISO Year 2020"},
        {2024, 12, 29, "ISO day 364+0=364", ""},
        {2024, 6, 15, "ISO day 167+197=364", ""},
    };
    for (const Case& c : cases) {
        const ISORecord iso = FixedToISO(GregorianToFixed(c.y, c.m, c.d));
        EXPECT_EQ(gregorian::ISODayOfYearText(iso), c.dayText) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(gregorian::ISOEvent(iso), c.event) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST_F(GregorianTextsTest, InformationBoxes) {
    const std::string greg = gregorian::GregorianInfoText();
    // rfind at position 0 tests that the text begins with the heading.
    EXPECT_EQ(greg.rfind("The Gregorian calendar has 12 months with day counts as follows:\n", 0), 0u);
    EXPECT_NE(greg.find("\n\nLeap Rule (400-year cycle):\nFebruary has 29 days if year is divisible by 4,\n"),
              std::string::npos);
    EXPECT_NE(greg.find("5700000 years, yielding a mean month of about 29d 12h 44m 2.7s."), std::string::npos);
    const std::string iso = gregorian::ISOInfoText();
    EXPECT_NE(iso.find("(dominical letters D, DC, or ED).\n\n"), std::string::npos);
    EXPECT_NE(iso.find("\nFor more information see ISO standard 8601 at <"), std::string::npos);
    // The caption carries the start year as AD and keeps its ampersand.
    EXPECT_EQ(gregorian::EasterCompareCaption(1), "&Easter Comparison (start 1 AD) ...");
}

}  // namespace
}  // namespace orv
