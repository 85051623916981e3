#include "platform/file_calls.h"

#include "platform/test_seams.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

namespace orv {
namespace {


// A signal that keeps interrupting a call is given up on after this many tries.
constexpr int kTriesOnSignal = 100;

// Runs Call (a system call returning -1 and setting errno on failure), asking the hook first and
// making it again while a signal interrupts it: 0 or the errno value of its failure.
template <typename Call>
int Checked(const FileCallAsked& asked, Call call) {
    int err = EINTR;
    for (int attempt = 0; attempt < kTriesOnSignal && err == EINTR; ++attempt) {
        const FileCallHook hook = seams::FileCallHookInForce();
        const int verdict = hook ? hook(asked) : 0;
        if (verdict != 0 && (verdict & kActedFlag) == 0) {
            err = verdict;
            continue;
        }
        err = call() < 0 ? errno : 0;
        if (verdict != 0) err = verdict & ~kActedFlag;
    }
    return err;
}

// A rename (or a link, Kept) of From to To that reported Err: 0 when To holds the file From held
// and From holds it no more (still does, for a link), else Err.
int Moved(int dirFd, const std::string& from, const std::string& to, FileId was, bool kept, int err) {
    if (err == 0 || !was.known()) return err;
    const bool fromHolds = FileId::At(dirFd, from).Is(was);
    return FileId::At(dirFd, to).Is(was) && fromHolds == kept ? 0 : err;
}

// The byte of a lock file that a copy of this program locks beside the whole file's lock.
constexpr off_t kMarkByte = 0x4F72;

}  // namespace

FileId FileId::At(int dirFd, const std::string& name) {
    struct stat info {};
    if (name.empty() || ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return Of(info);
}

FileId FileId::OfFd(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? Of(info) : FileId{};
}

const char* FileCallName(FileCall call) {
    static constexpr const char* kNames[] = {"open", "read",   "list",   "make folder", "write", "sync",  "truncate",
                                             "mode", "link",   "rename", "unlink",      "lock",  "lease", "close"};
    static_assert(std::size(kNames) == kFileCallKinds, "a name for each kind of call");
    const auto kind = static_cast<size_t>(call);
    return kind < std::size(kNames) ? kNames[kind] : "?";
}

void OwnedFd::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

namespace {

// Opens Name at DirFd: a descriptor is kept only when the open reports success.
OwnedFd Opened(const FileCallAsked& asked, int dirFd, const std::string& name, int flags, mode_t mode, int& err) {
    OwnedFd fd;
    err = Checked(asked, [&] {
        fd.Reset(::openat(dirFd, name.c_str(), flags, mode));
        return fd.get();
    });
    if (err != 0) fd.Reset();
    return fd;
}

}  // namespace

OwnedFd OpenAt(int dirFd, const std::string& name, int flags, mode_t mode, int& err) {
    flags |= O_CLOEXEC | O_NOFOLLOW;
    const bool made = (flags & O_CREAT) != 0 && !FileId::At(dirFd, name).known();
    OwnedFd fd = Opened({FileCall::Open, name, dirFd, flags}, dirFd, name, flags, mode, err);
    // A file made but said not to be is opened again, as made.
    if (err != 0 && made && FileId::At(dirFd, name).known()) {
        const int again = flags & ~(O_CREAT | O_EXCL | O_TRUNC);
        fd = Opened({FileCall::Open, name, dirFd, again}, dirFd, name, again, 0, err);
    }
    return fd;
}

OwnedFd OpenFolder(const std::string& path, int& err, bool pathOnly) {
    const std::string folder = path.empty() ? "." : path;
    const int flags = (pathOnly ? O_PATH : O_RDONLY) | O_DIRECTORY | O_CLOEXEC;
    return Opened({FileCall::Open, folder, AT_FDCWD, flags}, AT_FDCWD, folder, flags, 0, err);
}

int MakeFolders(const std::string& path) {
    for (size_t end = 1; end <= path.size(); ++end) {
        if (end < path.size() && path[end] != '/') continue;
        const std::string folder = path.substr(0, end);
        struct stat info {};
        const auto isFolder = [&] { return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode); };
        if (isFolder()) continue;
        const int err =
            Checked({FileCall::MakeFolder, folder, AT_FDCWD, 0}, [&] { return ::mkdir(folder.c_str(), 0777); });
        if (err != 0 && !isFolder()) return err == EEXIST ? ENOTDIR : err;
    }
    return 0;
}

int ListNames(int dirFd, std::vector<std::string>& names) {
    std::vector<std::string> found;
    const int err = Checked({FileCall::List, {}, dirFd, 0}, [&] {
        found.clear();
        // A copy of the descriptor for the listing, which owns it; it shares its position with
        // the folder's: from the start.
        OwnedFd copy(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
        DIR* dir = copy.valid() ? ::fdopendir(copy.get()) : nullptr;
        if (!dir) return -1;
        copy.Disown();
        ::rewinddir(dir);
        errno = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") found.emplace_back(name);
            errno = 0;
        }
        const int readErr = errno;
        ::closedir(dir);
        errno = readErr;
        return readErr == 0 ? 0 : -1;
    });
    if (err == 0) names = std::move(found);
    return err;
}

int ReadAt(int fd, char* buf, size_t size, off_t offset, size_t& got) {
    got = 0;
    return Checked({FileCall::Read, {}, fd, 0}, [&] {
        const ssize_t n = ::pread(fd, buf, size, offset);
        got = n > 0 ? static_cast<size_t>(n) : 0;
        return n;
    });
}

int ReadWhole(int fd, size_t limit, std::string& text) {
    std::string whole;
    char buf[65536];
    for (off_t at = 0;;) {
        size_t got = 0;
        if (const int err = ReadAt(fd, buf, sizeof buf, at, got); err != 0) return err;
        if (got == 0) break;
        whole.append(buf, got);
        at += static_cast<off_t>(got);
        if (whole.size() > limit) return EFBIG;
    }
    text = std::move(whole);
    return 0;
}

int LinkAt(int dirFd, const std::string& from, const std::string& to) {
    const FileId was = FileId::At(dirFd, from);
    const int err = Checked({FileCall::Link, from, dirFd, 0, to},
                            [&] { return ::linkat(dirFd, from.c_str(), dirFd, to.c_str(), 0); });
    return Moved(dirFd, from, to, was, true, err);
}

int RenameAt(int dirFd, const std::string& from, const std::string& to) {
    const FileId was = FileId::At(dirFd, from);
    const int err = Checked({FileCall::Rename, from, dirFd, 0, to},
                            [&] { return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()); });
    return Moved(dirFd, from, to, was, false, err);
}

