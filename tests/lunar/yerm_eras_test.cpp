// The Yerm era engine: the fixed 52-yerm cycle, the progressive era file with its runs and
// extrapolation, and the fall-back of every file the calendar cannot use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "almanac/startup_state.h"
#include "astro/lunations.h"
#include "astro/moon_test_support.h"
#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "lunar/lunar_state.h"
#include "lunar/yerm.h"
#include "lunar/yerm_eras.h"
#include "platform/testing/scripted_platform.h"

namespace orv::lunar {
namespace {

namespace fs = std::filesystem;

class YermErasTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }

    // Writes an era file as the yerm-era report does (CR LF lines), under a name of its own, and
    // selects it.
    std::string UseFile(const std::vector<std::string>& lines) {
        const std::string path = (folder_ / ("eras" + std::to_string(++files_) + ".txt")).string();
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
        out.close();
        YermEraPath = path;
        return path;
    }
    // An era file in rata die whose era 0 starts on day Start at lunation Lunation, with the
    // given era gaps.
    std::string UseGaps(double start, double lunation, const std::vector<double>& gaps) {
        std::vector<std::string> lines = {"Test eras, UT at 0\xc2\xb0, Conjunction+0h", "0", "1",
                                          NumberText(lunation), NumberText(start)};
        double day = start;
        for (double g : gaps) lines.push_back(NumberText(day += g));
        return UseFile(lines);
    }

    YermEraRecord Era(double value, EraBy mode) {
        YermEraRecord r;
        ComputeYermEra(r, value, mode);
        return r;
    }

    ScopedScriptedPlatform platform_;
    testing::ScratchFolder folder_{"orv_yerm_"};
    int files_ = 0;
};

// The unreadable and the refused file: the fixed cycle, the path kept, the reason told.
void ExpectFixedCycleForKeptPath(const YermEraRecord& r, const std::string& path) {
    EXPECT_FALSE(r.Progressive);
    EXPECT_EQ(r.EraDays, 25101);
    EXPECT_EQ(r.Description, "Yerm Lunar Calendar fixed 52-yerm cycle");
    EXPECT_EQ(YermEraPath, path);
    EXPECT_EQ(r.PathKey, path);
}

TEST_F(YermErasTest, EraCountsFollowTheLength) {
    const struct {
        int32_t days;
        bool yermZero;
        int16_t yerms;
        int32_t months, full, shortMonths;
    } cases[] = {
        {25101, false, 52, 850, 451, 399},  // the fixed cycle
        {25544, true, 53, 865, 459, 406},   // 17 subcycles and a 15-month yerm zero
        {502, false, 1, 17, 9, 8},          // a lone 17-month yerm
        {945, true, 2, 32, 17, 15},         // yerm zero and the final yerm
    };
    for (const auto& c : cases) {
        const EraCounts e = EraCountsOf(c.days);
        EXPECT_EQ(e.hasYermZero, c.yermZero) << c.days;
        EXPECT_EQ(e.yerms, c.yerms) << c.days;
        EXPECT_EQ(e.months, c.months) << c.days;
        EXPECT_EQ(e.fullMonths, c.full) << c.days;
        EXPECT_EQ(e.shortMonths, c.shortMonths) << c.days;
        EXPECT_EQ(30 * e.fullMonths + 29 * e.shortMonths, c.days);
    }
    for (double d : {25100.0, 0.0, -945.0, 1447.0, 25101.5}) EXPECT_FALSE(IsEraLength(d)) << d;
}

