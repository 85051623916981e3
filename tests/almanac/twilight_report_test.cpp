// The twilight report: its files, names, head, rows and ending, written through the scripted
// platform into a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "almanac/startup_state.h"
#include "almanac/twilight_report.h"
#include "astro/crescent.h"
#include "astro/new_moons.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"
#include "platform/testing/scripted_platform.h"
#include "support/report_text.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using testing::Count;
using testing::CsvFields;
using testing::LinesOf;
using testing::ReadAll;

// Fixture for the twilight report: each test starts from reset shared state, writes into its own
// empty temporary folder and begins at Greenwich with daylight saving off.
class TwilightReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears globals a previous test may have changed, so settings such as location or
        // daylight saving cannot leak between tests.
        ResetSharedState();
        // The folder name joins the process id and the test name, for example
        // "orv_twilight_1234_YearTexts", so separate runs and tests never share a folder.
        folder_ = fs::temp_directory_path() / ("orv_twilight_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes leftovers from an earlier run with the same name first, so FilesWritten sees
        // only what this test wrote.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Place("Greenwich", "Greenwich Observatory, UK", 51.4778, -0.0015, 0);
    }
    void TearDown() override {
        // Drops any progress callback before the state reset, so no callback that captures a
        // test's locals survives the test.
        Hooks().progressValue = nullptr;
        fs::remove_all(folder_);
        ResetSharedState();
    }

    // Sets the place and turns both daylight-saving flags off, so the zone given here is the only
    // offset from UT the report applies.
    static void Place(const std::string& name, const std::string& full, double lat, double lon, double zone) {
        CurrentLocation = MakeLocation(name, full, lat, lon, 0, zone, true);
        AdjustDSTChecked = false;
        AdjustDSTEnabled = false;
    }
    // Puts the current moment at noon (fixed day + 0.5) of the date; the report takes its month
    // and year from this moment.
    void Show(int32_t year, int16_t month, int16_t day) { CurrentMoment = GregorianToFixed(year, month, day) + 0.5; }
    // Queues one Save As reply with a path inside the test folder; a report call consumes it when
    // it asks for a file name.
    void Answer(const std::string& name) {
        platform_->saveAsAnswers.push_back(SaveAsAnswer{(folder_ / name).string(), 0});
    }
    // Sorted, so the list can be compared with an ordered expectation whatever order the directory
    // yields.
    std::vector<std::string> FilesWritten() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Scripted platform: records Save As requests, messages, beeps and pumps, and answers dialogs
    // from the queues the tests fill.
    ScopedScriptedPlatform platform_;
    fs::path folder_;
};

