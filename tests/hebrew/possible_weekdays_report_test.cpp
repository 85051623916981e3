/*
 * Checks ListPossibleWeekdayStats, which asks the platform for one Save As name and writes two
 * HTML reports of the weekdays each Hebrew month day can fall on. The two reports are a print
 * version and a view version, and each links to the other. The ReportFileTest fixture supplies a
 * temporary folder and a fake platform that records Save As requests, beeps and messages. The
 * fixture's finished_ record lists the paths written. The tests cover how the view name is built
 * from the print name and how the two pages differ in content. They also check the size of every
 * table, and that a cancel or a failed write leaves an existing pair of files as they were, with
 * SuspendUpdates back at zero.
 */
#include "hebrew/possible_weekdays_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "support/report_files.h"

namespace orv {
namespace {

class PossibleWeekdaysReportTest : public testing::ReportFileTest {
protected:
    // The day rows of the table that follows the anchor of month M and suffix S.
    static int DaysInTable(const std::string& page, const std::string& anchor) {
        // Finds the anchor for the id and counts day rows up to the next closing table tag. It
        // returns -1 when the anchor is missing, so a missing table fails rather than counting
        // zero rows. If no closing tag follows, npos minus start makes substr run to the end of
        // the page.
        const size_t start = page.find("<a id=\"" + anchor + "\" name=\"" + anchor + "\"></a>");
        if (start == std::string::npos) return -1;
        const size_t end = page.find("</table>", start);
        return Count(page.substr(start, end - start), "<tr align=center><td>");
    }
};

TEST_F(PossibleWeekdaysReportTest, TypeFrequencyText) {
    // 435456/689472 reduces to 12/19 and is followed by its percentage. The default second
    // argument puts a <br> before the percentage.
    EXPECT_EQ(TypeFreq(435456, false), "435456 = <small><sup>12</sup></small>/<small><sub>19</sub></small> &asymp; 63.2%");
    EXPECT_EQ(TypeFreq(79369), "79369 = <small><sup>79369</sup></small>/<small><sub>689472</sub></small><br>&asymp; 11.5%");
}

TEST_F(PossibleWeekdaysReportTest, ViewFileNeverTakesThePrintFilesName) {
    // Each whole word "print" in the file name, but not in the folder, becomes "view". A name
    // without that word gets "-view" before its extension.
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/r/Hebrew-Possible-Weekdays-print.htm", "/tmp/r/Hebrew-Possible-Weekdays-view.htm"},
        {"/tmp/print/weekdays-print.htm", "/tmp/print/weekdays-view.htm"},  // the folder keeps its name
        {"/tmp/r/print-and-print.htm", "/tmp/r/view-and-view.htm"},
        {"/tmp/r/Printed.htm", "/tmp/r/Printed-view.htm"},  // only the exact word counts
        {"/tmp/print/weekdays.htm", "/tmp/print/weekdays-view.htm"},
        {"/tmp/r/weekdays", "/tmp/r/weekdays-view"},
    };
    for (const auto& [print, view] : cases) EXPECT_EQ(PossibleWeekdaysViewPath(print), view) << print;
}

TEST_F(PossibleWeekdaysReportTest, PrintAndViewPagesLinkToEachOther) {
    Answer("Hebrew-Possible-Weekdays-print.htm");
    ListPossibleWeekdayStats();
    // A single Save As dialog, offering the -print name and one .htm filter, serves both files.
    ASSERT_EQ(platform_->saveAsRequests.size(), 1u);
    EXPECT_EQ(platform_->saveAsRequests[0].defaultName, "Hebrew-Possible-Weekdays-print");
    ASSERT_EQ(platform_->saveAsRequests[0].filters.size(), 1u);
    EXPECT_EQ(platform_->saveAsRequests[0].filters[0].pattern, "*.htm");
    // finished_ lists the print path first, then the view path.
    EXPECT_EQ(finished_->paths, (std::vector<std::string>{(folder_ / "Hebrew-Possible-Weekdays-print.htm").string(),
                                                        (folder_ / "Hebrew-Possible-Weekdays-view.htm").string()}));
    const std::string print = Read("Hebrew-Possible-Weekdays-print.htm");
    const std::string view = Read("Hebrew-Possible-Weekdays-view.htm");
    EXPECT_TRUE(Has(print, "<a href=\"Hebrew-Possible-Weekdays-view.htm\">Click here for the view-optimized version "
                           "of this report</a></div>"));
    EXPECT_TRUE(Has(view, "<a href=\"Hebrew-Possible-Weekdays-print.htm\">Click here for the print-optimized "
                          "version of this report</a></div>"));
    // Page breaks before each H2 and the advice on printing appear only in the print version.
    EXPECT_TRUE(Has(print, "<STYLE TYPE=\"text/css\">H2{page-break-before:always}</STYLE>"));
    EXPECT_FALSE(Has(view, "page-break-before"));
    EXPECT_TRUE(Has(print, "<p>To optimally print this report:</p>"));
    EXPECT_FALSE(Has(view, "To optimally print"));
    // Navigation links only in the view version, before every table heading.
    EXPECT_FALSE(Has(print, "[<a href=\"#m"));
    // The navigation bar appears before each of the 18 table headings of the view page.
    EXPECT_EQ(Count(view, "<p>[<a href=\"#m1\"><i>Nisan</i></a>] [<a href=\"#m2\"><i>Iyar</i></a>]"), 18);
    EXPECT_TRUE(Has(view, "[<a href=\"#m11A\"><i>Shevat </i> or <i> Adar Rishon</i></a>]<br> [<a href=\"#m12C\">"));
    EXPECT_TRUE(Has(print, "<a id=\"m7\" name=\"m7\"></a><h2><i>Tishrei</i> &mdash; frequencies per 689472 years</h2>"));
    EXPECT_TRUE(Has(view, "<DIV ALIGN=CENTER><hr>\r\n"));
    EXPECT_TRUE(Has(print, "</font></p>\r\n"));
    EXPECT_TRUE(Has(view, "[<i>Shevat</i> or <i>Adar Rishon</i>].\r\n</font></p>\r\n"));

    // Every table, with the days each has.
    const std::pair<const char*, int> tables[] = {
        {"m1", 30},  {"m2", 29},  {"m7", 30},  {"m8", 30},  {"m9", 30},  {"m10", 29}, {"m11", 30}, {"m11A", 30},
        {"m12C", 29}, {"m12L", 30}, {"m12A", 30}, {"m13L", 29}, {"m13A", 29}, {"m13X", 29},
    };
    // Both versions must carry the same tables with the same number of day rows.
    for (const std::string& page : {print, view})
        for (const auto& [anchor, days] : tables) EXPECT_EQ(DaysInTable(page, anchor), days) << anchor;
    EXPECT_EQ(Count(print, "<h2>"), 18);
    EXPECT_TRUE(Has(print, "<h2><i>Adar</i> &mdash; frequencies per 435456 common years</h2>"));
    EXPECT_TRUE(Has(print, "<h2><i>Adar Rishon</i> &mdash; frequencies per 254016 leap years</h2>"));
    EXPECT_TRUE(Has(print, "<h2><i></i>Month before <i>Nisan</i> [<i>Adar</i> or <i>Adar Sheini</i>]<i></i> "
                           "&mdash; frequencies per 689472 years</h2>"));
    // 1 Tishrei: never on Sunday; Monday 3020/10773 of all years.
    EXPECT_TRUE(Has(print, "<tr align=center><td>1</td><td></td><TD NOWRAP bgcolor=\"LightBlue\"><small><sup>3020</sup>"
                           "</small>/<small><sub>10773</sub></small> &asymp; 28.0%<br>2D3,2P5,2D5*,2P7*"));
    // The head: the cycle's fractions and the year-type table.
    EXPECT_TRUE(Has(print, "interval 29+<small><sup>13753</sup></small>/<small><sub>25920</sub></small> days"));
    EXPECT_TRUE(Has(print, "each lasting <small><sup>98496</sup></small>/<small><sub>47</sub></small> = 2095+"));
    EXPECT_TRUE(Has(print, "<td bgcolor=Gold>79369 = "));
    EXPECT_TRUE(Has(print, "<th>Deficient 353 days<br>= 50+<small><sup>3</sup></small>/<small><sub>7</sub></small> "
                           "weeks</th>"));
    EXPECT_TRUE(Has(print, "<th>Perfect 385 days<br>= 55 weeks</th>"));
    // A completed run must leave SuspendUpdates at zero.
    EXPECT_EQ(SuspendUpdates, 0);
}

TEST_F(PossibleWeekdaysReportTest, NameWithoutPrintStillGivesTwoFiles) {
    // With no "print" in the chosen name, that name holds the print version and "-view" is added
    // for the other.
    Answer("weekdays.htm");
    ListPossibleWeekdayStats();
    ASSERT_TRUE(Exists("weekdays.htm"));
    ASSERT_TRUE(Exists("weekdays-view.htm"));
    EXPECT_EQ(FileCount(), 2u);
    EXPECT_TRUE(Has(Read("weekdays.htm"), "<a href=\"weekdays-view.htm\">Click here for the view-optimized"));
    EXPECT_TRUE(Has(Read("weekdays.htm"), "page-break-before"));
    EXPECT_TRUE(Has(Read("weekdays-view.htm"), "<a href=\"weekdays.htm\">Click here for the print-optimized"));
    // A name's odd characters stay part of the link.
    Answer("a #1 print.htm");
    ListPossibleWeekdayStats();
    // The link is percent-encoded, with spaces as %20 and "#" as %23, so "#1" is not read as a
    // fragment.
    EXPECT_TRUE(Has(Read("a #1 print.htm"), "<a href=\"a%20%231%20view.htm\">"));
}

TEST_F(PossibleWeekdaysReportTest, ACancelInEitherVersionStopsBothAndLeavesTheOldPair) {
    // Cancelled Save As: nothing at all.
    platform_->saveAsAnswers.push_back(std::nullopt);
    // A nullopt answer cancels the dialog: no file is written and only one dialog was shown.
    ListPossibleWeekdayStats();
    EXPECT_EQ(FileCount(), 0u);
    EXPECT_EQ(platform_->saveAsRequests.size(), 1u);

    // Files with the same names exist beforehand, so the tests can show that a cancelled run
    // leaves them as they were.
    std::ofstream(folder_ / "w-print.htm") << "old print";
    std::ofstream(folder_ / "w-view.htm") << "old view";
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version == 1 ? "print" : "view");
        int setups = 0;
        // The hook counts runs by each progress value of 1. It sets ReportCancelled when the
        // chosen run reports 4, cancelling the print run in the first pass and the view run in the
        // second.
        Hooks().progressValue = [&setups, version](int32_t value) {
            if (value == 1) ++setups;
            if (setups == version && value == 4) ReportCancelled = true;
        };
        platform_->beeps = 0;
        Answer("w-print.htm");
        ListPossibleWeekdayStats();
        EXPECT_EQ(setups, version);  // a cancelled print version starts no view version
        EXPECT_EQ(Read("w-print.htm"), "old print");
        EXPECT_EQ(Read("w-view.htm"), "old view");
        EXPECT_EQ(FileCount(), 2u);
        // A cancel gives exactly one beep, no message and no finished paths, and ReportCancelled
        // is cleared for the next run.
        EXPECT_EQ(platform_->beeps, 1);
        EXPECT_TRUE(finished_->paths.empty());
        EXPECT_TRUE(platform_->messages.empty());
        EXPECT_EQ(SuspendUpdates, 0);
        EXPECT_FALSE(ReportCancelled);
    }
}

