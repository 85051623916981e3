/*
 * Tests the tekufot (seasons) report for one Hebrew year. It covers the year text, the time-column
 * labels, the web, comma and tab outputs, and the claim that modes 0–2 change only the clock
 * columns. It also checks that the first row of each season takes its moment from an equinox data
 * file when one covers that year. The fixture places the user at Greenwich without DST and points
 * the program folder at an empty test folder. Report shows the day after 1 Tishrei and runs
 * ReportTekufot with panel texts. WriteDataFile can put a binary data file in that folder.
 * CloseEquinoxFile runs after each use, because the file is looked for once a run.
 */
#include "hebrew/tekufot_report.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "astro/equinox_file.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "hebrew/names.h"
#include "report_test_support.h"

namespace orv {
namespace {

using hebrew_report_test::ReportTest;

class TekufotReportTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        LoadHebrewNames();
        // The program folder is the test folder, so a data file exists only where WriteDataFile
        // writes one.
        platform_->programFolder = folder_.string();  // no data file there
        CurrentLocation = MakeLocation("Greenwich", "Greenwich, England", 51.4769, 0, 0, 0.0, true);
        AdjustDSTEnabled = false;
    }
    std::string Report(const std::string& name, int32_t year, int32_t mode = 0,
                       const std::string& jdCaption = "Julian Day") {
        // The day after 1 Tishrei is still in the requested year, and it becomes the displayed
        // day.
        ShowDay(HebrewToFixed(year, 7, 1) + 1);
        TekufotPanelTexts panel;
        panel.jdCaption = jdCaption;
        panel.jdTip = "Julian Day number since Nov 24, -4713 (Gregorian) at Noon";
        panel.dayTip = "Local Mean Days \"relative\" to day 1";
        // The lambda captures mode and panel by reference, so both must outlive the Run call that
        // uses them.
        return Run(name, [&] { ReportTekufot(mode, panel); });
    }
    // A data file in the program's folder holding the seasons of First..Last (TT, rata die); the
    // years Unusable hold moments that are no numbers.
    void WriteDataFile(int first, int last, const std::vector<int>& unusable = {}) {
        // Four header doubles come before the records: the first year, the last year, 1 and 0.
        std::vector<double> values = {static_cast<double>(first), static_cast<double>(last), 1, 0};
        // Each year gets four records in calendar order: March, June, September and December
        // seasons.
        for (int y = first; y <= last; ++y) {
            const double jan1 = GregorianToFixed(y, 1, 1);
            const bool usable = std::find(unusable.begin(), unusable.end(), y) == unusable.end();
            // The offsets count days from 1 January. For 2024, a leap year, 79.5 is noon on 20
            // March (31 + 29 + 19 days). Unusable years get NaN in all four records.
            for (double offset : {79.5, 171.25, 265.0, 355.75})
                values.push_back(usable ? jan1 + offset : std::numeric_limits<double>::quiet_NaN());
        }
        // The doubles are copied raw, 8 bytes each in the machine's byte order, into a binary
        // file.
        std::string bytes(values.size() * 8, '\0');
        std::memcpy(bytes.data(), values.data(), bytes.size());
        std::ofstream(folder_ / EquinoxFileName, std::ios::binary) << bytes;
    }
};

