// A folder whose lock another process holds (another copy of the program at work or stopped there,
// or any program of a user who can read the folder): a report waits for it a bounded time, with the
// progress window's Cancel after a moment, then says that another program is using the folder and
// leaves every file there as it was; a start goes on without that folder and finishes it at a
// later start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "almanac/startup_state.h"
#include "platform/file_safety.h"
#include "foundation/report_writer.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "platform/testing/scoped_seams.h"
#include "platform/testing/scripted_platform.h"
#include "support/lock_holder.h"
#include "support/report_text.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::LockHolder;
using testing::ScopedWaitClock;
using testing::ReadAll;

struct Stopped {};
void StopAtTheFirstRename(int step) {
    if (step == 3) throw Stopped{};
}

class ReportFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        Hooks() = ShellHooks{};
        Hooks().folderWait = [this](const std::string& caption) { waitCaptions_.push_back(caption); };
        Hooks().folderWaitOver = [this] { ++waitsOver_; };
        platform_->settingsFolder = settings_.path().string();
        std::ofstream(folder_ / "a.htm") << "old a";
        std::ofstream(folder_ / "b.htm") << "old b";
    }
    void TearDown() override {
        Hooks() = ShellHooks{};
        ResetSharedState();
    }
    // The program's own limits, on a clock the test moves: a wait is counted, never timed.
    ScopedWaitClock clock_{ScopedWaitClock::Kind::Advancing};
    std::string Folder() const { return folder_.path().string(); }
    // The report of one file, a.htm.
    bool Single() {
        ReportFile file((folder_ / "a.htm").string());
        if (!file.Open()) return false;
        file.WriteLine("new a");
        return file.FinishReport("A", false, "");
    }
    // The set of a.htm and b.htm; Before runs once b.htm is complete, before a.htm ends the set.
    bool Set(const std::function<void()>& before = {}) {
        ReportSet set("a.htm and b.htm");
        ReportFile a((folder_ / "a.htm").string(), set);
        if (!a.Open()) return false;
        a.WriteLine("new a");
        ReportFile b((folder_ / "b.htm").string(), set);
        if (!b.Open()) return false;
        b.WriteLine("new b");
        if (!b.Close()) return false;
        if (before) before();
        return a.FinishReport("AB", false, "");
    }
    std::vector<std::string> Hidden(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().front() == '.') names.push_back(e.path().filename().string());
        return names;
    }
    void ExpectAsItWas(const std::string& what) {
        EXPECT_EQ(ReadAll(folder_ / "a.htm"), "old a") << what;
        EXPECT_EQ(ReadAll(folder_ / "b.htm"), "old b") << what;
        EXPECT_EQ(Hidden(folder_.path()), std::vector<std::string>{}) << what;
        EXPECT_EQ(Hidden(settings_.path()), std::vector<std::string>{}) << what;
        EXPECT_EQ(SuspendUpdates, 0) << what;
        EXPECT_FALSE(ReportCancelled) << what;
    }

    ScopedScriptedPlatform platform_;
    testing::ScratchFolder folder_{"orv_report_lock_"};
    testing::ScratchFolder settings_{"orv_report_lock_settings_"};
    std::vector<std::string> waitCaptions_;
    int waitsOver_ = 0;
};

TEST_F(ReportFolderLockTest, AReportIntoAFolderAnotherHoldsIsToldAndChangesNothing) {
    const std::string busy = "Another program is using the folder " + Folder() + ".\n\n"
                             "The files already there were left as they were.";
    std::unique_ptr<LockHolder> holder;
    const auto hold = [&](bool exclusive) { holder = std::make_unique<LockHolder>(std::vector{folder_.path()}, exclusive); };
    const struct Case {
        const char* what;
        bool exclusive;
        bool set;
        bool whenCommitting;  // the lock is taken once the files are complete
    } cases[] = {
        {"one file, held", true, false, false},
        {"one file, held shared", false, false, false},
        {"a set, held", true, true, false},
        {"a set, held once its files are complete", true, true, true},
        {"a set, held shared once its files are complete", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform_->messages.clear();
        waitCaptions_.clear();
        waitsOver_ = 0;
        const int pumps = platform_->pumps;
        if (!c.whenCommitting) hold(c.exclusive);
        const bool written = c.set ? Set([&] { hold(c.exclusive); }) : Single();
        EXPECT_FALSE(written);
        ASSERT_EQ(platform_->messages.size(), 1u);
        EXPECT_EQ(platform_->messages[0].title, "Report Not Written");
        EXPECT_EQ(platform_->messages[0].text,
                  "The report was not written:\n\n" + std::string(c.set ? "a.htm and b.htm" : Folder() + "/a.htm") +
                      "\n\n" + busy);
        // The wait showed itself (and let the window's events run) and was over before the message.
        EXPECT_EQ(waitCaptions_, std::vector<std::string>{"Waiting for \"" + Folder() + "\""});
        EXPECT_EQ(waitsOver_, 1);
        EXPECT_GT(platform_->pumps, pumps);
        holder.reset();
        ExpectAsItWas(c.what);
    }
}

// Cancel while the report waits ends it as a cancel in the progress window does: a beep, no
// message, nothing written.
TEST_F(ReportFolderLockTest, CancelWhileWaitingEndsTheReportAsACancel) {
    Hooks().folderWait = [](const std::string&) { ReportCancelled = true; };
    for (const bool set : {false, true}) {
        SCOPED_TRACE(set ? "a set" : "one file");
        platform_->beeps = 0;
        std::unique_ptr<LockHolder> holder;
        if (!set) holder = std::make_unique<LockHolder>(std::vector{folder_.path()});
        const bool written =
            set ? Set([&] { holder = std::make_unique<LockHolder>(std::vector{folder_.path()}); }) : Single();
        EXPECT_FALSE(written);
        EXPECT_EQ(platform_->beeps, 1);
        EXPECT_TRUE(platform_->messages.empty());
        holder.reset();
        ExpectAsItWas(set ? "a set" : "one file");
    }
}

// A start whose note names a folder that another holds goes on without it, keeping the note; the
// next start, once the folder is free, makes the set there whole.
TEST_F(ReportFolderLockTest, AStartGoesOnWithoutAFolderAnotherHoldsAndFinishesItLater) {
    {
        const testing::ScopedCommitStepHook stop(StopAtTheFirstRename);
        EXPECT_THROW(Set(), Stopped);
    }
    const std::vector<std::string> left = Hidden(folder_.path());
    EXPECT_FALSE(left.empty());
    ASSERT_EQ(Hidden(settings_.path()).size(), 1u);
    {
        LockHolder holder({folder_.path()});
        EXPECT_EQ(FinishInterruptedReportSets(), 0);
        EXPECT_EQ(Hidden(folder_.path()), left);
        EXPECT_EQ(Hidden(settings_.path()).size(), 1u);
    }
    EXPECT_EQ(FinishInterruptedReportSets(), 1);
    ExpectAsItWas("the next start");
}

}  // namespace
}  // namespace orv
