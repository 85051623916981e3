// A hidden file is the program's only where its ledger names it by name and identity, written down
// before the name holds the file. Where the file system makes files without a name, no name of a new
// hidden file is ever without its entry: a kill at any call leaves nothing that the next recovery
// does not remove. Where it cannot, the entry follows the file's making: a kill between the two
// leaves an empty file that no record names, which stays as it is (an empty file left is better
// than a file of the user's removed); a kill at any other call leaves nothing behind, nor does an
// entry that cannot be written down. An identity not known is never taken for a file. A ledger is
// acted on only when its lock is taken, and a recovery in this process leaves what the process has
// in flight even where its own locks would not stop it; what an entry names is acted on only as the
// very file opened.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "platform/file_safety.h"
#include "platform/settings_files.h"
#include "platform/testing/scoped_seams.h"
#include "support/folder_files.h"
#include "support/ledgers.h"
#include "support/lock_holder.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The calls of a hidden file's making and writing, listed; refused files without a name (as a file
// system that makes none refuses them); the process ended before a chosen call.
bool unnamedRefused = false;
int killAt = 0;
std::vector<std::string> seen;
int Count(const FileCallAsked& asked) {
    seen.push_back(std::string(FileCallName(asked.call)) + " " + std::string(asked.name) +
                   ((asked.flags & O_CREAT) ? " made" : ""));
    if (killAt > 0 && static_cast<int>(seen.size()) == killAt) ::_exit(9);
    if (unnamedRefused && asked.call == FileCall::Open && (asked.flags & O_TMPFILE) == O_TMPFILE) return EOPNOTSUPP;
    return 0;
}

// A new file in flight in Folder, as a report writes one: made hidden, written whole and made durable.
void FileInFlight(int dirFd) {
    std::string name;
    int err = 0;
    const HiddenFile file = CreateHidden(dirFd, ".part", 0600, name, err);
    ASSERT_TRUE(file.valid());
    ASSERT_EQ(WriteAll(file.fd(), "a report's text\n"), 0);
    ASSERT_EQ(Complete(file), 0);
}

TEST(FileRecords, AKillAtAnyCallOfAHiddenFilesMakingLeavesNothingItsLedgerDoesNotName) {
    const testing::ScratchFolder scratch("orv_file_records_");
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    ASSERT_TRUE(dirFd.valid());
    for (const bool refused : {false, true}) {
        const std::string files = refused ? "no files without a name" : "files without a name";
        unnamedRefused = refused;
        killAt = 0;
        seen.clear();
        {
            const testing::ScopedFileCallHook hook(Count);
            FileInFlight(dirFd.get());
        }
        const std::vector<std::string> calls = seen;
        // Where no file is made without a name, the instants a kill leaves a file no record names: once
        // a hidden file (the ledger, the new file) is made under its name, before its header or its
        // entry is written.
        std::vector<size_t> made;
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].starts_with("open .orvendal-") && calls[i].ends_with(" made")) made.push_back(i);
        EXPECT_EQ(made.size(), refused ? 2u : 0u) << files;
        for (size_t kill = 1; kill <= calls.size(); ++kill) {
            const std::string at =
                files + ", killed before call " + std::to_string(kill) + " (" + calls[kill - 1] + ")";
            const pid_t child = ::fork();
            if (child == 0) {
                killAt = static_cast<int>(kill);
                seen.clear();
                const testing::ScopedFileCallHook hook(Count);
                FileInFlight(dirFd.get());
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << at;
            const Recovered recovered = RecoverDebrisAt(dirFd.get());
            EXPECT_EQ(recovered.left, 0) << at;
            const std::set<std::string> left = testing::Names(scratch.path());
            // Killed after a file's making (call M + 1) and before what records it was written (its
            // lock, then the write of its header or its entry in the ledger).
            bool unrecorded = false;
            for (const size_t m : made) unrecorded = unrecorded || (kill > m + 1 && kill <= m + 3);
            if (unrecorded) {
                ASSERT_EQ(left.size(), 1u) << at;
                EXPECT_EQ(testing::ReadBytes(scratch / *left.begin()), "") << at;
                // The next recovery, and the one after, leave it as it is.
                RecoverDebrisAt(dirFd.get());
                EXPECT_EQ(testing::Names(scratch.path()), left) << at;
                fs::remove(scratch / *left.begin());
            } else {
                EXPECT_EQ(left, std::set<std::string>{}) << at;
            }
        }
    }
    unnamedRefused = false;
}

