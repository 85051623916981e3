// A report set's commit, and the start's recovery of one that was stopped half-way, with their
// file calls made to fail one or two at a time, before they act or after, as a failing disk, a full
// one, a busy file, a signal or a network file system would: whatever fails, every name holds its
// old file or its new one, the message says which, no old file is lost, no descriptor is left open,
// and once a start has run the set is whole with nothing hidden left beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "almanac/startup_state.h"
#include "platform/file_safety.h"
#include "foundation/report_writer.h"
#include "platform/file_calls.h"
#include "platform/testing/scoped_seams.h"
#include "platform/testing/scripted_platform.h"
#include "support/report_text.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

// The failures armed: the Nth call of a kind, counted from arming, fails with Err (or acts, then
// fails, ActedThenFailed); with Then, every call after it fails with Then, as a disk turning
// read-only does.
struct Failure {
    FileCall kind;
    int nth;
    int err;
    int then = 0;
};
std::vector<Failure> armed;
int seen[kFileCallKinds] = {};
int failingFromNowOn = 0;
// The calls made since arming, with the names they act on.
std::vector<std::pair<FileCall, std::string>> calls;

int FailArmed(const FileCallAsked& asked) {
    const int n = ++seen[static_cast<int>(asked.call)];
    calls.emplace_back(asked.call, std::string(asked.name));
    if (failingFromNowOn != 0) return failingFromNowOn;
    for (const Failure& f : armed) {
        if (f.kind != asked.call || f.nth != n) continue;
        failingFromNowOn = f.then;
        return f.err;
    }
    return 0;
}

// The hook while armed; disarmed, the hook found before is in force again.
std::optional<testing::ScopedFileCallHook> armedHook;

void Arm(std::vector<Failure> failures) {
    armed = std::move(failures);
    std::fill(std::begin(seen), std::end(seen), 0);
    failingFromNowOn = 0;
    calls.clear();
    if (!armedHook) armedHook.emplace(FailArmed);
}

void Disarm() {
    armedHook.reset();
    armed.clear();
}

std::string Describe(const std::vector<Failure>& failures) {
    std::string text;
    for (const Failure& f : failures)
        text += std::string(text.empty() ? "" : " and ") + FileCallName(f.kind) + " " + std::to_string(f.nth) +
                (f.err & kActedFlag ? " acting, then " : " ") + std::strerror(f.err & ~kActedFlag) +
                (f.then != 0 ? std::string(", every call after it ") + std::strerror(f.then) : "");
    return text.empty() ? "no failure" : text;
}

// A commit stopped at a step as a kill would stop it.
struct Killed {};
int killStep = -1;
void KillAtStep(int step) {
    if (step == killStep) throw Killed{};
}

size_t OpenDescriptors() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// The set: an index and two pages over old files of their names, and a page of a new name. Its
// commit steps: 1-3 link the old files aside, 4-7 rename the new ones into place.
constexpr const char* kPages[] = {"index.htm", "jan.htm", "feb.htm", "mar.htm"};
constexpr int kPageCount = 4;
constexpr int kOldCount = 3;

enum class Holds { Old, New, Nothing, Other };

class ReportFileCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        platform_->settingsFolder = settings_.path().string();
    }
    void TearDown() override {
        Disarm();
        ResetSharedState();
    }
    fs::path Path(int i) const { return folder_.path() / kPages[i]; }
    static std::string OldText(int i) { return std::string("old ") + kPages[i]; }
    static std::string NewStart(int i) { return std::string("new ") + kPages[i] + "\r\n"; }
    // The old set, and nothing else in the two folders.
    void Reset() {
        for (const fs::path& f : {folder_.path(), settings_.path()})
            for (const auto& e : fs::directory_iterator(f)) fs::remove_all(e.path());
        for (int i = 0; i < kOldCount; ++i) std::ofstream(Path(i), std::ios::binary) << OldText(i);
        platform_->messages.clear();
    }
    // Writes the new set; Before runs once its pages are complete, just before the index ends it.
    bool WriteSet(const std::function<void()>& before = {}) {
        ReportSet set("the set");
        ReportFile index(Path(0).string(), set);
        if (!index.Open()) return false;
        index.WriteLine("new index.htm");
        for (int i = 1; i < kPageCount; ++i) {
            ReportFile page(Path(i).string(), set);
            if (!page.Open()) return false;
            page.WriteLine(std::string("new ") + kPages[i]);
            if (!page.Close()) return false;
        }
        if (before) before();
        return index.FinishReport("Set", false, "");
    }
    Holds At(int i) const {
        if (!fs::exists(fs::symlink_status(Path(i)))) return Holds::Nothing;
        const std::string text = ReadAll(Path(i));
        if (text == OldText(i)) return Holds::Old;
        return text.rfind(NewStart(i), 0) == 0 ? Holds::New : Holds::Other;
    }
    static Holds OldOf(int i) { return i < kOldCount ? Holds::Old : Holds::Nothing; }
    static std::vector<std::string> Hidden(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().front() == '.') names.push_back(e.path().filename().string());
        return names;
    }
    // Each name holds its old file or its new one, and while the set is not all new, an old file
    // not at its name is kept aside.
    void ExpectNothingLost(const std::string& what) const {
        bool allNew = true;
        for (int i = 0; i < kPageCount; ++i) allNew = allNew && At(i) == Holds::New;
        for (int i = 0; i < kPageCount && !allNew; ++i) {
            const Holds h = At(i);
            EXPECT_TRUE(h == OldOf(i) || h == Holds::New) << what << ": " << kPages[i];
            if (h != Holds::New || i >= kOldCount) continue;
            bool kept = false;
            for (const std::string& name : Hidden(folder_.path())) kept = kept || ReadAll(folder_ / name) == OldText(i);
            EXPECT_TRUE(kept) << what << ": the old " << kPages[i] << " is gone";
        }
    }
    // The one message of a commit that failed tells what the folder holds: the old files, but for
    // the names it lists, each holding its new file, its old one kept where the message says.
    // Returns how many names it lists.
    int ExpectToldTruly(const std::string& what) {
        if (platform_->messages.size() != 1u) {
            ADD_FAILURE() << what << ": " << platform_->messages.size() << " messages";
            return 0;
        }
        const std::string& text = platform_->messages[0].text;
        EXPECT_EQ(platform_->messages[0].title, "Report Not Written") << what;
        EXPECT_EQ(text.rfind("The report was not written:\n\nthe set\n\n", 0), 0u) << what;
        const size_t except = text.find("left as they were, except:\n");
        if (except == std::string::npos) {
            EXPECT_TRUE(text.ends_with("\n\nThe files already there were left as they were.")) << what << ": " << text;
        }
        int listed = 0;
        for (int i = 0; i < kPageCount; ++i) {
            const std::string line = "\n" + std::string(kPages[i]) + " holds the new file";
            const size_t at = except == std::string::npos ? except : text.find(line, except);
            if (at == std::string::npos) {
                EXPECT_EQ(At(i), OldOf(i)) << what << ": " << kPages[i] << " not as it was, yet not told";
                continue;
            }
            ++listed;
            EXPECT_EQ(At(i), Holds::New) << what << ": " << kPages[i];
            const std::string keptAs = "; the old one is kept as ";
            const size_t from = at + line.size();
            if (i >= kOldCount) {
                EXPECT_EQ(text.compare(from, 30, ", where there was none before\n"), 0) << what << ": " << text;
            } else if (text.compare(from, keptAs.size(), keptAs) == 0) {
                const size_t start = from + keptAs.size();
                const std::string kept = text.substr(start, text.find('\n', start) - start);
                EXPECT_EQ(ReadAll(kept), OldText(i)) << what << ": " << kept;
            } else {
                ADD_FAILURE() << what << ": where the old " << kPages[i] << " is kept is not said: " << text;
            }
        }
        return listed;
    }
    // A start: the set is whole afterwards, old or new as Version says, with nothing hidden left in
    // its folder or in the settings folder.
    void ExpectWholeAfterAStart(Holds version, const std::string& what) {
        Disarm();
        FinishInterruptedReportSets();
        for (int i = 0; i < kPageCount; ++i)
            EXPECT_EQ(At(i), version == Holds::Old ? OldOf(i) : Holds::New) << what << ": " << kPages[i];
        EXPECT_EQ(Hidden(folder_.path()), std::vector<std::string>{}) << what;
        EXPECT_EQ(Hidden(settings_.path()), std::vector<std::string>{}) << what;
    }

    ScopedScriptedPlatform platform_;
    testing::ScratchFolder folder_{"orv_report_calls_"};
    testing::ScratchFolder settings_{"orv_report_calls_settings_"};
};