TEST_F(YermErasTest, FixedCycleByMomentLunationAndNumber) {
    const double zero = JDToFixed(1923278.0);
    // Era 0 starts at noon UT of 27 August 553 (proleptic Gregorian), by a mean new moon.
    const GregorianRecord g = FixedToGregorian(zero, false);
    EXPECT_EQ(g.Year, 553);
    EXPECT_EQ(g.Month, 8);
    EXPECT_EQ(g.Day, 27);
    EXPECT_DOUBLE_EQ(zero - Floor(zero), 0.5);
    EXPECT_NEAR(MeanNewMoonUT(-17889), zero, 1.5);

    const struct {
        double value;
        EraBy mode;
        int16_t era;
    } cases[] = {
        {zero, EraBy::Moment, 0},           {zero - 1, EraBy::Moment, -1},      {zero + 25101, EraBy::Moment, 1},
        {zero + 25100.9, EraBy::Moment, 0}, {-17889, EraBy::Lunation, 0},       {-17889 + 850, EraBy::Lunation, 1},
        {-17890, EraBy::Lunation, -1},      {21, EraBy::Number, 21},            {-3, EraBy::Number, -3},
    };
    for (const auto& c : cases) {
        const YermEraRecord r = Era(c.value, c.mode);
        EXPECT_EQ(r.EraNumber, c.era) << c.value;
        EXPECT_FALSE(r.Progressive);
        EXPECT_DOUBLE_EQ(r.EraStart, zero + 25101.0 * c.era);
        EXPECT_DOUBLE_EQ(r.EraEnd, r.EraStart + 25101);
        EXPECT_DOUBLE_EQ(r.EraStartLunation, -17889 + 850.0 * c.era);
        EXPECT_DOUBLE_EQ(r.EraEndLunation, r.EraStartLunation + 850);
        EXPECT_EQ(r.EraYerms, 52);
        EXPECT_EQ(r.YermDigits, 2);
        EXPECT_EQ(r.Description, "Yerm Lunar Calendar fixed 52-yerm cycle");
        EXPECT_EQ(r.MeridianArcSeconds, 108000);
    }
    EXPECT_EQ(platform_->beeps, 0);
}

TEST_F(YermErasTest, TitlesFollowTheKindOfCalendar) {
    const YermTitles fixed = YermTitlesOf(Era(0, EraBy::Number));
    EXPECT_EQ(fixed.title, "Yerm Lunar Calendar");
    EXPECT_EQ(fixed.toolTip, "Yerm Lunar Calendar date: cc-yy(mm(dd where cc=cycle, yy=yerm, mm=month, dd=day");
    EXPECT_EQ(fixed.description, "Yerm Lunar Calendar date as cc-yy(mm(dd");
    EXPECT_EQ(fixed.eraJumpCaption, "Yerm Lunar Cycle");
    EXPECT_EQ(fixed.gridName, "52 Yerm Lunar");

    UseGaps(200000, 100, {25544, 25101});
    const YermTitles progressive = YermTitlesOf(Era(200000, EraBy::Moment));
    EXPECT_EQ(progressive.title, "Progressive Yerm Era");
    EXPECT_EQ(progressive.toolTip, "Progressive Yerm Era date: ee+yy(mm(dd where ee=era, yy=yerm, mm=month, dd=day");
    EXPECT_EQ(progressive.description, "Progressive Yerm Era date as ee+yy(mm(dd");
    EXPECT_EQ(progressive.eraJumpCaption, "Progressive Yerm Era");
    EXPECT_EQ(progressive.gridName, "Progressive Yerm Lunar");
}

TEST_F(YermErasTest, FirstGapWithYermZero) {
    UseGaps(200000, 100, {25544, 25101});
    const YermEraRecord r = Era(200000, EraBy::Moment);
    EXPECT_TRUE(r.Progressive);
    EXPECT_EQ(r.EraNumber, 0);
    EXPECT_TRUE(r.HasYermZero);
    EXPECT_TRUE(r.EraZeroHasYermZero);
    EXPECT_EQ(r.EraYerms, 53);
    EXPECT_EQ(r.EraMonths, 865);
    EXPECT_EQ(r.EraDays, 25544);
    EXPECT_DOUBLE_EQ(r.EraEnd, 225544);
    EXPECT_DOUBLE_EQ(r.EraEndLunation, 965);
    EXPECT_EQ(r.Description, "Test eras, UT at 0\xc2\xb0, Conjunction+0h");
    EXPECT_FALSE(r.Extrapolated);
    EXPECT_EQ(platform_->beeps, 0);
}

