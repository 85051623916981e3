#include "platform/file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orv {
namespace {

FileCallHook& Hook() {
    static FileCallHook hook = nullptr;
    return hook;
}

// A signal that keeps interrupting a call is given up on after this many tries.
constexpr int kTriesOnSignal = 100;

// Runs Call (a system call returning -1 and setting errno on failure), asking the hook first and
// making it again while a signal interrupts it: 0 or the errno value of its failure.
template <typename Call>
int Checked(const FileCallAsked& asked, Call call) {
    int err = EINTR;
    for (int attempt = 0; attempt < kTriesOnSignal && err == EINTR; ++attempt) {
        err = Hook() ? Hook()(asked) : 0;
        if (err == 0) err = call() < 0 ? errno : 0;
    }
    return err;
}

int OnName(FileCall call, const std::string& name, auto run) { return Checked({call, name, -1, 0}, run); }

}  // namespace

void SetFileCallHook(FileCallHook hook) { Hook() = hook; }

void OwnedFd::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

OwnedFd OpenAt(int dirFd, const std::string& name, int flags, mode_t mode, int& err) {
    int fd = -1;
    flags |= O_CLOEXEC | O_NOFOLLOW;
    err = Checked({FileCall::Open, name, -1, flags}, [&] {
        fd = ::openat(dirFd, name.c_str(), flags, mode);
        return fd;
    });
    return OwnedFd(err == 0 ? fd : -1);
}

OwnedFd OpenFolder(const std::string& path, int& err) {
    int fd = -1;
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    err = Checked({FileCall::Open, path, -1, flags}, [&] {
        fd = ::open(path.c_str(), flags);
        return fd;
    });
    return OwnedFd(err == 0 ? fd : -1);
}

int LinkAt(int dirFd, const std::string& from, const std::string& to) {
    return OnName(FileCall::Link, from, [&] { return ::linkat(dirFd, from.c_str(), dirFd, to.c_str(), 0); });
}

int CopyAt(int dirFd, const std::string& from, const std::string& to) {
    int err = 0;
    const OwnedFd in = OpenAt(dirFd, from, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, err);
    struct stat info {};
    if (err == 0 && ::fstat(in.get(), &info) != 0) err = errno;
    if (err == 0 && !S_ISREG(info.st_mode)) err = EINVAL;
    if (err != 0) return err;
    const OwnedFd out = OpenAt(dirFd, to, O_WRONLY | O_CREAT | O_EXCL, info.st_mode & 07777, err);
    if (err != 0) return err;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(in.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        err = WriteAll(out.get(), std::string_view(buf, static_cast<size_t>(n)));
        if (err != 0) break;
    }
    if (err == 0) err = SyncFd(out.get());
    // A copy that is not whole is no copy.
    if (err != 0) ::unlinkat(dirFd, to.c_str(), 0);
    return err;
}

int RenameAt(int dirFd, const std::string& from, const std::string& to) {
    return OnName(FileCall::Rename, from, [&] { return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()); });
}

int RenameWithoutReplacingAt(int dirFd, const std::string& from, const std::string& to) {
    const int err = OnName(FileCall::Rename, from, [&] {
        return ::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_NOREPLACE);
    });
    if (err != EINVAL && err != ENOSYS) return err;
    struct stat info {};
    if (::fstatat(dirFd, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return RenameAt(dirFd, from, to);
}

int UnlinkAt(int dirFd, const std::string& name) {
    return OnName(FileCall::Unlink, name, [&] { return ::unlinkat(dirFd, name.c_str(), 0); });
}

int SyncFd(int fd) {
    const int err = Checked({FileCall::Sync, {}, fd, 0}, [&] { return ::fsync(fd); });
    return err == EINVAL || err == EROFS ? 0 : err;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = 0;
        const int err = Checked({FileCall::Write, {}, fd, 0}, [&] {
            n = ::write(fd, bytes.data(), bytes.size());
            return n;
        });
        if (err != 0) return err;
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

int TruncateFd(int fd, off_t length) {
    return Checked({FileCall::Truncate, {}, fd, 0}, [&] { return ::ftruncate(fd, length); });
}

int ModeFd(int fd, mode_t mode) {
    return Checked({FileCall::Mode, {}, fd, static_cast<int>(mode)}, [&] { return ::fchmod(fd, mode); });
}

int CloseFd(OwnedFd& fd) {
    if (!fd.valid()) return 0;
    const int closing = fd.Disown();
    int err = Hook() ? Hook()({FileCall::Close, {}, closing, 0}) : 0;
    if (::close(closing) != 0 && err == 0) err = errno;
    return err == EINTR ? 0 : err;
}

int LockFd(int fd, int how) {
    return Checked({FileCall::Lock, {}, fd, how}, [&] { return ::flock(fd, how); });
}

int ReadWhole(int fd, size_t limit, std::string& text) {
    text.clear();
    char buf[16384];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        text.append(buf, static_cast<size_t>(n));
        at += n;
        if (text.size() > limit) return EFBIG;
    }
}

}  // namespace orv
