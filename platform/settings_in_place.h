// Inside a save of a settings file (platform/settings_save.h): the save in place of a file with other
// names (platform/settings_in_place.cpp), and the few pieces it shares with the save that puts a new
// file in the old one's place (platform/settings_save.cpp). Nothing outside these two files uses it.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/file_safety.h"
#include "platform/settings_save.h"

namespace orv::saving {

// The system's words for an error.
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

// Writes Bytes into the file Name of the open folder itself, which has other names too (a new file
// would take the place of one name only), unless it is no longer as Read says. See
// platform/settings_in_place.cpp.
SettingsSave WriteInPlace(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes,
                          const SettingsAsRead& read);

}  // namespace orv::saving