namespace {

// A move of From, the file Was, to To where a rename cannot refuse to replace: a second name, which
// the system never gives over another file, then the first goes.
int LinkThenUnlink(int dirFd, const std::string& from, const std::string& to, const FileId& was) {
    int err = LinkAt(dirFd, from, to);
    // The file under both names already: a move cut off after its second name.
    if (err == EEXIST && FileId::At(dirFd, to).Is(was)) err = 0;
    if (err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK) return kNoMoveWithoutReplacing;
    if (err != 0) return err;
    if ((err = UnlinkAt(dirFd, from)) == 0) return 0;
    // The first name stays: the second goes again, so that the file keeps the one name it had.
    if (FileId::At(dirFd, to).Is(was)) UnlinkAt(dirFd, to);
    return err;
}

}  // namespace

int RenameWithoutReplacingAt(int dirFd, const std::string& from, const std::string& to) {
    const FileId was = FileId::At(dirFd, from);
    const int err = Checked({FileCall::Rename, from, dirFd, RENAME_NOREPLACE, to}, [&] {
        return ::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_NOREPLACE);
    });
    if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) return LinkThenUnlink(dirFd, from, to, was);
    // The file under both names already (a move cut off after its second name): finished.
    if (err == EEXIST && FileId::At(dirFd, to).Is(was)) return UnlinkAt(dirFd, from);
    return Moved(dirFd, from, to, was, false, err);
}

