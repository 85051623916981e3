// Cancel and Delete File takes only the file it checked. Whatever another program does at any
// instant of the delete (a file of the user's renamed over the page, as an editor's save does, even
// one holding the page's very bytes; the page's name taken again as the delete puts a file back), and
// whichever of its file calls fails, before it acts or after: no byte of a file the report did not
// write is lost, what stays is told with where it is, nothing hidden is left behind once a start has
// run, and a delete cut off (a kill) is put back by the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "almanac/startup_state.h"
#include "foundation/report_writer.h"
#include "foundation/shell_hooks.h"
#include "platform/file_calls.h"
#include "platform/file_safety.h"
#include "platform/testing/scoped_seams.h"
#include "platform/testing/scripted_platform.h"
#include "support/folder_files.h"
#include "support/ledgers.h"
#include "support/recovery_elsewhere.h"
#include "support/report_files.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::Names;
using testing::ReadBytes;
using testing::StatOf;
using testing::WriteBytes;

// The calls the delete makes, counted from arming. Before each runs, Before is called (with the
// call's number); then the Nth call of the kind FailKind fails with Err (0: it runs; ActedThenFailed:
// it runs, then reports the error), and so does each of MoreFailures' (kind, nth), with EIO.
struct Arming {
    std::function<void(const FileCallAsked& asked, int number)> before;
    FileCall failKind = FileCall::Kinds;
    int failNth = 0;
    int err = 0;
    std::vector<std::pair<FileCall, int>> moreFailures;
};
Arming arming;
int callsSeen = 0;
int kindSeen[kFileCallKinds] = {};
std::vector<std::string> calls;  // "rename page.htm", ...

int Armed(const FileCallAsked& asked) {
    ++callsSeen;
    const int nth = ++kindSeen[static_cast<int>(asked.call)];
    calls.push_back(std::string(FileCallName(asked.call)) + " " + std::string(asked.name));
    if (arming.before) arming.before(asked, callsSeen);
    if (asked.call == arming.failKind && nth == arming.failNth) return arming.err;
    for (const auto& [kind, n] : arming.moreFailures)
        if (asked.call == kind && nth == n) return EIO;
    return 0;
}

// Act, before the call of that number.
Arming AtCall(int number, std::function<void()> act) {
    Arming a;
    a.before = [number, act](const FileCallAsked&, int n) {
        if (n == number) act();
    };
    return a;
}

// A kill, as a test stops the program at a call.
struct Killed {};

class ReportDeleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        platform_->settingsFolder = settings_.path().string();
    }
    void TearDown() override {
        arming = Arming{};
        ResetSharedState();
    }
    fs::path Page() const { return folder_ / "page.htm"; }
    // A page of the report's, large enough to be read in several pieces, as the report left it; the
    // pages its dialog's Cancel and Delete File removes.
    WrittenPages WritePage() {
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove_all(e.path());
        for (const auto& e : fs::directory_iterator(settings_.path())) fs::remove_all(e.path());
        testing::FinishedReports finished;
        ReportFile file(Page().string());
        EXPECT_TRUE(file.Open());
        for (int row = 0; row < 4000; ++row) file.WriteRow({"Row " + std::to_string(row), "5785", "Tishri 1"});
        EXPECT_TRUE(file.FinishReport("Page", true, ""));
        written_ = ReadBytes(Page());
        EXPECT_GT(written_.size(), 3u * 65536u);
        EXPECT_EQ(finished.pages.size(), 1u);
        return finished.pages.empty() ? WrittenPages{} : finished.pages.back();
    }
    // Runs the delete with the calls armed as Arm says; the pages that stay.
    std::vector<PageLeft> Delete(const WrittenPages& pages, Arming arm) {
        arming = std::move(arm);
        callsSeen = 0;
        std::fill(std::begin(kindSeen), std::end(kindSeen), 0);
        calls.clear();
        const testing::ScopedFileCallHook hook(Armed);
        return DeleteWrittenPages(pages);
    }
    // The hidden names in a folder.
    static std::vector<std::string> Hidden(const fs::path& folder) {
        std::vector<std::string> names;
        for (const std::string& name : Names(folder))
            if (name.front() == '.') names.push_back(name);
        return names;
    }
    // Where the message says the file it names is kept, when not at its name ("" when it says
    // nothing of that).
    std::string KeptAs(const PageLeft& left) const {
        const std::string keptAs = "and is kept as ";
        const size_t at = left.reason.find(keptAs);
        if (at == std::string::npos) return {};
        const std::string path = left.reason.substr(at + keptAs.size());
        return path.substr(0, path.size() - 1);  // its full stop
    }
    // The number of the first call the last delete made that reads as Call ("rename page.htm"); 0
    // when it made none.
    static int NumberOf(const std::string& call) {
        const auto at = std::find(calls.begin(), calls.end(), call);
        return at == calls.end() ? 0 : static_cast<int>(at - calls.begin()) + 1;
    }
    std::string Described(int instant) const {
        return "before call " + std::to_string(instant) + " (" +
               (instant - 1 < static_cast<int>(calls.size()) ? calls[static_cast<size_t>(instant) - 1] : "none") + ")";
    }
    // A file of the user's beside the page: Text, or a copy of the page's bytes; its identity.
    struct stat PutMine(bool copyOfThePage, const std::string& name = "mine") const {
        WriteBytes(folder_ / name, copyOfThePage ? written_ : "the user's own " + name);
        return StatOf(folder_ / name);
    }

    ScopedScriptedPlatform platform_;
    testing::ScratchFolder folder_{"orv_report_delete_"};
    testing::ScratchFolder settings_{"orv_report_delete_settings_"};
    std::string written_;
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The user's file renamed over the page before each call the delete makes, in turn (the instant
// just after the page's first open among them, where a delete that checks the file and then unlinks
// its name takes the user's file): the page's name holds the user's file afterwards, whole, and
// nothing else is left, the report's file gone. A copy of the page's very bytes, renamed over it just
// before the page is opened, is told from the report's file by its identity alone (the second look at
// the file, through the descriptor opened). What is told is true.
TEST_F(ReportDeleteTest, AFileRenamedOverThePageAtAnyInstantOfTheDeleteIsKept) {
    const WrittenPages clean = WritePage();
    ASSERT_TRUE(Delete(clean, {}).empty());
    const int made = callsSeen;
    ASSERT_FALSE(fs::exists(Page()));
    const int atTheFirstOpen = NumberOf("open page.htm");
    ASSERT_GT(atTheFirstOpen, 0);
    for (const bool copy : {false, true}) {
        for (int instant = 1; instant <= made + 1; ++instant) {
            const WrittenPages pages = WritePage();
            const struct stat mine = PutMine(copy);
            const std::string bytes = ReadBytes(folder_ / "mine");
            const std::vector<PageLeft> left = Delete(pages, AtCall(instant, [&] {
                ASSERT_EQ(std::rename((folder_ / "mine").c_str(), Page().c_str()), 0);
            }));
            const std::string what = std::string(copy ? "a copy of the page's bytes " : "the user's file ") +
                                     Described(instant) + (instant == atTheFirstOpen ? ", the page's first open" : "");
            if (instant == made + 1) {
                // After the delete: the user's file is put at a name that is free.
                ASSERT_TRUE(left.empty()) << what;
                ASSERT_EQ(std::rename((folder_ / "mine").c_str(), Page().c_str()), 0);
            }
            EXPECT_TRUE(SameFile(StatOf(Page()), mine)) << what;
            EXPECT_EQ(ReadBytes(Page()), bytes) << what;
            EXPECT_EQ(Names(folder_.path()), std::set<std::string>{"page.htm"}) << what;
            EXPECT_EQ(Hidden(settings_.path()), std::vector<std::string>{}) << what;
            // Told, when told, as not the report's: always when it stood at the name as the delete
            // opened the page.
            EXPECT_LE(left.size(), 1u) << what;
            for (const PageLeft& l : left) {
                EXPECT_EQ(l.path, Page().string()) << what;
                EXPECT_EQ(l.reason, "It is no longer the file the report wrote.") << what;
            }
            if (instant <= atTheFirstOpen) {
                EXPECT_EQ(left.size(), 1u) << what;
            }
        }
    }
}

