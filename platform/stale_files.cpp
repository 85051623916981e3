#include "platform/stale_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace orv {
namespace {

// How often a lock another holds is tried again.
constexpr int kLockRetryMs = 20;

}  // namespace

long ProcessIdAfter(const std::string& name, const std::string& prefix, char stop) {
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    long pid = 0;
    size_t i = prefix.size();
    const size_t first = i;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        if (i - first >= 9) return -1;  // no process id is that long
        pid = pid * 10 + (name[i] - '0');
    }
    if (i == first || i >= name.size() || name[i] != stop) return -1;
    return pid;
}

bool LockOpenFile(int fd, bool exclusive, bool wait) {
    const int err = LockFd(fd, (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB));
    errno = err;
    return err == 0;
}

LockState LockOpenFileWithin(int fd, bool exclusive, const LockWait& wait) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (;;) {
        const int err = LockFd(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
        if (err == 0) return LockState::Held;
        if (err != EWOULDBLOCK) return LockState::NoLocks;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (waited >= wait.limitMs) return LockState::Busy;
        if (wait.keepWaiting && !wait.keepWaiting(static_cast<int>(waited))) return LockState::Stopped;
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockRetryMs));
    }
}

LockedFolder::LockedFolder(const std::string& folder, bool exclusive, const LockWait& wait) {
    const char* path = folder.empty() ? "." : folder.c_str();
    fd_.Reset(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd_.valid()) {
        state_ = LockOpenFileWithin(fd_.get(), exclusive, wait);
        return;
    }
    // A folder that may be written but not listed (a drop box) is still worked in, unlocked.
    err_ = errno;
    if (err_ == EACCES) fd_.Reset(::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd_.valid()) state_ = LockState::NoLocks;
}

int OpenLeftBehind(int dirFd, const std::string& name) {
    // Not blocking: a FIFO planted under the name must not hold the process.
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        !LockOpenFile(fd, true, false)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace orv