TEST_F(TekufotReportTest, LabelsAndYearText) {
    // 5784 is year 8 of the 19-year cycle and year 16 of the 28-year cycle. 5776 ends a 19-year
    // cycle.
    EXPECT_EQ(TekufotYearText(5784), " (year 8 of 19, year 16 of 28)");
    EXPECT_EQ(TekufotYearText(5776), " (year 19 of 19, year 8 of 28)");
    struct Case {
        double zone;
        bool lmt, dst;
        int32_t mode;
        const char* label;
    };
    const Case cases[] = {{0, false, false, 0, "UT, Standard Time"},
                          {-5, false, false, 0, "UT-05:00, Standard Time"},
                          {5.5, false, true, 0, "UT+05:30, DST adjust"},
                          {5.5, true, true, 0, "UT+05:30, Local Mean Time"},
                          {-5, false, false, 1, "Home Local Mean Time"},
                          {-5, false, false, 2, "Home Local Apparent Time"}};
    for (const Case& c : cases) {
        CurrentLocation = MakeLocation("Home", "Home town", 40, -75, 0, c.zone, false, true, c.lmt);
        // Zone is set again after MakeLocation, so the label reads exactly c.zone.
        CurrentLocation.Zone = c.zone;
        AdjustDSTEnabled = AdjustDSTChecked = c.dst;
        // Mode 0 names the offset from UT, then Standard Time, DST adjust or Local Mean Time.
        // Modes 1 and 2 name the location's mean or apparent time and ignore the zone.
        EXPECT_EQ(TekufotTimeLabel(c.mode), c.label) << c.zone << " " << c.mode;
    }
    EXPECT_EQ(TekufotModeSuffix(0), " Zone");
    EXPECT_EQ(TekufotModeSuffix(1), " MST");
    EXPECT_EQ(TekufotModeSuffix(2), " LAT");
}

TEST_F(TekufotReportTest, WebPageOf5784) {
    const std::string page = Report("t.htm", 5784);
    ASSERT_FALSE(page.empty());
    // The name joins the location, the title and the year, and ends with the mode-0 suffix "
    // Zone".
    EXPECT_EQ(platform_->saveAsRequests.back().defaultName, "Greenwich-Tekufot-(seasons)-for-Hebrew-Year-5784-Zone");
    EXPECT_TRUE(Has(page, "<h2><i>Tekufot</i> (seasons) for Hebrew Year 5784 (year 8 of 19, year 16 of 28)</h2>"));
    EXPECT_TRUE(Has(page, "<br>Astronomical <b>Time</b> column shows UT, Standard Time</p>"));
    // Each of the four seasons lists the same three methods: Short VSOP87, Meeus Mean and Rambam.
    EXPECT_EQ(Count(page, "Short VSOP87"), 4);
    EXPECT_EQ(Count(page, "Meeus Mean"), 4);
    EXPECT_EQ(Count(page, "<i>Rambam</i>"), 4);
    EXPECT_TRUE(Has(page, "<b><font color=brown>Astronomical Southward Equinox (ecliptic solar longitude 180&deg;)"
                          "</font></b></td></tr>"));
    EXPECT_TRUE(Has(page, "<th><a title=\"Local Mean Days &quot;relative&quot; to day 1\">Moment</a>"));
    // The tekufot of the year's order: Tishrei (2023) first, Tammuz (2024) last.
    EXPECT_LT(page.find("Southward Equinox"), page.find("South Solstice"));
    EXPECT_LT(page.find("South Solstice"), page.find("Northward Equinox"));
    EXPECT_LT(page.find("Northward Equinox"), page.find("North Solstice"));
    EXPECT_TRUE(Has(page, "<TD NoWrap>Sat, Sep 23, 2023</td><td>06:"));  // the September equinox of 2023
    EXPECT_TRUE(Has(page, "<TD NoWrap>Wed, Mar 20, 2024</td><td>03:"));  // the March equinox of 2024
    // Shmuel's Tishrei: 21:00 on Saturday 7 October 2023, the Hebrew day of Sunday 8 October.
    EXPECT_TRUE(Has(page, "<FONT COLOR=brown><i>Tekufat Tishrei</i> of <i>Amorah</i> Shmuel = <i>Yom Rishon</i>, 23 "
                          "<i>Tishrei</i>, 5784 at 3"));
    EXPECT_TRUE(Has(page, "(Gregorian Sun, Oct 8, 2023 = Julian "));
    EXPECT_TRUE(Has(page, "+60 days = Gregorian Wed, Dec 6, 2023 = Julian "));
    // Birchat HaChamah is absent in 5784. The next test shows it only in 5769 and 28 years later.
    EXPECT_FALSE(Has(page, "Birchat HaChamah"));
    EXPECT_TRUE(Has(page, "of <i>Rav</i> Adda = "));
    EXPECT_TRUE(Has(page, " after sunset<br>"));
    EXPECT_EQ(SuspendUpdates, 0);
}

