#include "platform/settings_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace orv {
namespace {

constexpr const char* kInPlaceSuffix = ".in-place";

std::string Why(int error) { return std::strerror(error); }

// A reason, and what more there is to tell after it ("" when nothing).
std::string Joined(const std::string& why, const std::string& more) { return more.empty() ? why : why + "; " + more; }

// "." FileName "." and the id of the process, as a save's own names begin: the id, or -1 when Name
// does not begin so.
long SaverOf(const std::string& name, const std::string& fileName) {
    const std::string prefix = "." + fileName + ".";
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    long pid = 0;
    size_t i = prefix.size();
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        if (i - prefix.size() >= 9) return -1;  // no process id is that long
        pid = pid * 10 + (name[i] - '0');
    }
    return i == prefix.size() || i >= name.size() || name[i] != '.' ? -1 : pid;
}

bool IsInPlaceSaveName(const std::string& name, const std::string& fileName) {
    const long pid = SaverOf(name, fileName);
    return pid >= 0 && name == InPlaceSaveName(fileName, pid);
}

// Writes Bytes as the whole of the open file Fd, from its start, and to the disk: 0 or why not.
int WriteWhole(int fd, std::string_view bytes) {
    if (::lseek(fd, 0, SEEK_SET) < 0) return errno;
    int err = WriteAll(fd, bytes);
    if (err == 0) err = TruncateFd(fd, static_cast<off_t>(bytes.size()));
    if (err == 0) err = SyncFd(fd);
    return err;
}

// Writes Bytes as the whole of the new hidden file, with Mode, durably: 0 or why not.
int WriteNew(const HiddenFile& file, std::string_view bytes, mode_t mode) {
    int err = WriteAll(file.fd(), bytes);
    if (err == 0) err = ModeFd(file.fd(), mode);
    return err == 0 ? Complete(file) : err;
}

// Removes the file Name of the open folder that a failed save leaves: "" when it is gone, else What
// (the kind of file it is), its path, why it stays, and After (what becomes of it).
std::string Unremoved(int dirFd, const std::string& folder, const std::string& name, const std::string& what,
                      const std::string& after) {
    const int err = UnlinkAt(dirFd, name);
    if (err == 0 || err == ENOENT) return {};
    return what + " " + folder + "/" + name + " could not be removed (" + Why(err) + ")" + after;
}

// A new file a failed save leaves unfinished goes at the next save or start, which remove such names.
std::string UnfinishedLeft(int dirFd, const std::string& folder, const std::string& name) {
    return Unremoved(dirFd, folder, name, "its unfinished new file", ", and goes at the next save or start");
}

// The whole new text kept beside a file written in place is written into it by the next start.
std::string KeptLeft(int dirFd, const std::string& folder, const std::string& name) {
    return Unremoved(dirFd, folder, name, "the new text kept beside it as",
                     ", so the next start of Orvendal writes that text into it");
}

bool SameLook(const SettingsAsRead& a, const SettingsAsRead& b) {
    return a.there == b.there && a.dev == b.dev && a.ino == b.ino && a.size == b.size &&
           a.mtime.tv_sec == b.mtime.tv_sec && a.mtime.tv_nsec == b.mtime.tv_nsec;
}

// A save that found the file changed by another program since it read it: nothing was written.
SettingsSave ChangedMeanwhile() {
    SettingsSave save;
    save.changedMeanwhile = true;
    return save;
}

enum class Still { AsRead, Changed, Unknown };

// Whether the file Name of the open folder is still the file the save read, as Read says: the same
// file, size, time of change and bytes (an editor may put back the time of change), all read again;
// Unknown when that cannot be told, Err saying why.
Still StillAsRead(int dirFd, const std::string& name, const SettingsAsRead& read, int& err) {
    struct stat info {};
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        err = errno;
        if (err == ENOENT) return read.there ? Still::Changed : Still::AsRead;
        return Still::Unknown;
    }
    if (!S_ISREG(info.st_mode) || !SameLook(LookOf(info), read)) return Still::Changed;
    const OwnedFd fd = OpenAt(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, err);
    if (!fd.valid()) return err == ENOENT || err == ELOOP ? Still::Changed : Still::Unknown;
    std::string now;
    if (::fstat(fd.get(), &info) != 0 || !SameLook(LookOf(info), read)) return Still::Changed;
    if ((err = ReadWhole(fd.get(), read.bytes.size(), now)) == EFBIG) return Still::Changed;
    if (err != 0) return Still::Unknown;
    return now == read.bytes ? Still::AsRead : Still::Changed;
}

