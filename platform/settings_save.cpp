#include "platform/settings_save.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/settings_debris.h"

namespace orv {
namespace {

constexpr long long kMostBytes = 1 << 20;  // no settings file the program reads is larger

std::string Why(int error) { return std::strerror(error); }

// A descriptor closed at the end of its scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes it now; false (errno set) when the close reported an error of the writes before.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

int OpenFolder(const std::string& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }


// Writes Bytes as the whole of the open file Fd, and to the disk; false (errno set) when it could not.
bool WriteWhole(int fd, std::string_view bytes) {
    for (off_t at = 0; at < static_cast<off_t>(bytes.size());) {
        const ssize_t n = ::pwrite(fd, bytes.data() + at, bytes.size() - static_cast<size_t>(at), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        at += n;
    }
    return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// A new hidden file beside FileName in the open folder, named as the saves name theirs (with this
// process's id), open for writing; its name in Name.
int CreateHidden(int dirFd, const std::string& fileName, std::string& name) {
    static unsigned serial = 0;
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned n = static_cast<unsigned>(::getpid()) * 2654435761u + ++serial * 40503u + static_cast<unsigned>(attempt);
        std::string tail;
        for (int k = 0; k < 6; ++k, n /= 62) tail += letters[n % 62];
        name = StaleSettingsPrefix(fileName) + std::to_string(::getpid()) + "." + tail;
        const int fd = ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The names of the saves in place of FileName left in the open folder.
std::vector<std::string> InPlaceSavesIn(int dirFd, const std::string& fileName) {
    std::vector<std::string> names =
        NamesIn(dirFd, [&](const std::string& name) { return IsInPlaceSaveName(name, fileName); });
    std::sort(names.begin(), names.end());
    return names;
}

// The whole new text a save in place left in the open folder (a regular file of this user, never a
// link); false when there is none.
bool InPlaceText(int dirFd, const std::string& name, std::string& text) {
    Fd fd(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    return fd.ok() && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
           ReadWhole(fd.get(), static_cast<size_t>(kMostBytes), text);
}

// Writes Bytes into the file Name of the open folder itself, which has other names too: a new file
// would take the place of one name only, and the others would keep the old text. The whole new
// text is kept beside it first, so that a save cut off half-way is finished by the next start.
// "" when written, else why not.
std::string WriteInPlace(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes,
                         const struct stat& before) {
    std::string temp;
    Fd kept(CreateHidden(dirFd, name, temp));
    if (!kept.ok()) return "no file can be written in its folder (" + Why(errno) + ")";
    const std::string keptName = InPlaceSaveName(name, ::getpid());
    if (!WriteWhole(kept.get(), bytes) || !kept.Close() ||
        ::renameat(dirFd, temp.c_str(), dirFd, keptName.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(dirFd, temp.c_str(), 0);
        return "the new text could not be written beside it (" + Why(error) + ")";
    }
    const auto dropKept = [&] { ::unlinkat(dirFd, keptName.c_str(), 0); };
    Fd file(::openat(dirFd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!file.ok()) {
        const int error = errno;
        dropKept();
        return "it cannot be written in place (" + Why(error) + ")";
    }
    if (::fstat(file.get(), &info) != 0 || info.st_dev != before.st_dev || info.st_ino != before.st_ino) {
        dropKept();
        return "it changed while it was being saved";
    }
    std::string old;
    if (!ReadWhole(file.get(), static_cast<size_t>(kMostBytes), old)) {
        const int error = errno;
        dropKept();
        return "it cannot be read before it is written in place (" + Why(error) + ")";
    }
    if (WriteWhole(file.get(), bytes)) {
        dropKept();
        return {};
    }
    const int error = errno;
    if (WriteWhole(file.get(), old)) {
        dropKept();
        return "it could not be written in place (" + Why(error) + "), and is as it was";
    }
    return "it could not be written in place (" + Why(error) + "); the next start of Orvendal finishes the save from " +
           folder + "/" + keptName;
}

// The names beside a file set aside: Name with Suffix, then with "-2" to "-99" added.
std::string AsideName(const std::string& name, const std::string& suffix, int n) {
    std::string aside = name + suffix;
    if (n > 1) aside.append("-").append(std::to_string(n));
    return aside;
}
constexpr int kAsideNames = 99;

// Renames From to To in the open folder unless To exists; errno says why not.
bool MoveWithoutReplacing(int dirFd, const std::string& from, const std::string& to) {
    if (::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot refuse to replace: the name is looked at first.
    struct stat info {};
    if (::fstatat(dirFd, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()) == 0;
}

}  // namespace

bool ReadWhole(int fd, size_t limit, std::string& text) {
    text.clear();
    char buf[16384];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        text.append(buf, static_cast<size_t>(n));
        at += n;
        if (text.size() > limit) {
            errno = EFBIG;
            return false;
        }
    }
}

// Into a new file beside it, which then takes the old file's place, or into the file itself when it
// has other names.
std::string SaveSettingsFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    const Fd dir(OpenFolder(folder));
    if (!dir.ok()) return "its folder cannot be opened (" + Why(errno) + ")";
    struct stat old {};
    const bool exists = ::fstatat(dir.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(old.st_mode)) return "something that is not a regular file is in its place";
    if (exists && old.st_nlink > 1) return WriteInPlace(dir.get(), folder, name, bytes, old);
    std::string temp;
    Fd fd(CreateHidden(dir.get(), name, temp));
    if (!fd.ok()) return "no file can be written in its folder (" + Why(errno) + ")";
    const mode_t mode = exists ? old.st_mode & 0777 : 0600;
    if (!WriteWhole(fd.get(), bytes) || ::fchmod(fd.get(), mode) != 0 || !fd.Close()) {
        const int error = errno;
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return "the new file could not be written (" + Why(error) + ")";
    }
    if (::renameat(dir.get(), temp.c_str(), dir.get(), name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return "the new file could not take the old one's place (" + Why(error) + ")";
    }
    return {};
}

void FinishInPlaceSaves(const std::string& folder, const std::string& fileName) {
    const Fd dir(OpenFolder(folder));
    if (!dir.ok()) return;
    for (const std::string& name : InPlaceSavesIn(dir.get(), fileName)) {
        std::string text;
        if (!InPlaceText(dir.get(), name, text)) continue;
        Fd file(::openat(dir.get(), fileName.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat info {};
        if (!file.ok() && errno == ENOENT) {
            ::renameat(dir.get(), name.c_str(), dir.get(), fileName.c_str());
        } else if (file.ok() && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && WriteWhole(file.get(), text)) {
            ::unlinkat(dir.get(), name.c_str(), 0);
        }
    }
}


bool CutOffSaveText(const std::string& folder, const std::string& name, std::string& text) {
    const Fd dir(OpenFolder(folder));
    bool found = false;
    if (dir.ok())
        for (const std::string& kept : InPlaceSavesIn(dir.get(), name)) found = InPlaceText(dir.get(), kept, text) || found;
    return found;
}


std::string WriteBeside(const std::string& folder, const std::string& name, const std::string& suffix,
                        const std::string& bytes, mode_t mode, std::string& to) {
    const Fd dir(OpenFolder(folder));
    if (!dir.ok()) return Why(errno);
    for (int n = 1; n <= kAsideNames; ++n) {
        const std::string beside = AsideName(name, suffix, n);
        Fd fd(::openat(dir.get(), beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.ok() && errno == EEXIST) continue;
        if (!fd.ok()) return Why(errno);
        if (!WriteWhole(fd.get(), bytes) || ::fchmod(fd.get(), mode) != 0 || !fd.Close()) {
            const int error = errno;
            ::unlinkat(dir.get(), beside.c_str(), 0);
            return Why(error);
        }
        to = folder + "/" + beside;
        return {};
    }
    return "every name for it beside it is taken";
}

std::string MoveAside(const std::string& folder, const std::string& name, const std::string& suffix, std::string& to) {
    const Fd dir(OpenFolder(folder));
    if (!dir.ok()) return Why(errno);
    for (int n = 1; n <= kAsideNames; ++n) {
        const std::string beside = AsideName(name, suffix, n);
        if (MoveWithoutReplacing(dir.get(), name, beside)) {
            to = folder + "/" + beside;
            return {};
        }
        if (errno != EEXIST) return Why(errno);
    }
    return "every name for it beside it is taken";
}

}  // namespace orv
