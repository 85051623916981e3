// The settings files' use of the pieces of platform/file_safety.h. A save puts a new file in the
// place of the old one, once it has made sure, at the last moment, that the old one is still the
// file it read (another program may have saved it meanwhile: SettingsAsRead). Where the file system
// can, the two are exchanged in one step, written down first in the folder's ledger with both files
// as they are, and the file that came out goes only as the file read while no other program holds
// it open to write into it: an editor's save made in that last instant goes back under its name and
// the save merges again, and what another program writes into a file as it goes is kept beside as
// FileName ".not-saved-over" and told (RemoveHiddenIfStill); elsewhere the new file is renamed over
// the old one. A file with other names (hard links) is written in place instead
// (platform/settings_in_place.cpp), after its bytes as they are and its whole new text are kept beside
// it, durably, as "." FileName ".in-place-save" with what the file was (identity, size, digest) and
// the new text's digest; while it is written, the kernel keeps other programs from opening it where
// it can (a write lease), and otherwise the save reads it just before it cuts it. The next holder of
// the settings lock finishes a save a kill cut off only while the file is still as that save found it
// (or part written by it); a file changed since stays as it is and the text goes beside it as
// FileName ".unfinished-save", which the start tells. The file keeps its mode. Everything works inside
// the opened folder DirFd (whose path, Folder, the messages name) and follows no link.
// (The save in place is declared in platform/settings_in_place.h; what both saves share, in
// platform/settings_saving.h.)
//
// Two lock files lie beside a settings file. The settings lock ("." FileName ".lock"): exclusive for
// a save and for dealing with what earlier saves left, shared while the file is read. The start-up
// lock ("." FileName ".starting"): every copy of the program holds it from before its start writes
// the start-up marker as begun until it writes it as finished, so that another copy tells a start
// still running from one that never finished. Every lock is taken on a file open for reading and
// writing: on a network file system an exclusive lock needs that.
#pragma once

#include <string>

#include "platform/file_safety.h"
#include "platform/settings_in_place.h"
#include "platform/settings_saving.h"

namespace orv {

std::string SettingsLockName(const std::string& fileName);
std::string SettingsStartLockName(const std::string& fileName);

// The settings lock of FileName in Folder, exclusive or shared, waited for as Wait says.
class SettingsLock : public LockFile {
public:
    enum class Kind { Shared, Exclusive };
    SettingsLock() = default;
    SettingsLock(const std::string& folder, const std::string& fileName, Kind kind, const LockWait& wait);
    SettingsLock(const std::string& folder, const std::string& fileName, Kind kind, int waitMs)
        : SettingsLock(folder, fileName, kind, LockWait{waitMs, {}}) {}
    // Why it is not held ("" when it is), for a message.
    std::string problem() const;

private:
    std::string path_;
};

// The start-up lock of FileName in Folder, tested without waiting.
class StartLock {
public:
    enum class Others { None, Starting, Unknown };
    StartLock() = default;
    // With no other copy in its start this copy holds it alone (and reads the settings file while none
    // can be writing its marker), else beside the others', waiting as Wait says for one that holds it
    // alone for a moment.
    StartLock(const std::string& folder, const std::string& fileName, const LockWait& wait = LockWait{2000, {}});

    Others others() const { return others_; }
    // Why the others could not be told (Others::Unknown).
    const std::string& problem() const { return problem_; }
    // How the wait for the lock ended.
    LockState state() const { return lock_.state(); }
    // Lets other copies begin their starts beside this one.
    void Share() { lock_.Share(); }
    // At the end of this copy's start: whether no other copy is in its start. If so, this copy holds
    // the lock alone until Release, so that none begins one meanwhile; if not, it holds it no more.
    // With no lock to be had, as with a single copy: true.
    bool TakeAlone();
    void Release() { lock_.Release(); }

private:
    LockFile lock_;
    Others others_ = Others::None;
    std::string problem_;
};

// How many times a save reads the file again and merges again while another program keeps saving it
// in the meantime, before it leaves the file as that program left it and says so.
inline constexpr int kSettingsSaveTries = 5;

// Writes Bytes as the whole settings file Name in Folder, keeping its mode, unless the file is no
// longer as Read says, looked at just before the new text takes its place. The caller holds the
// exclusive settings lock of Name.
SettingsSave SaveSettingsFile(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes,
                              const SettingsAsRead& read);

// The start-up marker of a settings file too large to take it is kept beside it, in a small file of its
// own ("." FileName ".launch"): while that file is there and the settings file holds no marker, a
// start is under way or did not finish. The settings file stays byte for byte as the user keeps it,
// and an earlier build reads it as it always did.
std::string StartMarkerName(const std::string& fileName);
// Whether the marker lies beside FileName in the open folder: a regular file of this user that holds
// the marker's text and nothing else. Anything else at that name is not the program's: it is never
// taken for the marker, written over or removed.
bool StartMarkerBeside(int dirFd, const std::string& fileName);
// Puts the marker beside FileName (durably, never over another file), or takes it away: "" when
// done, else why not, naming the marker's file. The caller holds the exclusive settings lock of
// FileName.
std::string KeepStartMarkerBeside(int dirFd, const std::string& folder, const std::string& fileName, bool there);

}  // namespace orv
