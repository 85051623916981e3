// A lock another holds is told from one that cannot be had at all (a file system that keeps no
// locks, or one where an exclusive lock needs a descriptor open for writing, as NFS does): a failed
// lock is never a free one, and says why. A lock file goes with its holder only while its name holds it.
#include "platform/file_safety.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "support/folder_files.h"
#include "support/scratch_folder.h"
#include "platform/testing/scoped_seams.h"

namespace orv {
namespace {

// No lock on this file system.
int NoLocks(const FileCallAsked& asked) { return asked.call == FileCall::Lock ? ENOLCK : 0; }

// As NFS: an exclusive lock on a descriptor open only for reading fails.
int ExclusiveNeedsWriting(const FileCallAsked& asked) {
    if (asked.call == FileCall::Lock && (asked.flags & LOCK_EX) && (::fcntl(asked.fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
        return EBADF;
    return 0;
}

TEST(LockOpenFile, TellsALockAnotherHoldsFromOneThatCannotBeHad) {
    const orv::testing::ScratchFolder scratch("orv_lock_open_file_");
    const std::string path = (scratch / "file").string();
    std::ofstream(path) << "x";
    struct Case {
        const char* what;
        int access;          // how the file is open
        bool exclusive;
        bool anotherHolds;   // another open of the file holds its exclusive lock
        FileCallHook hook;   // the file system
        LockTry expected;
        int err;             // why it was not held
        LockState within;    // the same lock tried for no time with LockOpenFileWithin
    };
    const Case cases[] = {
        {"free, shared", O_RDONLY, false, false, nullptr, LockTry::Held, 0, LockState::Held},
        {"free, exclusive", O_RDONLY, true, false, nullptr, LockTry::Held, 0, LockState::Held},
        {"another holds it, shared", O_RDONLY, false, true, nullptr, LockTry::Busy, EWOULDBLOCK, LockState::Busy},
        {"another holds it, exclusive", O_RDWR, true, true, nullptr, LockTry::Busy, EWOULDBLOCK, LockState::Busy},
        {"no locks", O_RDWR, true, false, NoLocks, LockTry::Failed, ENOLCK, LockState::NoLocks},
        {"no locks, another holds it", O_RDWR, false, true, NoLocks, LockTry::Failed, ENOLCK, LockState::NoLocks},
        {"NFS, exclusive, read only", O_RDONLY, true, false, ExclusiveNeedsWriting, LockTry::Failed, EBADF,
         LockState::NoLocks},
        {"NFS, exclusive, for writing", O_RDWR, true, false, ExclusiveNeedsWriting, LockTry::Held, 0, LockState::Held},
        {"NFS, shared, read only", O_RDONLY, false, false, ExclusiveNeedsWriting, LockTry::Held, 0, LockState::Held},
    };
    for (const Case& c : cases) {
        for (const bool within : {false, true}) {
            const OwnedFd other(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_TRUE(other.valid());
            if (c.anotherHolds) {
                ASSERT_EQ(::flock(other.get(), LOCK_EX | LOCK_NB), 0) << c.what;
            }
            const OwnedFd fd(::open(path.c_str(), c.access | O_CLOEXEC));
            ASSERT_TRUE(fd.valid());
            std::optional<testing::ScopedFileCallHook> hook(c.hook);
            int err = -1;
            if (within) {
                EXPECT_EQ(LockOpenFileWithin(fd.get(), c.exclusive, LockWait{0, {}}, err), c.within) << c.what;
            } else {
                EXPECT_EQ(LockOpenFile(fd.get(), c.exclusive, false, err), c.expected) << c.what;
                // Where busy and failed mean the same to the caller, neither is held.
                EXPECT_EQ(LockOpenFile(fd.get(), c.exclusive, false), c.expected == LockTry::Held) << c.what;
            }
            hook.reset();
            EXPECT_EQ(err, c.err) << c.what << (within ? ", within" : "");
        }
    }
}

// A wait that the caller stops ends at once; one for a lock that cannot be had is not waited.
TEST(LockOpenFile, AWaitEndsWhenStoppedOrWhenTheLockCannotBeHad) {
    const orv::testing::ScratchFolder scratch("orv_lock_within_");
    const std::string path = (scratch / "file").string();
    std::ofstream(path) << "x";
    const OwnedFd other(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(other.get(), LOCK_EX | LOCK_NB), 0);
    const OwnedFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    int asked = 0, err = 0;
    const LockWait stopped{600000, [&](int, bool) { return ++asked < 3; }};
    EXPECT_EQ(LockOpenFileWithin(fd.get(), true, stopped, err), LockState::Stopped);
    EXPECT_EQ(asked, 3);
    {
        const testing::ScopedFileCallHook noLocks(NoLocks);
        asked = 0;
        EXPECT_EQ(LockOpenFileWithin(fd.get(), true, LockWait{600000, [&](int, bool) { return ++asked > 0; }}, err),
                  LockState::NoLocks);
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(err, ENOLCK);
}

// The last exclusive holder of a lock file removes it, so that none is left beside the file it
// guards; but only while its name still holds the lock file: another program's file renamed to that
// name meanwhile (one that holds something, or an empty one) stays as it is.
TEST(LockFile, ALockFileGoesWithItsHolderOnlyWhileItsNameHoldsIt) {
    namespace fs = std::filesystem;
    const orv::testing::ScratchFolder scratch("orv_lock_file_name_");
    const fs::path lockPath = scratch / ".file.lock";
    const struct Case {
        const char* what;
        const char* renamedIn;  // another program's file renamed over the lock's name (nullptr: none)
    } cases[] = {
        {"the lock file at its name", nullptr},
        {"another program's file renamed over it", "another program's notes"},
        {"another program's empty file renamed over it", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(lockPath);
        {
            const LockFile lock(scratch.path().string(), ".file.lock", true, LockWait{});
            ASSERT_TRUE(lock.held());
            if (c.renamedIn) {
                testing::WriteBytes(scratch / "theirs~", c.renamedIn);
                fs::rename(scratch / "theirs~", lockPath);
            }
        }
        EXPECT_EQ(fs::exists(lockPath), c.renamedIn != nullptr);
        if (c.renamedIn) {
            EXPECT_EQ(testing::ReadBytes(lockPath), c.renamedIn);
        }
    }
}

}  // namespace
}  // namespace orv
