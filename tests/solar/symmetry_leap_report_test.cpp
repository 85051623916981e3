#include "solar/symmetry_leap_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_test_support.h"
#include "support/report_files.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using symmetry_test::UseRule;

class SymmetryLeapReportTest : public testing::ReportFileTest {
protected:
    // Writes the report of the rule from the first year of the century of 2024 into name and
    // returns the file's text.
    std::string Report(const std::string& name, int32_t start = 2001) {
        Answer(name);
        ReportLeapYears(start, kLeapReportSymmetry);
        return Read(name);
    }
};

TEST_F(SymmetryLeapReportTest, StandardRuleAsWebPage) {
    const std::string page = Report("leap.htm");
    ASSERT_FALSE(page.empty());
    EXPECT_TRUE(Has(page, "<FONT SIZE=\"+2\">52/293 Symmetry454 (start Monday) Leap Years</FONT>"));
    EXPECT_TRUE(Has(page, "45+79+45+79+45 = 293 years."));
    EXPECT_TRUE(Has(page, "group to 17+11+17 = 45, or 17+17+11+17+17 = 79 years."));
    EXPECT_TRUE(Has(page, "Leap Cycle Mean Year &equiv; 365"));
    // The legend column and, from year 1759 (the cycle containing 2001) for 14 cycles, 52 leap
    // years a column, after the first cycle from year 1.
    EXPECT_EQ(Count(page, "<td align=right>"), 1 + 1 + 14);
    EXPECT_EQ(Count(page, "</td>"), 1 + 1 + 14);
    EXPECT_TRUE(Has(page, "<b>26:</b>"));
    EXPECT_TRUE(Has(page, "<b>27:</b>"));
    EXPECT_FALSE(Has(page, "<b>28:</b>"));
    EXPECT_FALSE(Has(page, " = 62 years"));
    EXPECT_TRUE(Has(page, "2021"));
    EXPECT_FALSE(Has(page, ">2020<"));
    EXPECT_EQ(SuspendUpdates, 0);
}

TEST_F(SymmetryLeapReportTest, StandardRuleAsTextListsEveryLeapYearOfFourteenCycles) {
    const std::vector<std::string> lines = LinesOf(Report("leap.tab"));
    ASSERT_GT(lines.size(), 728u);
    EXPECT_EQ(lines[0], "52/293 Symmetry454 (start Monday) Leap Years");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Selected Leap Rule: 52/293 = 52 symmetrically spread leap years per 293 year cycle");
    EXPECT_EQ(lines[3], "(The modular inverse of 52 and 293 is 62.)");
    std::vector<int32_t> years;
    for (const std::string& line : lines)
        if (!line.empty() && line.find_first_not_of("-0123456789") == std::string::npos) years.push_back(std::stoi(line));
    ASSERT_EQ(years.size(), 728u);
    EXPECT_GE(years.front(), 1759);
    EXPECT_LE(years.back(), 1759 + 14 * 293);
    for (int32_t y : years) ASSERT_TRUE(isSymLeapYear(y)) << y;
    // Consecutive leap years are 5 or 6 years apart.
    for (size_t i = 1; i < years.size(); ++i) ASSERT_TRUE(years[i] - years[i - 1] == 5 || years[i] - years[i - 1] == 6);
}

TEST_F(SymmetryLeapReportTest, CommaSeparatedQuotesTextsNotYears) {
    const std::vector<std::string> lines = LinesOf(Report("leap.csv"));
    EXPECT_EQ(lines[0], "\"52/293 Symmetry454 (start Monday) Leap Years\"");
    bool sawBareYear = false;
    for (const std::string& line : lines) sawBareYear = sawBareYear || line == "2021";
    EXPECT_TRUE(sawBareYear);
}

TEST_F(SymmetryLeapReportTest, ShortEvenCycleShowsItsPattern) {
    UseRule("11/62");
    const std::string page = Report("short.htm");
    EXPECT_TRUE(Has(page, "Leap pattern: "));
    EXPECT_TRUE(Has(page, " (0=non-leap, 1=leap)."));
    EXPECT_FALSE(Has(page, " = 62 years."));
    EXPECT_TRUE(Has(page, "This even-length cycle is symmetrical except for its middle two years: the 31st is "));
    // Positions 31 and 32 in bold.
    const size_t open = page.find("<b>", page.find("Leap pattern: "));
    const size_t close = page.find("</b>", open);
    ASSERT_NE(close, std::string::npos);
    EXPECT_EQ(close - open - 3, 2u);
}

