// The hidden files a save of a settings file makes beside it: the new file, which takes the old
// one's place when complete, and the lock and temporary file of the settings writer, all named
// from the new file's name. A process killed during a save leaves them behind; their names carry
// its process id, so a later start can tell them from those of a save still under way.
#pragma once

#include <string>

namespace orv {

// The start of those names for the settings file FileName ("Orvendal.ini"): "." FileName ".",
// followed by the saving process's id and ".".
std::string StaleSettingsPrefix(const std::string& fileName);

// Removes from Folder the files that saves of FileName by processes that have ended left behind.
// Returns how many it removed.
int RemoveStaleSettingsFiles(const std::string& folder, const std::string& fileName);

}  // namespace orv
