// The hidden files a save of a settings file makes beside it: the new file, which takes the old
// one's place when complete, the lock and temporary file of the settings writer, all named from
// the new file's name, and a copy made for reading. A process killed during a save leaves them
// behind. Whether their writer is still at work is told by a lock, never by the process id in
// their names (ids repeat across containers and sandboxes): a copy of the program holds the
// settings lock of the file while it has such files in flight, and only a copy that can take that
// lock itself removes them.
#pragma once

#include <string>

namespace orv {

// The start of those names for the settings file FileName ("Orvendal.ini"): "." FileName ".",
// followed by the saving process's id and ".".
std::string StaleSettingsPrefix(const std::string& fileName);

// The name of the lock file of FileName in its folder: "." FileName ".lock".
std::string SettingsLockName(const std::string& fileName);

// An advisory lock (flock) on the lock file of one settings file. Exclusive for a save and for
// the removal of what earlier saves left; shared while a copy for reading is in flight. The lock
// file is removed by the last exclusive holder, so that none is left beside the settings file.
class SettingsLock {
public:
    enum class Kind { Shared, Exclusive };
    SettingsLock() = default;
    // Takes the lock of FileName in Folder, waiting at most WaitMs milliseconds for another holder.
    SettingsLock(const std::string& folder, const std::string& fileName, Kind kind, int waitMs);
    ~SettingsLock();
    SettingsLock(SettingsLock&& other) noexcept;
    SettingsLock& operator=(SettingsLock&& other) noexcept;
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held: "" when it is; else that another copy of the program held it
    // all the while, or that no lock file could be made.
    const std::string& problem() const { return problem_; }
    // Lets the lock go now.
    void Release();

private:
    std::string path_;
    int fd_ = -1;
    bool exclusive_ = false;
    std::string problem_;
};

// Removes from Folder the files that saves of FileName left behind: regular files of this user
// (never a link or a folder) whose names have the form the saves write. The caller holds the
// exclusive settings lock of FileName, so no save of any copy has them in flight. Returns how
// many it removed.
int RemoveSettingsDebris(const std::string& folder, const std::string& fileName);

}  // namespace orv
