// A save in place of a settings file with other names (hard links), and what a kill leaves of one.
//
// A new file would take the place of one name only, and the others would keep the old text, so such a
// file is written into itself. Before the save writes, it keeps beside the file, durably, as "."
// FileName ".in-place-save", what the file was (its identity, size and digest) with its bytes, and the
// whole new text with its digest. The next holder of the settings lock finishes a save a kill cut off
// only while the file is still as that save found it (the same file, size and digest) or holds what
// that save's write leaves part of the way; a file changed since stays as it is, and the text goes
// beside it as FileName ".unfinished-save", which the start tells. So does a kept text whose bytes no
// longer match their digest: it is never written in.
//
// No other program may write into the file while the save writes into it and cuts it to its length:
// its bytes would be written over or cut away. The kernel keeps them out where it can. A write lease
// (fcntl F_SETLEASE) makes any other process that opens the file, or cuts it by its name, wait until
// the save lets the lease go, and tells the save that one waits (the lease is broken). The save takes
// it before its last look at the file and lets it go once the file holds the new text on the disk: a
// program that opened the file meanwhile then reads the new text whole, and what it writes comes
// after. The kernel grants a lease only on a local file system, for a file of this user (or to a
// process allowed to lease any file), and only while no other descriptor of the file is open (an
// editor or a viewer that keeps it open). Nor does it keep the other process waiting for ever: after
// the system's lease-break time (45 seconds unless set otherwise) it takes the lease away. So where
// no lease is had, or one is broken, the save reads the file through its own descriptor just before
// it cuts it (it must hold what the save's write left) and once more when it is written. Without a
// lease, a program that writes into the file at the very instant of the save's write or of its cut
// can still be written over or cut; anything it writes before that last look is found. Another
// program found so leaves the file as it is then: the save's text goes beside it as FileName
// ".unfinished-save", the save says so, and it is never told as saved. A program that renames a file
// of its own over the name meanwhile (as most editors save) is no writer into this file: its file
// stays at the name, the save's text goes beside it, and the save says so.
//
// The kernel tells of a lease break by a signal, which LeaseFd (platform/file_calls.h) makes one the
// program ignores; the save asks the kernel whether the lease is broken (F_GETLEASE) rather than wait
// for the signal. A lease refused only means the save reads the file to check it instead.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_in_place.h"

