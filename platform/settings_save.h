// Writing a settings file so that a fault leaves it whole: a new file beside it that takes its
// place when complete, or, for a file with other names (hard links), the file itself written in
// place after its whole new text is kept beside it, so that the next read finishes a save a kill
// cut off. The file keeps its mode. And the files set beside it: a copy, or the file moved aside.
// Everything works inside the opened folder DirFd (whose path, Folder, the messages name) and follows
// no link.
#pragma once

#include <sys/types.h>

#include <string>

namespace orv {

// How the reason a save gives begins when the file holds the new text all the same, but something
// after that failed.
inline constexpr const char* kSavedBut = "it holds the new preferences, but ";

// Writes Bytes as the whole settings file Name in Folder, keeping its mode: "" when written, else
// why not; the file then holds its old text, or its new one where the reason begins with
// kSavedBut. The caller holds the exclusive settings lock of Name.
std::string SaveSettingsFile(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes);

// Finishes the saves in place of Name that a kill cut off: the whole new text each kept beside the
// file is written into it (or takes its place, when the file is gone). The caller holds the
// exclusive settings lock of Name, so their writers are gone. "" when none is left, else why one
// could not be finished (it stays for the next try).
std::string FinishInPlaceSaves(int dirFd, const std::string& folder, const std::string& name);
// The whole new text of a save in place of Name cut off half-way, when one is left in the folder.
bool CutOffSaveText(int dirFd, const std::string& name, std::string& text);

// Writes Bytes, with Mode, as a new file beside Name, named Name with Suffix added (then "-2" to
// "-99"), never over another file: "" when written, its path in To; else why not.
std::string WriteBeside(int dirFd, const std::string& folder, const std::string& name, const std::string& suffix,
                        const std::string& bytes, mode_t mode, std::string& to);
// Moves Name aside in its folder, under its name with Suffix added (then "-2" to "-99"), never over
// another file: "" when moved, its new path in To; else why not.
std::string MoveAside(int dirFd, const std::string& folder, const std::string& name, const std::string& suffix,
                      std::string& to);

}  // namespace orv