TEST_F(ReportFileCallsTest, AnyOneFailingCallOfACommitLeavesTheOldSetOrTheNew) {
    // The calls of each kind a commit makes when none fails.
    Reset();
    ASSERT_TRUE(WriteSet([] { Arm({}); }));
    Disarm();
    int made[std::size(seen)];
    std::copy(std::begin(seen), std::end(seen), made);
    EXPECT_EQ(made[static_cast<int>(FileCall::Link)], 1 + kOldCount);  // the journal's name, and each old file aside
    EXPECT_EQ(made[static_cast<int>(FileCall::Rename)], kPageCount);
    for (int k = 0; k < kFileCallKinds; ++k) {
        const FileCall kind = static_cast<FileCall>(k);
        for (int nth = 1; nth <= made[k]; ++nth) {
            for (const int err : {EIO, ENOSPC, EBUSY, EINTR, ActedThenFailed(EIO)}) {
                const std::vector<Failure> failure = {{kind, nth, err}};
                const std::string what = Describe(failure);
                Reset();
                const size_t descriptors = OpenDescriptors();
                const bool written = WriteSet([&] { Arm(failure); });
                Disarm();
                EXPECT_EQ(OpenDescriptors(), descriptors) << what;
                // A call a signal interrupted is made again.
                if (err == EINTR) {
                    EXPECT_TRUE(written) << what;
                }
                if (written) {
                    EXPECT_TRUE(platform_->messages.empty()) << what;
                    for (int i = 0; i < kPageCount; ++i) EXPECT_EQ(At(i), Holds::New) << what << ": " << kPages[i];
                } else {
                    EXPECT_EQ(ExpectToldTruly(what), 0) << what;
                }
                ExpectWholeAfterAStart(written ? Holds::New : Holds::Old, what);
            }
        }
    }
}

// A commit that fails once its new files have begun to take their places goes back to the old
// files; when putting an old file back fails too, the new one stays at that name and the old one
// is kept aside, and the message names both. The next start puts it back.
TEST_F(ReportFileCallsTest, AnOldFileThatCannotBePutBackIsKeptAsideWhereTheMessageSays) {
    // The commit's fifth sync (after the index's own, the journal's entry in the ledger, the journal
    // and the folder with it) makes the folder durable once every new file is in place, its sixth the
    // journal's mark that the commit is done.
    std::vector<Failure> firsts = {{FileCall::Sync, 5, EIO}, {FileCall::Sync, 6, EIO}};
    for (int nth = 1; nth <= 4; ++nth) firsts.push_back({FileCall::Rename, nth, EIO});
    int listedCases = 0;
    for (const Failure& first : firsts) {
        for (const FileCall kind : {FileCall::Rename, FileCall::Unlink}) {
            for (int nth = 1; nth <= 8; ++nth) {
                if (kind == first.kind && nth <= first.nth) continue;  // each pair once
                const std::vector<Failure> failures = {first, {kind, nth, ENOSPC}};
                const std::string what = Describe(failures);
                Reset();
                EXPECT_FALSE(WriteSet([&] { Arm(failures); })) << what;
                Disarm();
                listedCases += ExpectToldTruly(what) > 0;
                ExpectNothingLost(what);
                ExpectWholeAfterAStart(Holds::Old, what);
            }
        }
    }
    // A rename into place failing at page N leaves N - 1 pages to go back, and the folder's sync or
    // the mark failing leaves all four: each of those fourteen renames back failing is told.
    EXPECT_EQ(listedCases, 0 + 1 + 2 + 3 + 4 + 4);
}

// A disk that turns read-only as a commit ends: a call fails, and every call after it. Before the
// journal says the commit is done, each old file is kept aside where the message says, and the next
// start, with the disk whole again, puts every one back: no old file a message said was kept is let
// go. Once the mark stands in the journal the set is written, and the next start finishes it.
TEST_F(ReportFileCallsTest, ADiskThatTurnsReadOnlyAsTheCommitEndsKeepsEveryOldFileAsTold) {
    const struct Case {
        Failure failure;
        bool written;
    } cases[] = {
        {{FileCall::Sync, 5, EIO, EROFS}, false},   // the folder with the new names in it
        {{FileCall::Write, 4, EIO, EROFS}, false},  // the journal's mark that the commit is done
        {{FileCall::Sync, 6, EIO, EROFS}, true},    // the mark, written, made durable
    };
    for (const Case& c : cases) {
        const std::string what = Describe({c.failure});
        Reset();
        EXPECT_EQ(WriteSet([&] { Arm({c.failure}); }), c.written) << what;
        Disarm();
        if (!c.written) {
            EXPECT_EQ(ExpectToldTruly(what), kPageCount) << what;
            ExpectNothingLost(what);
        }
        ExpectWholeAfterAStart(c.written ? Holds::New : Holds::Old, what);
    }
}

