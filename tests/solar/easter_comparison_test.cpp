/*
 * Drives the Easter comparison report end to end and checks the file it writes. Each test sets a
 * start year through CurrentGregorianDate, supplies a Save As answer, runs ReportEasterComparison
 * and reads the file back. The extension of the file name picks the format: comma-separated, web
 * page or tab-separated. Expected dates come from hand-checked cases and from two fixture tables
 * of published Easters. The last test checks that the location, Uniform Easter and SuspendUpdates
 * are as they were after a cancelled dialog, a failed write, a cancelled run and a complete run.
 */
#include "solar/easter_comparison.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixtures/csv_rows.h"
#include "foundation/gregorian.h"
#include "foundation/presets.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "solar/symmetry_texts.h"
#include "support/report_files.h"

namespace orv {
namespace {

class EasterComparisonTest : public testing::ReportFileTest {
protected:
    // Every test starts at 2020 unless it calls ShowYear itself; the comma-separated test relies
    // on the first row being 2020.
    void SetUp() override {
        ReportFileTest::SetUp();
        ShowYear(2020);
    }
    // The report takes its first year from CurrentGregorianDate, so any day of the wanted year
    // would do. 1 May is passed through FixedToGregorian with holiday finding off.
    static void ShowYear(int32_t year) { CurrentGregorianDate = FixedToGregorian(GregorianToFixed(year, 5, 1), false); }
    // Answer supplies the name the Save As dialog returns, so the report writes there. The default
    // type gives Gregorian dates.
    std::string Run(const std::string& name, int32_t type = kEasterByGregorian) {
        Answer(name);
        ReportEasterComparison(type);
        return Read(name);
    }
    // The cells of a comma-separated line, quotes removed.
    static std::vector<std::string> Cells(const std::string& line) {
        // Starts with one empty cell, so an empty line gives one cell and a trailing comma gives
        // an empty last cell. Each quote flips the flag and is dropped, so a comma inside quotes
        // stays in its cell: "\"Wed, Apr 8\",2" gives two cells.
        std::vector<std::string> cells(1);
        bool quoted = false;
        for (const char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                cells.emplace_back();
            else
                cells.back() += c;
        }
        return cells;
    }
    // "'Apr 12" of a year as a fixed day.
    static double EasterCell(const std::string& cell, int32_t year) {
        // Only March, April and May are known here; any other month name makes at() throw
        // std::out_of_range.
        const std::map<std::string, int16_t> months = {{"Mar", 3}, {"Apr", 4}, {"May", 5}};
        EXPECT_EQ(cell.substr(0, 1), "'");
        // The cell is an apostrophe, a three-letter month, a space and the day. For "'Apr 12",
        // substr(1, 3) is "Apr" and substr(5) is "12", which gives GregorianToFixed(year, 4, 12).
        return GregorianToFixed(year, months.at(cell.substr(1, 3)), static_cast<int16_t>(std::stoi(cell.substr(5))));
    }
};

TEST_F(EasterComparisonTest, DateTextsOfEachCalendarAndTrimMode) {
    const double march19 = GregorianToFixed(2020, 3, 19);
    const double symNewYear2024 = GregorianToFixed(2024, 1, 1);  // a Monday: Symmetry 2024 begins with it
    struct Case {
        double fixed;
        int32_t type;
        int16_t trim;
        const char* text;
    };
    // Trim 0 gives weekday, month, day and year; 1 drops the weekday, 2 drops the year and 3 drops
    // both. A fraction of a day (0.75) still names the same date. The Julian rows show Gregorian
    // 19 March 2020 as 6 March, 13 days earlier.
    const Case cases[] = {
        {march19, kEasterByGregorian, 0, "Thu, Mar 19, 2020"},
        {march19, kEasterByGregorian, 1, "Mar 19, 2020"},
        {march19, kEasterByGregorian, 2, "Thu, Mar 19"},
        {march19, kEasterByGregorian, 3, "Mar 19"},
        {march19 + 0.75, kEasterByGregorian, 2, "Thu, Mar 19"},
        {march19, kEasterByJulian, 2, "Thu, Mar 6"},
        {march19, kEasterByJulian, 3, "Mar 6"},
        {symNewYear2024, kEasterBySymmetry, 0, "Mon, Jan 1, 2024"},
        {symNewYear2024, kEasterBySymmetry, 3, "Jan 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedToCalendarText(c.fixed, c.type, c.trim), c.text) << c.type << " " << c.trim;
    JulianUseAUC = true;  // the year, wherever it stands, is what the trim removes
    EXPECT_EQ(FixedToCalendarText(march19, kEasterByJulian, 3), "Mar 6");
}

TEST_F(EasterComparisonTest, CommaSeparatedHundredYearsMatchPublishedEasters) {
    const std::vector<std::string> lines = LinesOf(Run("easter.csv"));
    ASSERT_GT(lines.size(), 104u);
    // The title and the column heads are quoted; the year cell is not.
    EXPECT_EQ(lines[0], "\"Easter Comparison by Gregorian Dates\"");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2],
              "\"Year\",\"Equinox *\",\"Full Moon *\",\"Passover #\",\"Gregorian\",\"Orthodox\",\"Uniform\"");
    // 2020: the equinox at 03:50 UT and the full moon at 02:35 UT, Jerusalem mean time 2h21m ahead.
    EXPECT_EQ(lines[3].substr(0, 30), "2020,\"Fri, Mar 20 at 06:10\",\"W");
    const std::string end2020 = "\",\"Thu, Apr 9\",\"'Apr 12\",\"'Apr 19\",\"'Apr 12\"";
    // The row ends with the Passover cell, then the Gregorian, Orthodox and Uniform Easters, each
    // written with a leading apostrophe.
    EXPECT_EQ(lines[3].substr(lines[3].size() - end2020.size()), end2020);
    // Cells strips the quotes, so the full-moon cell compares as plain text.
    EXPECT_EQ(Cells(lines[3])[2], "Wed, Apr 8 at 04:56");

    // The table is keyed by year; column 1 holds the Western Easter and column 3 the Orthodox
    // Easter, both as ISO dates.
    std::map<int32_t, std::vector<std::string>> published;
    for (const auto& row : testing_support::ReadCsvRows(ORV_SOURCE_DIR "/tests/fixtures/easter_dateutil.csv"))
        published[std::stoi(row[0])] = row;
    std::map<int32_t, std::string> uniform;
    // Only the date in column 2 is kept. A year whose column 3 is below 30 has no entry, and its
    // Uniform cell goes unchecked.
    for (const auto& row : testing_support::ReadCsvRows(ORV_SOURCE_DIR "/tests/fixtures/astro_easter_ephem.csv"))
        if (std::stoi(row[3]) >= 30) uniform[std::stoi(row[0])] = row[2];  // clear of the equinox's rounding
    int32_t rows = 0;
    // The loop stops at the first empty line, which ends the table. rows counts the years seen and
    // also gives the expected year, so a skipped or repeated year fails at once.
    for (size_t i = 3; i < lines.size() && !lines[i].empty(); ++i, ++rows) {
        const std::vector<std::string> cells = Cells(lines[i]);
        ASSERT_EQ(cells.size(), 7u) << lines[i];
        const int32_t y = std::stoi(cells[0]);
        ASSERT_EQ(y, 2020 + rows);
        testing_support::IsoDate western, orthodox, astro;
        // published.at throws if a year in the report is missing from the fixture.
        ASSERT_TRUE(testing_support::ParseIsoDate(published.at(y)[1], western));
        ASSERT_TRUE(testing_support::ParseIsoDate(published.at(y)[3], orthodox));
        EXPECT_EQ(EasterCell(cells[4], y), GregorianToFixed(y, western.month, western.day)) << y;
        EXPECT_EQ(EasterCell(cells[5], y), GregorianToFixed(y, orthodox.month, orthodox.day)) << y;
        // ParseIsoDate is false for a cell that is not an ISO date; that year is then skipped.
        if (uniform.count(y) && testing_support::ParseIsoDate(uniform[y], astro)) {
            EXPECT_EQ(EasterCell(cells[6], y), GregorianToFixed(y, astro.month, astro.day)) << y;
        }
    }
    EXPECT_EQ(rows, 100);
    EXPECT_EQ(lines.back().substr(0, 21), "\"Generated by 'Orvend");
    // A complete run reports its title as finished exactly once.
    EXPECT_EQ(finishedTitles_, std::vector<std::string>{"Easter Comparison by Gregorian Dates"});
}

TEST_F(EasterComparisonTest, WebPageHasTwentyFiveYearsAndTheNotes) {
    const std::string page = Run("easter.htm");
    // The web page holds 25 years, 2020 to 2044, where the comma-separated file holds 100.
    EXPECT_EQ(Count(page, "<tr align=center><td>"), 25);
    EXPECT_TRUE(Has(page, "<tr align=center><td>2044</td>"));
    EXPECT_FALSE(Has(page, "<td>2045</td>"));
    EXPECT_TRUE(Has(page, "<H1>Easter Comparison by Gregorian Dates</H1>"));
    EXPECT_TRUE(Has(page, "<th>Year</th><th>Equinox *</th><th>Full Moon *</th><th>Passover #</th>"));
    // 2024: Easter 31 March, Orthodox 5 May; the full moon of 25 March gives Uniform 31 March.
    EXPECT_TRUE(Has(page, "<td>Mar 31</td><td>May 5</td><td>Mar 31</td></tr>"));
    EXPECT_TRUE(Has(page, "</table>\r\n<p>* Equinox and Full Moon adjusted to Jerusalem Local Mean Time = Israel "
                          "Standard Time + 21 minutes.<br>\r\n# Passover Eve would be"));
    EXPECT_TRUE(Has(page, "target=_blank>World Council of Churches</a>, 1997).</p>"));
    EXPECT_FALSE(Has(page, "Warning"));
    // The leading apostrophe on Easter dates is written only to the comma-separated and tab files;
    // none appears anywhere in the page.
    EXPECT_FALSE(Has(page, "'"));
}

TEST_F(EasterComparisonTest, YearsBeforeNicaeaAreWarnedOf) {
    struct Case {
        int32_t shown;
        const char* name;
        const char* warning;  // nullptr: none
    };
    // A start year before 325 is warned of with its distance from 325: 325 - 300 = 25. For -50 the
    // report starts at 1, so the distance is 324. The web page puts the warning in a red H3; the
    // tab file puts it between blank lines.
    const Case cases[] = {
        {300, "w300.htm",
         "<h3><FONT COLOR=RED>Warning:  Since 25 years before Easter rule was set (First Council of "
         "Nicaea).</FONT></h3>"},
        {300, "w300.tab", "\r\nWarning:  Since 25 years before Easter rule was set (First Council of Nicaea).\r\n\r\n"},
        {-50, "wbc.tab", "Warning:  Since 324 years before"},  // a year before AD 1 starts the report at 1
        {325, "w325.tab", nullptr},
    };
    for (const Case& c : cases) {
        ShowYear(c.shown);
        const std::string text = Run(c.name);
        if (c.warning)
            EXPECT_TRUE(Has(text, c.warning)) << c.name;
        else
            EXPECT_FALSE(Has(text, "Warning")) << c.name;
    }
    EXPECT_EQ(LinesOf(Read("wbc.tab"))[5].substr(0, 2), "1\t");
}

TEST_F(EasterComparisonTest, CalendarNameFollowsTheWindowsSettings) {
    struct Case {
        int32_t type;
        bool revise, zur454;
        const char* title;
    };
    // Julian titles follow JulianRevise and Symmetry titles follow SymControls.Zur454; each case
    // sets both.
    const Case cases[] = {
        {kEasterByJulian, false, true, "Easter Comparison by Julian Dates"},
        {kEasterByJulian, true, true, "Easter Comparison by Revised Julian Dates"},
        {kEasterBySymmetry, false, true, "Easter Comparison by Symmetry454 Dates"},
        {kEasterBySymmetry, false, false, "Easter Comparison by Symmetry Dates"},
    };
    for (const Case& c : cases) {
        JulianRevise = c.revise;
        SymControls.Zur454 = c.zur454;
        EXPECT_EQ(EasterComparisonTitle(c.type), c.title);
    }
    // Reset so that the runs below get the Symmetry454 title and the classic Julian rule.
    JulianRevise = false;
    SymControls.Zur454 = true;
    Answer("sym.tab");
    ReportEasterComparison(kEasterBySymmetry);
    ASSERT_EQ(platform_->saveAsRequests.size(), 1u);
    // The suggested name is the title with hyphens for spaces, followed by the start year.
    EXPECT_EQ(platform_->saveAsRequests[0].defaultName, "Easter-by-Symmetry454-Dates-start-2020");
    const std::vector<std::string> lines = LinesOf(Read("sym.tab"));
    EXPECT_EQ(lines[2], SymWindowTitle());
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "Year\tEquinox *\tFull Moon *\tPassover #\tGregorian\tOrthodox\tUniform");
    const std::string julian = Run("jul.tab", kEasterByJulian);
    // Dates are in the Julian calendar: the equinox of 20 March 2020 shows as 7 March, and the
    // Easters of 12 and 19 April show as 30 March and 6 April.
    EXPECT_TRUE(Has(julian, "\r\n2020\tFri, Mar 7 at 06:10\t"));
    EXPECT_TRUE(Has(julian, "\t'Mar 30\t'Apr 6\t'Mar 30\r\n"));
}

TEST_F(EasterComparisonTest, BorrowedStateComesBackOnEveryWayOut) {
    // The location is copied so that its ShortName can be compared after each run.
    const Location home = Presets[0];
    // Checks the three values a report run must leave as they were: the location, Uniform Easter
    // on, and SuspendUpdates back at 0.
    const auto expectRestored = [&](const char* how) {
        EXPECT_EQ(CurrentLocation.ShortName, home.ShortName) << how;
        EXPECT_TRUE(UniformEaster) << how;
        EXPECT_EQ(SuspendUpdates, 0) << how;
    };
    CurrentLocation = home;
    UniformEaster = true;

    // Cancelled Save As: nothing written, nothing touched.
    platform_->saveAsAnswers.push_back(std::nullopt);
    ReportEasterComparison(kEasterByGregorian);
    expectRestored("cancelled dialog");
    EXPECT_EQ(FileCount(), 0u);

    // A folder that takes no file: the user is told, nothing is left.
    platform_->saveAsAnswers.push_back(SaveAsAnswer{(folder_ / "missing" / "e.csv").string(), 0});
    ReportEasterComparison(kEasterByGregorian);
    expectRestored("unwritable folder");
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages[0].title, "Report Not Written");

    // Cancelled from the progress window after a few rows: the file is removed.
    Hooks().progressValue = [](int32_t value) {
        if (value == 3) ReportCancelled = true;
    };
    Answer("cancelled.csv");
    ReportEasterComparison(kEasterByGregorian);
    expectRestored("cancelled run");
    EXPECT_FALSE(Exists("cancelled.csv"));
    EXPECT_EQ(FileCount(), 0u);
    EXPECT_TRUE(finishedTitles_.empty());
    // Cleared so that the complete run below is not cancelled too.
    Hooks().progressValue = nullptr;

    // A complete run: the Gregorian column is the computus although Uniform Easter was on.
    const std::string text = Run("done.csv");
    expectRestored("complete run");
    // The 2020 row ends with Apr 12 in both the Gregorian and Uniform columns, and 2021 follows
    // it.
    EXPECT_TRUE(Has(text, ",\"'Apr 12\",\"'Apr 19\",\"'Apr 12\"\r\n2021,"));
}

}  // namespace
}  // namespace orv
