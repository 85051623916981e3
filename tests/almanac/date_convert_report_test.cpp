/*
 * Checks the monthly Symmetry date-convert report against the files it writes. Each test sets
 * CurrentSymDate to 1 May of a Gregorian year and answers the save dialog with a file name. It
 * then runs ReportDateConvertMonthly and reads the file back as lines; Rows keeps only the data
 * rows. The .csv, .tab and .htm answers go with the comma-separated, tab-separated and web forms.
 * The cases cover the leap-week placements, the optional Julian and Chinese columns, and a
 * cancelled dialog or progress, which must leave no file and SuspendUpdates at 0.
 */
#include "almanac/date_convert_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/gregorian.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_test_support.h"
#include "support/report_files.h"

namespace orv {
namespace {

// The middle dot as the file holds it (Windows-1252).
constexpr const char* kDot = "\xB7";

class DateConvertReportTest : public testing::ReportFileTest {
protected:
    // The sheet of the Symmetry year of a day in Gregorian year GregorianYear (1 May).
    std::vector<std::string> Sheet(int32_t gregorianYear, const std::string& name, bool julian = false,
                                   bool oriental = false) {
        // 1 May lies well inside the Symmetry year that shares the Gregorian year's number, so the
        // sheet's heading carries that number.
        CurrentSymDate = FixedToSymRecord(GregorianToFixed(gregorianYear, 5, 1), false);
        // The name is given before the report runs, because the report's save dialog takes it.
        Answer(name);
        ReportDateConvertMonthly(julian, oriental);
        return LinesOf(Read(name));
    }
    // The first line that begins with Start ("" when none does).
    static std::string LineStarting(const std::vector<std::string>& lines, const std::string& start) {
        // rfind from position 0 can only match at the start, so this is a prefix test.
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0) return line;
        return {};
    }
    // The data rows of a text sheet: the lines after the column heads, up to the empty line.
    static std::vector<std::string> Rows(const std::vector<std::string>& lines) {
        std::vector<std::string> rows;
        size_t i = 0;
        while (i < lines.size() && lines[i].find("Weekday") != 0 && lines[i].find("\"Weekday\"") != 0) ++i;
        // ++i steps past the head line; the rows end at the first empty line or at the end of the
        // file.
        for (++i; i < lines.size() && !lines[i].empty(); ++i) rows.push_back(lines[i]);
        return rows;
    }
};

TEST_F(DateConvertReportTest, CommonYearAsCommaSeparatedValues) {
    const std::vector<std::string> lines = Sheet(2024, "sheet.csv");
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0], "\"Monthly Symmetry454 Date Convert 2024\"");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "\"52/293 Symmetry454 (start Monday), Leap Week end December\"");
    // Symmetry 2024 begins on Gregorian 1 January: January's 15th is the same day in both.
    EXPECT_EQ(lines[3].rfind("\"Year is leap only if the remainder of (52 Year + 146) / 293 is less than 52.", 0), 0u);
    // Byte 0x96 is the Windows-1252 en dash, which the web page writes as &ndash;.
    EXPECT_EQ(LineStarting(lines, "\"Sym\x96"),
              "\"Sym\x96Greg month: Jan 0 Feb +3 Mar -3 Apr 0 May +2 Jun -2 Jul 0 Aug +3 Sep -1 Oct +1 Nov +4 Dec -1\"");
    EXPECT_EQ(LineStarting(lines, "\"Weekday\""), std::string("\"Weekday\",\"Sym ww") + kDot + "d\",\"ISO ww" + kDot +
                            "d\",\"SymDay#\",\"GregDay#\",\"Sym454 date\",\"Greg date\"");
    const std::vector<std::string> rows = Rows(lines);
    // There are 25 rows: the first and last day of each of the 12 months, then the next year's
    // first day.
    ASSERT_EQ(rows.size(), 25u);
    const auto row = [](const char* wd, const char* sym, const char* iso, int dn, int gdn, const char* md,
                        const char* greg) {
        return std::string("\"") + wd + "\",\"" + sym + "\",\"" + iso + "\"," + std::to_string(dn) + "," +
               std::to_string(gdn) + ",\"" + md + "\",\"" + greg + "\"";
    };
    const std::string d = kDot;
    EXPECT_EQ(rows[0], row("Mon", ("01" + d + "1").c_str(), ("01" + d + "1").c_str(), 1, 1, "Jan 1", "Jan 1"));
    EXPECT_EQ(rows[1], row("Sun", ("04" + d + "7").c_str(), ("04" + d + "7").c_str(), 28, 28, "Jan 28", "Jan 28"));
    // Symmetry February 1 is Gregorian 29 January, a gap the Sym–Greg line reports for February as
    // +3.
    EXPECT_EQ(rows[2], row("Mon", ("05" + d + "1").c_str(), ("05" + d + "1").c_str(), 29, 29, "Feb 1", "Jan 29"));
    // The last day of the year and the first of the next: Symmetry day 1 again, with its own ISO
    // and Gregorian dates (2025-W01-1, 30 December, the 365th day of 2024).
    EXPECT_EQ(rows[23], row("Sun", ("52" + d + "7").c_str(), ("52" + d + "7").c_str(), 364, 364, "Dec 28", "Dec 29"));
    EXPECT_EQ(rows[24], row("Mon", ("01" + d + "1").c_str(), ("01" + d + "1").c_str(), 1, 365, "Jan 1", "Dec 30"));
    // The report must leave SuspendUpdates at 0 when it finishes.
    EXPECT_EQ(SuspendUpdates, 0);
}

