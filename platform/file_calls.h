// The system calls that create, move, link, remove, sync and lock the files a process of this
// program keeps in flight (a report file growing beside its place, the old file stepping aside,
// a journal, a note in the settings folder), behind one door. Every result is checked by the
// caller, and a test can make any of these calls fail at the step it chooses, as a failing disk,
// a full one, a busy file or a signal would (SetFileCallHook).
//
// Each call takes names relative to an open folder (or AT_FDCWD), never follows a link where it
// opens or moves, and returns 0 or the errno value of its failure. A call interrupted by a signal
// (EINTR) is made again.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>

namespace orv {

enum class FileCall { Open, Link, Rename, Unlink, Sync, Write, Lock };

// A test's hook, asked before each call with its kind and the name it acts on ("" for a call on a
// descriptor): 0 lets the call run; an errno value makes it fail with that error without running.
// nullptr (the program's own setting): every call runs.
using FileCallHook = int (*)(FileCall call, std::string_view name);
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
// A second name To for the file From, in the same folder.
int LinkAt(int dirFd, const std::string& from, const std::string& to);
// A copy of the file From as the new file To (with From's permission bits), synced: the aside
// copy of a file system that keeps no hard links.
int CopyAt(int dirFd, const std::string& from, const std::string& to);
int RenameAt(int dirFd, const std::string& from, const std::string& to);
int UnlinkAt(int dirFd, const std::string& name);
// Makes the file or folder Fd durable (fsync). A file system that cannot sync counts as done.
int SyncFd(int fd);
// Writes all of Bytes at the file's position.
int WriteAll(int fd, std::string_view bytes);
// flock(Fd, How).
int LockFd(int fd, int how);

}  // namespace orv