TEST_F(TekufotReportTest, BirchatHaChamahOnlyInItsYear) {
    const std::string page = Report("b.htm", 5769);
    EXPECT_EQ(Count(page, "Birchat HaChamah"), 1);
    EXPECT_TRUE(Has(page, "Tekufat Nisan</i> of <i>Amorah</i> Shmuel = <i>Yom Rivii</i>, 14 <i>Nisan</i>, 5769 at 0 hours after sunset"));
    EXPECT_TRUE(Has(page, " after sunset <b><i>(Birchat HaChamah)</i></b><br>"));
    // One year later it is gone, and 28 years later it appears again.
    EXPECT_EQ(Count(Report("c.htm", 5769 + 1), "Birchat HaChamah"), 0);
    EXPECT_EQ(Count(Report("d.htm", 5769 + 28), "Birchat HaChamah"), 1);
}

TEST_F(TekufotReportTest, CommaSeparatedQuotesTextsNotNumbers) {
    // Mode 1 with the caption "Mod Jul Day" names the Julian-day column and labels the time as
    // local mean time.
    const std::vector<std::string> lines = LinesOf(Report("t.csv", 5784, 1, "Mod Jul Day"));
    EXPECT_EQ(lines[0], "\"Tekufot (seasons) for Hebrew Year 5784 (year 8 of 19, year 16 of 28)\"");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[4], "\"Astronomical 'Time' column shows Greenwich Local Mean Time\"");
    // The plain-text output writes the degree sign as byte B0, where the web page uses &deg;.
    EXPECT_EQ(lines[6], "\"Astronomical Southward Equinox (ecliptic solar longitude 180\xB0)\"");
    EXPECT_EQ(lines[7], "\"Method\",\"Mod Jul Day\",\"Moment\",\"Gregorian Date\",\"Time\",\"Julian Date\","
                        "\"Hebrew Date\"");
    const auto meeus = Split(lines[9], ',');
    // Seven cells give 13 pieces when split on commas, because each of the three date cells holds
    // two commas.
    ASSERT_EQ(meeus.size(), 13u);  // the three date cells hold two commas each
    EXPECT_EQ(meeus[0], "\"Meeus Mean\"");
    EXPECT_EQ(meeus[1].substr(0, 6), "60210.");  // a modified Julian day of September 2023
    // "60210." followed by six decimals makes 12 characters.
    EXPECT_EQ(meeus[1].size(), 12u);              // six decimals
    EXPECT_EQ(meeus[3], "\"Sat");
    EXPECT_EQ(meeus[6].size(), 8u);  // hh:mm:ss, bare
    const auto firstRow = Split(lines[8], ',');
    // Without a data file, the first row of each season is Short VSOP87.
    EXPECT_EQ(firstRow[0], "\"Short VSOP87\"");
}

TEST_F(TekufotReportTest, ModesChangeClocksNotMoments) {
    CurrentLocation = MakeLocation("Boston", "Boston, USA", 42.36, -71.06, 0, -5.0, true);
    const auto zone = LinesOf(Report("z.tab", 5784, 0));
    const auto mean = LinesOf(Report("m.tab", 5784, 1));
    const auto apparent = LinesOf(Report("a.tab", 5784, 2));
    // Row 9 of each run is compared by cell: 1 is the day number, 2 the moment, 4 the time.
    const auto z = Split(zone[9], '\t'), m = Split(mean[9], '\t'), a = Split(apparent[9], '\t');
    ASSERT_EQ(z.size(), 7u);
    // The day number agrees between modes 0 and 1, and the moment between modes 0 and 2. The time
    // cell differs each time.
    EXPECT_EQ(z[1], m[1]);
    EXPECT_EQ(z[2], a[2]);
    EXPECT_NE(z[4], m[4]);
    EXPECT_NE(m[4], a[4]);
}

