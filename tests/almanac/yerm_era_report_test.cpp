// The yerm-era analysis and its report: titles, the era file's lines and its reading back by the
// Yerm calendar, the molad and the mean-conjunction analyses, the report's sentences, the
// question about an existing era file, progress, pumping and cancelling.
#include "almanac/startup_state.h"
#include "almanac/yerm_era_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/presets.h"
#include "foundation/report_writer.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "hebrew/molad.h"
#include "lunar/lunar_state.h"
#include "lunar/yerm_eras.h"
#include "platform/testing/scripted_platform.h"
#include "support/comma_locale.h"
#include "support/report_text.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using testing::ReportHas;
using Lines = std::vector<std::string>;

// Reads a report file into its lines through the shared test helper.
Lines ReadLines(const fs::path& path) { return testing::ReportLines(path); }

// One analysis, run in memory: every era and the era file's text.
struct Analysis {
    // Parameters derived from phase and offset; every later step reads them.
    YermEraParams params;
    // The month sequence BuildMonthSequence fills; its length is checked per analysis below.
    std::string sequence;
    // Result of the search for era zero, which the walk starts from.
    YermEraSearch search;
    std::vector<YermEra> eras;
    // The era-file text as YermEraFileText builds it from every era of the walk.
    std::string eraFile;
};

// Runs the analysis steps in their needed order: parameters, the month sequence (which must
// complete), the era-zero search on that sequence, then a walk that keeps each era and adds it to
// the era-file text.
Analysis Analyse(int16_t phase, double offset) {
    Analysis a;
    a.params = YermEraParamsOf(phase, offset);
    EXPECT_EQ(BuildMonthSequence(a.params, a.sequence, nullptr), MonthSequenceResult::Complete);
    a.search = FindYermEraZero(a.params, a.sequence);
    YermEraFileText text(a.params);
    // Returning true lets the walk go on through every era; the index argument is not used.
    WalkYermEras(a.params, a.sequence, a.search, [&](const YermEra& e, size_t) {
        a.eras.push_back(e);
        text.Add(e);
        return true;
    });
    a.eraFile = text.Text();
    return a;
}

// The era file read back as the Yerm calendar reads it gives every era with Era# >= 0: its first
// day, first lunation and length.
void ExpectRoundTrip(const Analysis& a) {
    // Parses the era text as the Yerm calendar does and expands it into intervals of eras that
    // share one length, so era k of an interval starts at start + k * eraDays and at lunation
    // startLunation + k * months.
    lunar::YermEraFile file;
    ASSERT_EQ(lunar::ParseYermEraText(a.eraFile, file), lunar::EraFileStatus::Ok);
    std::vector<lunar::EraInterval> intervals;
    ASSERT_TRUE(lunar::EraIntervalsOf(file, intervals));
    std::vector<YermEra> written;
    // Only eras numbered 0 or higher are in the file, so only those are compared.
    for (const YermEra& e : a.eras)
        if (e.number >= 0) written.push_back(e);
    size_t i = 0;
    for (const lunar::EraInterval& in : intervals) {
        for (int32_t k = 0; k < in.eras; ++k, ++i) {
            ASSERT_LT(i, written.size());
            const YermEra& e = written[i];
            EXPECT_EQ(in.start + static_cast<double>(k) * in.eraDays, e.firstDay) << "era " << e.number;
            EXPECT_EQ(in.startLunation + static_cast<double>(k) * in.counts.months, e.firstLunation) << e.number;
            EXPECT_EQ(in.eraDays, e.days) << e.number;
            EXPECT_EQ(in.counts.yerms, e.yerms) << e.number;
            EXPECT_EQ(in.firstEra + k, e.number);
        }
    }
    // Every written era must be matched by the intervals, with none left over.
    EXPECT_EQ(i, written.size());
}