// Writes Bytes into the file Name of the open folder itself, which has other names too: a new file
// would take the place of one name only, and the others would keep the old text. The whole new text
// is kept beside it first, on the disk, so that a save cut off half-way is finished by the next start.
// The file is read just before it is written: changed since the save read it (Read), it is not
// written, and the text kept beside it goes again.
SettingsSave WriteInPlace(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes,
                          const struct stat& before, const SettingsAsRead& read) {
    int err = 0;
    std::string temp;
    const HiddenFile kept = CreateHidden(dirFd, kPartSuffix, 0600, temp, err);
    if (!kept.valid()) return {"no file can be written in its folder (" + Why(err) + ")"};
    const std::string keptName = InPlaceSaveName(name, ::getpid());
    if ((err = WriteNew(kept, bytes, 0600)) != 0 || (err = RenameAt(dirFd, temp, keptName)) != 0)
        return {Joined("the new text could not be written beside it (" + Why(err) + ")",
                       UnfinishedLeft(dirFd, folder, temp))};
    if ((err = SyncFd(dirFd)) != 0)
        return {Joined("the new text could not be written beside it (" + Why(err) + ")",
                       KeptLeft(dirFd, folder, keptName))};
    const OwnedFd file = OpenAt(dirFd, name, O_RDWR | O_NONBLOCK | O_NOCTTY, 0, err);
    if (!file.valid())
        return {Joined("it cannot be written in place (" + Why(err) + ")", KeptLeft(dirFd, folder, keptName))};
    struct stat info {};
    std::string old;
    if (::fstat(file.get(), &info) == 0 && info.st_dev == before.st_dev && info.st_ino == before.st_ino &&
        (err = ReadWhole(file.get(), kSettingsFileBytes, old)) != 0 && err != EFBIG)
        return {Joined("it cannot be read before it is written in place (" + Why(err) + ")",
                       KeptLeft(dirFd, folder, keptName))};
    // Another program saved it since the save read it: what it wrote is merged, never written over.
    if (!S_ISREG(info.st_mode) || !SameLook(LookOf(info), read) || err == EFBIG || old != read.bytes) {
        if (std::string left = KeptLeft(dirFd, folder, keptName); !left.empty()) return {"it changed meanwhile; " + left};
        return ChangedMeanwhile();
    }
    if ((err = WriteWhole(file.get(), bytes)) == 0) return {KeptLeft(dirFd, folder, keptName), true};
    const std::string failed = "it could not be written in place (" + Why(err) + ")";
    if (WriteWhole(file.get(), old) == 0)
        return {Joined(failed + ", and is as it was", KeptLeft(dirFd, folder, keptName))};
    return {failed + "; the next start of Orvendal finishes the save from " + folder + "/" + keptName};
}

enum class Kept { Whole, NotOurs, Unreadable };

// The whole new text a save in place left in the open folder: a regular file of this user, never a
// link, read whole; else why not.
Kept KeptText(int dirFd, const std::string& name, std::string& text, std::string& why) {
    struct stat info {};
    int err = 0;
    const OwnedFd fd = OpenOwnFile(dirFd, name, O_RDONLY, info, err);
    if (!fd.valid()) return err == EPERM || err == ELOOP ? Kept::NotOurs : (why = Why(err), Kept::Unreadable);
    err = ReadWhole(fd.get(), kSettingsFileBytes, text);
    if (err == 0) return Kept::Whole;
    why = err == EFBIG ? "it is " + LargerThanRead() : Why(err);
    return Kept::Unreadable;
}

}  // namespace

std::string LargerThanRead() {
    return "larger than " + std::to_string(kSettingsFileBytes >> 10) + " KB, the most Orvendal reads";
}

std::string SettingsLockName(const std::string& fileName) { return "." + fileName + ".lock"; }

std::string SettingsStartLockName(const std::string& fileName) { return "." + fileName + ".starting"; }

std::string InPlaceSaveName(const std::string& fileName, long pid) {
    return "." + fileName + "." + std::to_string(pid) + kInPlaceSuffix;
}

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

SettingsAsRead LookOf(const struct stat& info) {
    SettingsAsRead look;
    look.there = true;
    look.dev = info.st_dev;
    look.ino = info.st_ino;
    look.size = info.st_size;
    look.mtime = info.st_mtim;
    return look;
}

