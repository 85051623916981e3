#include "platform/settings_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace orv {

using namespace saving;

namespace {

enum class Still { AsRead, Changed, Unknown };

// Whether the file Name of the open folder is still the file the save read, as Read says (the one
// check of platform/file_safety.h: the same file, size and bytes, read again); Unknown when that
// cannot be told, Err saying why.
Still StillAsRead(int dirFd, const std::string& name, const SettingsAsRead& read, int& err) {
    if (!read.there) {
        struct stat info {};
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return Still::Changed;
        err = errno;
        return err == ENOENT ? Still::AsRead : Still::Unknown;
    }
    FileAsWritten file = read.file;
    file.name = name;
    const FileLook look = LookAtFile(dirFd, file);
    if (look.now == FileNow::Written) return Still::AsRead;
    if (look.now != FileNow::Unreadable) return Still::Changed;
    err = look.err;
    return Still::Unknown;
}

}  // namespace

std::string SettingsLockName(const std::string& fileName) { return "." + fileName + ".lock"; }

std::string SettingsStartLockName(const std::string& fileName) { return "." + fileName + ".starting"; }

SettingsLock::SettingsLock(const std::string& folder, const std::string& fileName, Kind kind, const LockWait& wait)
    : LockFile(folder, SettingsLockName(fileName), kind == Kind::Exclusive, wait),
      path_(folder + "/" + SettingsLockName(fileName)) {}

std::string SettingsLock::problem() const { return Problem("its lock file " + path_); }

StartLock::StartLock(const std::string& folder, const std::string& fileName, const LockWait& wait) {
    const std::string name = SettingsStartLockName(fileName);
    // Alone, or beside the others: a copy that holds it alone does so only for a moment, while it
    // reads the settings, so a shared lock is waited for.
    lock_ = LockFile(folder, name, true, {});
    if (lock_.state() == LockState::Busy) {
        others_ = Others::Starting;
        lock_ = LockFile(folder, name, false, wait);
    }
    // Another copy is in its start all the while: this one starts beside it, unlocked.
    if (lock_.held() || lock_.state() == LockState::Busy || lock_.state() == LockState::Stopped) return;
    if (lock_.state() != LockState::Vanished || others_ != Others::Starting) others_ = Others::Unknown;
    problem_ = lock_.Problem("the start-up lock " + folder + "/" + name);
}

bool StartLock::TakeAlone() {
    if (!lock_.held()) return others_ == Others::Unknown || others_ == Others::None;
    // A lock that fails to turn exclusive is gone: the copies still in their starts hold theirs.
    return lock_.TakeExclusive() != LockTry::Busy;
}

