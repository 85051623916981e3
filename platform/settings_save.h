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
//
// Two lock files lie beside a settings file. The settings lock ("." FileName ".lock"): exclusive for
// a save and for dealing with what earlier saves left, shared while the file is read. The start-up
// lock ("." FileName ".starting"): every copy of the program holds it from before its start writes
// the start-up marker as begun until it writes it as finished, so that another copy tells a start
// still running from one that never finished. Every lock is taken on a file open for reading and
// writing: on a network file system an exclusive lock needs that.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <string>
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

std::string SettingsLockName(const std::string& fileName);
std::string SettingsStartLockName(const std::string& fileName);
// The name under which a save in place of FileName keeps the file as it was and its whole new text.
std::string KeptSaveName(const std::string& fileName);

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

// How many times a save reads the file again and merges again while another program keeps saving it
// in the meantime, before it leaves the file as that program left it and says so.
inline constexpr int kSettingsSaveTries = 5;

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
// Writes Bytes as the whole settings file Name in Folder, keeping its mode, unless the file is no
// longer as Read says, looked at just before the new text takes its place. The caller holds the
// exclusive settings lock of Name.
SettingsSave SaveSettingsFile(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes,
                              const SettingsAsRead& read);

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
