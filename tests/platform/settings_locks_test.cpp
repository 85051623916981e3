// The locks of the settings files. Another copy of the program (here a child process) in its start
// holds the start-up lock, so that its empty start-up marker reads as a start under way, not one
// that never finished. A lock that cannot be had for any reason but another holder (a file system
// that keeps no locks; one where an exclusive lock needs a descriptor open for writing, as NFS
// does) is said so, and never taken as free; a lock file that vanishes each time it is locked ends
// the wait.
#include "platform/settings_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "platform/settings_files.h"
#include "platform/testing/scoped_seams.h"
#include "platform/testing/scripted_platform.h"
#include "support/cut_off_saves.h"
#include "support/ledgers.h"
#include "support/lock_holder.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Another copy of the program in its start: a child process that holds the start-up lock of
// Orvendal.ini in Folder, beside any other holder, until it is told to end; or one stopped in
// mid-save, holding the settings lock.
class AnotherCopyStarting {
public:
    enum class Holds { StartLock, SettingsLock };
    explicit AnotherCopyStarting(const fs::path& folder, Holds holds = Holds::StartLock) {
        if (::pipe(ready_) != 0 || ::pipe(end_) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            char c = 'n';
            if (holds == Holds::StartLock) {
                StartLock lock(folder.string(), "Orvendal.ini");
                lock.Share();
                c = lock.others() == StartLock::Others::Unknown ? 'n' : 'y';
                if (::write(ready_[1], &c, 1) != 1 || ::read(end_[0], &c, 1) < 0) ::_exit(2);
            } else {
                SettingsLock lock(folder.string(), "Orvendal.ini", SettingsLock::Kind::Exclusive, 0);
                c = lock.held() ? 'y' : 'n';
                if (::write(ready_[1], &c, 1) != 1 || ::read(end_[0], &c, 1) < 0) ::_exit(2);
            }
            ::_exit(0);
        }
        char c = 0;
        held_ = ::read(ready_[0], &c, 1) == 1 && c == 'y';
    }
    ~AnotherCopyStarting() { End(); }
    bool held() const { return held_; }
    // Its start is over (or it was killed): its lock goes with it.
    void End() {
        if (child_ <= 0) return;
        const char c = 'x';
        if (::write(end_[1], &c, 1) != 1) ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
        for (int fd : {ready_[0], ready_[1], end_[0], end_[1]}) ::close(fd);
    }

private:
    int ready_[2] = {-1, -1}, end_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
};

TEST(SettingsStartLock, AnotherCopyInItsStartIsToldFromOneThatNeverFinished) {
    const orv::testing::ScratchFolder folder("orv_start_lock_");
    std::ofstream(folder / "Orvendal.ini") << "[Prog]\nLaunch=\n\n[Item]\nStep=2\n";
    {
        AnotherCopyStarting other(folder.path());
        ASSERT_TRUE(other.held());
        SettingsFiles files(folder.path().string());
        const StartCheck check = files.BeginStart("Orvendal");
        EXPECT_EQ(check.other, OtherStart::Yes);
        EXPECT_EQ(files.Get("Orvendal", "Prog", "Launch", "OK"), "");
        // The other copy is still in its start when this one ends its own: its empty marker must
        // stay on disk.
        EXPECT_FALSE(files.AloneInStart("Orvendal"));
        files.EndStart("Orvendal");
        // A copy that began after this one, while the other is still in its start, sees it too.
        SettingsFiles third(folder.path().string());
        EXPECT_EQ(third.BeginStart("Orvendal").other, OtherStart::Yes);
        third.EndStart("Orvendal");
    }
    // The other copy is gone (finished or killed): the empty marker is a start that never finished.
    SettingsFiles files(folder.path().string());
    EXPECT_EQ(files.BeginStart("Orvendal").other, OtherStart::No);
    EXPECT_TRUE(files.AloneInStart("Orvendal"));
    files.EndStart("Orvendal");
    EXPECT_FALSE(fs::exists(folder / SettingsStartLockName("Orvendal.ini")));
}

