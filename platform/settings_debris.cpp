#include "platform/settings_debris.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/stale_files.h"

namespace orv {

std::string StaleSettingsPrefix(const std::string& fileName) { return "." + fileName + "."; }

std::string SettingsLockName(const std::string& fileName) { return "." + fileName + ".lock"; }

namespace {

// Whether Fd is still the file at Path: a holder that let the lock go may have removed the lock
// file since it was opened, and a lock on a removed file locks nothing.
bool StillThere(int fd, const std::string& path) {
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) != 0 || ::lstat(path.c_str(), &named) != 0) return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

SettingsLock::SettingsLock(const std::string& folder, const std::string& fileName, Kind kind, int waitMs)
    : path_(folder + "/" + SettingsLockName(fileName)), exclusive_(kind == Kind::Exclusive) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Never through a link: a lock file is made here, by this program, or not used.
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            problem_ = "its lock file " + path_ + " cannot be made";
            return;
        }
        if (LockOpenFile(fd, exclusive_, false)) {
            if (StillThere(fd, path_)) {
                fd_ = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) {
            problem_ = "its lock file " + path_ + " cannot be locked";
            return;
        }
        if (std::chrono::steady_clock::now() >= until) {
            problem_ = "another copy of Orvendal was saving it all the while";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

SettingsLock::~SettingsLock() { Release(); }

SettingsLock::SettingsLock(SettingsLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), exclusive_(other.exclusive_),
      problem_(std::move(other.problem_)) {}

SettingsLock& SettingsLock::operator=(SettingsLock&& other) noexcept {
    if (this != &other) {
        Release();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        exclusive_ = other.exclusive_;
        problem_ = std::move(other.problem_);
    }
    return *this;
}

void SettingsLock::Release() {
    if (fd_ < 0) return;
    // Removed while still held, so that a copy waiting for it notices and makes a new one.
    if (exclusive_) ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

int RemoveSettingsDebris(const std::string& folder, const std::string& fileName) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const std::string prefix = StaleSettingsPrefix(fileName);
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (ProcessIdAfter(name, prefix, '.') >= 0) left.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& path : left) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        removed += ::unlink(path.c_str()) == 0;
    }
    return removed;
}

}  // namespace orv
