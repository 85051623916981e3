#include "platform/file_calls.h"

#include <fcntl.h>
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
int Checked(FileCall kind, std::string_view name, Call call) {
    int err = EINTR;
    for (int attempt = 0; attempt < kTriesOnSignal && err == EINTR; ++attempt) {
        err = Hook() ? Hook()(kind, name) : 0;
        if (err == 0) err = call() < 0 ? errno : 0;
    }
    return err;
}

}  // namespace

void SetFileCallHook(FileCallHook hook) { Hook() = hook; }

void OwnedFd::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

OwnedFd OpenAt(int dirFd, const std::string& name, int flags, mode_t mode, int& err) {
    int fd = -1;
    err = Checked(FileCall::Open, name, [&] {
        fd = ::openat(dirFd, name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, mode);
        return fd;
    });
    return OwnedFd(err == 0 ? fd : -1);
}

int LinkAt(int dirFd, const std::string& from, const std::string& to) {
    return Checked(FileCall::Link, from,
                   [&] { return ::linkat(dirFd, from.c_str(), dirFd, to.c_str(), 0); });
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
    return Checked(FileCall::Rename, from,
                   [&] { return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()); });
}

int UnlinkAt(int dirFd, const std::string& name) {
    return Checked(FileCall::Unlink, name, [&] { return ::unlinkat(dirFd, name.c_str(), 0); });
}

int SyncFd(int fd) {
    const int err = Checked(FileCall::Sync, {}, [&] { return ::fsync(fd); });
    return err == EINVAL || err == EROFS ? 0 : err;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = 0;
        const int err = Checked(FileCall::Write, {}, [&] {
            n = ::write(fd, bytes.data(), bytes.size());
            return n;
        });
        if (err != 0) return err;
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

int LockFd(int fd, int how) {
    return Checked(FileCall::Lock, {}, [&] { return ::flock(fd, how); });
}

}  // namespace orv
