// Files that a process of this program keeps beside the files it writes (a new file growing under
// a hidden name, an old one stepping aside, the journal of a set of files) and how a later process
// tells the leftovers of one that died from the files of one still at work: the writer holds an
// advisory lock (flock) on each such file for as long as it is in flight, and a file is left
// behind only when another process can take that lock itself. The lock belongs to the open file,
// not to a process id: ids repeat across PID namespaces (sandboxed packages, containers), and a
// lock is let go by the kernel when its holder ends, however it ends.
//
// A lock that someone else holds (another copy at work, another user who can read the folder, a
// copy that is stopped) is waited for a bounded time only, never without end.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_calls.h"

namespace orv {

// The process id that Name carries right after Prefix, as decimal digits ended by Stop; -1 when
// Name does not begin with Prefix or no such digits follow.
long ProcessIdAfter(const std::string& name, const std::string& prefix, char stop);

// How a try at a lock ended: held; held by another open file (Busy); or not to be had for any
// other reason (Failed): a file system that keeps no such locks, or one where an exclusive lock
// needs a descriptor open for writing, as a network file system does. A failed lock is never a
// free one.
enum class LockTry { Held, Busy, Failed };

// Takes the advisory lock of the open file or folder Fd, exclusive or shared, waiting for it or
// not; Err says why it Failed. Two opens of one file hold their locks apart, even in one process;
// closing the last descriptor of an open file lets its lock go.
LockTry LockOpenFile(int fd, bool exclusive, bool wait, int& err);
// The same, for a caller to whom a busy lock and a failed one mean the same (leave the file as it
// is): whether it is held.
bool LockOpenFile(int fd, bool exclusive, bool wait);

// How long a lock that another holds is waited for, and what runs meanwhile.
struct LockWait {
    int limitMs = 0;  // 0: tried once
    // Asked between tries (every few milliseconds) with the milliseconds waited so far; false
    // stops the wait (the user cancelled). Empty: the wait runs to its limit.
    std::function<bool(int waitedMs)> keepWaiting;
};
enum class LockState {
    Held,     // the lock is held
    NoLocks,  // the file system keeps no such locks (or refuses this one): worked in unlocked
    Busy,     // another held it all the while
    Stopped,  // the wait was stopped
    NoFile,   // the folder could not be opened
};
// Takes the lock of Fd as LockOpenFile does, trying again until Wait's limit while another holds it;
// Err says why on NoLocks.
LockState LockOpenFileWithin(int fd, bool exclusive, const LockWait& wait, int& err);

// A folder opened and locked (exclusive or shared, waiting as Wait says) while the object lives.
// A file system without such locks, and a folder that may be written but not listed (a drop box),
// leave the folder open but unlocked.
class LockedFolder {
public:
    LockedFolder(const std::string& folder, bool exclusive, const LockWait& wait);  // "" the working folder
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    // The open folder, -1 when it could not be opened or its lock was not taken (State says why).
    int fd() const { return usable() ? fd_.get() : -1; }
    bool usable() const { return state_ == LockState::Held || state_ == LockState::NoLocks; }
    LockState state() const { return state_; }
    int error() const { return err_; }  // why the folder could not be opened

private:
    OwnedFd fd_;
    LockState state_ = LockState::NoFile;
    int err_ = 0;
};

// The names in the open folder DirFd that Wanted takes.
std::vector<std::string> NamesIn(int dirFd, const std::function<bool(std::string_view name)>& wanted);

// Opens Name in the open folder DirFd with Flags (never blocking on a pipe, never through a link):
// a regular file of this user, found as Info; else an invalid descriptor, Err saying why (EPERM:
// something that is not such a file stands there).
OwnedFd OpenOwnFile(int dirFd, const std::string& name, int flags, struct stat& info, int& err);

// Opens Name in the open folder DirFd for reading as OpenOwnFile does, and takes its exclusive
// lock without waiting: a regular file of this user that no writer holds any more (the caller
// keeps the descriptor until it has removed or dealt with the file, which keeps the lock until
// then), else an invalid descriptor.
OwnedFd OpenLeftBehind(int dirFd, const std::string& name);

}  // namespace orv
