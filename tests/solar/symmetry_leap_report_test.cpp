/*
 * Tests ReportLeapYears, which takes a file name from the save dialog and writes one calendar's
 * leap years over several cycles, with a heading, a description of the rule and a legend for how
 * each year is marked. As used here, the extension of the answered name picks the format: .htm a
 * web page, .tab plain text, .csv comma-separated. Each test queues the dialog's answer, writes
 * the report, reads the file back and checks its sentences, the count and range of listed years
 * and their markup, some against leap tests computed apart from the calendar code. SuspendUpdates
 * must be back to zero once a report is done, and the grouping helpers are checked on their own at
 * the end.
 */
#include "solar/symmetry_leap_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"
#include "solar/persian.h"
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
        // The answer has to be queued before ReportLeapYears asks for a file.
        Answer(name);
        ReportLeapYears(start, kLeapReportSymmetry);
        return Read(name);
    }
};

TEST_F(SymmetryLeapReportTest, StandardRuleAsWebPage) {
    const std::string page = Report("leap.htm");
    ASSERT_FALSE(page.empty());
    EXPECT_TRUE(Has(page, "<FONT SIZE=\"+2\">52/293 Symmetry454 (start Monday) Leap Years</FONT>"));
    // 45 + 79 + 45 + 79 + 45 = 293, the whole cycle.
    EXPECT_TRUE(Has(page, "45+79+45+79+45 = 293 years."));
    // Leap intervals of 17 and 11 years group as 17 + 11 + 17 = 45 and 17 + 17 + 11 + 17 + 17 =
    // 79.
    EXPECT_TRUE(Has(page, "group to 17+11+17 = 45, or 17+17+11+17+17 = 79 years."));
    EXPECT_TRUE(Has(page, "Leap Cycle Mean Year &equiv; 365"));
    // The legend column and, from year 1759 (the cycle containing 2001) for 14 cycles, 52 leap
    // years a column, after the first cycle from year 1.
    EXPECT_EQ(Count(page, "<td align=right>"), 1 + 1 + 14);
    EXPECT_EQ(Count(page, "</td>"), 1 + 1 + 14);
    EXPECT_TRUE(Has(page, "<b>26:</b>"));
    EXPECT_TRUE(Has(page, "<b>27:</b>"));
    EXPECT_FALSE(Has(page, "<b>28:</b>"));
    // The " = 62 years" sentence belongs to the 11/62 cycle and must not show here.
    EXPECT_FALSE(Has(page, " = 62 years"));
    EXPECT_TRUE(Has(page, "2021"));
    // 2020 is common under 52/293, since (52 × 2020 + 146) mod 293 = 292, so it is never listed.
    EXPECT_FALSE(Has(page, ">2020<"));
    // The report must release any suspension of updates it took.
    EXPECT_EQ(SuspendUpdates, 0);
}

TEST_F(SymmetryLeapReportTest, StandardRuleAsTextListsEveryLeapYearOfFourteenCycles) {
    const std::vector<std::string> lines = LinesOf(Report("leap.tab"));
    // 14 cycles of 52 leap years give 728 listed years plus the head lines.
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
    // 1759 = 6 × 293 + 1 starts the cycle holding 2001; 14 cycles end by 1759 + 4102 = 5861.
    EXPECT_LE(years.back(), 1759 + 14 * 293);
    for (int32_t y : years) ASSERT_TRUE(isSymLeapYear(y)) << y;
    // Consecutive leap years are 5 or 6 years apart.
    for (size_t i = 1; i < years.size(); ++i) ASSERT_TRUE(years[i] - years[i - 1] == 5 || years[i] - years[i - 1] == 6);
}

TEST_F(SymmetryLeapReportTest, CommaSeparatedQuotesTextsNotYears) {
    const std::vector<std::string> lines = LinesOf(Report("leap.csv"));
    // Texts go in double quotes, while years such as 2021 stand bare.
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
    // A 62-year cycle has two middle years, the 31st and 32nd.
    EXPECT_TRUE(Has(page, "This even-length cycle is symmetrical except for its middle two years: the 31st is "));
    // Positions 31 and 32 in bold.
    const size_t open = page.find("<b>", page.find("Leap pattern: "));
    const size_t close = page.find("</b>", open);
    ASSERT_NE(close, std::string::npos);
    // After the 3-character "<b>", exactly two characters, the pattern digits of years 31 and 32,
    // come before "</b>".
    EXPECT_EQ(close - open - 3, 2u);
}

