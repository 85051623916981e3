// The save in place of a settings file with other names (hard links), and what a kill leaves of one
// (platform/settings_in_place.cpp says how); platform/settings_save.h, which uses it, is the settings
// files' door to both.
#pragma once

#include <string>

#include "platform/settings_saving.h"

namespace orv {

// The name under which a save in place of FileName keeps the file as it was and its whole new text.
std::string KeptSaveName(const std::string& fileName);

// What a save in place of FileName that a kill cut off left beside it, as KeptSaveName (anything
// else at that name, or one whose writer still holds it, is left as it is). One whose file is still as
// the save found it, or written part of the way by it, is finished with Finish (the caller holds the
// exclusive settings lock), and until then its text is what the file holds. One whose file changed
// since (by hand, or an editor's file renamed in) or was removed, and one whose bytes no longer match
// the digests it holds, is never written in: with Finish its text goes beside the file as FileName
// ".unfinished-save", and Told says so. One that cannot be read now stays, and Told says so.
struct CutOffSaves {
    bool found = false;  // Text is the whole new text of one left, which the file is to hold
    std::string text;
    std::string told;    // what became of one not written in
    std::string failed;  // why one could not be finished or set aside ("" when none)
};
CutOffSaves DealWithCutOffSaves(int dirFd, const std::string& folder, const std::string& fileName, bool finish);

namespace saving {

// Writes Bytes into the file Name of the open folder itself, which has other names too (a new file
// would take the place of one name only), unless it is no longer as Read says.
SettingsSave WriteInPlace(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes,
                          const SettingsAsRead& read);

}  // namespace saving
}  // namespace orv