SettingsSave SaveSettingsFile(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes,
                              const SettingsAsRead& read) {
    struct stat old {};
    const bool exists = ::fstatat(dirFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(old.st_mode)) return {"something that is not a regular file is in its place"};
    if (exists && old.st_nlink > 1) return WriteInPlace(dirFd, folder, name, bytes, old, read);
    int err = 0;
    std::string temp;
    const HiddenFile file = CreateHidden(dirFd, kPartSuffix, 0600, temp, err);
    if (!file.valid()) return {"no file can be written in its folder (" + Why(err) + ")"};
    // The new file is whole on the disk before it takes the old one's place, and the folder is
    // synced after: a power cut finds the one or the other.
    if ((err = WriteNew(file, bytes, exists ? old.st_mode & 0777 : 0600)) != 0)
        return {Joined("the new file could not be written (" + Why(err) + ")", UnfinishedLeft(dirFd, folder, temp))};
    // An editor's save since the read (while the new file was written and synced, which may take a
    // while) is looked for at the last moment before the rename, and never written over.
    switch (StillAsRead(dirFd, name, read, err)) {
        case Still::AsRead: break;
        case Still::Changed:
            // A new file that cannot be removed now goes at the next save or start.
            UnlinkAt(dirFd, temp);
            return ChangedMeanwhile();
        case Still::Unknown:
            return {Joined("it could not be read again just before it was replaced (" + Why(err) + ")",
                           UnfinishedLeft(dirFd, folder, temp))};
    }
    bool placed = false;
    if ((err = PutInPlace(dirFd, temp, name, placed)) == 0) return {{}, true};
    if (placed) return {"its folder could not be written to the disk (" + Why(err) + ")", true};
    return {Joined("the new file could not take the old one's place (" + Why(err) + ")",
                   UnfinishedLeft(dirFd, folder, temp))};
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

CutOffSaves DealWithCutOffSaves(int dirFd, const std::string& folder, const std::string& fileName, bool finish,
                                bool setAside) {
    CutOffSaves saves;
    const auto inPlace = [&](const std::string& n) { return IsInPlaceSaveName(n, fileName); };
    for (const std::string& name : NamesIn(dirFd, inPlace)) {
        std::string text, why;
        const Kept kept = KeptText(dirFd, name, text, why);
        if (kept == Kept::NotOurs) continue;
        if (kept == Kept::Unreadable) {
            std::string to;
            const std::string notMoved = setAside ? PutAside(dirFd, folder, name, fileName, ".unfinished-save", to)
                                                  : "the preferences file is in use";
            saves.told += "A save of the preferences to\n" + folder + "/" + fileName +
                          "\nwas cut off, and the new text it kept could not be read (" + why +
                          "), so the preferences are read from the file as it is. ";
            if (notMoved.empty()) {
                saves.told += "That text is kept in\n" + to;
            } else {
                saves.told +=
                    "That text stays in\n" + folder + "/" + name + "\n(it could not be moved aside: " + notMoved + ")";
                saves.failed = "a save cut off earlier left its text in " + folder + "/" + name +
                               ", which can neither be read (" + why + ") nor moved aside (" + notMoved + ")";
            }
            continue;
        }
        saves.found = true;
        saves.text = std::move(text);
        if (!finish) continue;
        int err = 0;
        const OwnedFd file = OpenAt(dirFd, fileName, O_RDWR | O_NONBLOCK | O_NOCTTY, 0, err);
        struct stat info {};
        if (!file.valid() && err == ENOENT) {
            bool placed = false;
            err = PutInPlace(dirFd, name, fileName, placed);
        } else if (file.valid() && (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))) {
            saves.failed = "something that is not a regular file is in its place";
            return saves;
        } else if (file.valid() && (err = WriteWhole(file.get(), saves.text)) == 0) {
            err = UnlinkAt(dirFd, name);
        }
        if (err != 0) {
            saves.failed =
                "a save cut off earlier could not be finished from " + folder + "/" + name + " (" + Why(err) + ")";
            return saves;
        }
    }
    return saves;
}

int RemoveEarlierSaves(int dirFd, const std::string& fileName) {
    int removed = 0;
    for (const std::string& name : NamesIn(dirFd, [&](const std::string& n) {
             return SaverOf(n, fileName) >= 0 && !IsInPlaceSaveName(n, fileName);
         })) {
        // A name that cannot be removed now is tried again by the next save or start.
        struct stat info {};
        int err = 0;
        if (OpenOwnFile(dirFd, name, O_PATH, info, err).valid()) removed += UnlinkAt(dirFd, name) == 0;
    }
    return removed;
}

}  // namespace orv
