// The hidden files a save of a settings file makes beside it: the new file, which takes the old
// one's place when complete, the whole new text of a save that writes the file in place, and the
// locks. A process killed during a save leaves them behind. Whether their writer is still at work
// is told by a lock, never by the process id in their names (ids repeat across containers and
// sandboxes): a copy of the program holds the settings lock of the file while it has such files in
// flight, and only a copy that can take that lock itself removes them.
//
// Every lock here is taken on a file opened for reading and writing: on a network file system an
// exclusive lock needs a descriptor open for writing, and one open only for reading never locks.
// A lock that cannot be had for any reason but another holder is said so, never taken as free.
#pragma once

#include <string>

#include "platform/file_calls.h"

namespace orv {

// The start of those names for the settings file FileName ("Orvendal.ini"): "." FileName ".",
// followed by the saving process's id and ".".
std::string StaleSettingsPrefix(const std::string& fileName);

// The name of the lock file of FileName in its folder: "." FileName ".lock".
std::string SettingsLockName(const std::string& fileName);

// The name of the start-up lock of FileName: "." FileName ".starting".
std::string SettingsStartLockName(const std::string& fileName);

// The name under which a save that writes FileName in place keeps the whole new text until it is
// done: "." FileName "." Pid ".in-place".
std::string InPlaceSaveName(const std::string& fileName, long pid);
// Whether Name is such a name of FileName.
bool IsInPlaceSaveName(const std::string& name, const std::string& fileName);

// A lock file in an open folder, and the advisory lock held on it while Fd is open. Let go when it
// goes; the holder of an exclusive lock removes the file first, so that none is left beside the
// settings file and a copy waiting for it notices and makes a new one.
struct HeldLockFile {
    HeldLockFile() = default;
    ~HeldLockFile() { Release(); }
    HeldLockFile(HeldLockFile&& other) noexcept = default;
    HeldLockFile& operator=(HeldLockFile&& other) noexcept;
    HeldLockFile(const HeldLockFile&) = delete;
    HeldLockFile& operator=(const HeldLockFile&) = delete;
    void Release();

    OwnedFd dirFd;
    OwnedFd fd;
    std::string name;
    bool exclusive = false;
};

// An advisory lock (flock) on the lock file of one settings file. Exclusive for a save and for
// the removal of what earlier saves left; shared while the file is read. The lock file is removed
// by the last exclusive holder, so that none is left beside the settings file.
class SettingsLock {
public:
    enum class Kind { Shared, Exclusive };
    SettingsLock() = default;
    // Takes the lock of FileName in Folder, waiting at most WaitMs milliseconds for another holder.
    SettingsLock(const std::string& folder, const std::string& fileName, Kind kind, int waitMs);

    bool held() const { return lock_.fd.valid(); }
    // Not held because another copy of the program held it all the while (rather than because no
    // lock can be had here).
    bool busy() const { return busy_; }
    // Why the lock is not held: "" when it is; else that another copy of the program held it
    // all the while, or that no lock file could be made or locked, and why.
    const std::string& problem() const { return problem_; }
    // The lock file's folder, open (-1 when it could not be opened): the files of the settings file
    // are worked on inside it.
    int folderFd() const { return lock_.dirFd.get(); }
    // Lets the lock go now.
    void Release() { lock_.Release(); }

private:
    HeldLockFile lock_;
    std::string path_;
    bool busy_ = false;
    std::string problem_;
};

// The start-up lock of one settings file: every copy of the program holds it from before its start
// writes the start-up marker as begun until it has written it as finished, so that another copy
// tells a start that is still running from one that never finished. A copy tests it without
// waiting.
class StartLock {
public:
    enum class Others { None, Starting, Unknown };
    StartLock() = default;
    // Tests the start-up lock of FileName in Folder: with no other copy in its start this copy holds
    // it alone (and reads the settings file while none can be writing its marker), else it holds it
    // beside the others'.
    StartLock(const std::string& folder, const std::string& fileName);

    Others others() const { return others_; }
    // Why the others could not be told (Others::Unknown).
    const std::string& problem() const { return problem_; }
    // Lets other copies begin their starts beside this one.
    void Share();
    // At the end of this copy's start: whether no other copy is in its start. If so, this copy
    // holds the lock alone until Release, so that none begins one meanwhile; if not, it holds it no
    // more. With no lock to be had, as with a single copy: true.
    bool TakeAlone();
    void Release() { lock_.Release(); }

private:
    HeldLockFile lock_;
    Others others_ = Others::None;
    std::string problem_;
};

// Removes from the open folder DirFd the files that saves of FileName left behind: regular files
// of this user (never a link or a folder) whose names have the form the saves write, save the
// whole new text of a save in place (the store finishes that save). The caller holds the exclusive
// settings lock of FileName, so no save of any copy has them in flight. Follows no link. Returns
// how many it removed.
int RemoveSettingsDebris(int dirFd, const std::string& fileName);

}  // namespace orv
