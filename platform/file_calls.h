// The system calls that create, move, link, remove, sync and lock the files a process of this
// program keeps in flight (a report file growing beside its place, the old file stepping aside,
// a journal, a note in the settings folder, a settings file's new text and its lock), behind one
// door. Every result is checked by the caller, and a test can make any of these calls fail at the
// step it chooses, as a failing disk, a full one, a busy file or a signal would (SetFileCallHook).
//
// Each call takes names relative to an open folder (or AT_FDCWD), never follows a link where it
// opens or moves (but OpenFolder, whose path may lead through links), and returns 0 or the errno
// value of its failure. A call interrupted by a signal (EINTR) is made again.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>

namespace orv {

enum class FileCall { Open, Link, Rename, Unlink, Sync, Write, Lock, Truncate, Mode, Close };
constexpr int kFileCallKinds = 10;

// A call a test's hook is asked about before it runs.
struct FileCallAsked {
    FileCall call;
    std::string_view name;  // the name it acts on; "" for a call on a descriptor
    int fd = -1;            // the descriptor it acts on; -1 for a call on a name
    int flags = 0;          // open's flags, or flock's operation
};

// A test's hook: 0 lets the call run; an errno value makes it fail with that error without
// running. nullptr (the program's own setting): every call runs.
using FileCallHook = int (*)(const FileCallAsked& asked);
void SetFileCallHook(FileCallHook hook);

// An open descriptor owned by one object: closed when the object goes, so no path out of a
// function, an exception included, leaks one.
class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd() { Reset(); }
    OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.fd_, -1));
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes the descriptor held (if any) and holds Fd instead.
    void Reset(int fd = -1);
    // Gives the descriptor up without closing it (something else owns it now).
    int Disown() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

// openat with O_CLOEXEC and O_NOFOLLOW added: the descriptor, or an invalid one with Err set.
OwnedFd OpenAt(int dirFd, const std::string& name, int flags, mode_t mode, int& err);
// The folder at Path, open for listing and syncing (links on the way are followed: a settings
// folder may be a link a dotfile manager made).
OwnedFd OpenFolder(const std::string& path, int& err);
// A second name To for the file From, in the same folder.
int LinkAt(int dirFd, const std::string& from, const std::string& to);
// A copy of the file From as the new file To (with From's permission bits), synced: the aside
// copy of a file system that keeps no hard links.
int CopyAt(int dirFd, const std::string& from, const std::string& to);
int RenameAt(int dirFd, const std::string& from, const std::string& to);
// Renames From to To unless To exists (EEXIST): on a file system that cannot refuse to replace,
// To is looked at first.
int RenameWithoutReplacingAt(int dirFd, const std::string& from, const std::string& to);
int UnlinkAt(int dirFd, const std::string& name);
// Makes the file or folder Fd durable (fsync). A file system that cannot sync counts as done.
int SyncFd(int fd);
// Writes all of Bytes at the file's position.
int WriteAll(int fd, std::string_view bytes);
// Cuts the file Fd to Length bytes.
int TruncateFd(int fd, off_t length);
// Gives the file Fd the permission bits Mode.
int ModeFd(int fd, mode_t mode);
// Closes Fd now, and says whether the close reported an error of the writes before it (as a
// network file system may). The descriptor is gone either way; a close a signal interrupted has
// closed it too, and counts as done.
int CloseFd(OwnedFd& fd);
// flock(Fd, How).
int LockFd(int fd, int how);

// The whole of the open file Fd from its start, up to Limit bytes: 0, EFBIG when it is longer, or
// why it could not be read. (A read leaves nothing half done: no test makes it fail here.)
int ReadWhole(int fd, size_t limit, std::string& text);

}  // namespace orv