TEST_F(SymmetryLeapReportTest, RuleWithoutCycle) {
    UseRule("MOY");
    const std::string page = Report("moy.htm");
    // A rule without a cycle has no interval sentence, no silver markup and no mean-year line.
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
    // ISO leap years fall 6 or 5 years apart, forming subcycles of 17 and 11 years inside its
    // 400-year cycle.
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
    // The last listed year falls in the twelfth cycle, between 1 + 11 × 3150 = 34651 and 1 + 12 ×
    // 3150 = 37801.
    EXPECT_GT(last, 1 + 11 * 3150);
    EXPECT_LE(last, 1 + 12 * 3150);
}

TEST_F(SymmetryLeapReportTest, CancelledDialogWritesNothing) {
    // An empty answer stands for a cancelled save dialog.
    platform_->saveAsAnswers.push_back(std::nullopt);
    ReportLeapYears(2001, kLeapReportSymmetry);
    // Nothing may be written, not even an empty file, and updates must be resumed.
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
    // Here two head lines end in "<br>", and each column holds 48 years.
    EXPECT_EQ(Count(page, "<br>\r\n") - 2 + columns, columns * 48);
}

// Every line of a comma-separated report is one text cell in quotes, an empty line or a bare
// year: read back as a spreadsheet reads it and written again, it comes out the same. The rules
// whose grouping reaches 141 years break their sentence over two lines, the even cycles end with
// a sentence of their own, and the short cycle prints its pattern.
TEST_F(SymmetryLeapReportTest, EveryCommaSeparatedLineReadsBackAsItsCell) {
    for (const char* rule : {"52/293", "93/524", "69/389", "41/231", "145/817", "11/62", "ISO", "MOY"}) {
        UseRule(rule);
        std::string name = rule;
        // The rule's "/" becomes "-" in the file name, where it would otherwise separate folders.
        std::replace(name.begin(), name.end(), '/', '-');
        name += ".csv";
        const std::vector<std::string> lines = LinesOf(Report(name));
        ASSERT_GT(lines.size(), 10u) << rule;
        bool sawGroupLine = false;
        for (const std::string& line : lines) {
            // CsvFields splits the line as a spreadsheet would; every line must be a single cell.
            const auto fields = testing::CsvFields(line);
            ASSERT_EQ(fields.size(), 1u) << rule << ": " << line;
            const auto& [text, quoted] = fields.front();
            // Wrapping a quoted cell's text in quotes again, or leaving a bare one as it is, must
            // give back the line unchanged.
            const std::string again = quoted ? "\"" + text + "\"" : text;
            EXPECT_EQ(again, line) << rule;
            if (!quoted) {
                // Only years may stand unquoted.
                EXPECT_EQ(text.find_first_not_of("-0123456789"), std::string::npos) << rule << ": " << line;
            }
            // "group to" may start a line when a long sentence is split over two, or sit inside
            // one.
            sawGroupLine = sawGroupLine || text.rfind("group to ", 0) == 0 || Has(text, " group to ");
        }
        // Every cycle rule but 11/62, which prints its pattern instead, must show how its
        // intervals group.
        if (std::string(rule).find('/') != std::string::npos && std::string(rule) != "11/62") {
            EXPECT_TRUE(sawGroupLine) << rule;
        }
    }
}