// An identity not known (an inode number 0, whatever the device) is never taken for the file the
// program wrote: the look, the look through a descriptor and the delete all say so, and remove
// nothing. A known one of another device is another file.
TEST(FileRecords, AnIdentityNotKnownIsOneReadingEverywhere) {
    const testing::ScratchFolder scratch("orv_file_identity_");
    const std::string bytes = "the page\n";
    testing::WriteBytes(scratch / "page.htm", bytes);
    const struct stat info = testing::StatOf(scratch / "page.htm");
    const struct Case {
        const char* what;
        FileId id;
        FileNow now;
    } cases[] = {
        {"its device, no inode number", {info.st_dev, 0}, FileNow::Unknown},
        {"neither", {0, 0}, FileNow::Unknown},
        {"its inode number, another device", {info.st_dev + 1, info.st_ino}, FileNow::Other},
        {"its own", FileId::Of(info), FileNow::Written},
    };
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileAsWritten page;
        page.name = "page.htm";
        page.id = c.id;
        page.size = static_cast<int64_t>(bytes.size());
        page.hash = DigestOf(bytes);
        EXPECT_EQ(LookAtFile(dirFd.get(), page).now, c.now);
        const OwnedFd fd(::open((scratch / "page.htm").c_str(), O_RDONLY | O_CLOEXEC));
        EXPECT_EQ(LookAtOpenFile(dirFd.get(), fd.get(), page).now, c.now);
        if (c.now == FileNow::Written) continue;
        const DeleteOutcome out = DeleteIfStill(dirFd.get(), page);
        EXPECT_EQ(out.look.now, c.now);
        EXPECT_FALSE(out.deleted);
        EXPECT_EQ(testing::ReadBytes(scratch / "page.htm"), bytes);
        EXPECT_EQ(testing::Names(scratch.path()), std::set<std::string>{"page.htm"});
    }
}

// What another program puts at a hidden name the program made: renamed over the name of the
// program's new file as its first write runs, which then fails. The step that made the name removes
// it only while it holds the program's own file, so the other file stays, and so it does through
// the next recovery (the ledger names the program's file, not that one).
fs::path theirs, into;
bool putOver = false;
int PutTheirsOverTheFirstHiddenWrite(const FileCallAsked& asked) {
    if (putOver || asked.call != FileCall::Write) return 0;
    // The file written is known by its identity: a file made without a name keeps none in /proc.
    const FileId written = FileId::OfFd(asked.fd);
    for (const std::string& name : testing::Names(into)) {
        if (!name.starts_with(".orvendal-") || !name.ends_with(".part")) continue;
        struct stat info {};
        if (::lstat((into / name).c_str(), &info) != 0 || !written.Is(info)) continue;
        putOver = true;
        fs::rename(theirs, into / name);
        return EIO;
    }
    return 0;
}

