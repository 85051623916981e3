#include "platform/settings_debris.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/stale_files.h"

namespace orv {

std::string StaleSettingsPrefix(const std::string& fileName) { return "." + fileName + "."; }

std::string SettingsLockName(const std::string& fileName) { return "." + fileName + ".lock"; }

std::string SettingsStartLockName(const std::string& fileName) { return "." + fileName + ".starting"; }

namespace {
constexpr const char* kInPlaceSuffix = ".in-place";
}  // namespace

std::string InPlaceSaveName(const std::string& fileName, long pid) {
    return StaleSettingsPrefix(fileName) + std::to_string(pid) + kInPlaceSuffix;
}

bool IsInPlaceSaveName(const std::string& name, const std::string& fileName) {
    const long pid = ProcessIdAfter(name, StaleSettingsPrefix(fileName), '.');
    return pid >= 0 && name == InPlaceSaveName(fileName, pid);
}

namespace {

// Whether Fd is still the file Name of the open folder: a holder that let the lock go may have
// removed the lock file since it was opened, and a lock on a removed file locks nothing.
bool StillThere(int dirFd, const std::string& name, int fd) {
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) != 0 || ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::string Why(int error) { return std::strerror(error); }

// How many times a lock file removed by a holder that let it go is made and locked again.
constexpr int kMostOpens = 100;

enum class LockFile { Held, Busy, NotMade, Failed, Vanished };

// Opens the lock file Name of the open folder, made by this program or not used (never through a
// link, and for writing, which an exclusive lock needs on a network file system), and takes its
// lock, waiting at most WaitMs milliseconds for another holder; a lock file that a holder letting
// go removed meanwhile is made again, a bounded number of times. Held: Fd holds it. Err says why
// on NotMade and Failed.
LockFile TakeLockFile(int dirFd, const std::string& name, bool exclusive, int waitMs, OwnedFd& fd, int& err) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(waitMs);
    for (int opens = 0; opens < kMostOpens; ++opens) {
        fd = OpenAt(dirFd, name, O_RDWR | O_CREAT | O_NOCTTY, 0600, err);
        if (!fd.valid()) return LockFile::NotMade;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        const LockWait wait{static_cast<int>(std::max<long long>(0, left)), {}};
        switch (LockOpenFileWithin(fd.get(), exclusive, wait, err)) {
            case LockState::Held:
                if (StillThere(dirFd, name, fd.get())) return LockFile::Held;
                break;
            case LockState::Busy: fd.Reset(); return LockFile::Busy;
            default: fd.Reset(); return LockFile::Failed;
        }
        fd.Reset();
    }
    return LockFile::Vanished;
}

// Why the lock file What (as a message names it) is not held, when it could not be made or locked.
std::string LockFileProblem(LockFile taken, const std::string& what, int err) {
    switch (taken) {
        case LockFile::NotMade: return what + " cannot be made (" + Why(err) + ")";
        case LockFile::Failed: return what + " cannot be locked (" + Why(err) + ")";
        case LockFile::Vanished: return what + " was removed each time it was locked";
        default: return {};
    }
}

}  // namespace

HeldLockFile& HeldLockFile::operator=(HeldLockFile&& other) noexcept {
    if (this != &other) {
        Release();
        dirFd = std::move(other.dirFd);
        fd = std::move(other.fd);
        name = std::move(other.name);
        exclusive = other.exclusive;
    }
    return *this;
}

void HeldLockFile::Release() {
    // A lock file that cannot be removed is left for the next holder, which locks it and removes it
    // in turn: it holds nothing.
    if (fd.valid() && exclusive) UnlinkAt(dirFd.get(), name);
    fd.Reset();
    dirFd.Reset();
}

SettingsLock::SettingsLock(const std::string& folder, const std::string& fileName, Kind kind, int waitMs)
    : path_(folder + "/" + SettingsLockName(fileName)) {
    lock_.name = SettingsLockName(fileName);
    lock_.exclusive = kind == Kind::Exclusive;
    int err = 0;
    lock_.dirFd = OpenFolder(folder, err);
    if (!lock_.dirFd.valid()) {
        problem_ = "its folder cannot be opened (" + Why(err) + ")";
        return;
    }
    const LockFile taken = TakeLockFile(lock_.dirFd.get(), lock_.name, lock_.exclusive, waitMs, lock_.fd, err);
    busy_ = taken == LockFile::Busy;
    problem_ = busy_ ? "another copy of Orvendal was saving it all the while"
                     : LockFileProblem(taken, "its lock file " + path_, err);
}

StartLock::StartLock(const std::string& folder, const std::string& fileName) {
    lock_.name = SettingsStartLockName(fileName);
    const std::string path = folder + "/" + lock_.name;
    int err = 0;
    lock_.dirFd = OpenFolder(folder, err);
    if (!lock_.dirFd.valid()) {
        others_ = Others::Unknown;
        problem_ = "its folder " + folder + " cannot be opened (" + Why(err) + ")";
        return;
    }
    // Alone, or beside the others: a copy that holds it alone does so only for a moment, while it
    // reads the settings, so a shared lock is waited for a little.
    OwnedFd fd;
    LockFile taken = TakeLockFile(lock_.dirFd.get(), lock_.name, true, 0, fd, err);
    if (taken == LockFile::Busy) {
        others_ = Others::Starting;
        taken = TakeLockFile(lock_.dirFd.get(), lock_.name, false, 2000, fd, err);
    }
    if (taken == LockFile::Held) {
        lock_.fd = std::move(fd);
        lock_.exclusive = others_ == Others::None;
        return;
    }
    // Another copy is in its start all the while: this one starts beside it, unlocked.
    if (taken == LockFile::Busy) return;
    if (taken != LockFile::Vanished || others_ != Others::Starting) others_ = Others::Unknown;
    problem_ = LockFileProblem(taken, "the start-up lock " + path, err);
}

void StartLock::Share() {
    // The kernel turns an exclusive lock into a shared one without letting it go.
    if (lock_.fd.valid() && lock_.exclusive && LockOpenFile(lock_.fd.get(), false, false)) lock_.exclusive = false;
}

bool StartLock::TakeAlone() {
    if (!lock_.fd.valid()) return others_ == Others::Unknown || others_ == Others::None;
    if (lock_.exclusive) return true;
    int err = 0;
    switch (LockOpenFile(lock_.fd.get(), true, false, err)) {
        case LockTry::Held: lock_.exclusive = true; return true;
        // A lock that fails to turn exclusive is gone: the copies still in their starts hold theirs.
        case LockTry::Busy: lock_.fd.Reset(); return false;
        case LockTry::Failed: return true;
    }
    return true;
}

int RemoveSettingsDebris(int dirFd, const std::string& fileName) {
    int err = 0;
    const std::string prefix = StaleSettingsPrefix(fileName);
    int removed = 0;
    for (const std::string& name : NamesIn(dirFd, [&](std::string_view n) {
             const std::string name(n);
             return ProcessIdAfter(name, prefix, '.') >= 0 && !IsInPlaceSaveName(name, fileName);
         })) {
        // A name that cannot be removed now is tried again by the next save or start.
        struct stat info {};
        if (OpenOwnFile(dirFd, name, O_PATH, info, err).valid()) removed += UnlinkAt(dirFd, name) == 0;
    }
    return removed;
}

}  // namespace orv