namespace {

// What another program wrote into a file the save removed, kept beside Name, as a sentence of the
// save's ("" when nothing was).
std::string KeptAsItWent(const std::string& folder, const std::string& name, const HiddenRemoval& removal,
                         const std::string& which) {
    if (!removal.writtenAsItWent) return {};
    const std::string met = "another program wrote into " + which + " as Orvendal removed it";
    if (removal.notKept.empty()) return met + ", and what that program wrote is kept in " + folder + "/" + removal.keptAs;
    return met + ", and what that program wrote could not be given a name beside " + name + " (" + removal.notKept + ")";
}

// Keeps what stands at the hidden name Temp (another program's save, not the file Orvendal wrote or
// read) beside Name under a name the user sees: the sentence that says where.
std::string KeepWhatCameOut(int dirFd, const std::string& folder, const std::string& temp, const std::string& name) {
    std::string to;
    const std::string notMoved = PutAside(dirFd, folder, temp, name, ".not-saved-over", to);
    const std::string met = "another program saved it at the instant Orvendal put its new text in place";
    if (notMoved.empty()) return met + ", and what that program saved is kept in " + to;
    return met + ", and what that program saved stays in " + folder + "/" + temp +
           " (it could not be given a name beside it: " + notMoved + "); the next start of Orvendal gives it one";
}

// Puts the new file Temp of the open folder (File, holding Bytes) in the place of Name, which holds
// the file the save read (Read), and never over an editor's save made in the last instant: the two are
// exchanged in one step, written down first with both files as they are, so that a kill at any
// instant leaves nothing of another program's where recovery would remove it. The file that came
// out goes only as the file read, and only while no other program holds it open for writing (an
// editor saving in place, which opened it before the exchange); else it goes back under its name,
// and the new file comes out to go the same way, as the file written, and the save merges again.
// Whatever else comes out, or was written into a file as its name went, is kept beside Name and told.
SettingsSave ExchangeIn(int dirFd, const std::string& folder, const std::string& temp, const std::string& name,
                        HiddenFile& file, const std::string& bytes, const SettingsAsRead& read, bool& unsupported) {
    FileAsWritten made;
    made.name = temp;
    made.id = file.id();
    made.size = static_cast<int64_t>(bytes.size());
    made.hash = DigestOf(bytes);
    int err = RecordExchange(dirFd, file, made, name, read.file);
    if (err != 0)
        return {Joined("the new file could not take the old one's place (" + Why(err) + ")",
                       UnfinishedLeft(dirFd, folder, file, temp))};
    // From here no open of the new file is Orvendal's but those the checks below make: an open of
    // another program's is told by the lease they take.
    file.CloseFile();
    err = ExchangeAt(dirFd, temp, name);
    unsupported = err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
    if (unsupported) return {};
    // Removed meanwhile: it does not come back.
    struct stat at {};
    if (err == ENOENT && ::fstatat(dirFd, name.c_str(), &at, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
        UnlinkIfStillAt(dirFd, temp, file.id());
        return ChangedMeanwhile();
    }
    if (err != 0)
        return {Joined("the new file could not take the old one's place (" + Why(err) + ")",
                       UnfinishedLeft(dirFd, folder, file, temp))};
    FileAsWritten cameOut = read.file;
    cameOut.name = temp;
    const HiddenRemoval old = RemoveHiddenIfStill(dirFd, cameOut, name, ".not-saved-over");
    // The file read, gone; or its name could not be removed now, and it goes at the next save or start,
    // as recorded. Either way the save is done once the folder is on the disk.
    if (old.removed || (old.look.now == FileNow::Written && !old.inUse)) {
        SettingsSave saved({KeptAsItWent(folder, name, old, "the file it replaced")}, true);
        if ((err = SyncFd(dirFd)) != 0)
            saved.why = Joined("its folder could not be written to the disk (" + Why(err) + ")", saved.why);
        return saved;
    }
    // Another program's save came out, or the file read as another program writes into it: back
    // under its name, and the new file comes out to go.
    if ((err = ExchangeAt(dirFd, temp, name)) != 0) return {KeepWhatCameOut(dirFd, folder, temp, name), true};
    SettingsSave again = ChangedMeanwhile();
    again.heldOpen = old.inUse;
    const HiddenRemoval ours = RemoveHiddenIfStill(dirFd, made, name, ".not-saved-over");
    if (ours.removed) {
        again.told = KeptAsItWent(folder, name, ours, "Orvendal's new file while it stood in place");
    } else if (ours.inUse || ours.look.now == FileNow::Changed || ours.look.now == FileNow::Other) {
        // The other program saved once more over the new file, or wrote into it, or holds it open to
        // write into it, while it stood in place: what came out now is that program's, and is kept.
        // (One that cannot be read now, or removed, is left to the next save or start, as recorded.)
        again.told = KeepWhatCameOut(dirFd, folder, temp, name);
    }
    return again;
}

}  // namespace

SettingsSave SaveSettingsFile(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes,
                              const SettingsAsRead& read) {
    struct stat old {};
    const bool exists = ::fstatat(dirFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(old.st_mode)) return {"something that is not a regular file is in its place"};
    if (exists && old.st_nlink > 1) return WriteInPlace(dirFd, folder, name, bytes, read);
    int err = 0;
    std::string temp;
    HiddenFile file = CreateHidden(dirFd, kPartSuffix, 0600, temp, err);
    if (!file.valid()) return {"no file can be written in its folder (" + Why(err) + ")"};
    // The new file is whole on the disk before it takes the old one's place, and the folder is
    // synced after: a power cut finds the one or the other.
    if ((err = WriteNew(file, bytes, exists ? old.st_mode & 0777 : 0600)) != 0)
        return {Joined("the new file could not be written (" + Why(err) + ")",
                       UnfinishedLeft(dirFd, folder, file, temp))};
    // An editor's save since the read (while the new file was written and synced, which may take a
    // while) is looked for at the last moment before the new file takes the name, and never written over.
    switch (StillAsRead(dirFd, name, read, err)) {
        case Still::AsRead: break;
        case Still::Changed:
            // A new file that cannot be removed now goes at the next save or start.
            UnlinkIfStillAt(dirFd, temp, file.id());
            return ChangedMeanwhile();
        case Still::Unknown:
            return {Joined("it could not be read again just before it was replaced (" + Why(err) + ")",
                           UnfinishedLeft(dirFd, folder, file, temp))};
    }
    bool placed = false;
    if (!read.there) {
        // No file was there: none put there since is replaced.
        err = RenameWithoutReplacingAt(dirFd, temp, name);
        if (err == EEXIST) {
            UnlinkIfStillAt(dirFd, temp, file.id());
            return ChangedMeanwhile();
        }
        placed = err == 0;
        if (placed) err = SyncFd(dirFd);
    } else {
        bool unsupported = false;
        SettingsSave exchanged = ExchangeIn(dirFd, folder, temp, name, file, bytes, read, unsupported);
        if (!unsupported) return exchanged;
        // A file system that cannot exchange two names: the new file is renamed over the old one.
        err = PutInPlace(dirFd, temp, name, placed);
    }
    if (err == 0) return {{}, true};
    if (placed) return {"its folder could not be written to the disk (" + Why(err) + ")", true};
    return {Joined("the new file could not take the old one's place (" + Why(err) + ")",
                   UnfinishedLeft(dirFd, folder, file, temp))};
}

std::string StartMarkerName(const std::string& fileName) { return "." + fileName + ".launch"; }

namespace {

// The marker's text: a file beside the settings file is the marker only when it holds this.
std::string StartMarkerText(const std::string& fileName) {
    return "A start of Orvendal is under way, or did not finish: " + fileName + " is too large to say so.\n";
}

enum class Beside { None, Marker, Other, Unread };

// What stands at the marker's name beside FileName: nothing, the marker, anything else (a file of the
// user's, a link, a folder), which is not the program's to take or remove, or a file that could not
// be read to tell (Err says why). Kind: what stands there, as the user is told of it.
Beside WhatIsBeside(int dirFd, const std::string& fileName, int& err, std::string* kind = nullptr) {
    const std::string name = StartMarkerName(fileName);
    struct stat info {};
    const bool there = ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (there && kind) *kind = KindOfFile(info.st_mode);
    if (!there) {
        err = errno;
        return err == ENOENT ? Beside::None : Beside::Unread;
    }
    const std::string marker = StartMarkerText(fileName);
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || static_cast<size_t>(info.st_size) != marker.size())
        return Beside::Other;
    const OwnedFd fd = OpenOwnFile(dirFd, name, O_RDONLY, info, err);
    std::string text;
    if (fd.valid()) err = ReadWhole(fd.get(), marker.size(), text);
    if (!fd.valid() || err != 0) return err == EPERM || err == EFBIG ? Beside::Other : Beside::Unread;
    return text == marker ? Beside::Marker : Beside::Other;
}

}  // namespace