TEST_F(YermErasTest, RunOfEqualErasInsideOneGap) {
    // Era 0: 25101 days, era 1: 26548 (one subcycle more, 899 months), then one gap of three
    // eras of 25101 days each.
    UseGaps(100000, 0, {25101, 26548, 3 * 25101});
    const double runStart = 100000 + 25101 + 26548;
    const double runLunation = 850 + 899;
    const struct {
        double value;
        EraBy mode;
    } targets[] = {{runStart + 25101 + 7, EraBy::Moment}, {runLunation + 850 + 3, EraBy::Lunation}, {3, EraBy::Number}};
    for (const auto& t : targets) {
        const YermEraRecord r = Era(t.value, t.mode);
        EXPECT_EQ(r.EraNumber, 3);
        EXPECT_TRUE(r.InRun);
        EXPECT_FALSE(r.Extrapolated);
        EXPECT_DOUBLE_EQ(r.EraStart, runStart + 25101);
        EXPECT_DOUBLE_EQ(r.EraEnd, runStart + 2 * 25101);
        EXPECT_DOUBLE_EQ(r.EraStartLunation, runLunation + 850);
        EXPECT_EQ(r.EraDays, 25101);
    }
    // The eras around the run, and the era after the file's end.
    EXPECT_EQ(Era(runStart - 1, EraBy::Moment).EraNumber, 1);
    EXPECT_FALSE(Era(runStart - 1, EraBy::Moment).InRun);
    EXPECT_EQ(Era(runStart + 3 * 25101 - 1, EraBy::Moment).EraNumber, 4);
    const YermEraRecord after = Era(runStart + 3 * 25101 + 30000, EraBy::Moment);
    EXPECT_EQ(after.EraNumber, 6);
    EXPECT_TRUE(after.Extrapolated);
    EXPECT_DOUBLE_EQ(after.EraStart, runStart + 4 * 25101);
    EXPECT_DOUBLE_EQ(after.EraEnd, after.EraStart + after.EraDays);
    EXPECT_EQ(platform_->beeps, 0);
}

TEST_F(YermErasTest, ExtrapolationBeforeAndAfterTheFile) {
    UseGaps(100000, 0, {25544, 26991});
    const YermEraRecord before = Era(100000 - 1, EraBy::Moment);
    EXPECT_EQ(before.EraNumber, -1);
    EXPECT_TRUE(before.Extrapolated);
    EXPECT_DOUBLE_EQ(before.EraStart, 100000 - 25544);
    EXPECT_DOUBLE_EQ(before.EraStartLunation, -865);
    EXPECT_DOUBLE_EQ(before.EraEnd, 100000);
    EXPECT_EQ(Era(-2, EraBy::Number).EraStart, 100000 - 2 * 25544);
    EXPECT_EQ(Era(-866, EraBy::Lunation).EraNumber, -2);

    const YermEraRecord last = Era(100000 + 25544, EraBy::Moment);
    EXPECT_EQ(last.EraNumber, 1);
    EXPECT_FALSE(last.Extrapolated);
    const YermEraRecord beyond = Era(100000 + 25544 + 26991 * 2, EraBy::Moment);
    EXPECT_EQ(beyond.EraNumber, 3);
    EXPECT_TRUE(beyond.Extrapolated);
    EXPECT_DOUBLE_EQ(beyond.EraStart, 100000 + 25544 + 26991 * 2);
    EXPECT_DOUBLE_EQ(beyond.EraEnd, beyond.EraStart + 26991);
}

