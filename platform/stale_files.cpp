/*
 * Tells the files of a process that has ended from those of one still at work by trying their
 * advisory locks. A lock taken marks a file as left behind; a busy or failed lock leaves the file
 * alone. ProcessIdAfter reads the id out of a name. LockOpenFile tries a lock once, and
 * LockOpenFileWithin retries it until a limit. LockedFolder holds a folder's lock for its
 * lifetime. NamesIn lists a folder, and OpenOwnFile and OpenLeftBehind open one file in it for
 * checking.
 */
#include "platform/stale_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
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
        // At most nine digits are read, so pid stays below 1,000,000,000 and cannot overflow a
        // long; a tenth digit gives -1.
        if (i - first >= 9) return -1;  // no process id is that long
        pid = pid * 10 + (name[i] - '0');
    }
    // E.g. prefix "w." and stop '.': "w.123.tmp" gives 123, but "w..tmp" (no digit) and "w.123"
    // (no stop after the digits) give -1.
    if (i == first || i >= name.size() || name[i] != stop) return -1;
    return pid;
}

LockTry LockOpenFile(int fd, bool exclusive, bool wait, int& err) {
    // LockFd's result is taken as an error number, 0 when held; with LOCK_NB a lock held elsewhere
    // comes back at once as EWOULDBLOCK instead of blocking.
    err = LockFd(fd, (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB));
    if (err == 0) return LockTry::Held;
    return err == EWOULDBLOCK ? LockTry::Busy : LockTry::Failed;
}

bool LockOpenFile(int fd, bool exclusive, bool wait) {
    int err = 0;
    const bool held = LockOpenFile(fd, exclusive, wait, err) == LockTry::Held;
    // errno is set even when the lock is held, so it always matches this try.
    errno = err;
    return held;
}

LockState LockOpenFileWithin(int fd, bool exclusive, const LockWait& wait, int& err) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (;;) {
        // Each try is non-blocking, so the limit and keepWaiting are checked between tries; with
        // limitMs 0 the first busy try ends as Busy.
        const LockTry tried = LockOpenFile(fd, exclusive, false, err);
        if (tried == LockTry::Held) return LockState::Held;
        if (tried == LockTry::Failed) return LockState::NoLocks;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (waited >= wait.limitMs) return LockState::Busy;
        // keepWaiting is asked only after a busy try within the limit, never before the first try.
        if (wait.keepWaiting && !wait.keepWaiting(static_cast<int>(waited))) return LockState::Stopped;
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockRetryMs));
    }
}

LockedFolder::LockedFolder(const std::string& folder, bool exclusive, const LockWait& wait) {
    const char* path = folder.empty() ? "." : folder.c_str();
    fd_.Reset(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd_.valid()) {
        int lockErr = 0;
        // lockErr is dropped, so err_ stays 0 whenever the folder opened.
        state_ = LockOpenFileWithin(fd_.get(), exclusive, wait, lockErr);
        return;
    }
    // A folder that may be written but not listed (a drop box) is still worked in, unlocked.
    err_ = errno;
    if (err_ == EACCES) fd_.Reset(::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd_.valid()) state_ = LockState::NoLocks;
}

std::vector<std::string> NamesIn(int dirFd, const std::function<bool(std::string_view name)>& wanted) {
    std::vector<std::string> names;
    OwnedFd listFd(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
    // The duplicate goes to fdopendir so that closedir closes it and not the caller's dirFd; if
    // fdopendir fails, listFd still owns the duplicate.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(listFd.valid() ? ::fdopendir(listFd.get()) : nullptr, ::closedir);
    if (!dir) return names;
    listFd.Disown();  // the listing owns it now
    // The copy shares its position with the folder's descriptor: from the start.
    ::rewinddir(dir.get());
    // Every entry readdir gives, "." and ".." included, is offered to wanted.
    while (const dirent* entry = ::readdir(dir.get()))
        if (wanted(entry->d_name)) names.emplace_back(entry->d_name);
    return names;
}

OwnedFd OpenOwnFile(int dirFd, const std::string& name, int flags, struct stat& info, int& err) {
    // O_NONBLOCK keeps the open from hanging on a FIFO; O_NOCTTY keeps a terminal from becoming
    // the controlling terminal.
    OwnedFd fd = OpenAt(dirFd, name, flags | O_NONBLOCK | O_NOCTTY, 0, err);
    if (!fd.valid()) return fd;
    if (::fstat(fd.get(), &info) != 0) {
        err = errno;
        return OwnedFd();
    }
    // A folder, a device or another user's file is turned away with EPERM, with info still filled
    // in.
    if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) return fd;
    err = EPERM;
    return OwnedFd();
}

OwnedFd OpenLeftBehind(int dirFd, const std::string& name) {
    struct stat info {};
    int err = 0;
    OwnedFd fd = OpenOwnFile(dirFd, name, O_RDONLY, info, err);
    // A busy lock and a failed one both drop the descriptor; only a file whose exclusive lock was
    // taken comes back.
    if (fd.valid() && !LockOpenFile(fd.get(), true, false)) fd.Reset();
    return fd;
}

}  // namespace orv