bool StartMarkerBeside(int dirFd, const std::string& fileName) {
    int err = 0;
    return WhatIsBeside(dirFd, fileName, err) == Beside::Marker;
}

std::string KeepStartMarkerBeside(int dirFd, const std::string& folder, const std::string& fileName, bool there) {
    const std::string name = StartMarkerName(fileName);
    const std::string path = folder + "/" + name;
    int err = 0;
    std::string kind;
    const Beside beside = WhatIsBeside(dirFd, fileName, err, &kind);
    // Anything else at the marker's name stays as it is: no marker is there to take away, and none can
    // be put there.
    if (beside == Beside::Other)
        return there ? "the start-up marker cannot be kept beside it: " + path +
                           " is " + kind + " that is not Orvendal's marker, and it is left as it is"
                     : std::string();
    if (beside == Beside::Unread)
        return "the start-up marker " + path + " could not be read to tell whether it is Orvendal's (" + Why(err) +
               "), so it is left as it is";
    if ((beside == Beside::Marker) == there) return {};
    if (there) {
        err = WriteNewFile(dirFd, name, StartMarkerText(fileName), 0600);
        if (err == 0) return {};
        // A marker that took its name before a later step failed (the folder's sync) is in place.
        int looked = 0;
        if (WhatIsBeside(dirFd, fileName, looked) == Beside::Marker) return {};
        if (err == EEXIST)
            return "the start-up marker cannot be kept beside it: a file was put at " + path + " meanwhile";
        return "the start-up marker " + path + " could not be written (" + FolderWhy(err) + ")";
    }
    // Gone, the marker says that no start is under way; should the folder not reach the disk, a start
    // after a power cut finds it again and keeps a copy of the preferences aside: nothing is lost.
    if (err = UnlinkAt(dirFd, name); err != 0 && err != ENOENT)
        return "the start-up marker " + path + " could not be removed (" + FolderWhy(err) + ")";
    SyncFd(dirFd);
    return {};
}

}  // namespace orv