// Fixture for the yerm-era report: reset state, presets built, Greenwich as location, and an empty
// temporary folder per test.
class YermEraTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        BuildPresets();
        CurrentLocation = Presets[kPresetGreenwich];
        folder_ = fs::temp_directory_path() / ("orv_yerm_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // Replaces every hook with defaults, so callbacks that capture a test's locals cannot run
        // after it.
        Hooks() = ShellHooks{};
        fs::remove_all(folder_);
    }
    // Runs the report with Save As answering Name.
    void Report(int16_t& phase, double offset, const std::string& name) {
        // Queues the Save As answer the report consumes when it asks for the report's path.
        platform_->saveAsAnswers.push_back(SaveAsAnswer{(folder_ / name).string(), 0});
        YermEraReportHooks hooks;
        // Counts lunar refreshes: one is expected when an era file is installed, none after a
        // cancel or a failure.
        hooks.refreshLunar = [this] { ++lunarRefreshes_; };
        ReportYermEras(phase, offset, hooks);
    }
    // Counts everything in the folder, used to show no temporary file was left behind.
    size_t Files() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}));
    }

    ScopedScriptedPlatform platform_;
    fs::path folder_;
    int lunarRefreshes_ = 0;
};

// YermEraParamsOf can change the phase it gets by reference: with the molad offset a phase of 90
// becomes 0, while other cases keep theirs.
TEST_F(YermEraTest, TitlesAndEraFileNames) {
    Location lima = MakeLocation("User 3", "Lima, Peru", -12.05, -77.05, 150);
    struct Case {
        int16_t phase;
        double offset;
        const Location* locale;
        std::string shortTitle;
        std::string longTitle;
        int16_t phaseAfter;
    };
    const Case cases[] = {
        {90, kYermMoladMonth, &Presets[kPresetGreenwich], "Traditional Molad Yerm Eras",
         "Yerm Era Analysis of Traditional Hebrew Molad Days", 0},
        {0, 0, &Presets[kPresetGreenwich], "UT Conjunction Yerm Eras",
         "Yerm Era Analysis of Progressive Mean Lunar Conjunctions", 0},
        {0, 0.25, &Presets[kPresetJerusalem], "Jerusalem Conjunction-plus6h Yerm Eras",
         "Yerm Era Analysis of Progressive Mean Lunar Conjunctions", 0},
        {180, 0, &lima, "Lima Opposition Yerm Eras", "Yerm Era Analysis of Progressive Mean Lunar Oppositions", 180},
        {90, 1, &Presets[kPresetGreenwich], "UT First Quadrature-plus24h Yerm Eras",
         "Yerm Era Analysis of Progressive Mean Lunar First Quadratures", 90},
    };
    // Titles use "UT" at Greenwich and the place name elsewhere; an offset in days shows as hours,
    // so 0.25 * 24 gives "plus6h" and 1 gives "plus24h".
    for (const Case& c : cases) {
        CurrentLocation = *c.locale;
        int16_t phase = c.phase;
        const YermEraParams p = YermEraParamsOf(phase, c.offset);
        EXPECT_EQ(YermEraShortTitle(p), c.shortTitle);
        EXPECT_EQ(YermEraLongTitle(p, false), c.longTitle);
        EXPECT_EQ(phase, c.phaseAfter);
    }
    // The era file takes the report's path with its last extension replaced by ".txt"; a dot in a
    // folder name is left alone, and a name without an extension gets ".txt" added.
    EXPECT_EQ(YermEraFilePath("/tmp/a.b/UT-Conjunction-Yerm-Eras.csv"), "/tmp/a.b/UT-Conjunction-Yerm-Eras.txt");
    EXPECT_EQ(YermEraFilePath("/tmp/x/Report.htm"), "/tmp/x/Report.txt");
    EXPECT_EQ(YermEraFilePath("/tmp/a.b/Report"), "/tmp/a.b/Report.txt");
    // A report already ending in ".TXT" gets ".txt" added, so the era file is never written over
    // the report.
    EXPECT_EQ(YermEraFilePath("/tmp/x/Eras.TXT"), "/tmp/x/Eras.TXT.txt");  // never the report itself
}

