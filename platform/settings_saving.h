// What the two ways of saving a settings file share (platform/settings_save.h): the largest file a
// save writes, the file as a save read it, how a save ends, and the few steps and words of both the
// save that puts a new file in the old one's place (platform/settings_save.cpp) and the save in place
// of a file with other names (platform/settings_in_place.cpp).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_safety.h"

namespace orv {

// The largest settings file the program reads, and so the largest a save writes: 1 MB for what a user
// keeps in the file by hand, and 64 KB more, far beyond what the program's own keys take at their
// largest, so that a save of them into a file kept under 1 MB always gives one the next start reads.
// A save that would write more is not made: the file stays as it is, and the save says why.
inline constexpr size_t kSettingsFileBytes = (size_t{1} << 20) + (size_t{1} << 16);
// "larger than ... KB, the most Orvendal reads", for the messages of a file too large.
std::string LargerThanRead();

// A settings file as a save read it under its lock, to merge its changes onto: nothing at its name
// (There false), or a regular file: which file it was, its size and the digest of its bytes (File,
// the one check of platform/file_safety.h), and its bytes. Another program (an editor) holds no lock
// of the program's: just before the save's new text takes the file's place, the file must still be
// so, or the save merges again.
struct SettingsAsRead {
    bool there = false;
    FileAsWritten file;
    std::string bytes;
};
// The file Name whose status is Info, read through that descriptor as Bytes.
SettingsAsRead AsReadOf(const std::string& name, const struct stat& info, std::string bytes);

// How a save of a settings file ended: Why is "" when it was saved; else the file holds its old text,
// or the new one when Saved (something after that failed). ChangedMeanwhile: another program changed
// the file after the save read it, and nothing was written; the save is to be made again from the
// file as it is now.
struct SettingsSave {
    SettingsSave(std::string reason = {}, bool holdsNew = false) : why(std::move(reason)), saved(holdsNew) {}
    std::string why;
    bool saved;
    bool changedMeanwhile = false;
    // Changed meanwhile as far as can be told: the file read was held open for writing by another
    // program as it was to go, so it was kept.
    bool heldOpen = false;
    // What else became of a file another program saved or wrote into as the save went (kept beside
    // the settings file), to be told whatever a save made again ends with ("" when nothing).
    std::string told;
};

namespace saving {

// The words the user is told of an error of a file call.
std::string Why(int error);
// A reason, and what more there is to tell after it ("" when nothing).
std::string Joined(const std::string& why, const std::string& more);
// Writes Bytes as the whole of the new hidden file, with Mode, durably: 0 or why not.
int WriteNew(const HiddenFile& file, std::string_view bytes, mode_t mode);
// Removes the file Name of the open folder that a failed save leaves (the file Id, the save's own):
// "" when it is gone, else What (the kind of file it is), its path, why it stays, and After (what
// becomes of it).
std::string Unremoved(int dirFd, const std::string& folder, const std::string& name, const FileId& id,
                      const std::string& what, const std::string& after);
// A new file a failed save leaves unfinished (File, at the hidden name Name) goes at the next save or
// start, by the ledger it is written down in.
std::string UnfinishedLeft(int dirFd, const std::string& folder, const HiddenFile& file, const std::string& name);
// A save that found the file changed by another program since it read it: nothing was written.
SettingsSave ChangedMeanwhile();

}  // namespace saving
}  // namespace orv