TEST_F(SymmetryLeapReportTest, RuleWithoutCycle) {
    UseRule("MOY");
    const std::string page = Report("moy.htm");
    EXPECT_FALSE(Has(page, "Leap year intervals"));
    EXPECT_FALSE(Has(page, "COLOR=SILVER"));
    EXPECT_FALSE(Has(page, "Mean Year &equiv;"));
    EXPECT_TRUE(Has(page, "black = 17"));
    // Every column but the last holds 44 years; the years run from 2001 over 3001 years.
    const std::vector<std::string> lines = LinesOf(Report("moy.tab"));
    int leapYears = 0;
    for (const std::string& line : lines)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
            const int32_t y = std::stoi(line);
            EXPECT_GE(y, 2001);
            EXPECT_LE(y, 5001);
            ++leapYears;
        }
    // About 71 leap weeks in 400 years.
    EXPECT_GE(leapYears, 525);
    EXPECT_LE(leapYears, 540);
    // Each year ends its line with "<br>", or "</td>" at the end of a full column; the head has
    // three lines ending in "<br>".
    const int columns = Count(page, "</td>");
    EXPECT_EQ(Count(page, "<br>\r\n") - 3 + columns, columns * 44);
}

TEST_F(SymmetryLeapReportTest, ISORuleGroupsItsSubcycles) {
    UseRule("ISO");
    const std::string text = Report("iso.tab");
    EXPECT_TRUE(Has(text, "Leap year intervals match sub-cycle patterns of (6+6+5) = 17 or (6+5) = 11 years, "
                          "which group to:"));
    EXPECT_TRUE(Has(text, " = 400 years."));
}

TEST_F(SymmetryLeapReportTest, LongCycleCoversTwelveCycles) {
    UseRule("559/3150");
    const std::vector<std::string> lines = LinesOf(Report("long.tab"));
    int32_t last = 0;
    for (const std::string& line : lines)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) last = std::stoi(line);
    EXPECT_GT(last, 1 + 11 * 3150);
    EXPECT_LE(last, 1 + 12 * 3150);
}

TEST_F(SymmetryLeapReportTest, CancelledDialogWritesNothing) {
    platform_->saveAsAnswers.push_back(std::nullopt);
    ReportLeapYears(2001, kLeapReportSymmetry);
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_EQ(SuspendUpdates, 0);
}

TEST_F(SymmetryLeapReportTest, PersianCalendar) {
    Answer("persian.htm");
    ReportLeapYears(1401, kLeapReportPersian);
    const std::string page = Read("persian.htm");
    EXPECT_TRUE(Has(page, "Persian (modern astronomical) Leap Years"));
    EXPECT_TRUE(Has(page, "<i>Norouz</i>, otherwise next day is <i>Norouz</i>."));
    EXPECT_TRUE(Has(page, "<font color=blue>blue = 37</FONT>"));
    EXPECT_FALSE(Has(page, "Leap year intervals"));
    EXPECT_FALSE(Has(page, "COLOR=SILVER"));
    // Persian leap years 1403 and 1408 (Gregorian 2024/25 and 2029/30).
    EXPECT_TRUE(Has(page, ">1403<") || Has(page, "\n1403<"));
    EXPECT_TRUE(Has(page, "1408"));
    EXPECT_FALSE(Has(page, "1404<br>"));
    const int columns = Count(page, "</td>");
    EXPECT_EQ(Count(page, "<br>\r\n") - 2 + columns, columns * 48);
}

TEST_F(SymmetryLeapReportTest, Groupings) {
    struct Case {
        const char* intervals;
        const char* grouped;
    };
    const Case cases[] = {
        {"17 11 17 17 17 11 17 17 17 11 17 17 17 11 17 17 17 11 17", "45+79+45+79+45"},
        {"17 11 17", "45"},
    };
    for (const Case& c : cases) {
        std::string s = c.intervals;
        EXPECT_EQ(SymGroupIntervals(s), c.grouped) << c.intervals;
    }
    std::string r = "(17+17+11) + (17+17+11) + (17+17+11) + (17+11)";
    EXPECT_EQ(ReduceIntervals(r, false), "3*(17+17+11) + (17+11)");
    EXPECT_EQ(ReduceIntervals(r, true), "3&times;(17+17+11) + (17+11)");
}

}  // namespace
}  // namespace orv
