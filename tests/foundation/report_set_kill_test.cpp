// A report set (an index page with its month pages) whose process is killed: at each step of its
// commit, and while its pages are still being written. Every name the folder held stays present
// throughout, and the next report into the folder leaves it whole (the old set or the new one)
// with no hidden file behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "almanac/startup_state.h"
#include "platform/file_safety.h"
#include "foundation/report_writer.h"
#include "platform/file_calls.h"
#include "platform/testing/scoped_seams.h"
#include "platform/testing/scripted_platform.h"
#include "support/lock_holder.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr int kPages = 13;
int killAtStep = 0;

void KillAtChosenStep(int step) {
    if (step == killAtStep) ::raise(SIGKILL);
}

// The file calls a report makes, counted; the process killed at the chosen one.
int callsMade = 0;
int killAtCall = 0;
int KillAtChosenCall(const FileCallAsked&) {
    if (++callsMade == killAtCall) ::raise(SIGKILL);
    return 0;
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
    void TearDown() override { ResetSharedState(); }
    fs::path Page(int i) const { return folder_.path() / ("page-" + std::to_string(i) + ".htm"); }
    void WriteOldSet() {
        for (int i = 0; i < pages_; ++i) std::ofstream(Page(i), std::ios::binary) << "old " << i;
    }
    // Writes a set whose pages hold Tag and their number; Stop is called half-way through the
    // pages. Returns 0 when the set was written, else the step that failed.
    int WriteSet(const std::string& tag, const std::function<void()>& stop = [] {}) {
        ReportSet set("the test set");
        std::vector<std::unique_ptr<ReportFile>> files;
        for (int i = 0; i < pages_; ++i) {
            files.push_back(std::make_unique<ReportFile>(Page(i).string(), set));
            if (!files.back()->Open()) return 2;
            files.back()->WriteBytes(tag + " " + std::to_string(i));
            if (i > 0 && !files.back()->Close()) return 3;
            if (i == pages_ / 2) stop();
        }
        return files.front()->FinishReport("t", false, "") ? 0 : 4;
    }
    // Writes the new set in a child process, which Stop may kill; returns whether it was killed.
    bool WriteNewSetInChild(const std::function<void()>& stop) {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(WriteSet("new", stop));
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
        for (int i = 0; i < pages_; ++i) {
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
    // The old set in a folder of its own, then the new set written by a child killed before step
    // Step of its commit: every name there, some holding old files, hidden files beside them.
    void KillCommitAt(int step, const std::string& what) {
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove(e.path());
        WriteOldSet();
        killAtStep = step;
        ASSERT_TRUE(WriteNewSetInChild([] {})) << what;
        ExpectEveryName(false, what);
        EXPECT_FALSE(HiddenFiles().empty()) << what;
    }
    // The next report into the folder: a single file.
    void NextReport() {
        ReportFile next((folder_.path() / "next.tab").string());
        ASSERT_TRUE(next.Open());
        next.WriteLine("x");
        ASSERT_TRUE(next.FinishReport("next", false, ""));
    }

    // A second copy writing the new set with hidden names that carry Id, stopped before step Step
    // of its commit until Finish.
    class PausedWriter {
    public:
        PausedWriter(ReportSetKillTest& test, long id, int step) {
            int ready[2];
            if (::pipe(ready) != 0 || ::pipe(resume_) != 0) ADD_FAILURE() << "no pipe";
            child_ = ::fork();
            if (child_ == 0) {
                pauseAt = step;
                readyFd = ready[1];
                resumeFd = resume_[0];
                const testing::ScopedHiddenNameId otherId(id);
                const testing::ScopedCommitStepHook pause(PauseAtChosenStep);
                ::_exit(test.WriteSet("new"));
            }
            char c;
            EXPECT_EQ(::read(ready[0], &c, 1), 1);
            ::close(ready[0]);
            ::close(ready[1]);
        }
        // Lets the writer go on; its exit status (0: the set was written).
        int Finish() {
            EXPECT_EQ(::write(resume_[1], "x", 1), 1);
            int status = 0;
            ::waitpid(child_, &status, 0);
            ::close(resume_[0]);
            ::close(resume_[1]);
            child_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ~PausedWriter() {
            if (child_ > 0) Finish();
        }

    private:
        static inline int pauseAt = 0, readyFd = -1, resumeFd = -1;
        static void PauseAtChosenStep(int step) {
            if (step != pauseAt) return;
            char c = 'p';
            if (::write(readyFd, &c, 1) != 1 || ::read(resumeFd, &c, 1) != 1) ::_exit(6);
        }
        pid_t child_ = -1;
        int resume_[2] = {-1, -1};
    };

    int pages_ = kPages;  // in the set
    ScopedScriptedPlatform platform_;
    testing::ScratchFolder folder_{"orv_report_kill_"};
    testing::ScratchFolder settings_{"orv_report_kill_settings_"};
};

TEST_F(ReportSetKillTest, AKillAtAnyStepOfTheCommitLosesNoName) {
    const testing::ScopedCommitStepHook killing(KillAtChosenStep);
    // Steps: each old page linked aside, then each new page renamed into place.
    for (const int step : {1, 7, 13, 14, 18, 25, 26}) {
        const std::string what = "killed at step " + std::to_string(step);
        KillCommitAt(step, what);
        if (HasFatalFailure()) return;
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

// Files of the program's hidden names that no ledger of the program names are not its own, whatever
// their names carry (this process's own id, another's, any suffix the program writes) and whoever
// holds their locks: the user's, another program's, or an unpacked archive's. A report into their
// folder and a start leave every one as it is.
TEST_F(ReportSetKillTest, WhatNoLedgerNamesStays) {
    platform_->settingsFolder = settings_.path().string();
    const std::string self = std::to_string(::getpid());
    const std::vector<std::string> names = {".orvendal-" + self + "-1.part", ".orvendal-1-2.part", ".orvendal-999999-3.part",
                                            ".orvendal-1-1.part", ".orvendal-4-4.set", ".orvendal-5-5.record",
                                            ".orvendal-6-6.note", ".orvendal-3-3.del-notes.txt", ".orvendal-7-7.del",
                                            ".orvendal-999999999-4.old", ".orvendal-x-3.part", "orvendal-99999999-1.part"};
    for (const std::string& name : names) std::ofstream(folder_.path() / name) << "the user's line\n";
    {
        std::vector<fs::path> held;
        for (size_t i = 0; i < 3; ++i) held.push_back(folder_.path() / names[i]);
        testing::LockHolder holder(held);
        NextReport();
    }
    NextReport();
    FinishInterruptedReportSets();
    for (const std::string& name : names) {
        EXPECT_TRUE(fs::exists(folder_.path() / name)) << name;
        EXPECT_EQ(Read(folder_.path() / name), "the user's line\n") << name;
    }
    EXPECT_FALSE(fs::exists(folder_.path() / "notes.txt"));
    EXPECT_TRUE(fs::is_empty(settings_.path()));
}

// A start after a kill at any step of a commit makes the set whole (the old set or the new one)
// without a report into its folder, from what the commit recorded in the settings folder; and a
// kill after every new file took its place but before the aside names went leaves none of them
// behind. The report names are present throughout.
TEST_F(ReportSetKillTest, TheNextStartMakesAKilledSetWhole) {
    const testing::ScopedCommitStepHook killing(KillAtChosenStep);
    platform_->settingsFolder = settings_.path().string();
    for (const int step : {1, 7, 13, 14, 20, 26, 0}) {
        const std::string what = "killed at step " + std::to_string(step);
        KillCommitAt(step, what);
        if (HasFatalFailure()) return;
        EXPECT_FALSE(fs::is_empty(settings_.path())) << what;
        EXPECT_EQ(FinishInterruptedReportSets(), 1) << what;
        ExpectEveryName(true, what + ", after the next start");
        EXPECT_EQ(HiddenFiles(), std::vector<std::string>{}) << what;
        EXPECT_TRUE(fs::is_empty(settings_.path())) << what;
        // The new set when every page had taken its place.
        if (step == 0) {
            EXPECT_EQ(Read(Page(kPages - 1)), "new " + std::to_string(kPages - 1)) << what;
        }
    }
}

// A second copy of the program (in another PID namespace its hidden names may carry an id that
// looks ended here, or this very process's id) stopped half-way through its commit: recovery in
// the folder and at a start leave its files alone, and it finishes its set.
TEST_F(ReportSetKillTest, ASetAnotherCopyIsCommittingIsLeftToIt) {
    platform_->settingsFolder = settings_.path().string();
    for (const long id : {999999L, static_cast<long>(::getpid())}) {
        const std::string what = "names with id " + std::to_string(id);
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove(e.path());
        WriteOldSet();
        PausedWriter writer(*this, id, 16);
        ExpectEveryName(false, what);
        const std::vector<std::string> hidden = HiddenFiles();
        EXPECT_EQ(FinishInterruptedReportSets(), 0) << what;
        // The next report waits for the commit under way in its folder, as long as it lasts: the
        // clock of its wait stands still, and counts its tries.
        testing::ScopedWaitClock clock(testing::ScopedWaitClock::Kind::Standing);
        std::thread next([this] { NextReport(); });
        while (clock.pauses() == 0) ::usleep(1000);
        EXPECT_EQ(HiddenFiles(), hidden) << what;
        EXPECT_EQ(writer.Finish(), 0) << what;
        next.join();
        ExpectEveryName(true, what);
        EXPECT_EQ(Read(Page(0)).substr(0, 6), "new 0<") << what;
        EXPECT_EQ(HiddenFiles(), std::vector<std::string>{}) << what;
    }
}

// A kill at any file call of a report set, from the note of its folder through its pages to the
// last step of its commit: once the next start has run, without a report into the folder, the set
// is whole (old or new) and nothing hidden is left in its folder or in the settings folder.
TEST_F(ReportSetKillTest, AKillAtAnyFileCallLeavesNothingOnceTheNextStartHasRun) {
    pages_ = 4;  // every kind of call a report makes, with a page that is neither first nor last
    platform_->settingsFolder = settings_.path().string();
    WriteOldSet();
    callsMade = 0;
    killAtCall = 0;
    {
        const testing::ScopedFileCallHook counting(KillAtChosenCall);
        ASSERT_EQ(WriteSet("new"), 0);
    }
    const int calls = callsMade;
    ASSERT_GT(calls, 3 * pages_);
    for (int call = 1; call <= calls; ++call) {
        const std::string what = "killed at file call " + std::to_string(call) + " of " + std::to_string(calls);
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove(e.path());
        WriteOldSet();
        callsMade = 0;
        killAtCall = call;
        {
            const testing::ScopedFileCallHook killing(KillAtChosenCall);
            EXPECT_TRUE(WriteNewSetInChild([] {})) << what;
        }
        ExpectEveryName(false, what);
        FinishInterruptedReportSets();
        ExpectEveryName(true, what + ", after the next start");
        EXPECT_EQ(HiddenFiles(), std::vector<std::string>{}) << what;
        EXPECT_TRUE(fs::is_empty(settings_.path())) << what;
        if (HasFailure()) return;
    }
}

// A live copy's file in flight whose name stands in a dead journal (a copy in another PID
// namespace can carry the same id and serial): recovery leaves it to its writer, and the dead
// commit's ledger, once finished, names it no more: it stays that copy's.
TEST_F(ReportSetKillTest, ALiveCopysFileNamedInADeadJournalIsLeftToIt) {
    platform_->settingsFolder = settings_.path().string();
    {
        const testing::ScopedCommitStepHook killing(KillAtChosenStep);
        KillCommitAt(kPages + 3, "killed before its third rename");
    }
    std::string waiting;
    for (const std::string& name : HiddenFiles())
        if (name.ends_with(".part")) waiting = name;
    ASSERT_FALSE(waiting.empty());
    fs::remove(folder_.path() / waiting);
    std::ofstream(folder_.path() / waiting) << "live";
    {
        testing::LockHolder liveCopy({folder_.path() / waiting});
        EXPECT_EQ(FinishInterruptedReportSets(), 1);
        ExpectEveryName(true, "after the start");
        EXPECT_EQ(Read(Page(0)), "old 0");
        EXPECT_EQ(HiddenFiles(), std::vector<std::string>{waiting});
        NextReport();
        EXPECT_EQ(Read(folder_.path() / waiting), "live");
    }
    NextReport();
    EXPECT_EQ(HiddenFiles(), std::vector<std::string>{waiting});
    EXPECT_EQ(Read(folder_.path() / waiting), "live");
}

// Two copies committing a set into one folder at the same moment: one waits for the other, both
// sets are written in turn, and the folder holds one of them whole. The first copy is slowed in the
// middle of its renames, and the second starts its set there.
int midCommitFd = -1;

void SlowFromStep20(int step) {
    if (step == 20) {
        const char c = 'm';
        if (::write(midCommitFd, &c, 1) != 1) ::_exit(7);
    }
    if (step >= 20) ::usleep(20 * 1000);
}

TEST_F(ReportSetKillTest, TwoCopiesCommittingIntoOneFolderTakeTurns) {
    WriteOldSet();
    // The copy that waits, waits as long as the other's commit lasts, however slow the machine.
    const testing::ScopedWaitClock clock(testing::ScopedWaitClock::Kind::Standing);
    int mid[2];
    ASSERT_EQ(::pipe(mid), 0);
    std::vector<pid_t> writers;
    writers.push_back(::fork());
    if (writers.back() == 0) {
        midCommitFd = mid[1];
        const testing::ScopedCommitStepHook slow(SlowFromStep20);
        ::_exit(WriteSet("B"));
    }
    char c;
    ASSERT_EQ(::read(mid[0], &c, 1), 1);
    writers.push_back(::fork());
    if (writers.back() == 0) ::_exit(WriteSet("A"));
    for (const pid_t w : writers) {
        int status = 0;
        ::waitpid(w, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ::close(mid[0]);
    ::close(mid[1]);
    const std::string first = Read(Page(0)).substr(0, 1);
    EXPECT_EQ(Read(Page(0)).substr(0, 4), first + " 0<");
    for (int i = 1; i < kPages; ++i) EXPECT_EQ(Read(Page(i)), first + " " + std::to_string(i)) << i;
    EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace orv