TEST(FileRecords, AStepThatFailsRemovesItsHiddenNameOnlyWhileItHoldsItsOwnFile) {
    const testing::ScratchFolder scratch("orv_file_records_own_");
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    ASSERT_TRUE(dirFd.valid());
    const std::string folder = scratch.path().string();
    const auto save = [&folder] {
        SettingsFiles files(folder);
        files.Save("Orvendal", "Item", "Step", "4");
        EXPECT_NE(files.Flush(Retell::Yes), "");
    };
    const struct Case {
        const char* what;
        std::set<std::string> before;  // the files there before the step
        std::function<void()> step;
    } cases[] = {
        {"a new file written hidden first", {},
         [&] { EXPECT_EQ(WriteNewFile(dirFd.get(), "page.htm", "the page\n", 0644), EIO); }},
        {"a settings save", {"Orvendal.ini"}, save},
        {"a settings save in place (a file with a second name)", {"Orvendal.ini", "other.ini"}, save},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : testing::Names(scratch.path())) fs::remove(scratch / name);
        if (c.before.count("Orvendal.ini")) testing::WriteBytes(scratch / "Orvendal.ini", "[Item]\nStep=3\n");
        if (c.before.count("other.ini")) fs::create_hard_link(scratch / "Orvendal.ini", scratch / "other.ini");
        // Kept apart until it is put over the hidden name.
        const testing::ScratchFolder apart("orv_file_records_theirs_");
        theirs = apart / "theirs";
        into = scratch.path();
        testing::WriteBytes(theirs, "another program's text\n");
        putOver = false;
        {
            const testing::ScopedFileCallHook hook(PutTheirsOverTheFirstHiddenWrite);
            c.step();
        }
        EXPECT_TRUE(putOver);
        for (const bool recovered : {false, true}) {
            if (recovered) RecoverDebrisAt(dirFd.get());
            std::set<std::string> left = testing::Names(scratch.path());
            for (const std::string& name : c.before) EXPECT_EQ(left.erase(name), 1u) << name;
            const char* when = recovered ? "after the next recovery" : "after the step";
            EXPECT_EQ(left.size(), 1u) << when;
            for (const std::string& name : left) {
                EXPECT_TRUE(name.ends_with(".part")) << name << ", " << when;
                EXPECT_EQ(testing::ReadBytes(scratch / name), "another program's text\n") << when;
            }
        }
    }
}

// Where no file can be made without a name, a hidden file whose entry cannot be written down (the
// entry's write, or its sync, failing as a full disk fails it) goes again at once: nothing is left
// that no record names, and the making says why.
FileCall entryFails = FileCall::Kinds;
bool partMade = false;
int NoUnnamedFilesAndTheEntryFails(const FileCallAsked& asked) {
    if (asked.call == FileCall::Open && (asked.flags & O_TMPFILE) == O_TMPFILE) return EOPNOTSUPP;
    if (asked.call == FileCall::Open && (asked.flags & O_CREAT) && asked.name.ends_with(".part")) {
        partMade = true;
        return 0;
    }
    return partMade && asked.call == entryFails ? ENOSPC : 0;
}

TEST(FileRecords, AHiddenFileWhoseEntryCannotBeWrittenDownGoesAgain) {
    const testing::ScratchFolder scratch("orv_file_unrecorded_");
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    ASSERT_TRUE(dirFd.valid());
    for (const FileCall failing : {FileCall::Write, FileCall::Sync}) {
        SCOPED_TRACE(FileCallName(failing));
        entryFails = failing;
        partMade = false;
        std::string name;
        {
            const testing::ScopedFileCallHook hook(NoUnnamedFilesAndTheEntryFails);
            const HiddenFile file = CreateHidden(dirFd.get(), ".part", 0600, name, err);
            EXPECT_FALSE(file.valid());
        }
        EXPECT_TRUE(partMade);
        EXPECT_EQ(err, ENOSPC);
        EXPECT_EQ(testing::Names(scratch.path()), std::set<std::string>{});
    }
}

// A ledger whose lock cannot be had for any reason but another holder (a file system that keeps no
// locks, a lock call that fails) is never taken for one whose writer is gone: recovery leaves it and
// the file it names as they are, and counts them as left. With the lock to be had, the next recovery
// removes both.
int lockRefusal = 0;
int LocksRefused(const FileCallAsked& asked) { return asked.call == FileCall::Lock ? lockRefusal : 0; }