// Year labels: a negative year -44 reads "44 BC" in the label and "44_BC" in the file-name text,
// while year 0 stays "0" with no BC.
TEST_F(TwilightReportTest, YearTexts) {
    const struct {
        int32_t year;
        const char* label;
        const char* text;
    } cases[] = {{2024, "2024 (Gregorian)", "2024"}, {-44, "44 BC (Gregorian)", "44_BC"}, {0, "0 (Gregorian)", "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TwilightYearLabel(c.year), c.label);
        EXPECT_EQ(TwilightYearText(c.year), c.text);
    }
    std::string line;
    std::string field = "a";
    AppendField(line, field, "\"", ",");
    field = "b";
    AppendField(line, field, "\"", ",");
    EXPECT_EQ(line, "\"a\",\"b\"");
    EXPECT_TRUE(field.empty());
}

// A month report (first flag false) in CSV, chosen by the answered ".csv" extension: quoted texts,
// bare numbers, 29 rows for leap February.
TEST_F(TwilightReportTest, LeapFebruaryAsCommaSeparatedValues) {
    Place("Zero", "Zero meridian", 51.5, 0, 0);
    Show(2024, 2, 10);
    Answer("feb.csv");
    ASSERT_TRUE(ReportTwilight(false, false, false));
    // The offered default name is built from the location name, a fixed text, the year and the
    // month abbreviation.
    EXPECT_EQ(platform_->saveAsRequests.at(0).defaultName, "Zero-Twilight-Astro-Info-2024-Feb");
    const auto lines = LinesOf(ReadAll(folder_ / "feb.csv"));
    ASSERT_GT(lines.size(), 40u);
    EXPECT_EQ(lines[0], "\"February 2024 (Gregorian) Twilight and Astronomy Information\"");
    EXPECT_EQ(lines[3], "\"Local Mean Time = UT\"");
    // Each field is a pair of its text and whether it was quoted, so a test can check both value
    // and quoting.
    const auto headings = CsvFields(lines[6]);
    ASSERT_EQ(headings.size(), 29u);
    EXPECT_EQ(headings[7].first, "Rise Az");
    EXPECT_EQ(headings[14].first, "Set Az \xB0");  // the file is in Windows-1252
    int rows = 0;
    int plainRows = 0;
    for (size_t i = 7; i < lines.size() && !lines[i].empty(); ++i) {
        ++rows;
        const auto fields = CsvFields(lines[i]);
        ASSERT_GE(fields.size(), 29u) << lines[i];
        // Row n must start with "n" and the weekday at index (4 + n - 1) % 7: day 1 takes index 4
        // and day 4 wraps round to index 0.
        EXPECT_EQ(fields[0].first, std::to_string(rows) + " " + WeekdayAbbrevs[static_cast<size_t>((4 + rows - 1) % 7)]);
        // These columns are numbers and must be written bare, while the columns in the next list
        // are texts and must be quoted.
        for (size_t bare : {1, 2, 9, 10, 11, 16, 21}) EXPECT_FALSE(fields[bare].second) << bare << ": " << lines[i];
        for (size_t quoted : {0, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 17, 24, 26}) EXPECT_TRUE(fields[quoted].second);
        // A row with no note still writes its empty 29th field: exactly 28 commas, ending in a
        // comma.
        if (fields.size() == 29 && fields[28].first.empty()) {
            ++plainRows;
            EXPECT_EQ(Count(lines[i], ","), 28);
            EXPECT_EQ(lines[i].back(), ',');
        }
        // When column 24 reads "never", the column after it must be empty.
        if (fields[24].first == "never") {
            EXPECT_EQ(fields[25].first, "");
        }
    }
    EXPECT_EQ(rows, 29);
    EXPECT_GT(plainRows, 5);
    // 2024-02-01 is fixed day 738917 in the default numbering.
    EXPECT_EQ(CsvFields(lines[7])[2].first, "2460341.5");
    const std::string text = ReadAll(folder_ / "feb.csv");
    EXPECT_NE(text.find("Full Moon at "), std::string::npos);
    EXPECT_NE(text.find("First new visible cresent "), std::string::npos);
    // At 51.5 N in February the Sun always sets, so the note about "never" is left out; the polar
    // test below finds it.
    EXPECT_EQ(text.find("if 'never'"), std::string::npos);
    // The report must leave the update-suspend counter at 0, so every suspension it makes is
    // undone.
    EXPECT_EQ(SuspendUpdates, 0);
}

// At 78.22 N in mid-June the Sun does not set, so the listed columns read "never" on all 30 days;
// this report is tab-separated because of the ".tab" answer.
TEST_F(TwilightReportTest, PolarDayReadsNeverAndNotesIt) {
    Place("Longyearbyen", "Longyearbyen, Svalbard", 78.22, 15.65, 1);
    Show(2024, 6, 15);
    Answer("june.tab");
    ASSERT_TRUE(ReportTwilight(false, false, true));
    const std::string text = ReadAll(folder_ / "june.tab");
    const auto lines = LinesOf(text);
    int rows = 0;
    for (size_t i = 7; i < lines.size() && !lines[i].empty(); ++i) {
        ++rows;
        std::vector<std::string> f;
        std::stringstream ss(lines[i]);
        std::string cell;
        while (std::getline(ss, cell, '\t')) f.push_back(cell);
        ASSERT_GE(f.size(), 24u);
        for (size_t never : {3, 4, 5, 6, 7, 12, 13, 14, 15, 17, 18, 19, 22, 23}) EXPECT_EQ(f[never], "never") << never;
    }
    EXPECT_EQ(rows, 30);
    EXPECT_NE(text.find("Moon Phase at Sunset (if 'never' then next Midnight)."), std::string::npos);
    // The +-180 range writes waxing phases with a sign.
    EXPECT_NE(text.find("\t+"), std::string::npos);
}

// At Apia the clock (UT+13) runs a date ahead of local mean time (171.77 W): the row of 2 June 2025
// holds that date's Sun, not 3 June's (sunrise 06:45, the highest Sun 53.9, the lowest -81.5).
// Independent values from PyEphem: sunrise 06:44:15, apparent noon 12:25:02 at 53.978 degrees, the
// midnight that ends the day 00:25:07 at -81.581 degrees.
TEST_F(TwilightReportTest, ARowHoldsItsClockDatesSunWhereTheZoneCrossesTheDateLine) {
    // The clock is UT+13, while local mean time at 171.7667 W is 171.7667 / 15 = 11.45 hours
    // behind UT, so the clock runs about 24.45 hours ahead of local mean time.
    Place("Apia", "Apia, Samoa", -13.8333, -171.7667, 13);
    Show(2025, 6, 2);
    Answer("june.csv");
    ASSERT_TRUE(ReportTwilight(false, false, false));
    const auto lines = LinesOf(ReadAll(folder_ / "june.csv"));
    ASSERT_GT(lines.size(), 8u);
    const auto row = CsvFields(lines[8]);
    ASSERT_GE(row.size(), 22u) << lines[8];
    EXPECT_EQ(row[0].first, "2 Mon");
    // Times are expected to the minute and altitudes to one decimal: 06:44:15 gives 06:44, 53.978
    // gives 54.0 and -81.581 gives -81.6.
    EXPECT_EQ(row[6].first, "06:44");   // Sunrise
    EXPECT_EQ(row[8].first, "12:25");   // Mid Day
    EXPECT_EQ(row[9].first, "54.0");    // Max Sun Alt
    EXPECT_EQ(row[20].first, "00:25");  // Midnight
    EXPECT_EQ(row[21].first, "-81.6");  // Min Sun Alt
}

// A year report with short names (both flags true) writes twelve month pages and index.htm next to
// the answered path; the answered name itself is not written.
TEST_F(TwilightReportTest, ShortNamesWriteThirteenPagesWithAnIndex) {
    Show(2024, 5, 1);
    Answer("whatever.htm");
    ASSERT_TRUE(ReportTwilight(true, true, false));
    EXPECT_EQ(platform_->saveAsRequests.at(0).defaultName, "index.htm");
    const std::vector<std::string> expected = {"apr.htm", "aug.htm", "dec.htm", "feb.htm", "index.htm",
                                               "jan.htm", "jul.htm", "jun.htm", "mar.htm", "may.htm",
                                               "nov.htm", "oct.htm", "sep.htm"};
    EXPECT_EQ(FilesWritten(), expected);
    const std::string index = ReadAll(folder_ / "index.htm");
    // The index links each of the 12 months once and holds two tables.
    EXPECT_EQ(Count(index, "<td><b><a href="), 12);
    EXPECT_EQ(Count(index, "</tr></table>"), 2);
    EXPECT_NE(index.find("<td><b><a href=\"jul.htm\">July</a></b></td>"), std::string::npos);
    EXPECT_NE(index.find("Twilight and Astronomy Information for Year 2024 (Gregorian)"), std::string::npos);
    int rows = 0;
    for (const char* page : {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"}) {
        const std::string text = ReadAll(folder_ / (std::string(page) + ".htm"));
        // Counts day rows on every page; the sum must be 366 for leap year 2024.
        rows += Count(text, "<tr align=center><td align=left>");
        EXPECT_NE(text.find("<a href=\"index.htm\" Title=\"Click to Return to Index\">"), std::string::npos);
        EXPECT_NE(text.find("RST_defs.php"), std::string::npos);
    }
    EXPECT_EQ(rows, 366);
    // The March page marks the equinox in green with a title and notes the first sunrise after it.
    EXPECT_NE(ReadAll(folder_ / "mar.htm").find("<FONT COLOR=GREEN><a title=\"Northward Equinox at "),
              std::string::npos);
    EXPECT_NE(ReadAll(folder_ / "mar.htm").find("First sunrise after the Northward Equinox"), std::string::npos);
    EXPECT_EQ(SuspendUpdates, 0);
}

// An existing month page raises one question, and answering No returns false before any page is
// written, leaving the old file unchanged.
TEST_F(TwilightReportTest, ExistingPagesAreReplacedOnlyWhenTheUserAgrees) {
    Show(2024, 5, 1);
    { std::ofstream(folder_ / "jan.htm") << "old"; }
    Answer("index.htm");
    platform_->messageAnswers.push_back(MsgAnswer::No);
    EXPECT_FALSE(ReportTwilight(true, true, false));
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(FilesWritten(), std::vector<std::string>{"jan.htm"});
    EXPECT_EQ(ReadAll(folder_ / "jan.htm"), "old");
    EXPECT_EQ(SuspendUpdates, 0);
}

// A year report without short names goes into one tab file with one head and one notes block, not
// one per month.
TEST_F(TwilightReportTest, TextYearHasOneHeadAndOneNotesBlock) {
    Show(2023, 8, 1);
    Answer("year.tab");
    ASSERT_TRUE(ReportTwilight(true, false, false));
    const std::string text = ReadAll(folder_ / "year.tab");
    const auto lines = LinesOf(text);
    EXPECT_EQ(lines[0], "2023 (Gregorian) Twilight and Astronomy Information");
    EXPECT_EQ(Count(text, "Twilight and Astronomy Information"), 1);
    EXPECT_EQ(Count(text, "Solar Longitude [Sun Long]"), 1);
    EXPECT_EQ(Count(text, "Generated by"), 1);
    // rfind(prefix, 0) == 0 is a starts-with test; 2023 both begins and ends on a Sunday.
    EXPECT_EQ(lines[7].rfind("Jan 1 Sun\t", 0), 0u);
    int rows = 0;
    for (size_t i = 7; i < lines.size() && !lines[i].empty(); ++i) ++rows;
    EXPECT_EQ(rows, 365);
    EXPECT_EQ(lines[7 + 364].rfind("Dec 31 Sun\t", 0), 0u);
}

// The crescent notes of a whole year fall on the days a scan around every new moon finds with the
// daily tests, also where the crescent is seen on the new moon's own date (Greenwich: the old one at
// dawn on 5 July 2024 and the new one at dusk on 15 June 2026; New York: the old one at dawn on
// 14 June 2026, the new moon being at 21:54 that evening in standard time).
TEST_F(TwilightReportTest, CrescentNotesFallOnTheScannedDays) {
    // Each case names a date on which the crescent is seen on a new moon's own date; young chooses
    // between the new and the old crescent lists.
    const struct {
        const char* name;
        double latitude, longitude, zone;
        int32_t year;
        int16_t month, day;  // a sighting on a new moon's own date
        bool young;
    } cases[] = {
        {"Greenwich", 51.4778, -0.0015, 0, 2024, 7, 5, false},
        {"Greenwich", 51.4778, -0.0015, 0, 2026, 6, 15, true},
        {"NYC", 40.7128, -74.006, -5, 2026, 6, 14, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.year));
        Place(c.name, c.name, c.latitude, c.longitude, c.zone);
        // March is shown, but the year report covers the whole year anyway.
        Show(c.year, 3, 1);
        // The file name is built from the place name and year, for example "Greenwich2024.tab".
        const std::string file = c.name + std::to_string(c.year) + ".tab";
        Answer(file);
        ASSERT_TRUE(ReportTwilight(true, false, false));
        const auto lines = LinesOf(ReadAll(folder_ / file));
        const double jan1 = GregorianToFixed(c.year, 1, 1);
        const double dec31 = GregorianToFixed(c.year, 12, 31);
        std::vector<double> oldNotes, newNotes;
        for (size_t i = 7; i < lines.size() && !lines[i].empty(); ++i) {
            if (lines[i].find("Last old visible cresent ") != std::string::npos) oldNotes.push_back(jan1 + (i - 7));
            if (lines[i].find("First new visible cresent ") != std::string::npos) newNotes.push_back(jan1 + (i - 7));
        }
        std::vector<double> oldDays, newDays;
        // Scans each new moon from the first after ten days before Jan 1, so a late-December moon
        // whose crescent falls in January is included, up to eight days after Dec 31 in standard
        // time.
        for (double m = NewMoonAfter(jan1 - 10); UniversalToStandard(m) < dec31 + 8; m = NewMoonAfter(m + 1)) {
            // The civil date of the conjunction in standard time; k = 0 below tests that very
            // date.
            const double date = Floor(UniversalToStandard(m));
            // The new crescent is the first day from 0 to 5 days after that date that passes the
            // daily test; only that day counts, and only inside the year.
            for (int k = 0; k <= 5; ++k)
                if (lunar::VisibleCrescent(date + k) > 0) {
                    if (date + k >= jan1 && date + k <= dec31) newDays.push_back(date + k);
                    break;
                }
            // The old crescent is found the same way going backwards from the conjunction's date.
            for (int k = 0; k <= 5; ++k)
                if (lunar::VisibleOldCrescent(date - k) > 0) {
                    if (date - k >= jan1 && date - k <= dec31) oldDays.push_back(date - k);
                    break;
                }
        }
        EXPECT_GE(newDays.size(), 12u);
        EXPECT_GE(oldDays.size(), 12u);
        // The notes must fall on exactly the scanned days, in the same order, with none extra or
        // missing.
        EXPECT_EQ(newNotes, newDays);
        EXPECT_EQ(oldNotes, oldDays);
        const double own = GregorianToFixed(c.year, c.month, c.day);
        const auto& days = c.young ? newDays : oldDays;
        // The case's own date must be among the scanned days, proving sightings on a new moon's
        // date are noted.
        EXPECT_NE(std::find(days.begin(), days.end(), own), days.end());
    }
}

TEST_F(TwilightReportTest, TimeLabelFollowsTheMonthsFirstDay) {
    const struct {
        int16_t month;
        bool north;
        const char* label;
    } cases[] = {{4, true, "(Daylight Saving)"},  {3, true, "(Standard Time)"},  {12, true, "(Standard Time)"},
                 {12, false, "(Daylight Saving)"}, {4, false, "(Standard Time)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + (c.north ? " north" : " south"));
        // Unlike Place, this turns both daylight-saving flags on so the report applies daylight
        // saving.
        CurrentLocation = MakeLocation("Place", "Some place", c.north ? 40.7 : -37.8, -74, 0, -5.0, false);
        AdjustDSTChecked = true;
        AdjustDSTEnabled = true;
        Show(2024, c.month, 5);
        const std::string name = "m" + std::to_string(c.month) + (c.north ? "n" : "s") + ".csv";
        Answer(name);
        ASSERT_TRUE(ReportTwilight(false, false, false));
        EXPECT_NE(LinesOf(ReadAll(folder_ / name))[2].find(c.label), std::string::npos);
    }
}

// Names with spaces and a comma must be written exactly as typed.
TEST_F(TwilightReportTest, TheNameTheUserTypedIsKept) {
    for (const char* name : {"my twilight, June.csv", "a b.tab"}) {
        Show(2024, 6, 1);
        Answer(name);
        EXPECT_TRUE(ReportTwilight(false, false, false)) << name;
        EXPECT_TRUE(fs::exists(folder_ / name)) << name;
        // Removes the file so the next name starts in an empty folder.
        fs::remove(folder_ / name);
    }
}

// A cancelled Save As (no answer) must return false and write nothing.
TEST_F(TwilightReportTest, CancelledSaveAsWritesNothing) {
    Show(2024, 5, 1);
    platform_->saveAsAnswers.push_back(std::nullopt);
    EXPECT_FALSE(ReportTwilight(false, false, false));
    EXPECT_TRUE(FilesWritten().empty());
}

}  // namespace
}  // namespace orv