TEST_F(YermEraTest, EraFileDescriptionLine) {
    int16_t phase = 0;
    // The description joins the location name, the zone and the offset as "Conjunction+Nh".
    EXPECT_EQ(YermEraFileDescription(YermEraParamsOf(phase, 0)), "Greenwich Observatory UK, UT at 0\u00B0, Conjunction+0h");
    CurrentLocation = Presets[kPresetJerusalem];
    const std::string east = YermEraFileDescription(YermEraParamsOf(phase, 0.25));
    EXPECT_EQ(east.rfind("Jerusalem", 0), 0u) << east;
    EXPECT_NE(east.find(", UT+02:20:"), std::string::npos) << east;
    // The last 17 characters are the east sign of the zone and the offset text.
    EXPECT_EQ(east.substr(east.size() - 17), "E, Conjunction+6h") << east;
    EXPECT_EQ(east.find('"'), std::string::npos) << east;
    // The molad description uses the Nile-Euphrates midpoint whatever the current location is,
    // with a zero offset.
    const std::string molad = YermEraFileDescription(YermEraParamsOf(phase, kYermMoladMonth));
    EXPECT_EQ(molad.rfind("Nile-Euphrates Midpoint, UT+02:36:", 0), 0u) << molad;
    EXPECT_EQ(molad.substr(molad.size() - 14), "Conjunction+0h") << molad;
}

// The molad analysis has no yerm zero and only two era shapes, of 70 and of 67 yerms.
TEST_F(YermEraTest, MoladAnalysisHasEraShapesOf70And67Yerms) {
    const Analysis a = Analyse(0, kYermMoladMonth);
    EXPECT_EQ(a.sequence.size(), 59088u + 71512 + 1);
    EXPECT_FALSE(a.search.yermZero);
    ASSERT_GT(a.eras.size(), 50u);
    std::map<int32_t, int> shapes;
    for (const YermEra& e : a.eras) {
        ++shapes[e.yerms];
        EXPECT_GT(e.firstDay + e.days, HebrewEpoch);  // eras ending before the epoch are left out
        // Every era's months split into 29- and 30-day months and satisfy months = (2 * days -
        // yerms) / 59 in integer arithmetic.
        EXPECT_EQ(e.n29 + e.n30, e.months);
        EXPECT_EQ(e.months, (2 * e.days - e.yerms) / 59);
    }
    EXPECT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes.count(70), 1u);
    EXPECT_EQ(shapes.count(67), 1u);
    EXPECT_EQ(a.eras.front().number, 0);
    EXPECT_EQ(a.eras.front().monthNumber, 0);
    // The era file: the Nile-Euphrates meridian, the epoch, the first lunation, and a line only
    // where the yerm count changes.
    std::vector<std::string> lines;
    // Reads the era file into lines, dropping the character that ends each line before the
    // newline.
    std::istringstream in(a.eraFile);
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));
    EXPECT_EQ(lines[1], NumberText(RoundHalfEven(Presets[kPresetNileEuphrates].Longitude * 3600)));
    EXPECT_EQ(lines[2], "1");
    EXPECT_EQ(lines[3], std::to_string(a.eras.front().firstLunation));
    // After the four head lines there are fewer lines than eras plus one, since a line is written
    // only where the yerm count changes.
    EXPECT_LT(lines.size() - 4, a.eras.size() + 1);
    ExpectRoundTrip(a);
}

// The mean-conjunction analysis finds a yerm zero; exactly one era is numbered 0, and it starts
// with the yerm zero at day 0.
TEST_F(YermEraTest, MeanConjunctionAnalysisRoundTrips) {
    const Analysis a = Analyse(0, 0);
    EXPECT_EQ(a.sequence.size(), 183566u);
    EXPECT_TRUE(a.search.yermZero);
    ASSERT_FALSE(a.eras.empty());
    int zero = 0;
    for (const YermEra& e : a.eras) {
        if (e.number == 0) {
            ++zero;
            EXPECT_TRUE(e.yermZero);
            EXPECT_EQ(e.dayNumber, 0);
        }
        // An era's length modulo 1447 is 945 when it starts with a yerm zero and 502 otherwise.
        EXPECT_EQ(e.days % 1447, e.yermZero ? 945 : 502);
        // Every era's mean month is n30 / Months + 29 days.
        EXPECT_NEAR(e.excess, (static_cast<double>(e.n30) / e.months + 29 - 29.530555555555555) * 86400, 1e-6);
    }
    EXPECT_EQ(zero, 1);
    // The walk begins before era zero, so the first era's number is negative.
    EXPECT_LT(a.eras.front().number, 0);
    ExpectRoundTrip(a);
    // The numbers are written the same under a locale whose decimal separator is a comma.
    testing::CommaDecimalLocale comma;
    ASSERT_TRUE(comma.ok());
    YermEraFileText again(a.params);
    for (const YermEra& e : a.eras) again.Add(e);
    EXPECT_EQ(again.Text(), a.eraFile);
}

