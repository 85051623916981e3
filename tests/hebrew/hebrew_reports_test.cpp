// The Hebrew reports (Omer count, moladot, zmanim): their files, heads, rows and endings,
// written through the scripted platform into a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/presets.h"
#include "foundation/report_writer.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/festivals.h"
#include "hebrew/hebrew_state.h"
#include "hebrew/moladot_report.h"
#include "hebrew/omer_report.h"
#include "hebrew/zmanim_report.h"
#include "platform/testing/scripted_platform.h"
#include "support/report_files.h"
#include "support/report_text.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using testing::CsvFields;

// Splits report text at each CR LF pair, the line ending the reports write; the assertions below
// index and search these lines, so they depend on that ending.
std::vector<std::string> Lines(const std::string& text) { return testing::CrLfLines(text); }

// The lines of a report that are day rows of a zmanim table: in text, a third field that is a bare
// day number; on a web page, a row that opens with a candles cell.
std::vector<std::string> ZmanimDayRows(const std::string& text, bool web) {
    // Rows are kept in file order, so callers can pick a day by its position, as rows[0] and
    // rows[6] do below.
    std::vector<std::string> rows;
    for (const std::string& line : Lines(text)) {
        // On a web page only the row's opening matters; rfind with position 0 checks the prefix at
        // the start of the line.
        if (web) {
            if (line.rfind("<tr align=center><td>", 0) == 0) rows.push_back(line);
            continue;
        }
        // Each field is a pair of its text and a flag; the tests below expect the flag set for
        // quoted cells such as "Rosh Hashanah 1" and clear for bare ones such as the day number.
        auto f = CsvFields(line);
        // A tab-separated line has no quoting, so it is re-split on tabs and every cell is marked
        // unquoted; the comma split is discarded.
        if (line.find('\t') != std::string::npos) {
            f.clear();
            std::stringstream cells(line);
            for (std::string cell; std::getline(cells, cell, '\t');) f.emplace_back(cell, false);
            if (f.size() > 2) f[2].second = false;
        }
        // A day row has more than three fields, and its third field is an unquoted, nonempty run
        // of digits. For example "<17:35\t17:53\t1\t3\t..." gives "1" and counts, while the
        // column-name line "Candles\tSunset\tTishrei\t..." gives "Tishrei" and is skipped.
        if (f.size() > 3 && !f[2].second && !f[2].first.empty() &&
            f[2].first.find_first_not_of("0123456789") == std::string::npos)
            rows.push_back(line);
    }
    return rows;
}