// The markup of each listed leap year follows the rule's own legend, checked against leap tests
// made independently of the calendar code where there is one: the 52/293 formula, the ISO years
// with 53 weeks.
TEST_F(SymmetryLeapReportTest, LeapYearsAreMarkedAsTheLegendSays) {
    // The same formula as in AgreesWithADayByDayWalk, computed in doubles through Modulo.
    const auto leap52 = [](int32_t y) { return Modulo(52.0 * y + 146, 293) < 52; };
    // An ISO year has 53 weeks when 1 January is a Thursday or the next 1 January is a Friday,
    // that is, when 31 December is a Thursday.
    const auto isoLong = [](int32_t y) {
        const auto jan1 = [](int32_t year) { return DayOfWeek(GregorianToFixed(year, 1, 1)); };
        return jan1(y) == 4 || jan1(y + 1) == 5;
    };
    const auto persianLeap = [](int32_t y) { return persian::isLeapYear(y); };
    struct Case {
        const char* rule;  // empty for the Persian calendar
        int32_t start;
        std::function<bool(int32_t)> leap;
        std::function<void(int32_t, bool&, std::string&)> expected;
    };
    const Case cases[] = {
        {"52/293", 2001, leap52,
         [&](int32_t y, bool& bold, std::string& colour) {
             // Bold when the years six before and six after are leap too; red when the year's
             // position in its cycle, 1 to 293, is even.
             bold = leap52(y - 6) && leap52(y + 6);
             colour = static_cast<int32_t>(AMod(y, 293)) % 2 == 0 ? "red" : "";
         }},
        {"ISO", 2001, isoLong,
         [&](int32_t y, bool& bold, std::string& colour) {
             // Red when the year seven before is a long ISO year; bold when red or when the year
             // five before is long.
             colour = isoLong(y - 7) ? "red" : "";
             bold = !colour.empty() || isoLong(y - 5);
         }},
        {"", 1401, persianLeap,
         [&](int32_t y, bool& bold, std::string& colour) {
             // Bold when the year five before is leap; a bold year is then coloured by the first
             // match among 37, 33 and 29 years back: blue, none, red, otherwise green.
             bold = persianLeap(y - 5);
             colour = !bold                ? ""
                      : persianLeap(y - 37) ? "blue"
                      : persianLeap(y - 33) ? ""
                      : persianLeap(y - 29) ? "red"
                                            : "green";
         }},
    };
    // Matches one listed year: an optional cell opening, an optional colour (group 1), optional
    // bold tags (groups 2 and 4) around a possibly negative year (group 3), ending in "<br>" or
    // "</td>"; head and legend lines do not match and are skipped.
    const std::regex entry("^(?:<td align=right>)?(?:<font color=(\\w+)>)?(<b>)?(-?\\d+)(</b>)?(?:</FONT>)?(?:<br>|</td>)$");
    for (const Case& c : cases) {
        // An empty rule string marks the Persian case, which has no rule to switch.
        const std::string label = *c.rule ? c.rule : "Persian";
        std::string page;
        if (*c.rule) {
            UseRule(c.rule);
            page = Report(label == "ISO" ? "iso-marks.htm" : "cycle-marks.htm", c.start);
        } else {
            Answer("persian-marks.htm");
            ReportLeapYears(c.start, kLeapReportPersian);
            page = Read("persian-marks.htm");
        }
        int listed = 0;
        int bolds = 0;
        int coloured = 0;
        for (const std::string& line : LinesOf(page)) {
            std::smatch m;
            if (!std::regex_match(line, m, entry)) continue;
            const int32_t y = std::stoi(m[3].str());
            // No common year may appear in the list.
            ASSERT_TRUE(c.leap(y)) << label << " " << y;
            bool bold = false;
            std::string colour;
            c.expected(y, bold, colour);
            // The opening and closing bold tags must both be present exactly when bold is
            // expected.
            EXPECT_EQ(m[2].matched, bold) << label << " " << y;
            EXPECT_EQ(m[4].matched, bold) << label << " " << y;
            EXPECT_EQ(m[1].str(), colour) << label << " " << y;
            ++listed;
            bolds += bold;
            coloured += !colour.empty();
        }
        // Enough years to show each kind of mark.
        EXPECT_GT(listed, 500) << label;
        EXPECT_GT(bolds, 20) << label;
        EXPECT_GT(coloured, 10) << label;
    }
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
        // SymGroupIntervals is given a mutable copy of the intervals.
        std::string s = c.intervals;
        // Runs of intervals are summed into 45- and 79-year groups: 17 11 17 makes 45.
        EXPECT_EQ(SymGroupIntervals(s), c.grouped) << c.intervals;
    }
    // Three repeats of one group collapse to a count; the flag picks the HTML "&times;" sign in
    // place of "*".
    std::string r = "(17+17+11) + (17+17+11) + (17+17+11) + (17+11)";
    EXPECT_EQ(ReduceIntervals(r, false), "3*(17+17+11) + (17+11)");
    EXPECT_EQ(ReduceIntervals(r, true), "3&times;(17+17+11) + (17+11)");
}

}  // namespace
}  // namespace orv