TEST_F(YermErasTest, EveryUnusableFileFallsBackToTheFixedCycle) {
    const std::string d = "Description";
    const std::string start = "100000";
    const std::string rataDie2191 = NumberText(GregorianToFixed(2191, 1, 1));
    const struct {
        const char* what;
        std::vector<std::string> lines;
        const char* why;  // the reason told
    } cases[] = {
        {"no boundary after era 0's start", {d, "0", "1", "0", start}, "fewer than the five numbers"},
        {"description alone", {d}, "fewer than the five numbers"},
        {"empty file", {}, "it is empty"},
        {"not a number", {d, "0", "1", "0", start, "abc"}, "line 6 is not a decimal number"},
        {"trailing garbage", {d, "0", "1", "0", start, "125101x"}, "line 6 is not a decimal number"},
        {"decimal comma", {d, "0", "1", "0", start, "125101,5"}, "line 6 is not later than the day before"},
        {"infinite", {d, "0", "1", "0", start, "inf"}, "line 6 is not a decimal number"},
        {"overflow", {d, "0", "1", "0", start, "1e400"}, "line 6 is not a decimal number"},
        {"not a number at all", {d, "0", "nan", "0", start, "125101"}, "line 3 is not a decimal number"},
        {"blank line inside", {d, "0", "1", "", "0", start, "125101"}, "line 4 is not a decimal number"},
        {"fractional epoch", {d, "0", "1.5", "0", start, "125101"}, "line 3 is not a whole day number"},
        {"fractional lunation", {d, "0", "1", "0.5", start, "125101"}, "line 4 is not a whole lunation number"},
        // A day start with a fraction far from era 0 once converted back to the day before.
        {"fractional day", {d, "0", "2", "3", "0.1442650279", "502"}, "line 5 is not a whole day number"},
        {"meridian past 180 degrees", {d, "648001", "1", "0", start, "125101"}, "line 2 is no meridian"},
        {"boundaries not increasing", {d, "0", "1", "0", start, "125101", "125101"}, "line 7 is not later"},
        {"boundary going back", {d, "0", "1", "0", start, "99000"}, "line 6 is not later"},
        {"length of no era", {d, "0", "1", "0", start, "125100"}, "ending on line 6 has a length that no"},
        {"length too short", {d, "0", "1", "0", start, "100400"}, "ending on line 6 has a length that no"},
        {"run nothing divides", {d, "0", "1", "0", start, "125101", "151649", "228399"}, "on line 8 are no whole"},
        {"era numbers past 16 bits", {d, "0", "1", "0", start, "100502", "101004", "78061004"}, "more eras than"},
        // A far last boundary once threw "does not fit a 32-bit integer" from the run's count.
        {"far last boundary", {d, "0", "1", "0", start, "125101", "150202", "1e30"}, "more eras than"},
        // 1447 x 30000 + 502 days: 90001 yerms, past what a yerm number can count.
        {"era of 90001 yerms", {d, "0", "1", "0", start, NumberText(100000 + 1447 * 30000.0 + 502)}, "more yerms"},
        {"era of 300001 yerms from 2191",
         {d, "0", "1", "0", rataDie2191, NumberText(GregorianToFixed(2191, 1, 1) + 1447 * 100000.0 + 502)},
         "more yerms"},
        // Era 0 so far away that the supported days lie in eras past -32768.
        {"era 0 far in the future", {d, "0", "1", "0", "1e12", "1000000025101"}, "eras the Yerm calendar cannot"},
        {"era 0 lunation far away", {d, "0", "1", "-1e9", start, "125101"}, "eras the Yerm calendar cannot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = UseFile(c.lines);
        platform_->beeps = 0;
        YermEraRecord r;
        ASSERT_NO_THROW(ComputeYermEra(r, 100000 + 10, EraBy::Moment));
        ExpectFixedCycleForKeptPath(r, path);
        EXPECT_EQ(platform_->beeps, 1);
        const std::string notice = TakeYermEraFileNotice();
        EXPECT_NE(notice.find("\"" + path + "\""), std::string::npos) << notice;
        EXPECT_NE(notice.find(c.why), std::string::npos) << notice;
        EXPECT_NE(notice.find("fixed 52-yerm cycle"), std::string::npos) << notice;
    }
}

TEST_F(YermErasTest, OnlyARegularFileOfAnEraFilesSizeIsRead) {
    // Each would once block for ever (a pipe), grow memory until the end (a device) or cost
    // seconds and memory at every era (a huge file); each is refused unread, without a beep.
    ASSERT_EQ(::mkfifo((folder_ / "pipe.txt").c_str(), 0600), 0);
    fs::create_directory(folder_ / "folder.txt");
    {
        // A usable beginning followed by blank lines, one byte past the limit.
        std::ofstream out(folder_ / "huge.txt", std::ios::binary);
        const std::string head = "Huge\n0\n1\n0\n100000\n125101\n";
        out << head << std::string(static_cast<size_t>(kMaxEraFileBytes) + 1 - head.size(), '\n');
    }
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {(folder_ / "pipe.txt").string(), "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {(folder_ / "folder.txt").string(), "it is not a regular file"},
        {(folder_ / "huge.txt").string(), "it is larger than 1 MB"},
        {(folder_ / "missing.txt").string(), "it does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        YermEraPath = c.path;
        platform_->beeps = 0;
        ExpectFixedCycleForKeptPath(Era(100000, EraBy::Moment), c.path);
        EXPECT_EQ(platform_->beeps, 0);
        EXPECT_NE(TakeYermEraFileNotice().find(c.why), std::string::npos);
        std::string why;
        EXPECT_FALSE(YermEraFileUsable(c.path, why));
        EXPECT_EQ(why, c.why);
    }
    // The same file within the limit is read.
    fs::resize_file(folder_ / "huge.txt", 1000);
    YermEraPath = (folder_ / "huge.txt").string();
    EXPECT_TRUE(Era(100000, EraBy::Moment).Progressive);
}

TEST_F(YermErasTest, AFileIsReadOncePerChangeNotPerEra) {
    const std::string path = UseGaps(100000, 0, {25101});
    // A file left alone for an hour; rewritten to the same size with the same stamp it is not
    // read again at the next era, touched it is.
    const auto old = fs::last_write_time(path) - std::chrono::hours(1);
    fs::last_write_time(path, old);
    EXPECT_EQ(Era(100010, EraBy::Moment).EraDays, 25101);
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(-8, std::ios::end);
        out << "125544\r\n";  // era 0 of 25544 days in place of 25101
    }
    fs::last_write_time(path, old);
    const YermEraRecord later = Era(100000 + 3 * 25101 + 10, EraBy::Moment);
    EXPECT_EQ(later.EraNumber, 3);
    EXPECT_EQ(later.EraDays, 25101);
    fs::last_write_time(path, old + std::chrono::seconds(1));
    EXPECT_EQ(Era(100010, EraBy::Moment).EraDays, 25544);
}

TEST_F(YermErasTest, AnUnusableFileIsToldOnceAndStaysChosen) {
    // A file on a disk that is not there yet: the fixed cycle, one notice, the path kept; at a
    // later era, once the file is there, its eras.
    const std::string path = (folder_ / "later.txt").string();
    YermEraPath = path;
    ExpectFixedCycleForKeptPath(Era(100010, EraBy::Moment), path);
    const std::string notice = TakeYermEraFileNotice();
    EXPECT_EQ(notice,
              "The progressive yerm era file:\n\n\"" + path +
                  "\"\n\ncould not be used because it does not exist.\n\nThe Yerm calendar counts the fixed "
                  "52-yerm cycle until the file can be used. The file stays chosen; the Options menu item \"Revert "
                  "to Fixed 52-Yerm Cycle\" forgets it.");
    YermEraRecord& r = YermCalendarRecord();
    ComputeYermEra(r, 100010, EraBy::Moment);
    ComputeYermEra(r, 100010 + 25101, EraBy::Moment);
    EXPECT_EQ(TakeYermEraFileNotice(), "");
    EXPECT_EQ(YermEraPath, path);

    std::ofstream(path, std::ios::binary) << "Later\r\n0\r\n1\r\n0\r\n100000\r\n125544\r\n";
    ComputeYermEra(r, 100010 + 2 * 25544, EraBy::Moment);
    EXPECT_TRUE(r.Progressive);
    EXPECT_EQ(r.EraDays, 25544);
    EXPECT_EQ(platform_->beeps, 0);
}

TEST_F(YermErasTest, EraNumbersPastSixteenBitsAreTheNearestEra) {
    // Asked for by number one past either end (a jump or the month grid stepping past the last
    // era), the calendar takes the end era instead of throwing.
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive);
        if (progressive) UseGaps(100000, 0, {25101});
        for (const double era : {-32769.0, -40000.0, 32768.0, 1e9}) {
            YermEraRecord r;
            ASSERT_NO_THROW(ComputeYermEra(r, era, EraBy::Number)) << era;
            EXPECT_EQ(r.EraNumber, era < 0 ? -32768 : 32767) << era;
            EXPECT_EQ(r.Progressive, progressive);
        }
    }
}