// platform_, folder_, finished_, Answer and Read come from ReportFileTest; each test here drives
// one report through the scripted save dialog and then reads back what landed in folder_.
class HebrewReports : public testing::ReportFileTest {
protected:
    void SetUp() override {
        // The base set-up runs first, then every test starts in New York at UT-5 with daylight
        // saving off; tests that need another place call Place again.
        ReportFileTest::SetUp();
        Place(MakeLocation("NYC", "New York, NY", 40.7128, -74.006, 0, -5.0, false, true));
    }
    // Writes the shared location globals together so they agree. Both daylight flags are cleared
    // here, so a test that wants daylight saving must set them after calling Place, as the zone
    // and season tests do.
    static void Place(const Location& loc) {
        CurrentLocation = loc;
        LastOutsideIsrael = loc.OutsideIsrael;
        AdjustDSTChecked = false;
        AdjustDSTEnabled = false;
    }
    static void ShowHebrew(int32_t year, int32_t month, int16_t day) {
        // Noon of the fixed day (+0.5) keeps the moment well inside that day, so any rounding to a
        // day lands on the intended date.
        CurrentMoment = HebrewToFixed(year, month, day) + 0.5;
        // The displayed Hebrew record is rebuilt from the same moment, so CurrentMoment and
        // CurrentHebrewDay describe one day before a report runs.
        FixedToHebrewRecord(CurrentMoment, false, CurrentHebrewDay);
    }
    std::vector<std::string> FilesWritten() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before the tests
        // compare them with sorted expected lists.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// ---- Omer count -----------------------------------------------------------------------------------

TEST_F(HebrewReports, OmerCountRowsInCommaSeparatedText) {
    ShowHebrew(5786, 7, 10);  // any day of the year
    // The name returned by the scripted dialog picks the output kind from its extension; ".csv"
    // here, ".htm" further down.
    Answer("omer.csv");
    ASSERT_TRUE(ReportOmerCount());
    EXPECT_EQ(platform_->saveAsRequests.at(0).defaultName, "Omer-Count-Diaspora-5786");
    EXPECT_EQ(platform_->saveAsRequests.at(0).title, "");
    const auto lines = Lines(Read("omer.csv"));
    // Five heading lines and 51 day rows. From 15 Nisan to 6 Sivan: Nisan 15 to 30 is 16 days,
    // Iyar adds 29 and Sivan 1 to 6 adds 6, giving 51.
    ASSERT_GE(lines.size(), 5u + 51u);
    EXPECT_EQ(lines[0], "\"Omer Count for Hebrew Year 5786\"");
    EXPECT_EQ(lines[2], "\"(Outside Israel)\"");
    EXPECT_EQ(lines[4], "\"Gregorian (2026)\",\"Hebrew\",\"Special Day\",\"Omer Count\"");
    // 15 Nisan 5786 is Thursday 2 April 2026: its evening is Wednesday's; no count on the first
    // and the last day, 1 on 16 Nisan, 49 on 5 Sivan.
    const struct {
        size_t row;
        const char* line;
    } cases[] = {
        {0, "\"Wednesday night, April 1\",\"Nisan 15\",\"Passover 1\","},
        {1, "\"Thursday night, April 2\",\"Nisan 16\",\"Passover 2\",\"1st day of the Omer\""},
        {33, "\"Monday night, May 4\",\"Iyar 18\",\"Lag B'Omer\",\"33rd day of the Omer (4 weeks and 5 days)\""},
        {35, "\"Wednesday night, May 6\",\"Iyar 20\",,\"35th day of the Omer (5 weeks)\""},
        {49, "\"Wednesday night, May 20\",\"Sivan 5\",,\"49th day of the Omer (7 weeks)\""},
        {50, "\"Thursday night, May 21\",\"Sivan 6\",\"Shavuot 1\","},
    };
    for (const auto& c : cases) EXPECT_EQ(lines[5 + c.row], c.line) << c.row;
    EXPECT_EQ(lines[5 + 51], "");
    // The 51 rows are followed by one empty line and one further line, 58 lines in all.
    EXPECT_EQ(lines.size(), 5u + 51u + 2u);
    // A successful report leaves SuspendUpdates at zero.
    EXPECT_EQ(SuspendUpdates, 0);

    // On a web page a festival's day number stays upright.
    Answer("omer.htm");
    // The second run asks the dialog again; only request 0 was checked above, so the growing
    // request list does not matter.
    ASSERT_TRUE(ReportOmerCount());
    const std::string page = Read("omer.htm");
    // Only the month and festival names are in italics; the day numbers after them stay outside
    // the tags.
    EXPECT_NE(page.find("<td NOWRAP><i>Sivan</i> 6</td><td NOWRAP><i>Shavuot</i> 1</td><td NOWRAP>&nbsp;</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<td NOWRAP><i>Lag B'Omer</i></td><td NOWRAP>33rd day of the <i>Omer</i> (4 weeks and 5 days)"),
              std::string::npos);
}

TEST_F(HebrewReports, OmerCountWebPageInIsrael) {
    // Jerusalem replaces the fixture's New York, so the default name and heading switch to Israel.
    Place(MakeLocation("Jerusalem", "Jerusalem, Israel", 31.7778, 35.2344, 800, 2.0, false, false));
    ShowHebrew(5784, 1, 1);
    Answer("omer.htm");
    ASSERT_TRUE(ReportOmerCount());
    EXPECT_EQ(platform_->saveAsRequests.at(0).defaultName, "Omer-Count-Israel-5784");
    const std::string page = Read("omer.htm");
    for (const char* piece : {
             "<TITLE>Omer Count for Hebrew Year 5784</TITLE>",
             "\r\n<h1><i>Omer</i> Count for Hebrew Year 5784</h1>\r\n<h2>(Inside Israel)</h2>\r\n",
             "<th align=right>Gregorian (2024)</th>",
             // 15 Nisan 5784 is Tuesday 23 April 2024; in Israel the seventh day is the festival's last.
             "<tr><td align=right NOWRAP>Monday night, April 22</td><td NOWRAP><i>Nisan</i> 15</td>"
             "<td NOWRAP><i>Passover</i></td><td NOWRAP>&nbsp;</td></tr>",
             "<td NOWRAP>1st day of the <i>Omer</i></td></tr>",
             "<td NOWRAP><i>Sivan</i> 6</td><td NOWRAP><i>Shavuot</i></td><td NOWRAP>&nbsp;</td></tr>\r\n</table>",
         })
        EXPECT_NE(page.find(piece), std::string::npos) << piece;
    // Header cells use <th>, so this prefix counts only day rows: again 51, from 15 Nisan to 6
    // Sivan.
    EXPECT_EQ(Count(page, "<tr><td align=right NOWRAP>"), 51);
}

TEST_F(HebrewReports, CancelledSaveAsWritesNothing) {
    ShowHebrew(5786, 7, 10);
    // A nonzero SuspendUpdates set beforehand checks that a cancelled report leaves the caller's
    // count as it found it.
    SuspendUpdates = 1;
    for (int report = 0; report < 3; ++report) {
        // A nullopt answer is the scripted dialog's cancel; one is queued before each report, so
        // each of the three reports meets its own cancel.
        platform_->saveAsAnswers.push_back(std::nullopt);
        const bool written = report == 0 ? ReportOmerCount() : report == 1 ? ReportMoladot(false) : ReportZmanim(false, false);
        EXPECT_FALSE(written) << report;
    }
    // Cancelling must leave the folder empty, with no partial or empty report files.
    EXPECT_TRUE(FilesWritten().empty());
    EXPECT_EQ(SuspendUpdates, 1);
}

// ---- Moladot ----------------------------------------------------------------------------------

TEST_F(HebrewReports, MoladotOfACommonYearInCommaSeparatedText) {
    // The shown day is in Nisan, yet the table runs from Tishrei to Elul of the same Hebrew year
    // 5786, as the month column checked below shows.
    ShowHebrew(5786, 1, 1);
    // Format 7 gives hours and parts, as the dialog title and the "18h 187p" cell show; the
    // leap-year cases use 5 for hours, minutes and parts.
    MoladTimeFormat = 7;
    Answer("moladot.csv");
    ASSERT_TRUE(ReportMoladot(false));
    const SaveAsRequest& ask = platform_->saveAsRequests.at(0);
    EXPECT_EQ(ask.title, "Save As (Molad Times in Hours Parts)");
    // The default name joins the report kind, Diaspora or Israel, the Hebrew year and the
    // location's short name with hyphens.
    EXPECT_EQ(ask.defaultName, "Traditional-Moladot-Diaspora-5786-NYC");
    const auto lines = Lines(Read("moladot.csv"));
    ASSERT_GT(lines.size(), 16u);
    EXPECT_EQ(lines[0], "\"Traditional Moladot for Hebrew Year 5786\"");
    EXPECT_EQ(lines[13].rfind("\"Month#\",\"Shabbat Mivarchim\",\"Torah Parshah (Diaspora), Special Maftir\",", 0), 0u);
    std::vector<std::vector<std::pair<std::string, bool>>> rows;
    for (size_t i = 14; i < lines.size() && !lines[i].empty(); ++i) rows.push_back(CsvFields(lines[i]));
    // A common year has twelve months, so twelve rows; the leap year 5784 below has thirteen.
    ASSERT_EQ(rows.size(), 12u);
    const char* months[] = {"Tishrei", "Cheshvan", "Kislev", "Tevet", "Shevat", "Adar",
                            "Nisan",   "Iyar",     "Sivan",  "Tammuz", "Av",   "Elul"};
    for (size_t r = 0; r < 12; ++r) {
        ASSERT_EQ(rows[r].size(), 16u) << r;
        EXPECT_EQ(rows[r][5].first, months[r]);
        // The first column is a running month number, one higher on each row, written without
        // quotes.
        EXPECT_EQ(rows[r][0].first, std::to_string(71552 + r));
        EXPECT_FALSE(rows[r][0].second);
        // Only the first row's Shabbat and portion are in brackets.
        EXPECT_EQ(rows[r][1].first.front() == '(', r == 0) << r;
    }
    EXPECT_EQ(rows[0][1].first, "(27 Elul)");
    EXPECT_EQ(rows[0][2].first, "(Nitzavim)");
    // The molad of Tishrei 5786, and Rosh Hashanah on Tuesday and Wednesday 23-24 September 2025.
    EXPECT_EQ(rows[0][3].first, "Yom Sheini, 29 Elul");
    EXPECT_EQ(rows[0][4].first, "18h 187p");
    EXPECT_EQ(rows[0][6].first, "Shlishi-Rivii");
    EXPECT_EQ(rows[1][6].first, "Rivii-Chamishi");  // after a 30-day Tishrei
    EXPECT_EQ(rows[2][6].first, "Shishi");          // after a 29-day Cheshvan
    // Published new and full moons (UT 19:54 21 Sep, 03:47 7 Oct, 12:25 21 Oct 2025), New York
    // standard time.
    EXPECT_EQ(rows[0][10].first, "14:54 Sun, Sep 21, 2025");
    EXPECT_EQ(rows[0][14].first, "22:47 Mon, Oct 6, 2025");
    EXPECT_EQ(rows[1][10].first, "07:25 Tue, Oct 21, 2025");
    EXPECT_EQ(rows[0][15].first, "16:31");
    // Column 15 holds a bare time and is not quoted, unlike the dated cells beside it.
    EXPECT_FALSE(rows[0][15].second);
    // With daylight adjustment off, the column heading names the offset and says standard time.
    EXPECT_NE(lines[13].find("\"Actual New Moon UT-05:00 standard time\""), std::string::npos);
    // Each sighting belongs to its own lunation: the old crescent before the new moon, the new one
    // after it.
    for (size_t r = 0; r < 12; ++r) {
        // Each row's sighting cells must differ from the row above; row 0 is compared with the
        // empty string, so its sightings must not be empty.
        EXPECT_NE(rows[r][7].first, r > 0 ? rows[r - 1][7].first : "") << r;
        EXPECT_NE(rows[r][11].first, r > 0 ? rows[r - 1][11].first : "") << r;
    }
    const std::string all = Read("moladot.csv");
    // The footer compares the mean synodic month, as of the report's year, with the traditional
    // molad interval.
    EXPECT_NE(all.find("\"As of Tishrei 5786 the mean synodic month  = about 29.5305875883 mean solar days or about "
                       "0.57 seconds shorter than the traditional molad interval,\""),
              std::string::npos);
    EXPECT_NE(all.find("<https://orvendal.org/hebrew/molad.htm>"), std::string::npos);
}

TEST_F(HebrewReports, MoladotRowsOfLeapAndChanukahYears) {
    const struct {
        int32_t year;
        int32_t format;
        int rows;
        const char* title;
        const char* piece;
    } cases[] = {
        // 13 rows with both Adars.
        {5784, 7, 13, "Save As (Molad Times in Hours Parts)", "<td NOWRAP><i>Adar Rishon</i></td>"},
        {5784, 7, 13, "Save As (Molad Times in Hours Parts)", "<td NOWRAP><i>Adar Sheini</i></td>"},
        // The Tevet row's Shabbat is 27 Kislev, the third day of Chanukah; 187 parts are 10 m 7 p.
        {5785, 5, 12, "Save As (Molad Times in Hours Minutes Parts)", "<i>Mikeitz,<br>Chanukah 3</i>"},
        {5786, 5, 12, "Save As (Molad Times in Hours Minutes Parts)", "<td NOWRAP><i>Sheini</i> 18h 10m 7p</td>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        // 1 Tishrei of each case's year; the moladot table covers that whole year.
        ShowHebrew(c.year, 7, 1);
        MoladTimeFormat = c.format;
        // The previous case's page is removed first, so the file read back is the one this case
        // wrote.
        fs::remove(folder_ / "m.htm");
        Answer("m.htm");
        // Cleared so that request 0 is this case's dialog and its title can be checked.
        platform_->saveAsRequests.clear();
        ASSERT_TRUE(ReportMoladot(false));
        EXPECT_EQ(platform_->saveAsRequests.at(0).title, c.title);
        const std::string page = Read("m.htm");
        // Each month row opens with a <small> cell: 13 rows in the leap year 5784, 12 otherwise.
        EXPECT_EQ(Count(page, "<tr><td NOWRAP><small>"), c.rows);
        // Exactly two bracketed cells per page, whatever the year length.
        EXPECT_EQ(Count(page, "<small>("), 2);  // the first row's Shabbat and portion
        EXPECT_NE(page.find(c.piece), std::string::npos);
    }
}

TEST_F(HebrewReports, MoladotZoneTextAndDriftFooter) {
    const struct {
        Location loc;
        bool dst;
        int32_t year;
        bool progressive;
        const char* pieces[2];
    } cases[] = {
        {MakeLocation("Greenwich", "Greenwich, UK", 51.4778, 0, 0, 0.0, false, true), false, 5786, false,
         {"<small>UT standard time</small>", "or about 0.57 seconds shorter"}},
        {MakeLocation("NYC", "New York, NY", 40.7128, -74.006, 0, -5.0, false, true), true, 5786, true,
         {"<small>UT-05:00 DST adjust</small>", "<h2><i>Progressive</i> <i>Moladot</i> for Hebrew Year 5786</h2>"}},
        // Around the fifth century the two intervals agree to within a tenth of a second.
        {MakeLocation("NYC", "New York, NY", 40.7128, -74.006, 0, -5.0, false, true), false, 4100, false,
         {"mean solar days or &lt;0.1 seconds longer than", "<i>Molad</i> time is counted from mean sunset"}},
        {MakeLocation("Mumbai", "Mumbai, India", 19.076, 72.8777, 0, 5.5, true, true), false, 3700, false,
         {"<small>UT+05:30 standard time</small>", "or about 0.14 seconds longer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces[0]);
        Place(c.loc);
        // Set after Place, which clears both flags; the New York case with true shows "DST adjust"
        // in the zone text.
        AdjustDSTChecked = AdjustDSTEnabled = c.dst;
        ShowHebrew(c.year, 7, 1);
        fs::remove(folder_ / "m.htm");
        Answer("m.htm");
        // The progressive flag picks the Progressive Moladot heading instead of the traditional
        // one.
        ASSERT_TRUE(ReportMoladot(c.progressive));
        const std::string page = Read("m.htm");
        for (const char* piece : c.pieces) EXPECT_NE(page.find(piece), std::string::npos) << piece;
    }
}

// ---- Zmanim -----------------------------------------------------------------------------------

TEST_F(HebrewReports, ZmanimMonthHasOneRowPerDay) {
    const struct {
        int32_t year;
        int32_t month;
        const char* file;
        size_t rows;
        const char* defaultName;
        const char* piece;
    } cases[] = {
        {5786, 8, "z.csv", 29, "NYC-Zmanim-5786-Cheshvan", "\"NYC Zmanim 5786 Cheshvan\""},
        {5786, 7, "z.tab", 30, "NYC-Zmanim-5786-Tishrei", "Candles\tSunset\tTishrei\tYom\tEvents\tTorah Portion\t"},
        {5784, 13, "z.htm", 29, "NYC-Zmanim-5784-Adar-Sheini", "<TH colspan=2><i>Adar<br>Sheini</i><br>"},
        {5784, 13, "z.htm", 29, "NYC-Zmanim-5784-Adar-Sheini", "<TITLE>NYC Zmanim 5784 Adar Sheini</TITLE>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        // Day 10 of the month; the report covers the whole month of the shown day.
        ShowHebrew(c.year, c.month, 10);
        // The folder is emptied and recreated so FilesWritten sees only this case's single file.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        platform_->saveAsRequests.clear();
        Answer(c.file);
        ASSERT_TRUE(ReportZmanim(false, false));
        EXPECT_EQ(platform_->saveAsRequests.at(0).defaultName, c.defaultName);
        // A single-month zmanim report gets the same dialog title as the moladot report in format
        // 7.
        EXPECT_EQ(platform_->saveAsRequests.at(0).title, "Save As (Molad Times in Hours Parts)");
        // A single-month report offers three file types to save as; the web year below offers only
        // one.
        EXPECT_EQ(platform_->saveAsRequests.at(0).filters.size(), 3u);
        const std::string text = Read(c.file);
        // One day row per day: Cheshvan 5786 and Adar Sheini 5784 have 29 days, Tishrei 30.
        EXPECT_EQ(ZmanimDayRows(text, ReportKindOf(c.file) == ReportKind::WebPage).size(), c.rows);
        EXPECT_NE(text.find(c.piece), std::string::npos);
        EXPECT_EQ(FilesWritten(), std::vector<std::string>{c.file});
        EXPECT_EQ(Count(text, "Switch to"), 0);  // daylight saving is off
    }
}

TEST_F(HebrewReports, ZmanimCommaSeparatedAndTabQuoting) {
    ShowHebrew(5786, 7, 1);
    Answer("z.csv");
    ASSERT_TRUE(ReportZmanim(false, false));
    const std::string csv = Read("z.csv");
    const auto rows = ZmanimDayRows(csv, false);
    ASSERT_EQ(rows.size(), 30u);
    // Rosh Hashanah came after the September equinox (18:19 UT on 22 September 2025).
    EXPECT_NE(csv.find("\r\n\"Astronomical Southward Equinox (ecliptic solar longitude 180\xB0) was on Mon, Sep 22, "
                       "2025 at 13:19\"\r\n" + rows[0] + "\r\n"),
              std::string::npos);
    // The equinox line appears only once in the month.
    EXPECT_EQ(Count(csv, "Astronomical"), 1);
    // 1 Tishrei 5786, Tuesday 23 September 2025, New York: candles "<" the evening before.
    const auto f = CsvFields(rows[0]);
    // A day row has 17 fields.
    ASSERT_EQ(f.size(), 17u);
    const std::pair<std::string, bool> expected[] = {
        {"<17:35", true}, {"17:53", true}, {"1", false}, {"3", false}, {"Rosh Hashanah 1", true}, {"", false}};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(f[i], expected[i]) << i;
    // Every field from the seventh on is quoted.
    for (size_t i = 6; i < f.size(); ++i) EXPECT_TRUE(f[i].second) << i;
    EXPECT_EQ(f[11].first, "9/23/2025");  // the platform's short date
    // A weekday without events: empty fields, not quoted; Monday's portion in its own column.
    const auto monday = CsvFields(rows[6]);
    // rows[6] is 7 Tishrei: Tuesday the 1st plus six days is Monday; its empty event field stays
    // bare.
    EXPECT_EQ(monday[4], (std::pair<std::string, bool>{"", false}));
    EXPECT_EQ(monday[5], (std::pair<std::string, bool>{"Haazinu", true}));

    ShowHebrew(5786, 7, 1);
    Answer("z.tab");
    ASSERT_TRUE(ReportZmanim(false, false));
    const auto lines = Lines(Read("z.tab"));
    // The row is found by its candle prefix rather than by position, since the tab file's heading
    // lines differ from the CSV's.
    const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("<17:35\t", 0) == 0; });
    ASSERT_NE(row, lines.end());
    // Tab output carries the same cells as the CSV row, separated by tabs and never quoted.
    EXPECT_EQ(row->rfind("<17:35\t17:53\t1\t3\tRosh Hashanah 1\t\t04:55\t05:45\t", 0), 0u);
    EXPECT_EQ(row->find('"'), std::string::npos);
}

// Longitude sets the offset at four minutes per degree: -74.006 degrees is 296.024 minutes, so UT
// minus 4h 56m 1s.
TEST_F(HebrewReports, ZmanimLocalMeanTimeLine) {
    const struct {
        Location loc;
        bool deltaTOff;
        bool web;
        const char* line;
    } cases[] = {
        {Presets[13], false, false, "Local Mean Time = UT + 2h 20m 56s"},
        {MakeLocation("Zero", "On the meridian", 51.5, 0, 0, 0.0), true, false,
         "Local Mean Time = TT, Spherical Direction to Jerusalem = 21.3\u00B0 E of True SE"},
        {MakeLocation("NYC", "New York, NY", 40.7128, -74.006, 0, -5.0), false, false,
         "Local Mean Time = UT \u2013 4h 56m 1s, Spherical Direction to Jerusalem = 9.1\u00B0 E of True NE"},
        {MakeLocation("NYC", "New York, NY", 40.7128, -74.006, 0, -5.0), false, true,
         "Local Mean Time = UT &ndash; 4h 56m 1s, Spherical Direction to Jerusalem = 9.1&deg; E of True NE"},
    };
    for (const auto& c : cases) {
        Place(c.loc);
        // With DeltaTDisabled the zero-longitude place gets its mean time as TT instead of UT.
        DeltaTDisabled = c.deltaTOff;
        // Web output writes the dash and the degree sign as &ndash; and &deg;, plain text writes
        // the characters.
        EXPECT_EQ(ZmanimLocalMeanTimeLine(c.web), c.line);
    }
}

TEST_F(HebrewReports, ZmanimWebYearOfALeapYearWithShortNames) {
    ShowHebrew(5784, 1, 10);
    Answer("index.htm");
    // A year of web pages with short names: one fixed page name per month plus index.htm.
    ASSERT_TRUE(ReportZmanim(true, true));
    const SaveAsRequest& ask = platform_->saveAsRequests.at(0);
    EXPECT_EQ(ask.defaultName, "index.htm");
    // A web year offers only the .htm filter, since it writes pages only.
    ASSERT_EQ(ask.filters.size(), 1u);
    EXPECT_EQ(ask.filters[0].pattern, "*.htm");
    const std::vector<std::string> expected = {"adar-1.htm", "adar-2.htm", "av.htm",     "cheshvan.htm", "elul.htm",
                                               "index.htm",  "iyar.htm",   "kislev.htm", "nisan.htm",    "shevat.htm",
                                               "sivan.htm",  "tammuz.htm", "tevet.htm",  "tishrei.htm"};
    // 13 month pages for the leap year 5784 plus the index, 14 files in all.
    EXPECT_EQ(FilesWritten(), expected);
    const std::string index = Read("index.htm");
    // The index holds two tables: Tishrei to Adar 2 in the first, Nisan onward in the second, with
    // the split between them.
    EXPECT_EQ(Count(index, "<table border=6"), 2);
    const size_t adar2 = index.find("<td><b><a href=\"adar-2.htm\"><i>Adar 2</i></a></b></td>");
    const size_t split = index.find("</tr></table><p></p>");
    const size_t nisan = index.find("<td><b><a href=\"nisan.htm\"><i>Nisan</i></a></b></td>");
    EXPECT_LT(index.find("<a href=\"tishrei.htm\">"), adar2);
    EXPECT_LT(adar2, split);
    EXPECT_LT(split, nisan);
    EXPECT_NE(index.find("<h1><i>Zmanim</i> Index for Hebrew Year 5784</h1>"), std::string::npos);
    // Every month page leads back to the index; the Omer column only from Nisan to Sivan.
    const std::string adar = Read("adar-2.htm");
    EXPECT_NE(adar.find("<a href=\"index.htm\" Title=\"Click to Return to Index\">NYC <i>Zmanim</i> 5784 <i>Adar "
                        "Sheini</i></a>"),
              std::string::npos);
    EXPECT_EQ(ZmanimDayRows(adar, true).size(), 29u);
    // The Omer column appears only from Nisan to Sivan, so none in Adar Sheini and one heading in
    // Iyar.
    EXPECT_EQ(Count(adar, "<th><i>Omer</i></th>"), 0);
    const std::string iyar = Read("iyar.htm");
    EXPECT_EQ(Count(iyar, "<th><i>Omer</i></th>"), 1);
    EXPECT_EQ(ZmanimDayRows(iyar, true).size(), 29u);
    EXPECT_EQ(SuspendUpdates, 0);
}

TEST_F(HebrewReports, ZmanimWebYearWithLongNamesLeavesTheChosenFileAlone) {
    ShowHebrew(5785, 7, 1);
    std::ofstream(folder_ / "my zmanim.htm") << "kept";
    Answer("my zmanim.htm");
    // Without short names, month pages take the chosen name with its space turned into a hyphen
    // plus "_" and the month, and the index gets its own year-based name.
    ASSERT_TRUE(ReportZmanim(true, false));
    const auto files = FilesWritten();
    // 14 files: the kept file, the index and 12 month pages of the common year 5785.
    ASSERT_EQ(files.size(), 14u);
    // The chosen file itself is never written, so its old contents survive.
    EXPECT_EQ(Read("my zmanim.htm"), "kept");
    EXPECT_TRUE(fs::exists(folder_ / "zmanim_5785_index.htm"));
    for (const char* page : {"my-zmanim_Tishrei.htm", "my-zmanim_Adar.htm", "my-zmanim_Elul.htm"})
        EXPECT_TRUE(fs::exists(folder_ / page)) << page;
    EXPECT_NE(Read("zmanim_5785_index.htm").find("<a href=\"my-zmanim_Adar.htm\"><i>Adar</i></a>"),
              std::string::npos);
}

TEST_F(HebrewReports, ZmanimTextYearIsOneFile) {
    ShowHebrew(5785, 7, 1);
    Answer("year.tab");
    // A text year goes into the one chosen file rather than a page per month.
    ASSERT_TRUE(ReportZmanim(true, false));
    EXPECT_EQ(FilesWritten(), std::vector<std::string>{"year.tab"});
    const std::string text = Read("year.tab");
    EXPECT_EQ(text.rfind("Zmanim for Hebrew Year 5785\r\n", 0), 0u);
    EXPECT_EQ(Count(text, "Zmanim for Hebrew Year"), 1);
    // Each of the twelve months opens with its own title line.
    EXPECT_EQ(Count(text, "\r\nNYC Zmanim 5785 "), 12);
    EXPECT_EQ(Count(text, "\tYom\tOmer\tEvents\t"), 12);
    EXPECT_EQ(Count(text, "Molad calculated in the manner specified by Maimonides"), 12);
    // The explanatory footer and the "Generated by" line appear once, at the end of the whole year
    // rather than after each month.
    EXPECT_EQ(Count(text, "Finish Tefilah = Sunrise + 4 Day Hours"), 1);
    EXPECT_EQ(Count(text, "Generated by"), 1);
    EXPECT_LT(text.find("Finish Tefilah = Sunrise + 4 Day Hours"), text.find("Generated by"));
    // 355 days; Elul's Sunday the 21st opens Selichot.
    size_t rows = 0;
    for (const std::string& line : Lines(text))
        if (std::count(line.begin(), line.end(), '\t') == 17) ++rows;
    // 355 day rows plus twelve column-name lines gives 367.
    EXPECT_EQ(rows, 355u + 12u);  // the day rows and the twelve column-name lines
    EXPECT_NE(text.find("\r\nBeginning of Selichot (middle of night = "), std::string::npos);
    EXPECT_NE(text.find("\r\nMolad of Tishrei = Yom Sheini at 18 hours 187 parts, Rosh Hashanah will be next Yom "
                        "Shlishi - Yom Rivii\r\n"),
              std::string::npos);
}

TEST_F(HebrewReports, ZmanimSeasonDaylightSavingAndMoladRows) {
    Place(MakeLocation("NYC", "New York, NY", 40.7128, -74.006, 0, -5.0, false, true));
    // Set after Place, which would clear them; the season then switches between daylight and
    // standard time within the year.
    AdjustDSTChecked = AdjustDSTEnabled = true;
    ShowHebrew(5784, 7, 1);
    Answer("index.htm");
    ASSERT_TRUE(ReportZmanim(true, true));
    const std::string tishrei = Read("tishrei.htm");
    const std::string cheshvan = Read("cheshvan.htm");
    const std::string kislev = Read("kislev.htm");
    const std::string adar1 = Read("adar-1.htm");
    const std::string adar2 = Read("adar-2.htm");
    const std::string elul = Read("elul.htm");
    // Tishrei pages carry the daylight label and Kislev the standard one, after the switch in
    // Cheshvan.
    EXPECT_NE(tishrei.find("time zone -05:00 (Daylight Saving)</a>"), std::string::npos);
    EXPECT_NE(kislev.find("time zone -05:00 (Standard Time)</a>"), std::string::npos);
    // The switch rows stand before the row of the switch day, never in Elul.
    const std::string toStandard =
        "<tr align=center><TD colspan=15><b>Switch to Standard Time on <i>Yom Rishon</i>, 21 <i>Cheshvan</i>, 5784 = "
        "Sunday, November 5, 2023 at 02:00</b></td></tr>\r\n<tr align=center><td>&nbsp;</td><td>";
    // The switch row is followed directly by the day row it announces.
    EXPECT_NE(cheshvan.find(toStandard), std::string::npos);
    const size_t toDaylight = adar1.find(
        "Switch to Daylight Saving Time on <i>Yom Rishon</i>, 30 <i>Adar Rishon</i>, 5784 = Sunday, March 10, 2024 at "
        "02:00");
    EXPECT_NE(toDaylight, std::string::npos);
    EXPECT_EQ(Count(elul, "Switch to"), 0);
    // The northward equinox, 03:06 UT 20 March 2024, falls after sunset of 19 March: one row,
    // before the day row of 10 Adar Sheini.
    EXPECT_EQ(Count(adar2, "Astronomical"), 1);
    const size_t equinox = adar2.find(
        "<FONT COLOR=GREEN>Astronomical Northward Equinox (ecliptic solar longitude 0&deg;) on Tue, Mar 19, 2024 at "
        "23:06</FONT>");
    ASSERT_NE(equinox, std::string::npos);
    const size_t nextLine = adar2.find("\r\n", equinox) + 2;
    // The day row with <td>10</td> begins on the line right after the equinox row, before that
    // line ends.
    EXPECT_LT(adar2.find("<td>10</td>", nextLine), adar2.find("\r\n", nextLine));
    // The Shabbat that blesses Cheshvan (29 Tishrei, 14 October 2023) points to the note below the
    // table; Rosh Chodesh is on Sunday and Monday.
    EXPECT_NE(tishrei.find("<td>29</td><td>7<td nowrap align=left><i>Shabbat Machar Chodesh</i> &sect;</td>"),
              std::string::npos);
    EXPECT_NE(tishrei.find("<p><small><b>&sect; <i>Molad</i> on <i>Yom Rishon</i> at "), std::string::npos);
    EXPECT_NE(tishrei.find(" <i>Rosh Chodesh Cheshvan</i> will be next <i>Yom Rishon</i> - <i>Yom Sheini</i></b><br>"),
              std::string::npos);
    EXPECT_NE(elul.find("<p><small><b><i>Molad</i> of <i>Tishrei</i> = <i>Yom"), std::string::npos);
    EXPECT_EQ(Count(elul, "&sect;"), 0);
}

TEST_F(HebrewReports, ZmanimWebYearAsksOnceBeforeReplacingPages) {
    ShowHebrew(5786, 7, 1);
    // Two pages already exist, so the web year must ask before it replaces them.
    std::ofstream(folder_ / "index.htm") << "old index";
    std::ofstream(folder_ / "kislev.htm") << "old kislev";
    const struct {
        MsgAnswer answer;
        bool written;
        size_t files;
    } cases[] = {{MsgAnswer::No, false, 2}, {MsgAnswer::Yes, true, 13}};
    for (const auto& c : cases) {
        platform_->messages.clear();
        // One scripted answer per case: No first, then Yes.
        platform_->messageAnswers.push_back(c.answer);
        Answer("index.htm");
        // Answering No writes nothing and returns false; Yes writes all pages.
        EXPECT_EQ(ReportZmanim(true, true), c.written);
        // The question comes once per run, not once per existing page.
        ASSERT_EQ(platform_->messages.size(), 1u);
        EXPECT_EQ(platform_->messages[0].buttons, MsgButtons::YesNo);
        // After No the two old files remain; after Yes there are 12 month pages plus the index of
        // the common year 5786, 13 files.
        EXPECT_EQ(FilesWritten().size(), c.files);
        EXPECT_EQ(Read("kislev.htm") == "old kislev", !c.written);
        EXPECT_EQ(SuspendUpdates, 0);
    }
}

TEST_F(HebrewReports, ZmanimTitlesOfUserLocalesAndTheWrittenName) {
    const struct {
        const char* shortName;
        const char* heading;
    } cases[] = {{"User 3", "<FONT SIZE=\"+2\"><i>Zmanim</i> 5786 Cheshvan</FONT>"},
                 {"User 12", "<FONT SIZE=\"+2\"> <i>Zmanim</i> 5786 Cheshvan</FONT>"}};
    for (const auto& c : cases) {
        Place(MakeLocation(c.shortName, "Somewhere", 40.7128, -74.006, 0, -5.0, false, true));
        ShowHebrew(5786, 8, 1);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        finished_->paths.clear();
        Answer("my zmanim.htm");
        ASSERT_TRUE(ReportZmanim(false, false));
        // The chosen name's space becomes a hyphen in the written file name.
        EXPECT_EQ(FilesWritten(), std::vector<std::string>{"my-zmanim.htm"});
        // finished_ records the full path actually written, not the name the dialog returned.
        EXPECT_EQ(finished_->paths, std::vector<std::string>{(folder_ / "my-zmanim.htm").string()});
        EXPECT_NE(Read("my-zmanim.htm").find(c.heading), std::string::npos) << c.shortName;
    }
}

TEST_F(HebrewReports, LocaleNamesAreEscapedOnTheWebAndQuotedInCommaSeparatedText) {
    // Short and long names both carry quotes, an ampersand and angle brackets, to test escaping in
    // each output kind.
    Place(MakeLocation("Tom & \"Jerry\"", "Caf\u00E9 \"Le Coin\", <Paris>", 48.8566, 2.3522, 0, 1.0, false, true));
    ShowHebrew(5786, 8, 1);
    const struct {
        const char* file;
        int report;
        const char* pieces[2];
    } cases[] = {
        {"z.htm", 0, {"<TITLE>Tom &amp; &quot;Jerry&quot; Zmanim 5786 Cheshvan</TITLE>", ">Caf\xE9 &quot;Le Coin&quot;, &lt;Paris&gt;:"}},
        {"z.csv", 0, {"\"Tom & \"\"Jerry\"\" Zmanim 5786 Cheshvan\"", "\"Caf\xE9 \"\"Le Coin\"\", <Paris>:"}},
        {"m.htm", 1, {">Caf\xE9 &quot;Le Coin&quot;, &lt;Paris&gt;:", "<TITLE>Traditional Moladot for Hebrew Year 5786</TITLE>"}},
        {"m.csv", 1, {"\"Caf\xE9 \"\"Le Coin\"\", <Paris>:", "\"Traditional Moladot for Hebrew Year 5786\""}},
    };
    for (const auto& c : cases) {
        Answer(c.file);
        // report 0 runs the zmanim month and report 1 the moladot; each case writes its own file.
        ASSERT_TRUE(c.report == 0 ? ReportZmanim(false, false) : ReportMoladot(false));
        const std::string text = Read(c.file);
        for (const char* piece : c.pieces) EXPECT_NE(text.find(piece), std::string::npos) << c.file << ": " << piece;
        if (ReportKindOf(c.file) == ReportKind::WebPage) {
            // Web pages must not carry the raw quoted name or the raw angle-bracketed text
            // anywhere.
            EXPECT_EQ(text.find("\"Jerry\""), std::string::npos);
            EXPECT_EQ(text.find("<Paris>"), std::string::npos);
        }
    }
}

TEST_F(HebrewReports, MoladotCrescentsNeverSeenFarNorth) {
    Place(Presets[7]);  // Alert, Nunavut, 82.5 degrees north
    ShowHebrew(5786, 1, 1);
    Answer("moladot.csv");
    ASSERT_TRUE(ReportMoladot(false));
    size_t never = 0;
    for (const std::string& line : Lines(Read("moladot.csv"))) {
        const auto f = CsvFields(line);
        // Only moladot table rows pass: 16 fields with an unquoted first cell; headings and footer
        // lines are skipped.
        if (f.size() != 16 || f[0].second) continue;
        for (size_t cell : {7u, 11u}) {
            if (f[cell].first != "never") continue;
            ++never;
            EXPECT_TRUE(f[cell].second);
            // A "never" sighting is quoted, and the two cells after it are left empty and bare.
            EXPECT_EQ(f[cell + 1], (std::pair<std::string, bool>{"", false}));
            EXPECT_EQ(f[cell + 2], (std::pair<std::string, bool>{"", false}));
        }
    }
    // At such a high latitude at least one crescent must be marked never seen.
    EXPECT_GT(never, 0u);
}

}  // namespace
}  // namespace orv
