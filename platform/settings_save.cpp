#include "platform/settings_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace orv {
namespace {

// Earlier builds kept the new text of a save in place as "." FileName "." Pid ".in-place", the text
// alone, with nothing of the file as it was.
constexpr const char* kEarlierInPlaceSuffix = ".in-place";
// This build keeps it as "." FileName ".in-place-save" (no process id, which earlier builds would take
// for their own): the first line says it is this program's, the second what the file was when the
// save began (device, inode, size, digest) and the new text's size; then the file's bytes as they
// were, then the new text.
constexpr const char* kKeptSuffix = ".in-place-save";
constexpr std::string_view kKeptMark = "Orvendal: a save in place, the file as it was and its new text\n";
// What a text kept from a cut-off save is given as a name beside the file, when it is not written in.
constexpr const char* kUnfinishedReason = ".unfinished-save";

std::string Why(int error) { return std::strerror(error); }

// A reason, and what more there is to tell after it ("" when nothing).
std::string Joined(const std::string& why, const std::string& more) { return more.empty() ? why : why + "; " + more; }

// Whether Text is a decimal number written as the program writes one: digits, no leading zero, at
// most MaxDigits of them.
bool Number(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits || (text.size() > 1 && text[0] == '0')) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "." FileName "." and a process id "." as the names of earlier builds' saves begin: the id, and in
// Rest what follows it; -1 when Name does not begin so.
long SaverOf(const std::string& name, const std::string& fileName, std::string_view* rest = nullptr) {
    const std::string prefix = "." + fileName + ".";
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    const size_t dot = name.find('.', prefix.size());
    if (dot == std::string::npos) return -1;
    const std::string_view id = std::string_view(name).substr(prefix.size(), dot - prefix.size());
    if (!Number(id, 9)) return -1;  // no process id is that long
    if (rest) *rest = std::string_view(name).substr(dot + 1);
    return std::strtol(std::string(id).c_str(), nullptr, 10);
}

bool IsEarlierInPlaceName(const std::string& name, const std::string& fileName) {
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

// The text kept beside a file written in place (FileName) is dealt with by the next start as any a
// kill left: written in only where the file is still as this save found it.
std::string KeptLeft(int dirFd, const std::string& folder, const std::string& fileName, const std::string& kept) {
    return Unremoved(dirFd, folder, kept, "the new text kept beside it as",
                     "; the next start of Orvendal removes it where the file holds that text, writes it in where the "
                     "file is as this save found it, and else keeps it as " + fileName + kUnfinishedReason);
}

// A save that found the file changed by another program since it read it: nothing was written.
SettingsSave ChangedMeanwhile() {
    SettingsSave save;
    save.changedMeanwhile = true;
    return save;
}

// ---- The text a save in place keeps beside the file ----------------------------------------------

// The whole of what a save in place keeps beside the file: the file as the save began (Before, its
// bytes Old) and the new text.
std::string KeptRecord(const FileAsWritten& before, std::string_view old, std::string_view text) {
    std::string record(kKeptMark);
    record += std::to_string(static_cast<unsigned long long>(before.id.dev)) + " " +
              std::to_string(static_cast<unsigned long long>(before.id.ino)) + " " + std::to_string(before.size) + " " +
              std::to_string(before.hash) + " " + std::to_string(text.size()) + "\n";
    record.append(old).append(text);
    return record;
}

// What a save in place kept, read back: the file as the save began, its bytes then, and the new
// text. Recorded is false for an earlier build's, which kept the new text alone.
struct KeptSave {
    bool recorded = false;
    FileAsWritten before;
    std::string old;
    std::string text;
};

// Reads Record, kept beside FileName: false when it is not one this program wrote, to the byte.
bool ParseKept(std::string_view record, const std::string& fileName, KeptSave& kept) {
    if (!record.starts_with(kKeptMark)) return false;
    record.remove_prefix(kKeptMark.size());
    const size_t end = record.find('\n');
    if (end == std::string_view::npos || end > 100) return false;
    std::vector<std::string_view> fields;
    for (std::string_view line = record.substr(0, end);;) {
        const size_t space = line.find(' ');
        fields.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    if (fields.size() != 5 || !std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return Number(f, 20); }))
        return false;
    const auto number = [](std::string_view f) { return std::strtoull(std::string(f).c_str(), nullptr, 10); };
    record.remove_prefix(end + 1);
    const unsigned long long oldSize = number(fields[2]), newSize = number(fields[4]);
    if (oldSize > kSettingsFileBytes || newSize > kSettingsFileBytes || record.size() != oldSize + newSize) return false;
    kept.recorded = true;
    kept.before.name = fileName;
    kept.before.id = {static_cast<dev_t>(number(fields[0])), static_cast<ino_t>(number(fields[1]))};
    kept.before.size = static_cast<int64_t>(oldSize);
    kept.before.hash = number(fields[3]);
    kept.old = record.substr(0, oldSize);
    kept.text = record.substr(oldSize);
    return DigestOf(kept.old) == kept.before.hash;
}

// Whether File holds what a write of Text over Old from its start leaves when it is cut off: Text's
// first bytes, then Old's from there on (the length Old's, or, past Old's end, as far as Text went).
bool WrittenPartly(std::string_view file, std::string_view old, std::string_view text) {
    size_t same = 0;
    while (same < file.size() && same < text.size() && file[same] == text[same]) ++same;
    if (file.size() > old.size()) return file.size() <= text.size() && same == file.size();
    if (file.size() != old.size()) return false;
    size_t from = file.size();
    while (from > 0 && file[from - 1] == old[from - 1]) --from;
    return from <= same;
}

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

// Keeps Text, the new text of a save in place of FileName that was not written in, beside the file
// under a name the user sees: "" when done, its path in To; else why not.
std::string KeepUnfinished(int dirFd, const std::string& folder, const std::string& fileName, const std::string& text,
                           std::string& to) {
    return WriteAside(dirFd, folder, fileName, kUnfinishedReason, text, 0600, to);
}

// Writes Bytes into the file Name of the open folder itself, which has other names too: a new file
// would take the place of one name only, and the others would keep the old text. The file is opened
// and checked to be the file the save read (Read); its bytes then and the whole new text are kept
// beside it first, on the disk, so that the next start finishes a save cut off half-way, and only
// while the file is still as this save found it. It is checked again just before it is written, and
// read back after: another program that wrote into it meanwhile is told, never taken for a save.
SettingsSave WriteInPlace(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes,
                          const SettingsAsRead& read) {
    int err = 0;
    const OwnedFd file = OpenAt(dirFd, name, O_RDWR | O_NONBLOCK | O_NOCTTY, 0, err);
    // Removed, or replaced by a link, since it was read: merged again.
    if (!file.valid() && (err == ENOENT || err == ELOOP)) return ChangedMeanwhile();
    if (!file.valid()) return {"it cannot be written in place (" + Why(err) + ")"};
    FileAsWritten before = read.file;
    before.name = name;
    // Another program saved it since the save read it: what it wrote is merged, never written over.
    FileLook look = LookAtOpenFile(dirFd, file.get(), before);
    if (look.now == FileNow::Unreadable)
        return {"it cannot be read before it is written in place (" + Why(look.err) + ")"};
    if (look.now != FileNow::Written) return ChangedMeanwhile();
    std::string temp;
    const HiddenFile kept = CreateHidden(dirFd, kPartSuffix, 0600, temp, err);
    if (!kept.valid()) return {"no file can be written in its folder (" + Why(err) + ")"};
    const std::string keptName = KeptSaveName(name);
    if ((err = WriteNew(kept, KeptRecord(before, read.bytes, bytes), 0600)) == 0)
        err = RenameWithoutReplacingAt(dirFd, temp, keptName);
    if (err == EEXIST)
        return {Joined("its new text cannot be kept beside it: " + folder + "/" + keptName +
                           " stands in the way (what an earlier save kept that could not be read, or a file Orvendal "
                           "did not write), and it is left as it is",
                       UnfinishedLeft(dirFd, folder, temp))};
    if (err != 0)
        return {Joined("the new text could not be written beside it (" + Why(err) + ")",
                       UnfinishedLeft(dirFd, folder, temp))};
    if ((err = SyncFd(dirFd)) != 0)
        return {Joined("the new text could not be written beside it (" + Why(err) + ")",
                       KeptLeft(dirFd, folder, name, keptName))};
    // The last look before the write.
    look = LookAtOpenFile(dirFd, file.get(), before);
    if (look.now == FileNow::Unreadable)
        return {Joined("it cannot be read before it is written in place (" + Why(look.err) + ")",
                       KeptLeft(dirFd, folder, name, keptName))};
    if (look.now != FileNow::Written) {
        if (std::string left = KeptLeft(dirFd, folder, name, keptName); !left.empty())
            return {"it changed meanwhile; " + left};
        return ChangedMeanwhile();
    }
    if ((err = WriteWhole(file.get(), bytes)) != 0) {
        const std::string failed = "it could not be written in place (" + Why(err) + ")";
        if (WriteWhole(file.get(), read.bytes) == 0)
            return {Joined(failed + ", and is as it was", KeptLeft(dirFd, folder, name, keptName))};
        return {failed + "; the next start of Orvendal finishes the save from " + folder + "/" + keptName};
    }
    // Read back: another program writing into the file at the same instant leaves other bytes.
    FileAsWritten written = before;
    written.size = static_cast<int64_t>(bytes.size());
    written.hash = DigestOf(bytes);
    look = LookAtOpenFile(dirFd, file.get(), written);
    if (look.now == FileNow::Written) return {KeptLeft(dirFd, folder, name, keptName), true};
    // Written whole, but not read back: the next start checks it against the text kept beside it.
    if (look.now == FileNow::Unreadable)
        return {"it could not be read back after it was written in place, to check that no other program wrote "
                "into it at the same time (" + Why(look.err) + "); the next start of Orvendal checks it against " +
                folder + "/" + keptName,
                true};
    std::string to;
    const std::string notKept = KeepUnfinished(dirFd, folder, name, bytes, to);
    const std::string met = "another program wrote into it while Orvendal wrote into it in place, so it holds what "
                            "the two wrote at the same time and may hold neither text whole; ";
    if (notKept.empty()) {
        UnlinkAt(dirFd, keptName);
        return {met + "Orvendal's new text is kept in " + to};
    }
    return {met + "Orvendal's new text stays in " + folder + "/" + keptName + " (it could not be given a name beside " +
            name + ": " + notKept + ")"};
}

// ---- What a cut-off save left ---------------------------------------------------------------------

enum class Kept { Ours, NotOurs, Busy, Unreadable };

// The text a save in place left in the open folder under Name (Earlier: an earlier build's name), open
// as Fd and its lock taken: a regular file of this user with one name, never a link, read whole, and
// one this program wrote (its record read to the byte, for this build's); Busy while its writer holds
// it; else why not.
Kept ReadKept(int dirFd, const std::string& name, const std::string& fileName, bool earlier, OwnedFd& fd,
              KeptSave& kept, std::string& why) {
    struct stat info {};
    int err = 0;
    fd = OpenOwnFile(dirFd, name, O_RDONLY, info, err);
    if (!fd.valid()) return err == EPERM || err == ELOOP ? Kept::NotOurs : (why = Why(err), Kept::Unreadable);
    if (info.st_nlink != 1) return Kept::NotOurs;
    if (LockOpenFile(fd.get(), true, false, err) == LockTry::Busy) return Kept::Busy;
    std::string record;
    err = ReadWhole(fd.get(), earlier ? kSettingsFileBytes : 2 * kSettingsFileBytes + kKeptMark.size() + 128, record);
    if (err == EFBIG && !earlier) return Kept::NotOurs;
    if (err != 0) {
        why = err == EFBIG ? "it is " + LargerThanRead() : Why(err);
        return Kept::Unreadable;
    }
    if (!earlier) return ParseKept(record, fileName, kept) ? Kept::Ours : Kept::NotOurs;
    kept.text = std::move(record);
    return Kept::Ours;
}

// What the settings file is, against what a save cut off kept: still as that save began, or written
// part of the way by it (the save is to be finished); holding its new text (finished); changed since
// by another program or by hand, which an earlier build's save cannot tell (Changed); removed (Gone);
// or not to be read (Err says why).
enum class FileState { AsBegun, WrittenPart, Finished, Changed, Gone, Unreadable };

FileState StateOf(int dirFd, int fd, const KeptSave& kept, int& err) {
    std::string now;
    if (!kept.recorded) {
        err = ReadWhole(fd, kSettingsFileBytes, now);
        if (err != 0 && err != EFBIG) return FileState::Unreadable;
        return err == 0 && now == kept.text ? FileState::Finished : FileState::Changed;
    }
    const FileLook look = LookAtOpenFile(dirFd, fd, kept.before);
    switch (look.now) {
        case FileNow::Written: return FileState::AsBegun;
        case FileNow::Gone: return FileState::Gone;
        case FileNow::Unreadable: err = look.err; return FileState::Unreadable;
        case FileNow::Changed: break;
        default: return FileState::Changed;
    }
    err = ReadWhole(fd, kSettingsFileBytes, now);
    if (err == EFBIG) return FileState::Changed;
    if (err != 0) return FileState::Unreadable;
    if (now == kept.text) return FileState::Finished;
    return WrittenPartly(now, kept.old, kept.text) ? FileState::WrittenPart : FileState::Changed;
}

}  // namespace