TEST_F(DateConvertReportTest, LeapYearRowsFollowTheLeapWeekPlacement) {
    // (52 × 2026 + 146) mod 293 = 18, which is below 52, so 2026 has a leap week.
    ASSERT_TRUE(isSymLeapYear(2026));
    struct Case {
        bool standAlone;
        size_t rows;
        const char* lastOfYear;  // the row before the next year's first day
    };
    // Appended to December, the leap week stays in one month (25 rows, ending Dec 35). Standing
    // alone, its first and last days add two rows (27). Either way the year ends with week 53, day
    // 7, day 371.
    const Case cases[] = {
        {false, 25, "\t53\xB7" "7\t"},
        {true, 27, "\t53\xB7" "7\t"},
    };
    for (const Case& c : cases) {
        symmetry_test::UseLayout(true, "SLS", c.standAlone);
        const std::vector<std::string> rows = Rows(Sheet(2026, c.standAlone ? "zeb.tab" : "dec.tab"));
        ASSERT_EQ(rows.size(), c.rows) << c.standAlone;
        // The final row is the next year's first day, so rows.size() - 2 is the year's last day,
        // and rows.size() - 3 is Zeb 1 when the week stands alone.
        EXPECT_TRUE(Has(rows[rows.size() - 2], c.lastOfYear)) << rows[rows.size() - 2];
        EXPECT_TRUE(Has(rows[rows.size() - 2], "\t371\t")) << rows[rows.size() - 2];
        EXPECT_EQ(Has(rows[rows.size() - 3], "\tZeb 1\t"), c.standAlone);
        EXPECT_EQ(Has(rows[rows.size() - 2], "\tZeb 7\t"), c.standAlone);
        EXPECT_EQ(Has(rows[rows.size() - 2], "\tDec 35\t"), !c.standAlone);
    }
}

TEST_F(DateConvertReportTest, OptionalColumnsFollowTheirWindows) {
    // With JulianRevise false the column is headed Julian date; with it true, Rev Jul date.
    JulianRevise = false;
    const std::vector<std::string> both = Sheet(2024, "both.tab", true, true);
    EXPECT_TRUE(Has(LineStarting(both, "Weekday"), "\tGreg date\tJulian date\tChinese mm-dd"));
    // 1 January 2024: Julian 19 December, Chinese month 11, day 20.
    EXPECT_EQ(Rows(both)[0].substr(Rows(both)[0].size() - 19), "\tJan 1\tDec 19\t11-20");

    JulianRevise = true;
    OrientVariant = 0;
    const std::vector<std::string> julian = Sheet(2024, "jul.tab", true, false);
    EXPECT_TRUE(Has(LineStarting(julian, "Weekday"), "\tGreg date\tRev Jul date"));
    // Without the oriental flag no Chinese column is added.
    EXPECT_FALSE(Has(LineStarting(julian, "Weekday"), "mm-dd"));

    const std::vector<std::string> neither = Sheet(2024, "none.tab");
    // Without optional columns, each row ends with the Symmetry and Gregorian dates: "\tJan 1\tJan
    // 1", 12 characters.
    EXPECT_EQ(Rows(neither)[0].substr(Rows(neither)[0].size() - 12), "\tJan 1\tJan 1");
}

TEST_F(DateConvertReportTest, WebPage) {
    CurrentSymDate = FixedToSymRecord(GregorianToFixed(2024, 5, 1), false);
    Answer("sheet.htm");
    ReportDateConvertMonthly(true, false);
    const std::string page = Read("sheet.htm");
    EXPECT_TRUE(Has(page, "<H2>Monthly Symmetry454 Date Convert 2024</H2>"));
    EXPECT_TRUE(Has(page, "<p><b>52/293 Symmetry454 (start Monday), Leap Week end December</b><br>\r\n"));
    EXPECT_TRUE(Has(page, "<p><small>Sym&ndash;Greg month: Jan 0 Feb +3 "));
    EXPECT_TRUE(Has(page, "<th>Sym454<br>date</th><th>Greg<br>date</th><th>Julian<br>date</th></tr>"));
    // There are 25 data rows, as in the comma-separated sheet of the same year.
    EXPECT_EQ(Count(page, "<tr align=center><td>"), 25);
    EXPECT_TRUE(Has(page, "<tr align=center><td>Mon</td><td>01&middot;1</td><td>01&middot;1</td><td>1</td><td>1</td>"
                          "<td>Jan 1</td><td>Jan 1</td><td>Dec 19</td></tr>"));
    EXPECT_TRUE(Has(page, "</table>\r\n<p>Generated by"));
}

TEST_F(DateConvertReportTest, CancelledDialogOrProgressLeavesNoFile) {
    CurrentSymDate = FixedToSymRecord(GregorianToFixed(2024, 5, 1), false);
    // A nullopt answer cancels the save dialog. The request still records the default name, but no
    // file is written.
    platform_->saveAsAnswers.push_back(std::nullopt);
    ReportDateConvertMonthly(false, false);
    EXPECT_EQ(platform_->saveAsRequests.at(0).defaultName, "Symmetry454-Date-Convert-2024");
    EXPECT_EQ(FileCount(), 0u);
    EXPECT_EQ(SuspendUpdates, 0);

    ReportCancelled = false;
    // Progress past 100 sets ReportCancelled, which stops the report partway, and it must then
    // leave no file behind.
    Hooks().progressValue = [](int32_t value) {
        if (value > 100) ReportCancelled = true;
    };
    Answer("cancel.htm");
    ReportDateConvertMonthly(false, false);
    EXPECT_EQ(FileCount(), 0u);
    EXPECT_EQ(SuspendUpdates, 0);
}

}  // namespace
}  // namespace orv