TEST_F(TekufotReportTest, SeasonsOutsideTheDataFileAreNever) {
    // The file covers only 2024 to 2030, so every 2023 season falls outside it.
    WriteDataFile(2024, 2030);
    const std::vector<std::string> lines = LinesOf(Report("n.tab", 5784));
    int never = 0, solex = 0;
    for (const std::string& line : lines) {
        // Only the rows read from the file start with "SOLEX 9.1".
        if (line.rfind("SOLEX 9.1", 0) != 0) continue;
        ++solex;
        if (line == "SOLEX 9.1\tnever\tnever\tnever\tnever\tnever\tnever") ++never;
    }
    EXPECT_EQ(solex, 4);
    // Both 2023 seasons give "never" in all six cells. The two 2024 seasons are read from the
    // file.
    EXPECT_EQ(never, 2);  // Tishrei and Tevet fall in 2023
    // Exactly two messages are shown in this run.
    EXPECT_EQ(platform_->messages.size(), 2u);
    EXPECT_TRUE(Has(lines.back(), "Generated by"));
    EXPECT_EQ(SuspendUpdates, 0);
    // Closing the file lets later tests look for a data file again.
    CloseEquinoxFile();
}

// The first row names the data file only for the seasons whose moments came from it; a file with
// a sound header but no usable record of a year leaves that year's seasons computed, as without a
// file, and says so.
TEST_F(TekufotReportTest, TheFirstRowNamesTheSourceOfItsMoments) {
    // The moments computed without any file, to compare with the fallback rows.
    const std::vector<std::string> computed = LinesOf(Report("c.tab", 5784));
    CloseEquinoxFile();  // looked for once a run: the next report looks again
    struct Case {
        const char* what;
        std::vector<int> unusable;
        const char* methods;  // the first row's method of Tishrei, Tevet, Nisan and Tammuz
    };
    // S means that season's first row came from the file, V that it was computed. The 2023 seasons
    // are Tishrei and Tevet, and the 2024 seasons Nisan and Tammuz.
    const Case cases[] = {
        {"every year usable", {}, "SSSS"},
        {"no usable record", {2020, 2021, 2022, 2023, 2024, 2025}, "VVVV"},
        {"2023 unusable", {2023}, "VVSS"},
        {"2024 unusable", {2024}, "SSVV"},
    };
    for (const Case& c : cases) {
        WriteDataFile(2020, 2025, c.unusable);
        const std::vector<std::string> lines = LinesOf(Report(std::string("f") + c.what + ".tab", 5784));
        // A file, used or not, must not add or remove lines.
        ASSERT_EQ(lines.size(), computed.size()) << c.what;
        std::string methods;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("SOLEX 9.1\t", 0) == 0) {
                methods += 'S';
            } else if (lines[i].rfind("Short VSOP87\t", 0) == 0) {
                methods += 'V';
                // A fallback row must equal the row of the run without a file, cell for cell.
                EXPECT_EQ(lines[i], computed[i]) << c.what;  // the moment computed without a file
            }
        }
        EXPECT_EQ(methods, c.methods) << c.what;
        CloseEquinoxFile();
    }
    // A file that holds the year but has unusable records shows no message, unlike the
    // out-of-range case.
    EXPECT_TRUE(platform_->messages.empty());
}

TEST_F(TekufotReportTest, CancelWritesNothing) {
    ShowDay(HebrewToFixed(5784, 7, 1));
    platform_->saveAsAnswers.push_back(std::nullopt);
    // Cancelling the save makes the report return false. It writes nothing, and the counter
    // returns to 0.
    EXPECT_FALSE(ReportTekufot(0, TekufotPanelTexts{}));
    EXPECT_EQ(SuspendUpdates, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

}  // namespace
}  // namespace orv
