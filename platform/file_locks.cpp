// Locks (platform/file_safety.h): of open files and folders, waited for a bounded time on a clock a
// test may set, and the lock files beside files that several copies of the program write; and the
// words the user is told of a folder's failures.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>
#include <utility>

#include "platform/file_safety.h"
#include "platform/file_safety_inner.h"
#include "platform/test_seams.h"

namespace orv {
namespace safety {
namespace {

// How often a lock another holds is tried again, and how many times a lock file removed by a holder
// that let it go is made and locked again.
constexpr int kLockRetryMs = 20;
constexpr int kMostOpens = 100;

// A report waits a few seconds for a folder that another holds: long enough for another copy's
// commit, its files synced on a slow disk, to end; short enough that a user who sees the wait (with
// Cancel, from a quarter of a second) is told soon what holds the report up. A start waits half a
// second for all its folders together, and leaves what it could not finish to the next.
constexpr LockWaitLimits kLockLimits{5000, 500};

// The computer's own clock of the waits.
class SteadyWaitClock : public WaitClock {
public:
    long long NowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Pause(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SteadyWaitClock& Steady() {
    static SteadyWaitClock steady;
    return steady;
}

LockWaitLimits Limits() {
    const LockWaitLimits set = seams::FolderLockLimitsInForce();
    return set.reportMs == 0 && set.startMs == 0 ? kLockLimits : set;
}

// Whether Fd is still the file Name of the open folder: a holder that let the lock go may have
// removed the lock file since it was opened, and a lock on a removed file locks nothing.
bool StillThere(int dirFd, const std::string& name, int fd) {
    return FileId::OfFd(fd).Is(FileId::At(dirFd, name));
}

}  // namespace

// The clock a test set, else the computer's.
WaitClock& Clock() {
    WaitClock* set = seams::WaitClockInForce();
    return set ? *set : Steady();
}

}  // namespace safety

using namespace safety;

std::string KindOfFile(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something that is not a file";
}

std::string FolderWhy(int err) {
    if (err == EROFS) return "the file system is read-only";
    if (err == EACCES || err == EPERM) return "its folder is read-only";
    return Why(err);
}

LockTry LockOpenFile(int fd, bool exclusive, bool wait, int& err) {
    err = LockFd(fd, (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB));
    if (err == 0) return LockTry::Held;
    return err == EWOULDBLOCK ? LockTry::Busy : LockTry::Failed;
}

bool LockOpenFile(int fd, bool exclusive, bool wait) {
    int err = 0;
    const bool held = LockOpenFile(fd, exclusive, wait, err) == LockTry::Held;
    errno = err;
    return held;
}

LockState LockOpenFileWithin(int fd, bool exclusive, const LockWait& wait, int& err) {
    const long long start = Clock().NowMs();
    for (;;) {
        const LockTry tried = LockOpenFile(fd, exclusive, false, err);
        if (tried == LockTry::Held) return LockState::Held;
        if (tried == LockTry::Failed) return LockState::NoLocks;
        const long long waited = Clock().NowMs() - start;
        if (waited >= wait.limitMs) return LockState::Busy;
        if (wait.keepWaiting && !wait.keepWaiting(static_cast<int>(waited), MarkedByAnother(fd)))
            return LockState::Stopped;
        Clock().Pause(kLockRetryMs);
    }
}

LockedFolder::LockedFolder(const std::string& folder, bool exclusive, const LockWait& wait) {
    fd_ = OpenFolder(folder, err_);
    if (fd_.valid()) {
        int lockErr = 0;
        state_ = LockOpenFileWithin(fd_.get(), exclusive, wait, lockErr);
        return;
    }
    // A folder that may be written but not listed (a drop box) is still worked in, unlocked.
    int pathErr = 0;
    if (err_ == EACCES) fd_ = OpenFolder(folder, pathErr, true);
    if (fd_.valid()) state_ = LockState::NoLocks;
}

LockFile::LockFile(const std::string& folder, std::string name, bool exclusive, const LockWait& wait)
    : name_(std::move(name)), exclusive_(exclusive) {
    dirFd_ = OpenFolder(folder, err_);
    // A lock file is made and locked by its name: a folder that may be written but not listed holds it.
    if (!dirFd_.valid() && err_ == EACCES) dirFd_ = OpenFolder(folder, err_, true);
    if (!dirFd_.valid()) return;
    const long long start = Clock().NowMs();
    for (int opens = 0; opens < kMostOpens; ++opens) {
        OwnedFd fd = OpenAt(dirFd_.get(), name_, O_RDWR | O_CREAT | O_NOCTTY, 0600, err_);
        if (!fd.valid()) return;
        const int waited = static_cast<int>(std::min<long long>(Clock().NowMs() - start, INT_MAX));
        LockWait left{std::max(0, wait.limitMs - waited), {}};
        if (wait.keepWaiting)
            left.keepWaiting = [&](int ms, bool program) { return wait.keepWaiting(waited + ms, program); };
        state_ = LockOpenFileWithin(fd.get(), exclusive_, left, err_);
        if (state_ == LockState::Busy || state_ == LockState::Stopped) byProgram_ = MarkedByAnother(fd.get());
        if (state_ != LockState::Held) return;
        if (StillThere(dirFd_.get(), name_, fd.get())) {
            // Its failure changes nothing held: the mark only words what a copy waiting for the
            // lock is told (another program rather than another copy of Orvendal).
            MarkFd(fd.get());
            fd_ = std::move(fd);
            return;
        }
    }
    state_ = LockState::Vanished;
}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
    if (this != &other) {
        Release();
        dirFd_ = std::move(other.dirFd_);
        fd_ = std::move(other.fd_);
        name_ = std::move(other.name_);
        exclusive_ = other.exclusive_;
        state_ = other.state_;
        err_ = other.err_;
        byProgram_ = other.byProgram_;
    }
    return *this;
}

void LockFile::Share() {
    // The kernel turns an exclusive lock into a shared one without letting it go.
    if (held() && exclusive_ && LockOpenFile(fd_.get(), false, false)) exclusive_ = false;
}

LockTry LockFile::TakeExclusive() {
    if (!held()) return LockTry::Failed;
    if (exclusive_) return LockTry::Held;
    int err = 0;
    const LockTry tried = LockOpenFile(fd_.get(), true, false, err);
    if (tried == LockTry::Held) exclusive_ = true;
    // A lock that fails to turn exclusive is gone.
    if (tried == LockTry::Busy) fd_.Reset();
    return tried;
}

void LockFile::Release() {
    // A lock file that cannot be removed is left for the next holder, which locks it and removes it
    // in turn: it holds nothing. One that holds anything (a file of the user's of its name, which
    // locks as well) is not the program's to remove, nor one no longer at its name.
    struct stat info {};
    if (fd_.valid() && exclusive_ && ::fstat(fd_.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0 &&
        FileId::At(dirFd_.get(), name_).Is(info))
        UnlinkAt(dirFd_.get(), name_);
    fd_.Reset();
    dirFd_.Reset();
}

std::string LockFile::Problem(const std::string& what) const {
    const std::string holder = byProgram_ ? "another copy of Orvendal" : "another program";
    switch (state_) {
        case LockState::Held: return {};
        case LockState::NoFile:
            return dirFd_.valid() ? what + " cannot be made (" + FolderWhy(err_) + ")"
                                  : "its folder cannot be opened (" + Why(err_) + ")";
        case LockState::NoLocks: return what + " cannot be locked (" + Why(err_) + ")";
        case LockState::Vanished: return what + " was removed each time it was locked";
        case LockState::Busy: return holder + " held " + what + " all the while";
        case LockState::Stopped: return "the wait for " + holder + " to let " + what + " go was stopped";
    }
    return {};
}

LockWaitLimits FolderLockLimits() { return Limits(); }

}  // namespace orv