// A molad report in CSV writes the report and Molad.txt, installs the era file, sets
// EraOneMLCoffset from 5 to 0, refreshes the lunar view and status once, and resets the phase to
// 0.
TEST_F(YermEraTest, MoladReportInCommaSeparatedFileInstallsItsEraFile) {
    int refreshes = 0;
    Hooks().updateStatus = [&] { ++refreshes; };
    EraOneMLCoffset = 5;
    int16_t phase = 90;
    Report(phase, kYermMoladMonth, "Molad.csv");
    EXPECT_EQ(phase, 0);
    const Lines report = ReadLines(folder_ / "Molad.csv");
    const Lines era = ReadLines(folder_ / "Molad.txt");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], "\"Yerm Era Analysis of Traditional Hebrew Molad Days\"");
    EXPECT_TRUE(ReportHas(report, "\"Each molad day starts on FLOOR( traditional molad + 1 / 4 day ).\""));
    EXPECT_TRUE(ReportHas(report, "\"Era#\",\"Month#\",\"Day#\",\"JD\",\"Fixed\",\"Gregorian Date\",\"hYear\",\"hMonth\","
                            "\"HCEM\",\"N\""));
    EXPECT_TRUE(ReportHas(report, "counted from the first era that ended after the traditional Hebrew calendar epoch, for 5 "
                            "complete molad yerm era cycles."));
    EXPECT_FALSE(ReportHas(report, "Specified time zone"));
    // Era 0's row: numbers bare, texts quoted.
    bool row0 = false;
    // Era 0's row starts with its bare era, month and day numbers.
    for (const std::string& l : report) row0 = row0 || l.rfind("0,0,0,", 0) == 0;
    EXPECT_TRUE(row0);
    ASSERT_GE(era.size(), 6u);
    EXPECT_EQ(era[0].substr(era[0].size() - 14), "Conjunction+0h");
    EXPECT_EQ(YermEraPath, (folder_ / "Molad.txt").string());
    EXPECT_EQ(EraOneMLCoffset, 0);
    EXPECT_EQ(lunarRefreshes_, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Files(), 2u);  // no temporary file is left
}

// Records each progress-bar value and runs a mean-conjunction report with a quarter-day offset at
// Greenwich.
TEST_F(YermEraTest, ConjunctionReportFromPriorSunsetAtThePrimeMeridian) {
    std::vector<int32_t> bar;
    Hooks().progressValue = [&](int32_t v) { bar.push_back(v); };
    int16_t phase = 0;
    Report(phase, 0.25, "UT.tab");
    const Lines report = ReadLines(folder_ / "UT.tab");
    EXPECT_TRUE(ReportHas(report, "Specified time zone = Universal Time at the Prime Meridian."));
    EXPECT_TRUE(ReportHas(report, "Specified offset = +0.25 = 1 / 4 day (mean prior sunset = Hebrew day)."));
    EXPECT_TRUE(ReportHas(report, "Each mean lunar month starts on FLOOR( mean lunar conjunction at specified time zone + "
                            "specified offset + 1 / 2 day )."));
    EXPECT_TRUE(ReportHas(report, "processed from -130999 to 52566, a total of 183566 lunations."));
    EXPECT_TRUE(ReportHas(report, "If Fraction > 4 + 44 / 49 seconds (Excess > 4.898) then era starts with a 15-month yerm "
                            "zero."));
    EXPECT_FALSE(ReportHas(report, "http://"));  // no map line at longitude 0
    const Lines era = ReadLines(folder_ / "UT.txt");
    ASSERT_FALSE(era.empty());
    EXPECT_EQ(era[0], "Greenwich Observatory UK, UT at 0\u00B0, Conjunction+6h");
    // The sequence's bar moves at lunations whose text ends in "000": -1000 and 1000, not 0.
    const int32_t start = -130999;
    // A bar value is lunation - start, so lunation -1000 gives -1000 + 130999 = 129999 and
    // lunation 1000 gives 131999.
    const auto moved = [&](int32_t l) { return std::find(bar.begin(), bar.end(), l - start) != bar.end(); };
    EXPECT_TRUE(moved(-1000));
    EXPECT_TRUE(moved(1000));
    EXPECT_FALSE(moved(0));
    // The interface is pumped by the clock, not once a month.
    EXPECT_LT(platform_->pumps, 183567 / 100);
    EXPECT_GT(platform_->pumps, 0);
}

