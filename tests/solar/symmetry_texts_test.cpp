/*
 * Checks the texts built from the Symmetry settings: the window title and events calendar name,
 * long and short dates, leap-rule and calendar information, mean-year and cycle lines, the status
 * grid, and the month view's names, columns and list indexes. After the fixture resets state, each
 * test sets the rule, start weekday and layout through the shared helpers and then reads the text
 * functions. Several checks trace a date's position, for example day 210 of a year, through the
 * layout's month lengths.
 */
#include "almanac/startup_state.h"
#include "solar/solar_state.h"
#include "solar/symmetry_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_info.h"
#include "solar/symmetry_rules.h"
#include "solar/symmetry_test_support.h"
#include "solar/symmetry_view.h"

namespace orv {
namespace {

using symmetry_test::UseLayout;
using symmetry_test::UseRule;
using symmetry_test::UseStartWeekday;

class SymmetryTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
    // A substring test is used where texts are long or only partly fixed.
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(SymmetryTextsTest, TitlesOfTheVariants) {
    struct Case {
        bool weeks;
        const char* structure;
        bool alone;
        const char* title;
    };
    // The digits in the name follow layout and structure: 454, 544 and 445 give weeks per month,
    // while 010, 100 and 001 mark the long month in the days layout. SSL puts the leap week after
    // December even when it is not stand-alone.
    const Case cases[] = {
        {true, "SLS", false, "52/293 Symmetry454 (start Monday), Leap Week end December"},
        {true, "LSS", false, "52/293 Symmetry544 (start Monday), Leap Week end December"},
        {true, "SSL", false, "52/293 Symmetry445 (start Monday), Leap Week after December"},
        {false, "SLS", true, "52/293 Symmetry010 (start Monday), Leap Week after December"},
        {false, "LSS", false, "52/293 Symmetry100 (start Monday), Leap Week end December"},
        {false, "SSL", false, "52/293 Symmetry001 (start Monday), Leap Week after December"},
    };
    for (const Case& c : cases) {
        UseLayout(c.weeks, c.structure, c.alone);
        EXPECT_EQ(SymWindowTitle(), c.title);
    }
    UseLayout(true, "SLS", false);
    // The rule key and start weekday fill the title's prefix and parenthesis; the events calendar
    // name repeats the prefix with a trailing space.
    UseRule("MOY");
    UseStartWeekday(0);
    EXPECT_EQ(SymWindowTitle(), "MOY Symmetry454 (start Sunday), Leap Week end December");
    EXPECT_EQ(SymEventsCalendarName(), "MOY Symmetry454 ");
}

TEST_F(SymmetryTextsTest, DateTexts) {
    SymRecord r = FixedToSymRecord(GregorianToFixed(2024, 1, 1), false);
    EXPECT_EQ(SymDateString(r), "Monday, January 1, 2024");
    EXPECT_EQ(SymShortDateString(r), "Mon, Jan 1, 2024");
    UseLayout(true, "SLS", true);
    // The day before the 2027 new year is the seventh day of the stand-alone week of leap year
    // 2026, shown as Zeb or Zebember.
    const double zeb = SymNewYear(2027, false) - 1;
    EXPECT_EQ(FixedToSymShortDate(zeb), "Sun, Zeb 7, 2026");
    EXPECT_EQ(SymDateString(FixedToSymRecord(zeb, false)), "Sunday, Zebember 7, 2026");
    // Year -1 is printed with its sign rather than as a BC year.
    r = FixedToSymRecord(SymNewYear(-1, false), false);
    EXPECT_EQ(SymShortDateString(r), "Mon, Jan 1, -1");
    // The short date posts nothing.
    EventsClear();
    // Unlike FixedToSymRecord with true, the short-date text leaves the events list empty.
    FixedToSymShortDate(SymToFixed(2024, 12, 25));
    EXPECT_EQ(EventsList().Count(), 0);
}

TEST_F(SymmetryTextsTest, LeapRuleInformationForTheStandardRule) {
    EXPECT_EQ(InfoLeapRuleTitle(), "52/293 leap rule (start on Monday)");
    const std::string t = InfoLeapRuleText();
    // Lines end in CR LF, and the text opens with the cycle sentence for the standard rule.
    EXPECT_EQ(t.find("The 52/293 leap rule employs a fixed cycle of 52 leap years\r\n"), 0u);
    // Worked values behind these lines: 52 × 62 leaves 1 modulo 293. 71/293 of a day is
    // 6134400/293 seconds = 20936 + 152/293, that is 5h 48m 56s plus 152/293 of a second.
    for (const char* part : {
             "distributed symmetrically at 6 or 5 year intervals in 293 years\r\n",
             "(modular inverse = 62).\r\n",
             "Year  y  is leap only if the remainder of (52 y + 146) / 293 is < 52.\r\n",
             "If a leap year remainder is < 33 then the next leap year will be\r\n",
             "The mean year of 365 + 71/293 days = 365d 5h 48m 56+152/293s,\r\n",
             "equivalent to a calendar having 71 leap days per 293 years.\r\n",
             "There are exactly (7 x 7 x 6 = 294) x 364 days in this cycle.\r\n",
             "The 52 leap weeks per cycle equal exactly one 364 day year.\r\n",
             "To make a leap year list choose the \"52/293 Symmetry454 Leap Years\"\r\n",
             "item from the \"Report\" menu.\r\n",
         })
        EXPECT_TRUE(Has(t, part)) << part;
    // With the standard settings the epoch is Monday, 1 January of Gregorian year 1.
    EXPECT_TRUE(t.ends_with("\r\nThe epoch was Monday, January 1, 1 (Gregorian)."));
}

TEST_F(SymmetryTextsTest, LeapRuleInformationOfAVariant) {
    // A Thursday start makes the text a variant and moves the epoch three days on, to 4 January.
    UseStartWeekday(4);
    EXPECT_EQ(InfoLeapRuleTitle(), "52/293 leap rule (start on Thursday)");
    const std::string t = InfoLeapRuleText();
    EXPECT_EQ(t.find("This 52/293 leap rule variant employs"), 0u);
    EXPECT_TRUE(t.ends_with("The epoch (experimental settings) was Thursday, January 4, 1 (Gregorian)."));
    // For 41/231, 56/231 reduces to 8/33 in both the mean-year and the leap-day sentences.
    UseRule("41/231");
    EXPECT_TRUE(Has(InfoLeapRuleText(), "The mean year of 365 + 8/33 days = 365d 5h 49m"));
    EXPECT_TRUE(Has(InfoLeapRuleText(), "equivalent to a calendar having 8 leap days per 33 years."));
}

TEST_F(SymmetryTextsTest, EveryRuleHasItsExplanation) {
    struct Case {
        const char* rule;
        const char* begins;
        const char* method;
    };
    // Each rule without a cycle opens with its own explanation and has a one-line method;
    // LeapRuleMethod(false) gives it as plain text.
    const Case cases[] = {
        {"ISO", "The ISO leap rule starts the year on the Monday closest to\r\nthe start of the Gregorian calendar year.",
         "Each year starts on the Monday closest to the Gregorian new year."},
        {"ISOalt", "The ISOalt leap rule starts the year on the Monday that starts\r\n the ISO calendar year.",
         "Each year starts on the Monday that starts the ISO new year."},
        {"MOY", "The MOY leap rule starts on the Monday closest to the\r\n\"Mean Orbital New Year\"",
         "Year starts on Monday closest to Mean Orbital New Year moment."},
        {"RAY", "The RAY leap rule starts on the Monday closest to the\r\n\"Rotation-Adjusted New Year\"",
         "Year starts on Monday closest to Rotation-Adjusted New Year moment."},
        {"BNY", "The BNY leap rule starts on the Monday closest to solar\r\nlongitude 280",
         "Year starts on Monday closest to Besselian New Year moment."},
        {"LANEY", "The LANEY leap rule starts on the Monday closest to the LANEY\r\nNew Year moment",
         "Year starts on Monday closest to Linear Approximation to the mean Northward Equinoctial year."},
        {"LASSY", "The LASSY leap rule starts on the Monday closest to the LASSY\r\n",
         "Year starts on Monday closest to Linear Approximation to the mean South Solstitial year."},
        {"LABY", "The LABY leap rule starts on the Monday closest to the LABY\r\n",
         "Year starts on Monday closest to Linear Approximation to the mean Besselian year."},
    };
    for (const Case& c : cases) {
        UseRule(c.rule);
        EXPECT_EQ(InfoLeapRuleText().find(c.begins), 0u) << c.rule << "\n" << InfoLeapRuleText();
        EXPECT_EQ(LeapRuleMethod(false), c.method);
    }
    UseRule("RAY");
    EXPECT_TRUE(Has(InfoLeapRuleText(), "365 days + 5h 48m 45.6s, converted"));
    UseRule("ISOalt");
    UseStartWeekday(5);
    // With a Friday start the ISOalt wording turns to before, matching the item text in the rules
    // tests.
    EXPECT_EQ(LeapRuleMethod(true), "Each year starts on the Friday before the ISO new year.");
    EXPECT_EQ(InfoLeapRuleText().find("This ISOalt leap rule variant starts the year on the Friday before\r\nthe start of the ISO"), 0u);
}

TEST_F(SymmetryTextsTest, LeapRuleMethodOfACycle) {
    // The true argument asks for markup: an italic remainder and a line break between the two
    // sentences. A remainder below 33 gives a 6-year gap, otherwise 5 years.
    EXPECT_EQ(LeapRuleMethod(true),
              "Year is leap only if the <i>remainder</i> of (52 Year + 146) / 293 is less than 52.<br>\r\n"
              "If a leap year <i>remainder</i> is less than 33 then the next leap year will be\r\n"
              "6 years later, otherwise 5 years later.");
    EXPECT_EQ(LeapRuleMethod(false).find("Year is leap only if the remainder of (52 Year + 146)"), 0u);
}

TEST_F(SymmetryTextsTest, MeanYearAndCycleTexts) {
    // 71/293 is given as a decimal and as hours, minutes and whole seconds plus the remainder
    // 152/293.
    EXPECT_EQ(SymMeanYearText(), "71/293 = 0.242320819112628 = 5h 48m 56+152/293s (52/293 cycle)");
    struct Case {
        int32_t year;
        const char* text;
    };
    // Cycles count in 293-year blocks from year 1, so 2024 − 6 × 293 = 266 is the 266th year of
    // the 7th cycle. Year 0 and earlier count backward as BC, so 0 ends the 1st BC cycle and −293
    // ends the 2nd.
    const Case cases[] = {{2024, "266th year of 7th 293-year cycle AD"},
                          {0, "293rd year of 1st 293-year cycle BC"},
                          {-293, "293rd year of 2nd 293-year cycle BC"},
                          {1, "1st year of 1st 293-year cycle AD"},
                          {293, "293rd year of 1st 293-year cycle AD"}};
    for (const Case& c : cases) EXPECT_EQ(SymCycleInfoText(c.year), c.text);
    const SymRecord r = FixedToSymRecord(SymToFixed(2024, 3, 3), false);
    EXPECT_EQ(SymCycleSentence(r), "52/293 Symmetry454 year 2024 (non-leap) = 266th year of 7th 293-year cycle AD");
    UseRule("MOY");
    // A rule without a fixed cycle yields no cycle text.
    EXPECT_EQ(SymCycleInfoText(2024), "");
}

TEST_F(SymmetryTextsTest, StatusGrid) {
    // Day 210 of 2024 (week 30) is the last day of month 7 in the 4+5+4 layout.
    const SymRecord r = FixedToSymRecord(SymNewYear(2024, false) + 209, false);
    // Row 1 describes the year and row 3 the month, and each cell pairs the count so far with what
    // remains. 91 + 91 + 28 = 210 ends month 7, so the cells read week 30 + 22 = 52 and day 210 +
    // 154 = 364.
    const SymStatusCells cells = SymStatusGrid(r);
    EXPECT_EQ(cells[1][1], "3");
    EXPECT_EQ(cells[1][2], "7");
    EXPECT_EQ(cells[1][3], "30+22=52");
    EXPECT_EQ(cells[1][4], "210+154=364");
    EXPECT_EQ(cells[3][3], "4+0=4");
    EXPECT_EQ(SymStatusRowSentence(cells, 1, r),
              "Quarter 3, Month 7, Week 30+22=52, Day 210+154=364 in 52/293 Symmetry454 Year 2024 (week 1 of "
              "4-week cycle)");
    EXPECT_EQ(SymStatusRowSentence(cells, 3, r),
              "Week 4+0=4, Day 28+0=28 in 52/293 Symmetry454 Month 7 (week 1 of 4-week cycle)");
    // The last day of a leap year counts its quarter to 14 weeks and 98 days.
    const SymRecord last = FixedToSymRecord(SymNewYear(2027, false) - 1, false);
    const SymStatusCells end = SymStatusGrid(last);
    EXPECT_EQ(end[2][3], "14+0=14");
    EXPECT_EQ(end[2][4], "98+0=98");
    // The leap year totals 364 + 7 = 371 days, with 91 + 7 = 98 days in the last quarter.
    EXPECT_EQ(end[1][4], "371+0=371");
    // Days per month: no week in the month row.
    UseLayout(false, "SLS", true);
    // February is the long month of 30+31+30, so on 10 February 21 of its 31 days remain.
    const SymRecord d = FixedToSymRecord(SymToFixed(2024, 2, 10), false);
    const SymStatusCells dc = SymStatusGrid(d);
    EXPECT_EQ(dc[3][3], "");
    EXPECT_EQ(SymStatusRowSentence(dc, 3, d).find("Day 10+21=31 in 52/293 Symmetry010 Month 2"), 0u);
}

TEST_F(SymmetryTextsTest, CalendarInformation) {
    // Title and text describe the default layout: 4+5+4 weeks, Monday start, leap week appended to
    // December.
    EXPECT_EQ(InfoSymCalTitle(), "The Symmetry454 Calendar (start on Monday)");
    const std::string t = InfoSymCalText("https://example.org/sym.htm");
    EXPECT_EQ(t.find("The Symmetry454 Calendar is perpetual -- every year is the same.\r\n"
                     "It is symmetrical across and between quarters, hence the name.\r\n"
                     "Its identical quarters each have 3 months with 4+5+4 = 13 weeks.\r\n"
                     "Every month starts on Monday.  The current setting for leap years\r\n"
                     "has the Leap Week appended to December to make it 5 weeks long.\r\n\r\n"),
              0u);
    EXPECT_TRUE(t.ends_with("rule \"52/293 = 52 symmetrically spread leap years per 293 year cycle\".\r\n\r\n"
                            "For further information go to <https://example.org/sym.htm>."));
    // With days per month and SSL, the text drops the name's explanation, lists 30+30+31 days,
    // says that quarters rather than months start on Monday, and names the stand-alone Zebember.
    UseLayout(false, "SSL", false);
    const std::string s = InfoSymCalText("x");
    EXPECT_FALSE(Has(s, "hence the name"));
    EXPECT_TRUE(Has(s, "30+30+31 = 91 days."));
    EXPECT_TRUE(Has(s, "Every quarter starts on Monday."));
    EXPECT_TRUE(Has(s, "has the Leap Week (\"Zebember\") as a stand-alone week after December."));
}

TEST_F(SymmetryTextsTest, MonthGridView) {
    ASSERT_TRUE(isSymLeapYear(2026));
    ASSERT_FALSE(isSymLeapYear(2025));
    struct Case {
        bool weeks;
        const char* structure;
        bool alone;
        size_t leapMonths;
    };
    // A leap year lists 13 names whenever the leap week is its own month, either stand-alone or
    // because SSL already makes December long; common years always list 12.
    const Case cases[] = {{true, "SLS", false, 12}, {true, "SLS", true, 13}, {true, "SSL", false, 13},
                          {false, "SLS", false, 12}, {false, "LSS", true, 13}};
    for (const Case& c : cases) {
        UseLayout(c.weeks, c.structure, c.alone);
        EXPECT_EQ(SymMonthNameList(2026).size(), c.leapMonths);
        EXPECT_EQ(SymMonthNameList(2025).size(), 12u);
    }
    EXPECT_EQ(SymMonthNameList(2026).back(), "Zebember");
    // Month 13 of a common year: a week before the next year's first day.
    EXPECT_EQ(SymmetryViewToFixed(2025, 13, 1), SymNewYear(2026, false) - 7);
    EXPECT_EQ(SymmetryViewToFixed(2026, 13, 1), SymNewYear(2027, false) - 7);
    // Day 1 of the second month of a quarter lies two columns on in the 30+31+30 layout.
    UseLayout(false, "SLS", true);
    // The half day checks that the time of day is dropped, since CurrentSymDate keeps the whole
    // fixed day. May follows a 30-day April in its quarter, and 30 mod 7 = 2 gives column 2.
    CurrentMoment = SymToFixed(2024, 5, 10) + 0.5;
    ViewDate v = SymmetryViewDate();
    EXPECT_EQ(v.column, 2);
    EXPECT_EQ(v.month, 5);
    EXPECT_EQ(v.day, 10);
    EXPECT_EQ(v.daysInMonth, 31);
    EXPECT_EQ(CurrentSymDate.Fixed, SymToFixed(2024, 5, 10));
    UseLayout(true, "SLS", false);
    // With weeks per month every month starts on the start weekday, so the column is 0.
    CurrentMoment = SymToFixed(2024, 5, 10);
    EXPECT_EQ(SymmetryViewDate().column, 0);
    // The stand-alone leap week selects December in a list of twelve.
    UseLayout(true, "SLS", true);
    CurrentMoment = SymNewYear(2027, false) - 1;
    SymmetryViewDate();
    // List indexes are zero-based: month 12 maps to 11 and month 13 to 12.
    EXPECT_EQ(SymMonthListIndex(12), 11);
    EXPECT_EQ(SymMonthListIndex(13), 12);
    // The weekday headers start on the start weekday.
    UseStartWeekday(3);
    std::array<std::string, 7> full, abbrev;
    // Both arrays begin at the start weekday: Wednesday comes first, so the seventh abbreviation
    // is Tuesday.
    SymDayNames(full, abbrev);
    EXPECT_EQ(full[0], "Wednesday");
    EXPECT_EQ(abbrev[6], "Tue");
}

}  // namespace
}  // namespace orv