// Behaves as NFS does: an exclusive lock on a descriptor open only for reading fails.
int ExclusiveNeedsWriting(const FileCallAsked& asked) {
    if (asked.call == FileCall::Lock && (asked.flags & LOCK_EX) &&
        (::fcntl(asked.fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
        return EBADF;
    return 0;
}

// A file system that keeps no locks.
int NoLocks(const FileCallAsked& asked) { return asked.call == FileCall::Lock ? ENOLCK : 0; }

// A holder that lets the lock go and removes its file each time another locks it.
int Vanishing(const FileCallAsked& asked) {
    if (asked.call != FileCall::Lock) return 0;
    char target[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(asked.fd);
    if (::readlink(link.c_str(), target, sizeof target - 1) > 0) ::unlink(target);
    return 0;
}

using FileCallHookInPlace = testing::ScopedFileCallHook;

TEST(SettingsLocks, ALockThatCannotBeHadIsSaidAndNeverTakenAsFree) {
    const orv::testing::ScratchFolder scratch("orv_settings_nolock_");
    struct Case {
        const char* what;
        FileCallHook hook;
        bool locks;          // the locks work
        const char* reason;  // why not, as the messages say it
    };
    const Case cases[] = {
        {"exclusive lock needs a descriptor open for writing", ExclusiveNeedsWriting, true, ""},
        {"no locks at all", NoLocks, false, "cannot be locked (No locks available)"},
    };
    for (const Case& c : cases) {
        fs::remove_all(scratch.path());
        fs::create_directories(scratch.path());
        std::ofstream(scratch / "Orvendal.ini") << "[Prog]\nLaunch=\n\n[Item]\nStep=2\n";
        // A new file of a save that was killed, and the ledger of that save that names it.
        const std::string left = ".orvendal-1-1.part";
        std::ofstream(scratch / left) << "left by a save that was killed";
        testing::WriteRecord(scratch / ".orvendal-1-2.record", testing::PartEntry(scratch.path(), left));
        AnotherCopyStarting other(scratch.path());
        ASSERT_TRUE(other.held()) << c.what;
        const FileCallHookInPlace inPlace(c.hook);
        SettingsFiles files(scratch.path().string());
        const StartCheck check = files.BeginStart("Orvendal");
        EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "2") << c.what;  // read all the same
        files.Save("Orvendal", "Item", "Step", "3");
        const std::string saved = files.Flush(Retell::Yes);
        if (c.locks) {
            EXPECT_EQ(check.other, OtherStart::Yes) << c.what;
            EXPECT_EQ(saved, "") << c.what;
            EXPECT_FALSE(fs::exists(scratch / left)) << c.what;
        } else {
            // Whether the other copy is in its start cannot be told: said, not taken as "no".
            EXPECT_EQ(check.other, OtherStart::Unknown) << c.what;
            EXPECT_NE(check.problem.find(c.reason), std::string::npos) << c.what << ": " << check.problem;
            EXPECT_NE(saved.find(c.reason), std::string::npos) << c.what << ": " << saved;
            EXPECT_TRUE(fs::exists(scratch / left)) << c.what;  // never removed without the lock
        }
        files.EndStart("Orvendal");
    }
}

TEST(SettingsLocks, ALockFileThatVanishesEachTimeItIsLockedEndsTheWait) {
    const orv::testing::ScratchFolder folder("orv_settings_vanish_");
    const FileCallHookInPlace inPlace(Vanishing);
    testing::ScopedWaitClock clock(testing::ScopedWaitClock::Kind::Advancing);
    const SettingsLock lock(folder.path().string(), "Orvendal.ini", SettingsLock::Kind::Exclusive, 60000);
    EXPECT_FALSE(lock.held());
    EXPECT_NE(lock.problem().find("was removed each time it was locked"), std::string::npos) << lock.problem();
    const StartLock startLock(folder.path().string(), "Orvendal.ini");
    EXPECT_EQ(startLock.others(), StartLock::Others::Unknown);
    EXPECT_LT(clock.now(), 60000);  // not waited out
}

// Another holds the settings lock all the while: a copy of the program stopped in mid-save (a child
// process here), or any program with a lock on the lock file. A start, however many steps it takes
// with the file, waits once, and so does a save; the wait is shown with the way to go on without
// saving and says who holds the lock. Waited out, the save says so once; gone on, nothing more is
// said and the changes are kept for the next save.
TEST(SettingsLocks, AStartAndASaveWaitOnceForALockAnotherHolds) {
    const orv::testing::ScratchFolder folder("orv_settings_wait_");
    // The program's own limit, on a clock the test moves: each wait is counted, never timed.
    constexpr int kLimitMs = SettingsFiles::kLockWaitMs;
    constexpr int kGoOnMs = 300;
    for (const bool copyHolds : {false, true}) {
        for (const bool goOn : {false, true}) {
            const std::string what = std::string(copyHolds ? "a copy of Orvendal" : "another program") +
                                     (goOn ? " holds it, the user goes on" : " holds it all the while");
            fs::remove_all(folder.path());
            fs::create_directories(folder.path());
            std::ofstream(folder / "Orvendal.ini") << "[Prog]\nLaunch=OK\n\n[Item]\nStep=3\n";
            const fs::path lockFile = folder / SettingsLockName("Orvendal.ini");
            std::ofstream(lockFile).flush();
            std::unique_ptr<testing::LockHolder> program;
            std::unique_ptr<AnotherCopyStarting> copy;
            if (copyHolds) {
                copy = std::make_unique<AnotherCopyStarting>(folder.path(), AnotherCopyStarting::Holds::SettingsLock);
                ASSERT_TRUE(copy->held()) << what;
            } else {
                program = std::make_unique<testing::LockHolder>(std::vector<fs::path>{lockFile});
            }
            ScopedScriptedPlatform platform;
            platform->goOnAfterMs = goOn ? kGoOnMs : -1;
            SettingsFiles files(folder.path().string());
            testing::ScopedWaitClock clock(testing::ScopedWaitClock::Kind::Advancing);
            // A start: the file read, the marker written as begun and as finished.
            files.BeginStart("Orvendal");
            EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3") << what;  // as it stands
            files.Save("Orvendal", "Prog", "Launch", "");
            const std::string begun = files.Flush(Retell::No);
            files.Save("Orvendal", "Prog", "Launch", "OK");
            EXPECT_TRUE(files.AloneInStart("Orvendal")) << what;
            const std::string finished = files.Flush(Retell::No);
            files.EndStart("Orvendal");
            // Waiting once per step, as a start used to, takes three limits or more; one wait takes
            // one, or as long as the user let it run, as the wait itself told.
            const long long waited = goOn ? kGoOnMs : kLimitMs;
            EXPECT_GE(clock.now(), waited) << what;
            EXPECT_LT(clock.now(), waited + kLimitMs / 10) << what;
            EXPECT_LE(platform->lastWaitedMs, waited) << what;
            EXPECT_GT(platform->lastWaitedMs, waited - kLimitMs / 10) << what;
            ASSERT_EQ(platform->waits.size(), 1u) << what;
            EXPECT_EQ(platform->waitsOver, 1) << what;
            EXPECT_EQ(platform->waits[0].goOn, "Go On Without Saving") << what;
            const std::string holder = copyHolds ? "another copy of Orvendal" : "another program";
            EXPECT_NE(platform->waits[0].text.find(copyHolds ? "Another copy of Orvendal" : "Another program"),
                      std::string::npos)
                << what << ": " << platform->waits[0].text;
            EXPECT_NE(platform->waits[0].text.find((folder / "Orvendal.ini").string()), std::string::npos) << what;
            const std::string notSaved = "The preferences could not be saved to\n" +
                                         (folder / "Orvendal.ini").string() +
                                         "\n(" + holder + " held its lock file " + lockFile.string() +
                                         " all the while).";
            EXPECT_EQ(begun, goOn ? "" : notSaved) << what;
            EXPECT_EQ(finished, "") << what;  // said once
            // A save: one wait again.
            const long long beforeSave = clock.now();
            files.Save("Orvendal", "Item", "Step", "4");
            EXPECT_EQ(files.Flush(Retell::Yes), goOn ? "" : notSaved) << what;
            EXPECT_EQ(platform->waits.size(), 2u) << what;
            EXPECT_GE(clock.now() - beforeSave, waited) << what;
            EXPECT_LT(clock.now() - beforeSave, waited + kLimitMs / 10) << what;
            // Once the lock is let go, the next save writes what was kept.
            program.reset();
            copy.reset();
            EXPECT_EQ(files.Flush(Retell::Yes), "") << what;
            SettingsFiles again(folder.path().string());
            EXPECT_EQ(again.Get("Orvendal", "Item", "Step", "-"), "4") << what;
            EXPECT_EQ(again.Get("Orvendal", "Prog", "Launch", "-"), "OK") << what;
        }
    }
}

}  // namespace
}  // namespace orv