// For first quadratures lunations carry a quarter, as "-130998.75" shows; Month# must stay whole
// while a lunation with ".25" appears quoted.
TEST_F(YermEraTest, QuadratureLunationsKeepTheirFractionInQuotes) {
    int16_t phase = 90;
    Report(phase, 0, "Q1.csv");
    const Lines report = ReadLines(folder_ / "Q1.csv");
    EXPECT_TRUE(ReportHas(report, "processed from -130998.75 to 52566.25, a total of 183566 lunations."));
    int rows = 0;
    for (const std::string& l : report) {
        // The ninth field of an era row: the lunation with its quarter, quoted; Month# stays whole.
        std::vector<std::string> fields;
        std::istringstream in(l);
        for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
        // Skips lines that are not era rows: fewer than 17 fields, or an empty or quoted first
        // field.
        if (fields.size() < 17 || fields[0].empty() || fields[0][0] == '"') continue;
        ++rows;
        EXPECT_EQ(fields[1].find('.'), std::string::npos) << l;
    }
    EXPECT_GT(rows, 100);
    bool quoted = false;
    for (const std::string& l : report) quoted = quoted || l.find(".25\",") != std::string::npos;
    EXPECT_TRUE(quoted);
}

// With an existing era file, answering Yes installs it and writes no report; EraOneMLCoffset keeps
// its 5 and only that file remains.
TEST_F(YermEraTest, ExistingEraFileAnsweredYesIsInstalledAndNothingIsWritten) {
    const Analysis a = Analyse(0, kYermMoladMonth);
    {
        std::ofstream out(folder_ / "Traditional.txt", std::ios::binary);
        out << a.eraFile;
    }
    EraOneMLCoffset = 5;
    platform_->messageAnswers.push_back(MsgAnswer::Yes);
    int16_t phase = 0;
    Report(phase, kYermMoladMonth, "Traditional.htm");
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages[0].title, "Yerm Era File Already Exists");
    EXPECT_FALSE(fs::exists(folder_ / "Traditional.htm"));
    EXPECT_EQ(YermEraPath, (folder_ / "Traditional.txt").string());
    EXPECT_EQ(EraOneMLCoffset, 5);
    EXPECT_EQ(Files(), 1u);

    // A file the Yerm calendar would reject is not installed.
    YermEraPath.clear();
    {
        std::ofstream out(folder_ / "Bad.txt", std::ios::binary);
        out << "Bad\r\n0\r\n1\r\n0\r\n100\r\n150\r\n";
    }
    platform_->messageAnswers.push_back(MsgAnswer::Yes);
    Report(phase, kYermMoladMonth, "Bad.htm");
    EXPECT_EQ(YermEraPath, "");
    EXPECT_FALSE(fs::exists(folder_ / "Bad.htm"));

    // Cancel ends without writing.
    platform_->messageAnswers.push_back(MsgAnswer::Cancel);
    Report(phase, kYermMoladMonth, "Bad.htm");
    EXPECT_FALSE(fs::exists(folder_ / "Bad.htm"));
}

