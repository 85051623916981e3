// Files that a process of this program keeps beside the files it writes (a new file growing under
// a hidden name, an old one stepping aside, the journal of a set of files) and how a later process
// tells the leftovers of one that died from the files of one still at work: the writer holds an
// advisory lock (flock) on each such file for as long as it is in flight, and a file is left
// behind only when another process can take that lock itself. The lock belongs to the open file,
// not to a process id: ids repeat across PID namespaces (sandboxed packages, containers), and a
// lock is let go by the kernel when its holder ends, however it ends.
#pragma once

#include <string>

namespace orv {

// The process id that Name carries right after Prefix, as decimal digits ended by Stop; -1 when
// Name does not begin with Prefix or no such digits follow.
long ProcessIdAfter(const std::string& name, const std::string& prefix, char stop);

// Takes the advisory lock of the open file or folder Fd, exclusive or shared, waiting for it or
// not. False when another open file holds it (without Wait), or when the file system keeps no such
// locks. Two opens of one file hold their locks apart, even in one process; closing the last
// descriptor of an open file lets its lock go.
bool LockOpenFile(int fd, bool exclusive, bool wait);

// Opens Name in the open folder DirFd for reading without following a link, and takes its
// exclusive lock without waiting: the descriptor of a regular file of this user that no writer
// holds any more (the caller closes it once it has removed or dealt with the file, which keeps
// the lock until then), else -1.
int OpenLeftBehind(int dirFd, const std::string& name);

}  // namespace orv