TEST(FileRecords, ALedgerWhoseLockCannotBeHadIsLeftWithWhatItNames) {
    const testing::ScratchFolder scratch("orv_file_no_locks_");
    const std::string part = ".orvendal-7-1.part", ledger = ".orvendal-7-2.record";
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    ASSERT_TRUE(dirFd.valid());
    for (const int refusal : {ENOLCK, EIO}) {
        SCOPED_TRACE(std::strerror(refusal));
        testing::WriteBytes(scratch / part, "a report's text\n");
        testing::WriteRecord(scratch / ledger, testing::PartEntry(scratch.path(), part));
        lockRefusal = refusal;
        Recovered recovered;
        {
            const testing::ScopedFileCallHook hook(LocksRefused);
            recovered = RecoverDebrisAt(dirFd.get());
        }
        EXPECT_GT(recovered.left, 0);
        EXPECT_EQ(testing::Names(scratch.path()), (std::set<std::string>{part, ledger}));
        EXPECT_EQ(RecoverDebrisAt(dirFd.get()).left, 0);
        EXPECT_EQ(testing::Names(scratch.path()), std::set<std::string>{});
    }
}

// Where locks are kept per process (as a network file system keeps them: a second open of a file
// this process holds locked takes the lock too), a recovery in this process leaves what the process
// has in flight by what it holds, not by the files' locks: a new hidden file being written and the
// ledger that names it stay, so that a kill after leaves them to the next recovery. Once the file is
// let go, the next recovery removes both.
int LocksPerProcess(const FileCallAsked& asked) {
    // The lock call runs, and is said to be granted whoever holds the lock.
    return asked.call == FileCall::Lock ? kActedFlag : 0;
}

TEST(FileRecords, ARecoveryInTheProcessLeavesWhatItHasInFlightWhereLocksArePerProcess) {
    const testing::ScratchFolder scratch("orv_file_own_flight_");
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    ASSERT_TRUE(dirFd.valid());
    std::string name;
    HiddenFile file = CreateHidden(dirFd.get(), ".part", 0600, name, err);
    ASSERT_TRUE(file.valid());
    ASSERT_EQ(WriteAll(file.fd(), "a report's text\n"), 0);
    const std::set<std::string> inFlight = testing::Names(scratch.path());
    ASSERT_EQ(inFlight.size(), 2u) << "the file and its ledger";
    {
        const testing::ScopedFileCallHook hook(LocksPerProcess);
        RecoverDebrisAt(dirFd.get());
    }
    EXPECT_EQ(testing::Names(scratch.path()), inFlight);
    file.Release();
    EXPECT_EQ(RecoverDebrisAt(dirFd.get()).left, 0);
    EXPECT_EQ(testing::Names(scratch.path()), std::set<std::string>{});
}

// Another program's file renamed over an entry's hidden name after recovery looked at the name and
// before it opened it is not the file the entry names, whatever its name: recovery neither removes it
// nor gives it the entry's name, nor tells it put back; the ledger goes once a recovery finds the
// name holding another file, and that file stays.
std::string swapAt;
fs::path swapFolder;
int RenamedOverAsItIsOpened(const FileCallAsked& asked) {
    if (asked.call != FileCall::Open || swapAt.empty() || asked.name != swapAt) return 0;
    testing::WriteBytes(swapFolder / "theirs~", "another program's file");
    fs::rename(swapFolder / "theirs~", swapFolder / swapAt);
    swapAt.clear();
    return 0;
}