int ExchangeAt(int dirFd, const std::string& a, const std::string& b) {
    const FileId wasA = FileId::At(dirFd, a), wasB = FileId::At(dirFd, b);
    const int err = Checked({FileCall::Rename, a, dirFd, RENAME_EXCHANGE, b}, [&] {
        return ::renameat2(dirFd, a.c_str(), dirFd, b.c_str(), RENAME_EXCHANGE);
    });
    if (err == 0 || !wasA.known() || !wasB.known() || wasA.Is(wasB)) return err;
    // Said to fail, but the two names hold each other's files: done.
    return FileId::At(dirFd, a).Is(wasB) && FileId::At(dirFd, b).Is(wasA) ? 0 : err;
}

int UnlinkAt(int dirFd, const std::string& name) {
    const bool was = FileId::At(dirFd, name).known();
    const int err = Checked({FileCall::Unlink, name, dirFd, 0}, [&] { return ::unlinkat(dirFd, name.c_str(), 0); });
    return err != 0 && was && !FileId::At(dirFd, name).known() ? 0 : err;
}

int UnlinkIfStillAt(int dirFd, const std::string& name, const FileId& id) {
    return FileId::At(dirFd, name).Is(id) ? UnlinkAt(dirFd, name) : 0;
}

OwnedFd OpenUnnamedAt(int dirFd, mode_t mode, int& err) {
    const int flags = O_TMPFILE | O_RDWR | O_CLOEXEC;
    return Opened({FileCall::Open, ".", dirFd, flags}, dirFd, ".", flags, mode, err);
}

int NameUnnamedAt(int fd, int dirFd, const std::string& to) {
    // The unprivileged way to name an unnamed file: its descriptor's path, followed.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const FileId was = FileId::OfFd(fd);
    const int err = Checked({FileCall::Link, {}, fd, 0, to},
                            [&] { return ::linkat(AT_FDCWD, path.c_str(), dirFd, to.c_str(), AT_SYMLINK_FOLLOW); });
    return err != 0 && FileId::At(dirFd, to).Is(was) ? 0 : err;
}

std::string FileCallWhy(int err) {
    if (err == kNoMoveWithoutReplacing)
        return "its file system can neither refuse to replace a file by a rename nor give a file a second name, so "
               "nothing is moved there that could replace another file";
    return std::strerror(err);
}

int SyncFd(int fd) {
    const int err = Checked({FileCall::Sync, {}, fd, 0}, [&] { return ::fsync(fd); });
    if (err == EINVAL || err == EROFS) return 0;
    // A folder open only to work in (one that may be written but not listed) has no descriptor that
    // could sync it: what is done in it is as durable as its file system makes it by itself.
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    const bool onlyToWorkIn = flags >= 0 && (flags & O_PATH) != 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    return err == EBADF && onlyToWorkIn ? 0 : err;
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
    const FileCallHook hook = seams::FileCallHookInForce();
    const int verdict = hook ? hook({FileCall::Close, {}, closing, 0}) : 0;
    int err = ::close(closing) != 0 ? errno : 0;
    if (verdict != 0) err = verdict & ~kActedFlag;
    return err == EINTR ? 0 : err;
}

int LockFd(int fd, int how) {
    return Checked({FileCall::Lock, {}, fd, how}, [&] { return ::flock(fd, how); });
}

int LeaseFd(int fd, int type) {
    // SIGURG is ignored unless a handler is set for it: a break of the lease ends nothing.
    if (type != F_UNLCK) ::fcntl(fd, F_SETSIG, SIGURG);
    return Checked({FileCall::Lease, {}, fd, type}, [&] { return ::fcntl(fd, F_SETLEASE, type); });
}

int MarkFd(int fd) {
    return Checked({FileCall::Lock, {}, fd, 0}, [&] {
        struct flock mark {};
        mark.l_type = F_RDLCK;
        mark.l_whence = SEEK_SET;
        mark.l_start = kMarkByte;
        mark.l_len = 1;
        return ::fcntl(fd, F_OFD_SETLK, &mark);
    });
}

bool MarkedByAnother(int fd) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kMarkByte;
    probe.l_len = 1;
    // A lock of the whole file (as a network file system makes of a flock) marks nothing.
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK && probe.l_start == kMarkByte &&
           probe.l_len == 1;
}

}  // namespace orv
