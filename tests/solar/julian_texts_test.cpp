/*
 * Checks the text helpers of the Julian calendar (the window caption, the Olympiad and AUC
 * tooltips, the month lengths and the information box) and the revised leap rule. Each test
 * compares a helper's output with a literal string or number. Some helpers read the shared
 * JulianRevise setting, so the fixture resets shared state around every test. String checks use
 * find or rfind so that only the parts under test are pinned, not the whole text.
 */
#include "almanac/startup_state.h"
#include "solar/julian_texts.h"

#include <gtest/gtest.h>

#include "foundation/gregorian.h"
#include "solar/julian.h"
#include "solar/solar_state.h"

namespace orv {
namespace {

// JulianRevise and other globals outlive a test, so state is reset before and after each test. A
// setting changed by one test then never reaches the next.
class JulianTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

TEST_F(JulianTextsTest, CaptionNamesTheDifferenceFromGregorian) {
    struct Case {
        const char* title;
        bool auc;
        int32_t n;
        const char* caption;
    };
    // The last number is how many days the date lies behind Gregorian. Zero gives "equal to", one
    // gives the singular "day", and a negative value flips to "ahead of". With the AUC flag set,
    // the difference is left out entirely.
    const Case cases[] = {
        {"Julian", false, 13, "Julian (13 days behind Gregorian) and Roman"},
        {"Revised Julian", false, 0, "Revised Julian (equal to Gregorian) and Roman"},
        {"Julian", false, 1, "Julian (1 day behind Gregorian) and Roman"},
        {"Julian", false, -1, "Julian (1 day ahead of Gregorian) and Roman"},
        {"Julian", false, -2, "Julian (2 days ahead of Gregorian) and Roman"},
        {"Julian", true, 13, "Julian and Roman"},
    };
    for (const Case& c : cases) EXPECT_EQ(julian::WindowCaption(c.title, c.auc, c.n), c.caption) << c.caption;
    // 1 January 2021 is Julian 19 December 2020: 13 days behind.
    EXPECT_EQ(JulianGregDiff(GregorianToFixed(2021, 1, 1)), 13);
}

TEST_F(JulianTextsTest, TooltipsOfTheOlympiadsAndAUC) {
    const julian::OlympiadTips ancient = julian::OlympiadToolTips(-776);
    EXPECT_EQ(ancient.label, "Ancient Olympiad (cycle 1, year 1 = July 1st, 776 BC)");
    EXPECT_EQ(ancient.cycleDecimal, "Ancient Olympiad Cycle#");
    EXPECT_EQ(ancient.cycleRoman, "Ancient Olympiad Cycle# (Roman numerals)");
    EXPECT_EQ(julian::OlympiadToolTips(1896).label, "Modern Olympiad (cycle 1, year 1 = July 1st, 1896 AD)");
    EXPECT_EQ(julian::AUCToolTip(-753), "AUC = Ab Urbe Condita (years since the founding of Rome in 753 BC)");
}

TEST_F(JulianTextsTest, MonthLengths) {
    // The Julian month lengths of a common year. The leap check below differs only in February,
    // which has 29 days.
    const int16_t common[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int16_t m = 1; m <= 12; ++m) {
        EXPECT_EQ(julian::MonthLength(m, false), common[m - 1]) << m;
        EXPECT_EQ(julian::MonthLength(m, true), m == 2 ? 29 : common[m - 1]) << m;
    }
}

TEST_F(JulianTextsTest, InformationBoxFollowsTheRuleAndTheDay) {
    // The first two numbers decide the tense of the difference sentence. The cases pair 100 with
    // 100 to get "is", 99 with 100 to get "was", and 101 with 100 to get "will be".
    const std::string classic = julian::InfoText(false, 100, 100, 13);
    EXPECT_EQ(julian::InfoTitle(false), "The Julian Calendar");
    // Using rfind with a start of 0 only matches at position 0, so this asserts that the text
    // begins with the quoted passage.
    EXPECT_EQ(classic.rfind("The Julian Calendar is identical to the Gregorian Calendar\nexcept for the leap rule, "
                            "and its epoch is two days earlier.\n\nYears after the epoch are leap if divisible by 4.\n",
                            0),
              0u);
    EXPECT_NE(classic.find("= exactly 365 days 6 hours.\n\nThe Easter computus"), std::string::npos);
    EXPECT_NE(classic.find("The displayed date is 13 days behind the Gregorian Calendar.\n\n"), std::string::npos);
    EXPECT_NE(classic.find("is used by historians and some Orthodox churches."), std::string::npos);
    const std::string revised = julian::InfoText(true, 99, 100, 0);
    EXPECT_EQ(julian::InfoTitle(true), "The Revised Julian Calendar");
    EXPECT_NE(revised.find("except for the leap rule.\n\nCentury years are leap if century number / 9 has remainder "
                           "= 2 or 6.\nNon-century years after"),
              std::string::npos);
    EXPECT_NE(revised.find("218/900 = 365.24222... days\n= exactly 365 days 5h 48m 48s."), std::string::npos);
    EXPECT_EQ(revised.find("Easter computus"), std::string::npos);
    EXPECT_NE(revised.find("The displayed date was equal to the Gregorian Calendar."), std::string::npos);
    EXPECT_NE(julian::InfoText(false, 101, 100, -1).find("will be 1 day ahead of the Gregorian"), std::string::npos);
}

TEST_F(JulianTextsTest, RevisedRuleLeapYears) {
    // Under the revised rule a century year is leap when its century number mod 9 is 2 or 6. For
    // example, 2000 gives 20 mod 9 = 2 and 2400 gives 24 mod 9 = 6, so both are leap, while 2100
    // gives 3 and 2800 gives 1, so both are not.
    JulianRevise = true;
    for (int32_t y : {2000, 2400, 2900}) EXPECT_TRUE(isJulianLeapYear(y, true, true)) << y;
    for (int32_t y : {2100, 2200, 2300, 2500, 2800}) EXPECT_FALSE(isJulianLeapYear(y, true, true)) << y;
}

}  // namespace
}  // namespace orv