TEST_F(PossibleWeekdaysReportTest, AFailureLeavesTheOldPairAndNamesIt) {
    // A folder where the view version goes: the print version is written first, then given up.
    std::ofstream(folder_ / "w-print.htm") << "old print";
    std::filesystem::create_directories(folder_ / "w-view.htm" / "inside");
    const std::string print = Answer("w-print.htm");
    ListPossibleWeekdayStats();
    EXPECT_EQ(Read("w-print.htm"), "old print");
    // The directory and its contents must still be there after the failed write.
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "w-view.htm" / "inside"));
    EXPECT_EQ(FileCount(), 2u);
    EXPECT_TRUE(finished_->paths.empty());
    ASSERT_EQ(platform_->messages.size(), 1u);
    // The single message names both files and carries the system's error text for the view path.
    EXPECT_TRUE(Has(platform_->messages[0].text, print + " and its view version w-view.htm"));
    EXPECT_TRUE(Has(platform_->messages[0].text, "w-view.htm: Is a directory"));
    EXPECT_EQ(SuspendUpdates, 0);

    // A folder that takes no file: told once, no second attempt.
    platform_->messages.clear();
    // The folder "none" is never created, so the first write fails.
    platform_->saveAsAnswers.push_back(SaveAsAnswer{(folder_ / "none" / "x-print.htm").string(), 0});
    ListPossibleWeekdayStats();
    // Only one message is shown, so no view version is tried after the print version fails.
    EXPECT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(SuspendUpdates, 0);
}

}  // namespace
}  // namespace orv