// A file of the user's at the page's name as the delete moves the name aside is put back; when
// another file takes the name meanwhile, it is kept beside it, under a free name that says why, never
// over a file, and the message says where. The next start changes nothing of it.
TEST_F(ReportDeleteTest, AFileThatCannotGoBackUnderItsNameIsKeptBesideItWhereTheMessageSays) {
    const struct Case {
        std::vector<std::string> taken;  // names of the user's there already
        std::string keptAs;
    } cases[] = {
        {{}, "page.htm.not-deleted"},
        {{"page.htm.not-deleted"}, "page.htm.not-deleted-2"},
        {{"page.htm.not-deleted", "page.htm.not-deleted-2"}, "page.htm.not-deleted-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keptAs);
        const WrittenPages pages = WritePage();
        for (const std::string& name : c.taken) PutMine(false, name);
        const struct stat first = PutMine(false, "first");
        const struct stat second = PutMine(false, "second");
        // The first renamed over the page as the delete moves its name aside, the second as the
        // delete puts the first back.
        int renames = 0;
        Arming arm;
        arm.before = [&](const FileCallAsked& asked, int) {
            if (asked.call != FileCall::Rename) return;
            const char* from = ++renames == 1 ? "first" : renames == 2 ? "second" : nullptr;
            if (from) {
                ASSERT_EQ(std::rename((folder_ / from).c_str(), Page().c_str()), 0);
            }
        };
        const std::vector<PageLeft> left = Delete(pages, arm);
        EXPECT_GE(renames, 2);
        EXPECT_TRUE(SameFile(StatOf(Page()), second));
        EXPECT_TRUE(SameFile(StatOf(folder_ / c.keptAs), first));
        EXPECT_EQ(ReadBytes(folder_ / c.keptAs), "the user's own first");
        for (const std::string& name : c.taken) EXPECT_EQ(ReadBytes(folder_ / name), "the user's own " + name);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].path, Page().string());
        EXPECT_EQ(left[0].reason, "It is no longer the file the report wrote. It could not be put back under its name "
                                  "(another file took its name meanwhile) and is kept as " +
                                      (folder_ / c.keptAs).string() + ".");
        const std::set<std::string> before = Names(folder_.path());
        EXPECT_EQ(Hidden(folder_.path()), std::vector<std::string>{});
        FinishInterruptedReportSets();
        EXPECT_EQ(Names(folder_.path()), before);
        EXPECT_EQ(Hidden(settings_.path()), std::vector<std::string>{});
    }
}