std::string LargerThanRead() {
    return "larger than " + std::to_string(kSettingsFileBytes >> 10) + " KB, the most Orvendal reads";
}

std::string SettingsLockName(const std::string& fileName) { return "." + fileName + ".lock"; }

std::string SettingsStartLockName(const std::string& fileName) { return "." + fileName + ".starting"; }

std::string InPlaceSaveName(const std::string& fileName, long pid) {
    return "." + fileName + "." + std::to_string(pid) + kEarlierInPlaceSuffix;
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


std::string KeptSaveName(const std::string& fileName) { return "." + fileName + kKeptSuffix; }

SettingsAsRead AsReadOf(const std::string& name, const struct stat& info, std::string bytes) {
    SettingsAsRead read;
    read.there = true;
    read.file = FileAsRead(name, info, bytes);
    read.bytes = std::move(bytes);
    return read;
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
                       UnfinishedLeft(dirFd, folder, temp))};
    // From here no open of the new file is Orvendal's but those the checks below make: an open of
    // another program's is told by the lease they take.
    file.CloseFile();
    err = ExchangeAt(dirFd, temp, name);
    unsupported = err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
    if (unsupported) return {};
    // Removed meanwhile: it does not come back.
    struct stat at {};
    if (err == ENOENT && ::fstatat(dirFd, name.c_str(), &at, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
        UnlinkAt(dirFd, temp);
        return ChangedMeanwhile();
    }
    if (err != 0)
        return {Joined("the new file could not take the old one's place (" + Why(err) + ")",
                       UnfinishedLeft(dirFd, folder, temp))};
    FileAsWritten cameOut = read.file;
    cameOut.name = temp;
    const HiddenRemoval old = RemoveHiddenIfStill(dirFd, cameOut, name, ".not-saved-over");
    if (old.removed) {
        SettingsSave saved({KeptAsItWent(folder, name, old, "the file it replaced")}, true);
        if ((err = SyncFd(dirFd)) != 0)
            saved.why = Joined("its folder could not be written to the disk (" + Why(err) + ")", saved.why);
        return saved;
    }
    // The file read, but its name could not be removed now: it goes at the next save or start, as
    // recorded.
    if (old.look.now == FileNow::Written && !old.inUse) return {{}, true};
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
        return {Joined("the new file could not be written (" + Why(err) + ")", UnfinishedLeft(dirFd, folder, temp))};
    // An editor's save since the read (while the new file was written and synced, which may take a
    // while) is looked for at the last moment before the new file takes the name, and never written over.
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
    if (!read.there) {
        // No file was there: none put there since is replaced.
        err = RenameWithoutReplacingAt(dirFd, temp, name);
        if (err == EEXIST) {
            UnlinkAt(dirFd, temp);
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
    const std::string path = folder + "/" + fileName;
    const std::string keptName = KeptSaveName(fileName);
    const auto cutOff = [&](const std::string& n) { return n == keptName || IsEarlierInPlaceName(n, fileName); };
    for (const std::string& name : NamesIn(dirFd, cutOff)) {
        const bool earlier = name != keptName;
        OwnedFd keptFd;
        KeptSave kept;
        std::string why;
        const Kept read = ReadKept(dirFd, name, fileName, earlier, keptFd, kept, why);
        // Not the program's, or its writer still at work: left as it is.
        if (read == Kept::NotOurs || read == Kept::Busy) continue;
        // This build's record that cannot be read now stays where it is: moved aside it would be the
        // record, not a text the user reads; the next start tries again.
        if (read == Kept::Unreadable && !earlier) {
            saves.told += (saves.told.empty() ? "" : "\n\n") + std::string("A save of the preferences to\n") + path +
                          "\nwas cut off, and the text it kept beside the file could not be read (" + why +
                          "), so the preferences are read from the file as it is. That text stays in\n" + folder + "/" +
                          name + "\nand the next start of Orvendal tries again to read it";
            continue;
        }
        if (read == Kept::Unreadable) {
            std::string to;
            const std::string notMoved = setAside ? PutAside(dirFd, folder, name, fileName, kUnfinishedReason, to)
                                                  : "the preferences file is in use";
            saves.told += "A save of the preferences to\n" + path +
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
        int err = 0;
        const OwnedFd file = OpenAt(dirFd, fileName, (finish ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY, 0, err);
        struct stat info {};
        if (file.valid() && (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))) {
            if (finish) saves.failed = "something that is not a regular file is in its place";
            if (finish) return saves;
            continue;
        }
        FileState state = FileState::Gone;
        if (file.valid()) {
            state = StateOf(dirFd, file.get(), kept, err);
        } else if (err == ELOOP) {
            state = FileState::Changed;
        } else if (err != ENOENT) {
            state = FileState::Unreadable;
        }
        if (state == FileState::Unreadable) {
            if (!finish) continue;
            saves.failed = "a save cut off earlier left its text in " + folder + "/" + name +
                           ", and the file cannot be read to tell whether it changed since (" + Why(err) + ")";
            return saves;
        }
        if (state == FileState::AsBegun || state == FileState::WrittenPart || state == FileState::Finished) {
            // The file is as that save found it or left it: the save is finished, and its text is the file's.
            saves.found = true;
            saves.text = kept.text;
            if (!finish) continue;
            if (state != FileState::Finished) {
                FileAsWritten finished = kept.before;
                finished.name = fileName;
                finished.size = static_cast<int64_t>(kept.text.size());
                finished.hash = DigestOf(kept.text);
                if ((err = WriteWhole(file.get(), kept.text)) == 0 &&
                    LookAtOpenFile(dirFd, file.get(), finished).now != FileNow::Written) {
                    saves.found = false;
                    saves.failed = "a save cut off earlier could not be finished from " + folder + "/" + name +
                                   ": another program wrote into the file at the same time";
                    return saves;
                }
                if (err != 0) {
                    saves.failed = "a save cut off earlier could not be finished from " + folder + "/" + name + " (" +
                                   Why(err) + ")";
                    return saves;
                }
            }
            // A kept text that cannot be removed now goes at the next start, the file then holding it.
            UnlinkAt(dirFd, name);
            continue;
        }
        // Changed since (or removed), or not to be told: the user's file stays as it is, and the text
        // that save was writing is kept beside it under a name the user sees, once no copy reads it.
        if (!finish) continue;
        std::string to;
        std::string notKept;
        if (earlier) {
            notKept = PutAside(dirFd, folder, name, fileName, kUnfinishedReason, to);
        } else if ((notKept = KeepUnfinished(dirFd, folder, fileName, kept.text, to)).empty()) {
            UnlinkAt(dirFd, name);
        }
        saves.told += (saves.told.empty() ? "" : "\n\n") + std::string("A save of the preferences to\n") + path +
                      "\nwas cut off, and " +
                      (state == FileState::Gone ? "the file was removed since, so it is not made again"
                       : earlier ? "an earlier version of Orvendal made that save, which kept nothing to tell whether "
                                   "the file was changed since, so the file is kept as it is"
                                 : "the file was changed since, so it is kept as it is") +
                      ". ";
        if (notKept.empty()) {
            saves.told += "The text that save was writing is kept in\n" + to;
        } else {
            saves.told += "The text that save was writing stays in\n" + folder + "/" + name +
                          "\n(it could not be given a name beside the file: " + notKept + ")";
            saves.failed = "a save cut off earlier left its text in " + folder + "/" + name +
                           ", which could not be given a name beside the file (" + notKept + ")";
            return saves;
        }
    }
    return saves;
}

}  // namespace orv
