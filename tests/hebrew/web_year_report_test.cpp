// The year reports written as a set of web pages (twilight, zmanim): the set replaces the pages of
// an earlier report only as a whole, so a cancel or a failure part-way leaves the old set as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "almanac/twilight_report.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/festivals.h"
#include "hebrew/zmanim_report.h"
#include "support/report_files.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

struct YearSet {
    const char* report;
    std::function<void()> show;  // makes the report's year the displayed one
    std::function<bool()> run;
    std::vector<std::string> files;  // the index page first
    int32_t cancelStep;              // the progress value at which the user cancels
    std::string blockedPage;         // a page whose place a folder takes
};

const std::vector<YearSet>& YearSets() {
    static const std::vector<YearSet> sets = {
        {"twilight", [] { CurrentMoment = GregorianToFixed(2024, 5, 1) + 0.5; },
         [] { return ReportTwilight(true, true, false); },
         {"index.htm", "jan.htm", "feb.htm", "mar.htm", "apr.htm", "may.htm", "jun.htm", "jul.htm", "aug.htm",
          "sep.htm", "oct.htm", "nov.htm", "dec.htm"},
         static_cast<int32_t>(GregorianToFixed(2024, 8, 10) - GregorianToFixed(2024, 1, 1)), "sep.htm"},
        {"zmanim",
         [] {
             CurrentMoment = HebrewToFixed(5786, 7, 1) + 0.5;
             FixedToHebrewRecord(CurrentMoment, false, CurrentHebrewDay);
         },
         [] { return ReportZmanim(true, true); },
         {"index.htm", "tishrei.htm", "cheshvan.htm", "kislev.htm", "tevet.htm", "shevat.htm", "adar.htm", "nisan.htm",
          "iyar.htm", "sivan.htm", "tammuz.htm", "av.htm", "elul.htm"},
         static_cast<int32_t>(HebrewToFixed(5786, 11, 10) - HebrewToFixed(5786, 7, 1)), "nisan.htm"},
    };
    return sets;
}

class WebYearReportTest : public testing::ReportFileTest {
protected:
    void SetUp() override {
        ReportFileTest::SetUp();
        CurrentLocation = MakeLocation("NYC", "New York, NY", 40.7128, -74.006, 0, -5.0, false, true);
        LastOutsideIsrael = CurrentLocation.OutsideIsrael;
        AdjustDSTChecked = AdjustDSTEnabled = false;
    }
    // An earlier report's set, alone in the folder: every file holds a text of its own.
    void WriteOldSet(const YearSet& set) {
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
        for (const std::string& name : set.files) std::ofstream(folder_ / name, std::ios::binary) << "old " << name;
    }
    // Runs the report over the old set, agreeing to replace its pages.
    bool RunOverOldSet(const YearSet& set) {
        platform_->messages.clear();
        platform_->beeps = 0;
        platform_->messageAnswers.push_back(MsgAnswer::Yes);
        Answer("index.htm");
        set.show();
        return set.run();
    }
    // Every file of the old set is as it was, and the folder holds nothing else.
    void ExpectOldSet(const YearSet& set, const std::string& blocked = "") {
        for (const std::string& name : set.files) {
            if (name == blocked) {
                EXPECT_TRUE(fs::is_directory(folder_ / name / "inside")) << name;
            } else {
                EXPECT_EQ(Read(name), "old " + name) << name;
            }
        }
        EXPECT_EQ(FileCount(), set.files.size());
        EXPECT_TRUE(finished_->paths.empty());
        EXPECT_EQ(SuspendUpdates, 0);
        EXPECT_FALSE(ReportCancelled);
    }
};

TEST_F(WebYearReportTest, ACancelPartWayLeavesTheOldSetByteForByte) {
    for (const YearSet& set : YearSets()) {
        SCOPED_TRACE(set.report);
        WriteOldSet(set);
        const int32_t step = set.cancelStep;
        Hooks().progressValue = [step](int32_t value) {
            if (value == step) ReportCancelled = true;
        };
        EXPECT_FALSE(RunOverOldSet(set));
        Hooks().progressValue = nullptr;
        ExpectOldSet(set);
        EXPECT_EQ(platform_->beeps, 1);
        EXPECT_EQ(platform_->messages.size(), 1u);  // the question about the old pages, nothing else
    }
}

TEST_F(WebYearReportTest, AFailurePartWayLeavesTheOldSetAndNamesTheSet) {
    for (const YearSet& set : YearSets()) {
        SCOPED_TRACE(set.report);
        WriteOldSet(set);
        // A folder stands where a later month's page goes: the months before it are complete first.
        fs::remove(folder_ / set.blockedPage);
        fs::create_directories(folder_ / set.blockedPage / "inside");
        EXPECT_FALSE(RunOverOldSet(set));
        ExpectOldSet(set, set.blockedPage);
        ASSERT_EQ(platform_->messages.size(), 2u);
        const MessageRequest& told = platform_->messages[1];
        EXPECT_EQ(told.title, "Report Not Written");
        EXPECT_TRUE(Has(told.text, PathOf("index.htm") + " and its 12 month pages"));
        EXPECT_TRUE(Has(told.text, set.blockedPage + ": Is a directory"));
        EXPECT_TRUE(Has(told.text, "The files already there were left as they were."));
    }
}

}  // namespace
}  // namespace orv