// Each call of the delete fails in turn, before it acts or after it acted (as a network file system
// reports a rename or an unlink it did); and, where the file must go back, its way back fails too.
// The page is deleted and nothing is said, or the message names it, and the report's file stands at
// its name or where the message says; once a start has run nothing hidden is left, and the report's
// file is at its name unless it was deleted.
TEST_F(ReportDeleteTest, ADeleteWhoseCallsFailKeepsThePageWhereItSays) {
    const WrittenPages clean = WritePage();
    ASSERT_TRUE(Delete(clean, {}).empty());
    int made[kFileCallKinds];
    std::copy(std::begin(kindSeen), std::end(kindSeen), made);
    std::vector<Arming> failures;
    for (int k = 0; k < kFileCallKinds; ++k)
        for (int nth = 1; nth <= made[k]; ++nth)
            for (const int err : {EIO, ActedThenFailed(EIO), EINTR})
                failures.push_back({nullptr, static_cast<FileCall>(k), nth, err, {}});
    // The check fails (a read, the unlink) and the way back too.
    for (const FileCall first : {FileCall::Read, FileCall::Unlink})
        failures.push_back({nullptr, first, 1, EIO, {{FileCall::Rename, 2}}});
    int deleted = 0, keptAside = 0;
    for (const Arming& failure : failures) {
        const std::string what = std::string(FileCallName(failure.failKind)) + " " + std::to_string(failure.failNth) +
                                 (failure.err & kActedFlag ? " acting, then " : " ") +
                                 std::strerror(failure.err & ~kActedFlag) +
                                 (failure.moreFailures.empty() ? "" : ", and the way back");
        const WrittenPages pages = WritePage();
        const struct stat report = StatOf(Page());
        const std::vector<PageLeft> left = Delete(pages, failure);
        // A rename or an unlink that acted before it failed counts as done, and a signal costs nothing.
        const bool acted = (failure.err & kActedFlag) &&
                           (failure.failKind == FileCall::Rename || failure.failKind == FileCall::Unlink);
        if (failure.err == EINTR || (acted && failure.moreFailures.empty())) {
            EXPECT_TRUE(left.empty()) << what;
        }
        // The delete's ledger stays beside what it names, or when its own removal failed: the next
        // start removes it.
        std::set<std::string> names = Names(folder_.path());
        std::erase_if(names, [](const std::string& n) { return n.starts_with(".orvendal-") && n.ends_with(".record"); });
        if (left.empty()) {
            ++deleted;
            EXPECT_EQ(names, std::set<std::string>{}) << what;
        } else {
            ASSERT_EQ(left.size(), 1u) << what;
            EXPECT_EQ(left[0].path, Page().string()) << what;
            const std::string keptAs = KeptAs(left[0]);
            const fs::path at = keptAs.empty() ? Page() : fs::path(keptAs);
            keptAside += !keptAs.empty();
            EXPECT_TRUE(SameFile(StatOf(at), report)) << what << ": " << left[0].reason;
            EXPECT_EQ(ReadBytes(at), written_) << what;
            // Nothing else beside it.
            EXPECT_EQ(names, std::set<std::string>{at.filename().string()}) << what;
        }
        FinishInterruptedReportSets();
        EXPECT_EQ(Hidden(folder_.path()), std::vector<std::string>{}) << what;
        EXPECT_EQ(Hidden(settings_.path()), std::vector<std::string>{}) << what;
        if (!left.empty()) {
            EXPECT_TRUE(SameFile(StatOf(Page()), report)) << what << ": not back after a start";
        }
    }
    EXPECT_GT(deleted, 0);
    EXPECT_EQ(keptAside, 2);
}

// The program killed at any call of the delete (here by an exception, which closes every descriptor
// on its way out): the next start puts the page back under its name, unless the delete had removed
// it, and leaves nothing hidden.
TEST_F(ReportDeleteTest, ADeleteCutOffIsPutBackByTheNextStart) {
    const WrittenPages clean = WritePage();
    ASSERT_TRUE(Delete(clean, {}).empty());
    const int made = callsSeen;
    const std::vector<std::string> cleanCalls = calls;
    const int atTheMove = NumberOf("rename page.htm");
    const auto removal = std::find_if(cleanCalls.begin(), cleanCalls.end(),
                                      [](const std::string& c) { return c.starts_with("unlink .orvendal-"); });
    ASSERT_NE(removal, cleanCalls.end());
    const int atTheRemoval = static_cast<int>(removal - cleanCalls.begin()) + 1;
    ASSERT_LT(atTheMove, atTheRemoval);
    int putBack = 0;
    for (int instant = 1; instant <= atTheRemoval; ++instant) {
        const WrittenPages pages = WritePage();
        const struct stat report = StatOf(Page());
        const std::string what = Described(instant) + " of " + std::to_string(made);
        EXPECT_THROW(Delete(pages, AtCall(instant, [] { throw Killed{}; })), Killed) << what;
        putBack += !fs::exists(Page());
        FinishInterruptedReportSets();
        EXPECT_TRUE(SameFile(StatOf(Page()), report)) << what;
        EXPECT_EQ(ReadBytes(Page()), written_) << what;
        EXPECT_EQ(Hidden(folder_.path()), std::vector<std::string>{}) << what;
        EXPECT_EQ(Hidden(settings_.path()), std::vector<std::string>{}) << what;
    }
    // Cut off from the move aside on (its reads, the removal): the page's name was free until the start.
    EXPECT_EQ(putBack, atTheRemoval - atTheMove);
}