// Cancelling while the month sequence is built leaves no report, keeps the installed era file and
// its path unchanged, and beeps.
TEST_F(YermEraTest, CancelLeavesTheInstalledFileAndNoPartialFiles) {
    const Analysis a = Analyse(0, kYermMoladMonth);
    {
        std::ofstream out(folder_ / "Molad.txt", std::ios::binary);
        out << a.eraFile;
    }
    YermEraPath = (folder_ / "Molad.txt").string();
    // Cancel while the month sequence is built: the bar's move at lunation 1000 clicks Cancel.
    Hooks().progressValue = [](int32_t v) {
        // Sets the cancel flag the report polls when the bar reaches this value.
        if (v == 1000 + 71512) ReportCancelled = true;
    };
    // No declines the existing file, so the analysis runs and reaches the cancel.
    platform_->messageAnswers.push_back(MsgAnswer::No);
    int16_t phase = 0;
    Report(phase, kYermMoladMonth, "Molad.htm");
    EXPECT_FALSE(fs::exists(folder_ / "Molad.htm"));
    EXPECT_EQ(testing::ReadAll(folder_ / "Molad.txt"), a.eraFile);
    EXPECT_EQ(YermEraPath, (folder_ / "Molad.txt").string());
    EXPECT_EQ(Files(), 1u);
    EXPECT_FALSE(platform_->beeps == 0);
}

// Both a cancel during the era walk and a failure to write the era file must keep the old report
// and leave no era file installed.
TEST_F(YermEraTest, ACancelOrAFailureKeepsTheOldReportAndEraFile) {
    const Analysis a = Analyse(0, kYermMoladMonth);
    const struct {
        const char* what;
        bool eraFolder;  // a folder stands where the era file goes
    } cases[] = {{"cancel while the eras are written", false}, {"a folder in the era file's place", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::ofstream(folder_ / "Molad.htm", std::ios::binary) << "old report";
        if (c.eraFolder) {
            // A folder with content stands at the era file's path, so writing the era file fails.
            fs::create_directories(folder_ / "Molad.txt" / "inside");
        } else {
            std::ofstream(folder_ / "Molad.txt", std::ios::binary) << a.eraFile;
        }
        YermEraPath.clear();
        EraOneMLCoffset = 5;
        platform_->messages.clear();
        platform_->beeps = 0;
        // Cancel at the 20th era of the walk.
        bool walking = false;
        int eras = 0;
        // The caption marks the walk, so only its progress values are counted towards the 20th
        // era.
        Hooks().progressSetup = [&](const std::string& caption, int32_t) { walking = caption == "Analyzing Yerm Eras"; };
        // The captured flag stays false in the folder case, so only the write failure ends that
        // run.
        Hooks().progressValue = [&, cancel = !c.eraFolder](int32_t) {
            if (cancel && walking && ++eras == 20) ReportCancelled = true;
        };
        platform_->messageAnswers.push_back(MsgAnswer::No);  // the era file is not used as it is
        int16_t phase = 0;
        Report(phase, kYermMoladMonth, "Molad.htm");
        EXPECT_EQ(testing::ReadAll(folder_ / "Molad.htm"), "old report");
        if (c.eraFolder) {
            EXPECT_TRUE(fs::is_directory(folder_ / "Molad.txt" / "inside"));
            // The first message is the existing-file question; the second reports the failure,
            // naming the report, its era file and the system's error text.
            ASSERT_EQ(platform_->messages.size(), 2u);
            EXPECT_EQ(platform_->messages[1].title, "Report Not Written");
            EXPECT_NE(platform_->messages[1].text.find((folder_ / "Molad.htm").string() + " and its era file Molad.txt"),
                      std::string::npos);
            EXPECT_NE(platform_->messages[1].text.find("Molad.txt: Is a directory"), std::string::npos);
        } else {
            EXPECT_EQ(testing::ReadAll(folder_ / "Molad.txt"), a.eraFile);
            EXPECT_EQ(platform_->messages.size(), 1u);
            // A cancel shows only the question and beeps once.
            EXPECT_EQ(platform_->beeps, 1);
        }
        // Only the old report and the era file or folder remain, with no temporary file.
        EXPECT_EQ(Files(), 2u);
        // Neither case installs an era file, changes the offset, refreshes the lunar view or
        // leaves updates suspended.
        EXPECT_EQ(YermEraPath, "");
        EXPECT_EQ(EraOneMLCoffset, 5);
        EXPECT_EQ(lunarRefreshes_, 0);
        EXPECT_EQ(SuspendUpdates, 0);
    }
}

}  // namespace
}  // namespace orv
