/*
 * Tests the two informational texts of the Hebrew calendar: the description of its rules, and the
 * cycle text built for one day. CycleInfoOf converts a day into the shared CurrentHebrewDay
 * record, formats that record with HebrewDateText and passes the result to HebrewCycleInfoText.
 * Each call therefore overwrites the shared record.
 */
#include "almanac/startup_state.h"
#include "hebrew/cycle_info.h"

#include <gtest/gtest.h>

#include "foundation/gregorian.h"
#include "hebrew/arithmetic.h"
#include "hebrew/names.h"

namespace orv {
namespace {

class HebrewInfoBoxes : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }

    static std::string CycleInfoOf(double fixed) {
        // The shared record has to be filled before HebrewDateText reads it, and a later call
        // replaces it.
        FixedToHebrewRecord(fixed, false, CurrentHebrewDay);
        return HebrewCycleInfoText(HebrewDateText(CurrentHebrewDay, true, false, true));
    }
};

double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

TEST_F(HebrewInfoBoxes, CalendarRules) {
    const std::string text = HebrewCalendarInfoText();
    // rfind at position 0 tests that the text starts with this prefix, and the substr comparison
    // below tests its ending.
    EXPECT_EQ(text.rfind("Hebrew dates begin at sunset.\r\nWeekdays are numbered from 1 to 7\r\n"
                         "(Sunday through Saturday, respectively).\r\n\r\n"
                         "The months and their lengths are:  Nisan=30, Iyar=29, Sivan=30,\r\n",
                         0),
              0u);
    EXPECT_NE(text.find("\r\nYear  y  is leap only if the remainder of (7 y + 1) / 19 is < 7.\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\nfor each elapsed month.  Only the molad of Tishrei affects the calendar.\r\n"),
              std::string::npos);
    const std::string end = "= 365 + 24311/98496 days = exactly 365 days 5 hours 55 minutes\r\n"
                            "and 25 + 25/57 seconds, or about 365.2468222 days.";
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // Every line ends in \r\n, so the newline count plus one is the line count: 22 breaks give 23
    // lines.
    size_t lines = 1;
    for (const char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 23u);
}

TEST_F(HebrewInfoBoxes, CycleOfRoshHashanah5784) {
    // 5784 is a leap year of 383 days, and 5784 − 19 × 304 = 8 places it in the 8th year of the
    // cycle. The four weekday fractions sum to about 1; for example 2 / 7 = 0.2857 prints as
    // 28.6%.
    EXPECT_EQ(CycleInfoOf(G(2023, 9, 16)),
              "Yom Shabbat, 1 Tishrei, 5784\r\n\r\n"
              "1st day of 383-day year, in 8th year of 19-year cycle.\r\n\r\n"
              "Rosh Hashanah postponed from Yom 6 to Shabbat\r\nto avoid Yom Kippur right after Shabbat.\r\n\r\n"
              "Possible Hebrew weekdays for the 1st of Tishrei:\r\n"
              "2) 3020 / 10773 = 28.0%\r\n3) 79369 / 689472 = 11.5%\r\n5) 73277 / 229824 = 31.9%\r\n"
              "7) 2 / 7 = 28.6%\r\nof all years.\r\n\r\n"
              "Hebrew year character = 7D3*, which means:\r\n"
              "Rosh Hashanah on Yom Shabbat (Saturday);\r\n"
              "Deficient Leap Year (Cheshvan and Kislev both 29 days);\r\n"
              "Passover on Yom Shlishi (Tuesday).\r\n\r\n"
              "Total of 2112206 days since epoch, month 71527.\r\n"
              "Progressive molad adjustment = 2h 3m 8p.");
}

TEST_F(HebrewInfoBoxes, CycleOfAdarRishon) {
    // In a leap year, a day of Adar Rishon gets a block for leap years followed by a block that
    // combines Adar and Adar Rishon.
    const std::string fifth = CycleInfoOf(G(2024, 2, 14));  // 5 Adar Rishon 5784
    EXPECT_NE(fifth.find("Possible Hebrew weekdays for the 5th of Adar Rishon:\r\n"), std::string::npos);
    EXPECT_NE(fifth.find("\r\nof leap years.\r\n\r\n...for the 5th of Adar or Adar Rishon:\r\n"), std::string::npos);
    EXPECT_NE(fifth.find("\r\nof all years.\r\n\r\nHebrew year character"), std::string::npos);
    // 30 Adar Rishon gets no combined block, since a common year's Adar ends on day 29.
    const std::string thirtieth = CycleInfoOf(G(2024, 3, 10));  // 30 Adar Rishon 5784
    EXPECT_EQ(thirtieth.find("...for the"), std::string::npos);
    EXPECT_NE(thirtieth.find("\r\nof leap years.\r\n\r\n"), std::string::npos);
    EXPECT_NE(thirtieth.find("\r\nof all years.\r\n\r\n"), std::string::npos);
    const std::string sheini = CycleInfoOf(G(2024, 3, 24));  // 14 Adar Sheini 5784
    EXPECT_NE(sheini.find("...for the 14th of Adar or Adar Sheini:\r\n"), std::string::npos);
    // A common year's Adar has the blocks the other way round: common years first, then Adar
    // combined with Adar Rishon.
    const std::string common = CycleInfoOf(G(2025, 3, 14));  // 14 Adar 5785
    EXPECT_NE(common.find("for the 14th of Adar:\r\n"), std::string::npos);
    EXPECT_NE(common.find("\r\nof common years.\r\n\r\n...for the 14th of Adar or Adar Rishon:"), std::string::npos);
}

TEST_F(HebrewInfoBoxes, MoladAdjustmentDays) {
    // Far from the reference molad the adjustment passes whole days.
    const std::string early = CycleInfoOf(HebrewToFixed(9000, 7, 1));  // below one day: the time alone
    // 13 is the length of "adjustment = ". If the first non-digit after it is the 'h', no day
    // count comes before the hours.
    const size_t at = early.find("adjustment = ") + 13;
    EXPECT_EQ(early.find_first_not_of("0123456789", at), early.find('h', at));
    const std::string late = CycleInfoOf(HebrewToFixed(11000, 7, 1));
    EXPECT_NE(late.find("Progressive molad adjustment = 1 day "), std::string::npos) << late;
    const std::string later = CycleInfoOf(HebrewToFixed(14000, 7, 1));
    EXPECT_NE(later.find("Progressive molad adjustment = 2 days "), std::string::npos) << later;
    // 5776 − 19 × 304 = 0, and a remainder of zero is reported as the 19th year.
    EXPECT_NE(CycleInfoOf(HebrewToFixed(5776, 7, 1)).find("in 19th year of 19-year cycle."), std::string::npos);
}

}  // namespace
}  // namespace orv