namespace orv {
namespace saving {
namespace {

// This program's record of a save in place, "." FileName ".in-place-save": the first line says it is
// the program's, the second what the file was when the save began (device, inode, size, digest) and
// the new text's size and digest; then the file's bytes as they were, then the new text.
constexpr const char* kKeptSuffix = ".in-place-save";
constexpr std::string_view kKeptMark = "Orvendal: a save in place, the file as it was and its new text\n";
// What a text kept from a cut-off save is given as a name beside the file, when it is not written in.
constexpr const char* kUnfinishedReason = ".unfinished-save";

// ---- The kernel's lease ---------------------------------------------------------------------------

// A write lease on the open file Fd, held while the object lives where the kernel grants it.
class WriteLease {
public:
    explicit WriteLease(int fd) : fd_(fd) {
        held_ = LeaseFd(fd, F_WRLCK) == 0;
    }
    ~WriteLease() { Release(); }
    WriteLease(const WriteLease&) = delete;
    WriteLease& operator=(const WriteLease&) = delete;
    // Whether it is held and unbroken: no other process has opened the file or cut it since it was
    // taken. (While a break is pending the kernel answers with what the lease is to become.)
    bool Unbroken() const { return held_ && ::fcntl(fd_, F_GETLEASE) == F_WRLCK; }
    // Lets it go: a process waiting for it goes on.
    void Release() {
        if (held_) LeaseFd(fd_, F_UNLCK);
        held_ = false;
    }

private:
    int fd_;
    bool held_ = false;
};

// ---- The record kept beside the file --------------------------------------------------------------

// Whether Text is a decimal number written as the program writes one: digits, no leading zero, at
// most twenty of them.
bool Number(std::string_view text) {
    if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The whole of what a save in place keeps beside the file: the file as the save began (Before, its
// bytes Old) and the new text.
std::string KeptRecord(const FileAsWritten& before, std::string_view old, std::string_view text) {
    std::string record(kKeptMark);
    record += std::to_string(static_cast<unsigned long long>(before.id.dev)) + " " +
              std::to_string(static_cast<unsigned long long>(before.id.ino)) + " " + std::to_string(before.size) + " " +
              std::to_string(before.hash) + " " + std::to_string(text.size()) + " " + std::to_string(DigestOf(text)) +
              "\n";
    record.append(old).append(text);
    return record;
}

// What a save in place kept, read back: the file as the save began, its bytes then, and the new text.
struct KeptSave {
    FileAsWritten before;
    std::string old;
    std::string text;
};

// What a record is: not one this program wrote (its form is not the program's, to the byte); one it
// wrote whose bytes no longer match their digests (Damaged: changed or damaged since, its new text,
// as far as it goes, in Kept.text); or the program's, whole.
enum class Parsed { NotOurs, Damaged, Whole };

Parsed ParseKept(std::string_view record, const std::string& fileName, KeptSave& kept) {
    if (!record.starts_with(kKeptMark)) return Parsed::NotOurs;
    record.remove_prefix(kKeptMark.size());
    const size_t end = record.find('\n');
    if (end == std::string_view::npos || end > 130) return Parsed::NotOurs;
    std::vector<std::string_view> fields;
    for (std::string_view line = record.substr(0, end);;) {
        const size_t space = line.find(' ');
        fields.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    if (fields.size() != 6 || !std::all_of(fields.begin(), fields.end(), Number)) return Parsed::NotOurs;
    const auto number = [](std::string_view f) { return std::strtoull(std::string(f).c_str(), nullptr, 10); };
    record.remove_prefix(end + 1);
    const unsigned long long oldSize = number(fields[2]), newSize = number(fields[4]);
    if (oldSize > kSettingsFileBytes || newSize > kSettingsFileBytes || record.size() != oldSize + newSize)
        return Parsed::NotOurs;
    kept.before.name = fileName;
    kept.before.id = {static_cast<dev_t>(number(fields[0])), static_cast<ino_t>(number(fields[1]))};
    kept.before.size = static_cast<int64_t>(oldSize);
    kept.before.hash = number(fields[3]);
    kept.old = record.substr(0, oldSize);
    kept.text = record.substr(oldSize);
    return DigestOf(kept.old) == kept.before.hash && DigestOf(kept.text) == number(fields[5]) ? Parsed::Whole
                                                                                              : Parsed::Damaged;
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

// Keeps Text, the new text of a save in place of FileName that was not written in, beside the file
// under a name the user sees: "" when done, its path in To; else why not.
std::string KeepUnfinished(int dirFd, const std::string& folder, const std::string& fileName, const std::string& text,
                           std::string& to) {
    return WriteAside(dirFd, folder, fileName, kUnfinishedReason, text, 0600, to);
}

// The text kept beside a file written in place (FileName), at Kept as the file Id, is dealt with by
// the next start as any a kill left: written in only where the file is still as this save found it.
std::string KeptLeft(int dirFd, const std::string& folder, const std::string& fileName, const std::string& kept,
                     const FileId& id) {
    return Unremoved(dirFd, folder, kept, id, "the new text kept beside it as",
                     "; the next start of Orvendal removes it where the file holds that text, writes it in where the "
                     "file is as this save found it, and else keeps it as " + fileName + kUnfinishedReason);
}

// ---- Writing over the file ------------------------------------------------------------------------

// Writes Bytes as the whole of the open file Fd, from its start, and to the disk: 0 or why not. (What
// the file held goes back so after a write over it failed.)
int WriteWhole(int fd, std::string_view bytes) {
    if (::lseek(fd, 0, SEEK_SET) < 0) return errno;
    int err = WriteAll(fd, bytes);
    if (err == 0) err = TruncateFd(fd, static_cast<off_t>(bytes.size()));
    if (err == 0) err = SyncFd(fd);
    return err;
}

// Whether the open file Fd holds Bytes: Same while the lease is unbroken (no other process can have
// written into it), else when the bytes read through Fd are Bytes; Other when they are not (Found
// receives them, when it is given, read whole: Err is EFBIG where the file is larger than the program
// reads); Unread when they could not be read (Err says why).
enum class Holds { Same, Other, Unread };

Holds HoldsNow(int fd, std::string_view bytes, const WriteLease& lease, int& err, std::string* found = nullptr) {
    if (lease.Unbroken()) return Holds::Same;
    std::string now{};
    err = ReadWhole(fd, kSettingsFileBytes, now);
    if (err == EFBIG) return Holds::Other;
    if (err != 0) return Holds::Unread;
    if (now == bytes) return Holds::Same;
    if (found) *found = std::move(now);
    return Holds::Other;
}

// How a write over a file in place ended: Written, the file holding the new text and no other
// program having written into it; Unchecked, written, but not read to check that (Err says why);
// NotCut, another program having written into it after the last look before the write, found before
// the cut: nothing more is written, and the file is left as it is; Mixed, written and cut, but the
// file holds other bytes than the new text, as another program wrote into it at the same time (Mix
// says what it holds); Failed, a call of the write having failed (Err), and the file holding what it
// held before again where Restored.
enum class Over { Written, Unchecked, NotCut, Mixed, Failed };
// What a file another program wrote into as the save wrote holds: the new text whole among that
// program's bytes (as where it wrote after it), the new text no longer whole, or more than the program
// reads (so that neither can be told).
enum class Mix { TextWhole, TextNotWhole, TooLarge };
struct Overwrite {
    Over how = Over::Written;
    int err = 0;
    bool restored = false;
    Mix mix = Mix::TextWhole;
};

// Writes Text over the whole of the open file Fd, which holds Now, with Lease held or not.
Overwrite WriteOver(int fd, std::string_view text, std::string_view now, const WriteLease& lease) {
    const auto failed = [&](int err) { return Overwrite{Over::Failed, err, WriteWhole(fd, now) == 0}; };
    int err = ::lseek(fd, 0, SEEK_SET) < 0 ? errno : WriteAll(fd, text);
    if (err != 0) return failed(err);
    // What the write leaves until the cut: the new text, and the old bytes past its end.
    std::string left(text);
    if (now.size() > text.size()) left.append(now.substr(text.size()));
    int unread = 0;
    const Holds beforeCut = HoldsNow(fd, left, lease, unread);
    if (beforeCut == Holds::Other) return {Over::NotCut};
    if (now.size() > text.size() && (err = TruncateFd(fd, static_cast<off_t>(text.size()))) != 0) return failed(err);
    if ((err = SyncFd(fd)) != 0) return failed(err);
    std::string found;
    const Holds written = HoldsNow(fd, text, lease, err, &found);
    if (written == Holds::Other)
        return {Over::Mixed, 0, false,
                err == EFBIG                               ? Mix::TooLarge
                : found.find(text) != std::string::npos ? Mix::TextWhole
                                                          : Mix::TextNotWhole};
    if (written == Holds::Unread) return {Over::Unchecked, err};
    if (beforeCut == Holds::Unread) return {Over::Unchecked, unread};
    return {};
}

// ---- What a kill left -----------------------------------------------------------------------------

// Step one: the record beside the file. Nothing there; not the program's (a file of the user's at
// its name, a link, one with other names, one too large to be a record), which is left as it is; the
// program's, its writer still at work (Busy); one that cannot be read now (Why says why); the
// program's, its bytes no longer matching their digests (Damaged); the program's, whole.
enum class Record { None, NotOurs, Busy, Unreadable, Damaged, Whole };
struct RecordRead {
    Record is = Record::None;
    KeptSave kept;
    std::string why;
    OwnedFd fd;  // open, its lock held, while it is dealt with
    FileId id;   // the record's own identity, once open
};

RecordRead ReadRecord(int dirFd, const std::string& name, const std::string& fileName) {
    RecordRead r;
    struct stat info {};
    // Looked at before it is opened: no name, no record, whatever an open would say.
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) return r;
    int err = 0;
    r.fd = OpenOwnFile(dirFd, name, O_RDONLY, info, err);
    if (!r.fd.valid()) {
        r.is = err == ENOENT ? Record::None : err == EPERM || err == ELOOP ? Record::NotOurs : Record::Unreadable;
        r.why = Why(err);
        return r;
    }
    r.id = FileId::Of(info);
    if (info.st_nlink != 1) {
        r.is = Record::NotOurs;
    } else if (LockOpenFile(r.fd.get(), true, false, err) == LockTry::Busy) {
        r.is = Record::Busy;
    } else {
        std::string record;
        err = ReadWhole(r.fd.get(), 2 * kSettingsFileBytes + kKeptMark.size() + 140, record);
        r.is = err == EFBIG ? Record::NotOurs : err != 0 ? Record::Unreadable : Record::Whole;
        if (err != 0) r.why = Why(err);
        if (r.is != Record::Whole) return r;
        const Parsed parsed = ParseKept(record, fileName, r.kept);
        r.is = parsed == Parsed::NotOurs ? Record::NotOurs : parsed == Parsed::Damaged ? Record::Damaged : Record::Whole;
    }
    return r;
}

// Step two: the settings file against the record. Still as that save found it (the same file, size
// and digest), or holding what its write leaves part of the way: the save is to be finished; holding
// its new text (finished); changed since by another program or by hand; removed (Gone); something
// that is not a regular file; or not to be read (Err says why). Now: the bytes it holds, when the save
// is to be finished.
enum class FileState { AsBegun, WrittenPart, Finished, Changed, Gone, NotRegular, Unreadable };
struct FileFound {
    FileState state = FileState::Gone;
    int err = 0;
    std::string now{};
};

// The open file Fd at FileName's name.
FileFound StateOf(int dirFd, int fd, const KeptSave& kept) {
    FileFound found;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return {FileState::NotRegular};
    const FileLook look = LookAtOpenFile(dirFd, fd, kept.before);
    switch (look.now) {
        case FileNow::Written: return {FileState::AsBegun, 0, kept.old};
        case FileNow::Gone: return {FileState::Gone};
        case FileNow::Unreadable: return {FileState::Unreadable, look.err};
        case FileNow::Changed: break;
        default: return {FileState::Changed};
    }
    found.err = ReadWhole(fd, kSettingsFileBytes, found.now);
    if (found.err == EFBIG) return {FileState::Changed};
    if (found.err != 0) return {FileState::Unreadable, found.err};
    found.state = found.now == kept.text                      ? FileState::Finished
                  : WrittenPartly(found.now, kept.old, kept.text) ? FileState::WrittenPart
                                                                  : FileState::Changed;
    return found;
}

// Step three: what became of it. Nothing done (Left); its text read as the file's, the file to be
// finished by the holder of the lock; finished; its text kept aside under a name the user sees, or
// not (NotAside: NotKept says why); the file written but another program writing into it at the same
// time (OtherWrote), or a call of the write failing (WriteFailed: Err).
enum class Act { Left, ReadAsFile, Finished, Aside, NotAside, OtherWrote, WriteFailed };
struct CutOff {
    Record record = Record::None;
    FileState state = FileState::Gone;
    Act act = Act::Left;
    std::string why;  // why the record could not be read
    int err = 0;      // what failed of the file
    std::string to;
    std::string notKept;
};

// Keeps the text of the record Name (Record) aside, and removes the record once it is, while its
// name still holds it.
void KeepAside(int dirFd, const std::string& folder, const std::string& fileName, const std::string& name,
               const RecordRead& record, CutOff& cut) {
    cut.notKept = KeepUnfinished(dirFd, folder, fileName, record.kept.text, cut.to);
    cut.act = cut.notKept.empty() ? Act::Aside : Act::NotAside;
    // A record that cannot be removed now is dealt with again by the next start: the file then
    // no longer as that save found it, it is kept aside once more.
    if (cut.act == Act::Aside) UnlinkIfStillAt(dirFd, name, record.id);
}

// The settings file and the record read, the file finished where it is as that save left it (Finish,
// under the exclusive settings lock): what became of them.
CutOff DealWith(int dirFd, const std::string& folder, const std::string& fileName, const std::string& name,
                const RecordRead& record, bool finish) {
    CutOff cut;
    cut.record = record.is;
    cut.why = record.why;
    if (record.is == Record::Damaged && finish) KeepAside(dirFd, folder, fileName, name, record, cut);
    if (record.is != Record::Whole) return cut;
    int err = 0;
    const OwnedFd file = OpenAt(dirFd, fileName, (finish ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY, 0, err);
    FileFound found;
    std::optional<WriteLease> lease;
    if (file.valid()) {
        // Nothing changes the file from here, where the kernel grants a lease, until it is let go.
        if (finish) lease.emplace(file.get());
        found = StateOf(dirFd, file.get(), record.kept);
    } else {
        found.state = err == ENOENT ? FileState::Gone : err == ELOOP ? FileState::Changed : FileState::Unreadable;
        found.err = err;
    }
    cut.state = found.state;
    cut.err = found.err;
    const bool asThatSaveLeftIt = found.state == FileState::AsBegun || found.state == FileState::WrittenPart ||
                                  found.state == FileState::Finished;
    if (!finish) {
        if (asThatSaveLeftIt) cut.act = Act::ReadAsFile;
        return cut;
    }
    if (found.state == FileState::Changed || found.state == FileState::Gone) {
        KeepAside(dirFd, folder, fileName, name, record, cut);
        return cut;
    }
    if (!asThatSaveLeftIt) return cut;
    if (found.state != FileState::Finished) {
        const Overwrite over = WriteOver(file.get(), record.kept.text, found.now, *lease);
        cut.err = over.err;
        if (over.how == Over::Failed) cut.act = Act::WriteFailed;
        if (over.how == Over::NotCut || over.how == Over::Mixed) cut.act = Act::OtherWrote;
        if (cut.act != Act::Left) return cut;
    }
    // A record that cannot be removed now goes at the next start, the file then holding its text.
    UnlinkIfStillAt(dirFd, name, record.id);
    cut.act = Act::Finished;
    return cut;
}

// What the user is told of it ("" when nothing), and why the save that dealt with it cannot go on
// ("" when it can).
std::string ToldOf(const CutOff& cut, const std::string& folder, const std::string& fileName) {
    const std::string opening = "A save of the preferences to\n" + folder + "/" + fileName + "\nwas cut off, and ";
    const std::string record = folder + "/" + KeptSaveName(fileName);
    std::string what;
    if (cut.record == Record::Unreadable)
        return opening + "the text it kept beside the file could not be read (" + cut.why +
               "), so the preferences are read from the file as it is. That text stays in\n" + record +
               "\nand the next start of Orvendal tries again to read it";
    if (cut.act != Act::Aside && cut.act != Act::NotAside) return {};
    if (cut.record == Record::Damaged)
        what = "the text it kept beside the file is no longer as that save wrote it (it was changed or damaged "
               "since), so it is not written in and the preferences are read from the file as it is. That text";
    else if (cut.state == FileState::Gone)
        what = "the file was removed since, so it is not made again. The text that save was writing";
    else
        what = "the file was changed since, so it is kept as it is. The text that save was writing";
    if (cut.act == Act::Aside) return opening + what + " is kept in\n" + cut.to;
    return opening + what + " stays in\n" + record + "\n(it could not be given a name beside the file: " + cut.notKept +
           ")";
}

std::string FailedOf(const CutOff& cut, const std::string& folder, const std::string& fileName) {
    const std::string record = folder + "/" + KeptSaveName(fileName);
    switch (cut.act) {
        case Act::NotAside:
            return "a save cut off earlier left its text in " + record + ", which could not be given a name beside the "
                   "file (" + cut.notKept + ")";
        case Act::OtherWrote:
            return "a save cut off earlier could not be finished from " + record +
                   ": another program wrote into the file at the same time";
        case Act::WriteFailed:
            return "a save cut off earlier could not be finished from " + record + " (" + Why(cut.err) + ")";
        case Act::Left:
            if (cut.record != Record::Whole) return {};
            if (cut.state == FileState::NotRegular) return "something that is not a regular file is in its place";
            if (cut.state == FileState::Unreadable)
                return "a save cut off earlier left its text in " + record +
                       ", and the file cannot be read to tell whether it changed since (" + Why(cut.err) + ")";
            return {};
        default:
            return {};
    }
}

// ---- The save in place, step by step ---------------------------------------------------------------

// A save in place under way: the file Name in the open folder (Folder, its path for the messages), and
// what it keeps beside it, as KeptName: the save's own file there, its lock held while the save lasts.
struct InPlace {
    int dirFd;
    const std::string& folder;
    const std::string& name;
    std::string keptName;
    HiddenFile kept;
};

// What the save says where the text kept beside the file stays for the next start ("" when it went).
std::string KeptLeft(const InPlace& save) {
    return KeptLeft(save.dirFd, save.folder, save.name, save.keptName, save.kept.id());
}

// How the save ends once the file changed after its text was kept beside it: merged again, the kept
// text gone, or said to stay for the next start.
SettingsSave ChangedSinceKept(const InPlace& save) {
    if (std::string left = KeptLeft(save); !left.empty()) return {"it changed meanwhile; " + left};
    return ChangedMeanwhile();
}

// Step one: the file opened for writing (File), still the file the save read (Before); else how the
// save ends (merged again where another program saved it since, so that what it wrote is never
// written over).
std::optional<SettingsSave> OpenAsRead(int dirFd, const FileAsWritten& before, OwnedFd& file) {
    int err = 0;
    file = OpenAt(dirFd, before.name, O_RDWR | O_NONBLOCK | O_NOCTTY, 0, err);
    // Removed, or replaced by a link, since it was read: merged again.
    if (!file.valid() && (err == ENOENT || err == ELOOP)) return ChangedMeanwhile();
    if (!file.valid()) return SettingsSave{"it cannot be written in place (" + Why(err) + ")"};
    const FileLook look = LookAtOpenFile(dirFd, file.get(), before);
    if (look.now == FileNow::Unreadable)
        return SettingsSave{"it cannot be read before it is written in place (" + Why(look.err) + ")"};
    if (look.now != FileNow::Written) return ChangedMeanwhile();
    return std::nullopt;
}

// Step two: the file as it is (Before, its bytes Old) and its whole new text kept beside it, durably,
// so that a kill from here on leaves them to the next start; else how the save ends.
std::optional<SettingsSave> KeepRecordBeside(InPlace& save, const FileAsWritten& before, std::string_view old,
                                             std::string_view bytes) {
    std::string temp;
    int err = 0;
    save.kept = CreateHidden(save.dirFd, kPartSuffix, 0600, temp, err);
    if (!save.kept.valid()) return SettingsSave{"no file can be written in its folder (" + Why(err) + ")"};
    if ((err = WriteNew(save.kept, KeptRecord(before, old, bytes), 0600)) == 0)
        err = RenameWithoutReplacingAt(save.dirFd, temp, save.keptName);
    if (err == EEXIST)
        return SettingsSave{Joined("its new text cannot be kept beside it: " + save.folder + "/" + save.keptName +
                                       " stands in the way (what an earlier save kept that could not be read, or a "
                                       "file Orvendal did not write), and it is left as it is",
                                   UnfinishedLeft(save.dirFd, save.folder, save.kept, temp))};
    if (err != 0)
        return SettingsSave{Joined("the new text could not be written beside it (" + Why(err) + ")",
                                   UnfinishedLeft(save.dirFd, save.folder, save.kept, temp))};
    if ((err = SyncFd(save.dirFd)) != 0)
        return SettingsSave{Joined("the new text could not be written beside it (" + Why(err) + ")", KeptLeft(save))};
    return std::nullopt;
}

// Step three: from the last look at the file (still Before) until it holds the new text, no other
// process opens it or cuts it where the kernel grants the lease; the write over it (Over), and what
// stands at its name after (AtName: an editor's file renamed over it meanwhile took the name, and the
// file written into is left under its other names). Else how the save ends.
struct WrittenOver {
    Overwrite over;
    FileNow atName = FileNow::Written;
};
std::optional<SettingsSave> WriteUnderLease(const InPlace& save, int fd, const FileAsWritten& before,
                                            std::string_view old, std::string_view bytes, WrittenOver& done) {
    WriteLease lease(fd);
    const FileLook look = LookAtOpenFile(save.dirFd, fd, before);
    if (look.now == FileNow::Unreadable)
        return SettingsSave{
            Joined("it cannot be read before it is written in place (" + Why(look.err) + ")", KeptLeft(save))};
    if (look.now != FileNow::Written) return ChangedSinceKept(save);
    done.over = WriteOver(fd, bytes, old, lease);
    if (done.over.how == Over::Failed) {
        const std::string failed = "it could not be written in place (" + Why(done.over.err) + ")";
        if (done.over.restored) return SettingsSave{Joined(failed + ", and is as it was", KeptLeft(save))};
        return SettingsSave{failed + "; the next start of Orvendal finishes the save from " + save.folder + "/" +
                            save.keptName};
    }
    FileAsWritten written = before;
    written.size = static_cast<int64_t>(bytes.size());
    written.hash = DigestOf(bytes);
    done.atName = LookAtOpenFile(save.dirFd, fd, written).now;
    lease.Release();
    // Removed meanwhile: merged again, and written anew.
    if (done.atName == FileNow::Gone) return ChangedSinceKept(save);
    return std::nullopt;
}

// Step four: what the save says once the file is written. Saved, where the file holds the new text
// (or could not be read back to check it: the next start does); else what another program did to it,
// and where the new text is kept.
SettingsSave ToldOfTheWrite(const InPlace& save, const std::string& bytes, const WrittenOver& done) {
    const Overwrite& over = done.over;
    std::string met;
    if (done.atName == FileNow::Other)
        met = "another program put a file of its own in its place while Orvendal wrote into it in place, so that "
              "program's file stays there as it saved it, and the file Orvendal wrote into is left under the file's "
              "other names; ";
    else if (over.how == Over::NotCut)
        met = "another program wrote into it while Orvendal wrote into it in place, so Orvendal did not finish its "
              "save and the file is kept as it is now; ";
    else if (over.how == Over::Mixed)
        met = "another program wrote into it while Orvendal wrote into it in place, so it is kept as it is now: " +
              std::string(over.mix == Mix::TextWhole      ? "it holds Orvendal's new text whole, with what that program wrote"
                          : over.mix == Mix::TextNotWhole ? "Orvendal's new text is no longer whole in it"
                                                          : "it is " + LargerThanRead()) +
              "; ";
    else if (over.how == Over::Unchecked)
        // Written whole, but not read to check it: the next start checks it against the text kept beside it.
        return {"it could not be read back after it was written in place, to check that no other program wrote "
                "into it at the same time (" + Why(over.err) + "); the next start of Orvendal checks it against " +
                save.folder + "/" + save.keptName,
                true};
    else
        return {KeptLeft(save), true};
    std::string to;
    const std::string notKept = KeepUnfinished(save.dirFd, save.folder, save.name, bytes, to);
    if (notKept.empty()) {
        UnlinkIfStillAt(save.dirFd, save.keptName, save.kept.id());
        return {met + "Orvendal's new text is kept in " + to};
    }
    return {met + "Orvendal's new text stays in " + save.folder + "/" + save.keptName +
            " (it could not be given a name beside " + save.name + ": " + notKept + ")"};
}

}  // namespace

SettingsSave WriteInPlace(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes,
                          const SettingsAsRead& read) {
    FileAsWritten before = read.file;
    before.name = name;
    OwnedFd file;
    if (std::optional<SettingsSave> ended = OpenAsRead(dirFd, before, file)) return std::move(*ended);
    InPlace save{dirFd, folder, name, KeptSaveName(name), {}};
    if (std::optional<SettingsSave> ended = KeepRecordBeside(save, before, read.bytes, bytes)) return std::move(*ended);
    WrittenOver done;
    if (std::optional<SettingsSave> ended = WriteUnderLease(save, file.get(), before, read.bytes, bytes, done))
        return std::move(*ended);
    return ToldOfTheWrite(save, bytes, done);
}

}  // namespace saving

std::string KeptSaveName(const std::string& fileName) { return "." + fileName + saving::kKeptSuffix; }

CutOffSaves DealWithCutOffSaves(int dirFd, const std::string& folder, const std::string& fileName, bool finish) {
    using namespace saving;
    if (dirFd < 0) return {};
    const std::string name = KeptSaveName(fileName);
    const RecordRead record = ReadRecord(dirFd, name, fileName);
    const CutOff cut = DealWith(dirFd, folder, fileName, name, record, finish);
    CutOffSaves saves;
    saves.found = cut.act == Act::ReadAsFile || cut.act == Act::Finished;
    if (saves.found) saves.text = record.kept.text;
    saves.told = ToldOf(cut, folder, fileName);
    saves.failed = FailedOf(cut, folder, fileName);
    return saves;
}

}  // namespace orv
