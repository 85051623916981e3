#include "platform/settings_debris.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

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

FileLockCall g_lockCall = nullptr;

enum class Locked { Yes, Busy, Failed };

// One try at a lock, never waiting; on Failed errno says why.
Locked TryLock(int fd, int operation) {
    for (;;) {
        if ((g_lockCall ? g_lockCall : ::flock)(fd, operation | LOCK_NB) == 0) return Locked::Yes;
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? Locked::Busy : Locked::Failed;
    }
}

// Whether Fd is still the file Name of the open folder: a holder that let the lock go may have
// removed the lock file since it was opened, and a lock on a removed file locks nothing.
bool StillThere(int dirFd, const std::string& name, int fd) {
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) != 0 || ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int OpenFolder(const std::string& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// Opens the lock file Name of the open folder, made by this program or not used: never through a
// link, and for writing, which an exclusive lock needs on a network file system.
int OpenLockFile(int dirFd, const std::string& name) {
    return ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
}

std::string Why(int error) { return std::strerror(error); }

// How many times a lock file removed by a holder that let it go is made and locked again.
constexpr int kMostOpens = 100;

void CloseIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

void SetFileLockCallForTests(FileLockCall call) { g_lockCall = call; }

HeldLockFile::HeldLockFile(HeldLockFile&& other) noexcept
    : dirFd(std::exchange(other.dirFd, -1)), fd(std::exchange(other.fd, -1)), name(std::move(other.name)),
      exclusive(other.exclusive) {}

HeldLockFile& HeldLockFile::operator=(HeldLockFile&& other) noexcept {
    if (this != &other) {
        Release();
        dirFd = std::exchange(other.dirFd, -1);
        fd = std::exchange(other.fd, -1);
        name = std::move(other.name);
        exclusive = other.exclusive;
    }
    return *this;
}

void HeldLockFile::Release() {
    if (fd >= 0 && exclusive) ::unlinkat(dirFd, name.c_str(), 0);
    CloseIfOpen(fd);
    CloseIfOpen(dirFd);
}

std::vector<std::string> NamesIn(int dirFd, const std::function<bool(const std::string&)>& wanted) {
    std::vector<std::string> names;
    int listFd = ::dup(dirFd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        CloseIfOpen(listFd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
        if (wanted(entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

SettingsLock::SettingsLock(const std::string& folder, const std::string& fileName, Kind kind, int waitMs)
    : path_(folder + "/" + SettingsLockName(fileName)) {
    lock_.name = SettingsLockName(fileName);
    lock_.exclusive = kind == Kind::Exclusive;
    lock_.dirFd = OpenFolder(folder);
    if (lock_.dirFd < 0) {
        problem_ = "its folder cannot be opened (" + Why(errno) + ")";
        return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (int vanished = 0;;) {
        const int fd = OpenLockFile(lock_.dirFd, lock_.name);
        if (fd < 0) {
            problem_ = "its lock file " + path_ + " cannot be made (" + Why(errno) + ")";
            return;
        }
        const Locked locked = TryLock(fd, lock_.exclusive ? LOCK_EX : LOCK_SH);
        const int error = errno;
        if (locked == Locked::Yes && StillThere(lock_.dirFd, lock_.name, fd)) {
            lock_.fd = fd;
            return;
        }
        ::close(fd);
        if (locked == Locked::Failed) {
            problem_ = "its lock file " + path_ + " cannot be locked (" + Why(error) + ")";
            return;
        }
        if (locked == Locked::Yes) {
            // Removed by a holder that let it go: made again, a bounded number of times.
            if (++vanished < kMostOpens) continue;
            problem_ = "its lock file " + path_ + " was removed each time it was locked";
            return;
        }
        if (std::chrono::steady_clock::now() >= until) {
            busy_ = true;
            problem_ = "another copy of Orvendal was saving it all the while";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

StartLock::StartLock(const std::string& folder, const std::string& fileName) {
    lock_.name = SettingsStartLockName(fileName);
    const std::string path = folder + "/" + lock_.name;
    lock_.dirFd = OpenFolder(folder);
    if (lock_.dirFd < 0) {
        others_ = Others::Unknown;
        problem_ = "its folder " + folder + " cannot be opened (" + Why(errno) + ")";
        return;
    }
    // Alone, or beside the others: a copy that holds it alone does so only for a moment, while it
    // reads the settings, so a shared lock is waited for a little.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    for (int vanished = 0;;) {
        const int fd = OpenLockFile(lock_.dirFd, lock_.name);
        if (fd < 0) {
            others_ = Others::Unknown;
            problem_ = "the start-up lock " + path + " cannot be made (" + Why(errno) + ")";
            return;
        }
        const bool tested = others_ == Others::Starting;
        const Locked locked = TryLock(fd, tested ? LOCK_SH : LOCK_EX);
        const int error = errno;
        if (locked == Locked::Yes && StillThere(lock_.dirFd, lock_.name, fd)) {
            lock_.fd = fd;
            lock_.exclusive = !tested;
            return;
        }
        ::close(fd);
        if (locked == Locked::Failed) {
            others_ = Others::Unknown;
            problem_ = "the start-up lock " + path + " cannot be locked (" + Why(error) + ")";
            return;
        }
        if (locked == Locked::Yes) {
            if (++vanished < kMostOpens) continue;
            if (!tested) others_ = Others::Unknown;
            problem_ = "the start-up lock " + path + " was removed each time it was locked";
            return;
        }
        // Another copy is in its start: this one starts beside it, unlocked if it must.
        if (tested && std::chrono::steady_clock::now() >= until) return;
        if (tested) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        others_ = Others::Starting;
    }
}

void StartLock::Share() {
    // The kernel turns an exclusive lock into a shared one without letting it go.
    if (lock_.fd >= 0 && lock_.exclusive && TryLock(lock_.fd, LOCK_SH) == Locked::Yes) lock_.exclusive = false;
}

bool StartLock::TakeAlone() {
    if (lock_.fd < 0) return others_ == Others::Unknown || others_ == Others::None;
    if (lock_.exclusive) return true;
    switch (TryLock(lock_.fd, LOCK_EX)) {
        case Locked::Yes: lock_.exclusive = true; return true;
        // A lock that fails to turn exclusive is gone: the copies still in their starts hold theirs.
        case Locked::Busy: CloseIfOpen(lock_.fd); return false;
        case Locked::Failed: return true;
    }
    return true;
}

int RemoveSettingsDebris(const std::string& folder, const std::string& fileName) {
    const int dirFd = OpenFolder(folder);
    if (dirFd < 0) return 0;
    const std::string prefix = StaleSettingsPrefix(fileName);
    int removed = 0;
    for (const std::string& name : NamesIn(dirFd, [&](const std::string& n) {
             return ProcessIdAfter(n, prefix, '.') >= 0 && !IsInPlaceSaveName(n, fileName);
         })) {
        struct stat info {};
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        removed += ::unlinkat(dirFd, name.c_str(), 0) == 0;
    }
    ::close(dirFd);
    return removed;
}

}  // namespace orv