// What another running copy of the program meets as it writes a report into a folder: a delete cut
// off once the page's name was moved aside (a note of the copy killed names the folder), or a hidden
// file beside a ledger that is not the program's (a copy of one, as a backup restores: no note names
// the folder). The report's recovery tells nothing, so it leaves each as it is, the copy's note kept,
// and the next start tells it: the page put back under its name, or the hidden file named where it
// stays. Once that copy is gone, the start after finds nothing more to tell of the page; the hidden
// file beside a ledger it cannot read it names at every start while it is there.
TEST_F(ReportDeleteTest, WhatAnotherCopysReportMeetsIsToldByTheNextStart) {
    const std::string hidden = ".orvendal-7-1.part";
    for (const bool deleteCutOff : {true, false}) {
        const std::string what = deleteCutOff ? "a delete cut off" : "a hidden file beside a copy of a ledger";
        // The other copy, started before: it writes a report into the page's folder when asked.
        std::optional<testing::RecoveryElsewhere> elsewhere;
        elsewhere.emplace([this] {
            testing::FinishedReports finished;
            ReportFile other((folder_ / "other.htm").string());
            if (!other.Open()) return false;
            other.WriteRow({"Row", "5785"});
            return other.FinishReport("Other", true, "");
        });
        const WrittenPages clean = WritePage();
        ASSERT_TRUE(Delete(clean, {}).empty()) << what;
        const int atTheMove = NumberOf("rename page.htm");
        ASSERT_GT(atTheMove, 0) << what;
        const WrittenPages pages = WritePage();
        const struct stat report = StatOf(Page());
        if (deleteCutOff) {
            EXPECT_THROW(Delete(pages, AtCall(atTheMove + 1, [] { throw Killed{}; })), Killed) << what;
            ASSERT_FALSE(fs::exists(Page())) << what;
        } else {
            WriteBytes(folder_ / hidden, written_);
            testing::WriteRecord(folder_ / ".orvendal-7-2.record", testing::PartEntry(folder_.path(), hidden), "ledger",
                                 false);
        }
        const std::vector<std::string> hiddenThere = Hidden(folder_.path());
        ASSERT_TRUE(elsewhere->Run()) << what;
        EXPECT_TRUE(fs::exists(folder_ / "other.htm")) << what;
        EXPECT_EQ(Hidden(folder_.path()), hiddenThere) << what;
        const std::vector<std::string> hiddenLeft =
            deleteCutOff ? std::vector<std::string>{} : std::vector<std::string>{(folder_ / hidden).string()};
        Recovered told;
        FinishInterruptedReportSets(&told);
        EXPECT_TRUE(SameFile(StatOf(Page()), report)) << what;
        EXPECT_EQ(ReadBytes(Page()), written_) << what;
        ASSERT_EQ(told.putBack.size(), deleteCutOff ? 1u : 0u) << what;
        for (const DeletePutBack& back : told.putBack) {
            EXPECT_EQ(back.name, Page().string()) << what;
            EXPECT_EQ(back.keptAs, "") << what;
        }
        EXPECT_EQ(told.hiddenLeft, hiddenLeft) << what;
        elsewhere.reset();
        Recovered after;
        FinishInterruptedReportSets(&after);
        EXPECT_TRUE(after.putBack.empty()) << what;
        EXPECT_EQ(after.hiddenLeft, hiddenLeft) << what;
        EXPECT_EQ(Hidden(folder_.path()), deleteCutOff ? std::vector<std::string>{} : hiddenThere) << what;
    }
}

}  // namespace
}  // namespace orv
