// A report's folder moved, renamed or removed while the report writes into it: the report is not
// written and says what became of the folder, with where it went; nothing of the report is left in
// the folder wherever it is now, nor in a folder made since at its path, and no note of it is left
// for a start to find.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "almanac/startup_state.h"
#include "foundation/report_writer.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "platform/file_safety.h"
#include "platform/testing/scripted_platform.h"
#include "support/folder_files.h"
#include "support/report_files.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::Names;

class ReportMovedFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        platform_->settingsFolder = settings_.path().string();
    }
    void TearDown() override { ResetSharedState(); }

    fs::path Out() const { return scratch_ / "out"; }
    fs::path Moved() const { return scratch_ / "moved"; }
    // A report of one file into the folder "out"; Then runs as it writes.
    void WriteOne(const std::function<void()>& then) {
        ReportFile file((Out() / "one.htm").string());
        ASSERT_TRUE(file.Open());
        file.WriteLine("the first line");
        then();
        file.WriteLine("the last line");
        EXPECT_FALSE(file.FinishReport("One", true, ""));
    }
    // A set of an index and two pages into "out"; Then runs once the index has begun (Early) or once
    // the pages are complete, before the index ends the set.
    void WriteSet(bool early, const std::function<void()>& then) {
        ReportSet set("the set");
        ReportFile index((Out() / "index.htm").string(), set);
        ASSERT_TRUE(index.Open());
        index.WriteLine("index");
        if (early) then();
        for (const char* name : {"jan.htm", "feb.htm"}) {
            ReportFile page((Out() / name).string(), set);
            if (!page.Open()) break;
            page.WriteLine(name);
            page.Close();
        }
        if (!early) then();
        EXPECT_FALSE(index.FinishReport("Set", true, ""));
    }

    ScopedScriptedPlatform platform_;
    testing::ScratchFolder scratch_{"orv_report_moved_"};
    testing::ScratchFolder settings_{"orv_report_moved_settings_"};
};

TEST_F(ReportMovedFolderTest, AReportWhoseFolderGoesAsItWritesSaysSoAndLeavesNothing) {
    const std::string out = Out().string();
    const std::string movedTo = "The folder " + out + " was moved or renamed to " + Moved().string() +
                                " while the report was being written.";
    const std::string removed = "The folder " + out + " was removed while the report was being written.";
    const auto rename = [this] { fs::rename(Out(), Moved()); };
    const auto renameAndMakeAgain = [this] {
        fs::rename(Out(), Moved());
        fs::create_directories(Out());
    };
    const auto remove = [this] { fs::remove_all(Out()); };
    const std::string leftAsTheyWere = "\n\nThe files already there were left as they were.";
    const struct Case {
        const char* what;
        std::function<void(const std::function<void()>&)> report;
        std::function<void()> then;
        std::string told;  // the message's text after "The report was not written:\n\n"
    } cases[] = {
        {"one file, its folder renamed", [this](auto then) { WriteOne(then); }, rename,
         (Out() / "one.htm").string() + "\n\n" + movedTo},
        {"one file, its folder renamed and another made at its path", [this](auto then) { WriteOne(then); },
         renameAndMakeAgain, (Out() / "one.htm").string() + "\n\n" + movedTo},
        {"one file, its folder removed", [this](auto then) { WriteOne(then); }, remove,
         (Out() / "one.htm").string() + "\n\n" + removed},
        {"a set, its folder renamed as its pages are to take their places",
         [this](auto then) { WriteSet(false, then); }, rename, "the set\n\n" + movedTo + leftAsTheyWere},
        {"a set, its folder renamed before its pages began", [this](auto then) { WriteSet(true, then); }, rename,
         "the set\n\n" + movedTo + leftAsTheyWere},
        {"a set, its folder renamed and another made at its path before its pages began",
         [this](auto then) { WriteSet(true, then); }, renameAndMakeAgain, "the set\n\n" + movedTo + leftAsTheyWere},
        {"a set, its folder removed", [this](auto then) { WriteSet(false, then); }, remove,
         "the set\n\n" + removed + leftAsTheyWere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Out());
        fs::remove_all(Moved());
        fs::create_directories(Out());
        platform_->messages.clear();
        testing::FinishedReports finished;
        c.report(c.then);
        EXPECT_TRUE(finished.paths.empty());
        EXPECT_EQ(SuspendUpdates, 0);
        ASSERT_EQ(platform_->messages.size(), 1u);
        EXPECT_EQ(platform_->messages[0].title, "Report Not Written");
        EXPECT_EQ(platform_->messages[0].text, "The report was not written:\n\n" + c.told);
        for (const fs::path& folder : {Out(), Moved()}) {
            if (fs::exists(folder)) {
                EXPECT_EQ(Names(folder), std::set<std::string>{}) << folder;
            }
        }
        // Nothing is left for a start to finish.
        EXPECT_EQ(Names(settings_.path()), std::set<std::string>{});
    }
}

}  // namespace
}  // namespace orv
