// A report set (an index page with its month pages) whose process is killed: at each step of its
// commit, and while its pages are still being written. Every name the folder held stays present
// throughout, and the next report into the folder leaves it whole (the old set or the new one)
// with no hidden file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "almanac/startup_state.h"
#include "foundation/report_debris.h"
#include "foundation/report_writer.h"
#include "platform/testing/scripted_platform.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr int kPages = 13;
int killAtStep = 0;

void KillAtChosenStep(int step) {
    if (step == killAtStep) ::raise(SIGKILL);
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReportSetKillTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override {
        SetCommitStepHook(nullptr);
        ResetSharedState();
    }
    fs::path Page(int i) const { return folder_.path() / ("page-" + std::to_string(i) + ".htm"); }
    void WriteOldSet() {
        for (int i = 0; i < kPages; ++i) std::ofstream(Page(i), std::ios::binary) << "old " << i;
    }
    // Writes the new set in a child process, which Stop may kill; returns whether it was killed.
    bool WriteNewSetInChild(const std::function<void()>& stop) {
        const pid_t child = ::fork();
        if (child == 0) {
            {
                ReportSet set("the test set");
                std::vector<std::unique_ptr<ReportFile>> files;
                for (int i = 0; i < kPages; ++i) {
                    files.push_back(std::make_unique<ReportFile>(Page(i).string(), set));
                    if (!files.back()->Open()) ::_exit(2);
                    files.back()->WriteBytes("new " + std::to_string(i));
                    if (i > 0 && !files.back()->Close()) ::_exit(3);
                    if (i == kPages / 2) stop();
                }
                if (!files.front()->FinishReport("t", false, "")) ::_exit(4);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // Each page holds its old or its new text; and, with Whole, every page the same one of the two.
    void ExpectEveryName(bool whole, const std::string& what) {
        std::set<std::string> versions;
        for (int i = 0; i < kPages; ++i) {
            ASSERT_TRUE(fs::exists(Page(i))) << what << ": page " << i << " missing";
            const std::string text = Read(Page(i));
            const std::string n = std::to_string(i);
            if (text == "old " + n) {
                versions.insert("old");
            } else if (text.rfind("new " + n, 0) == 0) {
                versions.insert("new");
            } else {
                ADD_FAILURE() << what << ": page " << i << " holds " << text;
            }
        }
        if (whole) {
            EXPECT_EQ(versions.size(), 1u) << what;
        }
    }
    std::vector<std::string> HiddenFiles() const {
        std::vector<std::string> hidden;
        for (const auto& e : fs::directory_iterator(folder_.path()))
            if (e.path().filename().string().front() == '.') hidden.push_back(e.path().filename().string());
        return hidden;
    }
    // The next report into the folder: a single file.
    void NextReport() {
        ReportFile next((folder_.path() / "next.tab").string());
        ASSERT_TRUE(next.Open());
        next.WriteLine("x");
        ASSERT_TRUE(next.FinishReport("next", false, ""));
    }

    ScopedScriptedPlatform platform_;
    testing::ScratchFolder folder_{"orv_report_kill_"};
};

TEST_F(ReportSetKillTest, AKillAtAnyStepOfTheCommitLosesNoName) {
    SetCommitStepHook(KillAtChosenStep);
    // Steps: each old page linked aside, then each new page renamed into place.
    for (const int step : {1, 7, 13, 14, 18, 25, 26}) {
        const std::string what = "killed at step " + std::to_string(step);
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove(e.path());
        WriteOldSet();
        killAtStep = step;
        ASSERT_TRUE(WriteNewSetInChild([] {})) << what;
        ExpectEveryName(false, what);
        EXPECT_FALSE(HiddenFiles().empty()) << what;
        NextReport();
        ExpectEveryName(true, what + ", after the next report");
        EXPECT_EQ(HiddenFiles(), std::vector<std::string>{}) << what;
    }
    // Killed after the last rename: the new set stays.
    killAtStep = 27;
    for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove(e.path());
    WriteOldSet();
    EXPECT_FALSE(WriteNewSetInChild([] {}));
    ExpectEveryName(true, "not killed");
    EXPECT_EQ(Read(Page(0)).substr(0, 5), "new 0");
}

TEST_F(ReportSetKillTest, PagesOfAReportKilledWhileWritingGoWithTheNextReport) {
    WriteOldSet();
    ASSERT_TRUE(WriteNewSetInChild([] { ::raise(SIGKILL); }));
    EXPECT_GE(HiddenFiles().size(), static_cast<size_t>(kPages / 2));
    ExpectEveryName(true, "killed while writing");
    EXPECT_EQ(Read(Page(0)), "old 0");
    NextReport();
    EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
    EXPECT_EQ(Read(Page(0)), "old 0");
}

// Hidden files of a process that still runs, and files that only look like ours, are left alone.
TEST_F(ReportSetKillTest, WhatALiveProcessOrTheUserKeepsStays) {
    const std::string self = std::to_string(::getpid());
    const std::vector<std::string> kept = {".orvendal-" + self + "-1.part", ".orvendal-1-2.part",
                                           ".orvendal-x-3.part", ".orvendal-.part", "orvendal-99999999-1.part"};
    for (const std::string& name : kept) std::ofstream(folder_.path() / name) << "keep";
    // A lone aside file of a dead process (as older versions left them) may be all there is.
    std::ofstream(folder_.path() / ".orvendal-999999999-4.old") << "only copy";
    NextReport();
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder_.path() / name)) << name;
    EXPECT_TRUE(fs::exists(folder_.path() / ".orvendal-999999999-4.old"));
}

}  // namespace
}  // namespace orv