TEST(FileRecords, AFileRenamedOverAnEntrysNameAsRecoveryOpensItStays) {
    const testing::ScratchFolder scratch("orv_file_swapped_");
    const struct Case {
        const char* what;
        std::string hidden;
        std::string tag;
        std::vector<std::string> fields;  // between the hidden name and the identity
    } cases[] = {
        {"a new file", ".orvendal-7-1.part", "part", {}},
        {"a file a delete moved aside", ".orvendal-7-1.del-page.htm", "delete", {"page.htm"}},
        {"a copy to be kept beside a page", ".orvendal-7-1.part", "keep", {"page.htm", ".not-deleted"}},
    };
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    ASSERT_TRUE(dirFd.valid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : testing::Names(scratch.path())) fs::remove(scratch / name);
        testing::WriteBytes(scratch / c.hidden, "the program's file");
        std::vector<std::string> fields = {c.hidden};
        fields.insert(fields.end(), c.fields.begin(), c.fields.end());
        for (const std::string& f : testing::IdFields(scratch / c.hidden)) fields.push_back(f);
        testing::WriteRecord(scratch / ".orvendal-7-2.record", testing::EntryText(c.tag, fields));
        swapAt = c.hidden;
        swapFolder = scratch.path();
        Recovered recovered;
        {
            const testing::ScopedFileCallHook hook(RenamedOverAsItIsOpened);
            recovered = RecoverDebrisAt(dirFd.get());
        }
        EXPECT_TRUE(swapAt.empty()) << "recovery did not open the entry's file";
        swapAt.clear();
        EXPECT_TRUE(recovered.putBack.empty());
        EXPECT_EQ(testing::ReadBytes(scratch / c.hidden), "another program's file");
        RecoverDebrisAt(dirFd.get());
        EXPECT_EQ(testing::Names(scratch.path()), std::set<std::string>{c.hidden});
        EXPECT_EQ(testing::ReadBytes(scratch / c.hidden), "another program's file");
    }
}

// What stands at the hidden name of a save's exchange (the file the save read, as it recorded it, or
// an editor's save that came out) whose lock another holds, as a copy of the program at work whose
// names carry the same id (in another PID namespace) holds its own file there: recovery neither
// removes it nor moves it aside, and leaves it, with its ledger, for a later one. Once it is let go,
// the next recovery finishes the exchange: the file read goes, anything else is kept beside.
TEST(FileRecords, AnExchangesFileWhoseLockAnotherHoldsIsLeftToIt) {
    const testing::ScratchFolder scratch("orv_file_exchange_held_");
    const std::string hidden = ".orvendal-7-1.part", ledger = ".orvendal-7-2.record";
    const std::string read = "[Item]\nStep=3\n";
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    ASSERT_TRUE(dirFd.valid());
    const struct Case {
        const char* what;
        bool recorded;  // the file there is the file the save read, as it recorded it
        std::set<std::string> after;
    } cases[] = {
        {"the file read", true, {}},
        {"an editor's save", false, {"Orvendal.ini.not-saved-over"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : testing::Names(scratch.path())) fs::remove(scratch / name);
        testing::WriteBytes(scratch / hidden, read);
        testing::WriteBytes(scratch / "new", "[Item]\nStep=4\n");
        const std::vector<std::string> there = testing::IdFields(scratch / hidden);
        const std::vector<std::string> other = testing::IdFields(scratch / "new");
        const std::vector<std::string> old = c.recorded ? there : other;
        const std::string size = std::to_string(read.size()), digest = std::to_string(DigestOf(read));
        testing::WriteRecord(scratch / ledger,
                             testing::EntryText("swap", {hidden, "Orvendal.ini", other[0], other[1], "14", "1", old[0],
                                                         old[1], size, digest}));
        fs::remove(scratch / "new");
        {
            const testing::LockHolder holder({scratch / hidden});
            const Recovered recovered = RecoverDebrisAt(dirFd.get(), Saves::Finish);
            EXPECT_GT(recovered.left, 0);
            EXPECT_TRUE(recovered.savesKept.empty());
            EXPECT_EQ(testing::Names(scratch.path()), (std::set<std::string>{hidden, ledger}));
            EXPECT_EQ(testing::ReadBytes(scratch / hidden), read);
        }
        const Recovered recovered = RecoverDebrisAt(dirFd.get(), Saves::Finish);
        EXPECT_EQ(recovered.left, 0);
        EXPECT_EQ(testing::Names(scratch.path()), c.after);
    }
}

}  // namespace
}  // namespace orv