TEST_F(YermErasTest, ReadableVariantsOfTheLayout) {
    // Commas separate values too; blanks around numbers, a "+" sign, an exponent and the final
    // line end are accepted; the first line is kept whole, commas and all.
    const struct {
        const char* what;
        std::vector<std::string> lines;
    } cases[] = {
        {"commas", {"A, B, C", "0,1,0", "100000,125101"}},
        {"blanks and signs", {"A, B, C", " +0 ", "1", "-0", "1e5", "125101  "}},
        {"trailing blank lines", {"A, B, C", "0", "1", "0", "100000", "125101", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseFile(c.lines);
        const YermEraRecord r = Era(100010, EraBy::Moment);
        EXPECT_TRUE(r.Progressive);
        EXPECT_EQ(r.Description, "A, B, C");
        EXPECT_EQ(r.EraDays, 25101);
        EXPECT_EQ(r.EraNumber, 0);
    }
    EXPECT_EQ(platform_->beeps, 0);
}

TEST_F(YermErasTest, WritersNumberingIsShiftedIntoTheCurrentOne) {
    // Written under a numbering whose GregorianEpoch was 11: every day is 10 more than in rata die.
    UseFile({"Shifted", "0", "11", "0", "100010", "125111"});
    const YermEraRecord r = Era(100000, EraBy::Moment);
    EXPECT_TRUE(r.Progressive);
    EXPECT_DOUBLE_EQ(r.EraStart, 100000);
    const std::string rataDie = FixedToYermString(100000 + 600.5);
    // The same day under another numbering gives the same Yerm date.
    SetFixedEpoch(1001, 1, "shifted");
    EXPECT_EQ(FixedToYermString(100000 + 600.5 - 1000), rataDie);
    EXPECT_TRUE(YermEraPath.size() > 0);
}

}  // namespace
}  // namespace orv::lunar