// A commit stopped at any step (as a kill stops it, here by an exception, which closes every
// descriptor on its way out), then a start whose file calls fail in turn, before they act or after:
// nothing is lost, and the start after it makes the set whole: new when the commit was done, else old.
TEST_F(ReportFileCallsTest, ARecoveryWhoseCallsFailLosesNothingAndTheNextFinishesIt) {
    // The set stopped at Step, each descriptor of it closed again.
    const auto stopAt = [&](int step, const std::string& what) {
        Reset();
        const size_t descriptors = OpenDescriptors();
        killStep = step;
        {
            const testing::ScopedCommitStepHook killing(KillAtStep);
            EXPECT_THROW(WriteSet(), Killed) << what;
        }
        EXPECT_EQ(OpenDescriptors(), descriptors) << what;
        EXPECT_FALSE(Hidden(settings_.path()).empty()) << what;
    };
    for (const int step : {1, 3, 4, 5, 7, 0}) {
        // Every call the start makes to finish the set, each failing in turn.
        stopAt(step, "stopped at step " + std::to_string(step));
        Arm({});
        FinishInterruptedReportSets();
        Disarm();
        int made[std::size(seen)];
        std::copy(std::begin(seen), std::end(seen), made);
        EXPECT_GT(made[static_cast<int>(FileCall::Unlink)], 0);
        EXPECT_GT(made[static_cast<int>(FileCall::Read)], 0);
        for (int k = 0; k < kFileCallKinds; ++k) {
            for (int nth = 1; nth <= made[k]; ++nth) {
                const int err = nth % 2 ? EIO : ActedThenFailed(EIO);
                const std::vector<Failure> failure = {{static_cast<FileCall>(k), nth, err}};
                const std::string what = "stopped at step " + std::to_string(step) + ", " + Describe(failure);
                stopAt(step, what);
                Arm(failure);
                FinishInterruptedReportSets();
                Disarm();
                ExpectNothingLost(what);
                ExpectWholeAfterAStart(step == 0 ? Holds::New : Holds::Old, what);
            }
        }
    }
}

// Each new file is made durable before it takes a name, and the folder and the journal's mark that
// the commit is done before an old file goes: a power cut after "Report Finished" finds the new files
// whole.
TEST_F(ReportFileCallsTest, EachFileIsSyncedBeforeItTakesItsNameAndTheFolderBeforeTheOldFilesGo) {
    const auto position = [](FileCall kind, const std::function<bool(const std::string&)>& name, bool last) {
        size_t found = calls.size();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].first == kind && name(calls[i].second) && (last || found == calls.size())) found = i;
        return found;
    };
    const auto syncsBefore = [](size_t end) {
        return std::count_if(calls.begin(), calls.begin() + static_cast<long>(std::min(end, calls.size())),
                             [](const auto& c) { return c.first == FileCall::Sync; });
    };
    const auto any = [](const std::string&) { return true; };
    const auto aside = [](const std::string& n) { return n.ends_with(".old"); };

    Reset();
    Arm({});
    ASSERT_TRUE(WriteSet());
    const size_t firstRename = position(FileCall::Rename, any, false);
    const size_t lastRename = position(FileCall::Rename, any, true);
    const size_t firstAsideGone = position(FileCall::Unlink, aside, false);
    ASSERT_LT(lastRename, firstAsideGone);
    // The note of the folder and the ledger there, each with its name; each page's entry in the
    // ledger and the page; the journal's entry, the journal and the folder with the journal in it.
    EXPECT_EQ(syncsBefore(firstRename), 2 + 2 + 2 * kPageCount + 3);
    // The folder with the new names in it, then the journal marked done.
    EXPECT_EQ(syncsBefore(firstAsideGone) - syncsBefore(lastRename), 2);

    Reset();
    Arm({});
    ReportFile single(Path(0).string());
    ASSERT_TRUE(single.Open());
    single.WriteLine("new index.htm");
    ASSERT_TRUE(single.FinishReport("Single", false, ""));
    const size_t rename = position(FileCall::Rename, any, false);
    EXPECT_EQ(syncsBefore(rename), 6);  // the note and the ledger with their names, the file's entry, the file
    EXPECT_EQ(syncsBefore(calls.size()), 7);  // and the folder once the new name stands
}

}  // namespace
}  // namespace orv
