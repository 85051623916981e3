#include "platform/file_safety.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/platform.h"
#include "platform/test_seams.h"

namespace orv {
namespace {

constexpr std::string_view kHiddenPrefix = ".orvendal-";
constexpr const char* kJournalSuffix = ".set";
constexpr const char* kNoteSuffix = ".commit";
constexpr const char* kEndMark = "end";
// The first field of a journal this build writes; no entry's name can be it.
constexpr std::string_view kJournalVersion("orvendal/2\0", 11);
// Follows the end mark: of a journal this build writes, once its commit is done; of one an earlier
// build wrote, when its commit went back to the old files (each with its ending NUL).
constexpr std::string_view kDoneMark("done\0", 5);
constexpr std::string_view kBackMark("back\0", 5);
// No journal of a real set comes near this; a larger file is not one of ours.
constexpr size_t kMaxJournalBytes = 1 << 20;
// How often a lock another holds is tried again, and how many times a lock file removed by a holder
// that let it go is made and locked again.
constexpr int kLockRetryMs = 20;
constexpr int kMostOpens = 100;

// A report waits a few seconds for a folder that another holds: long enough for another copy's
// commit, its files synced on a slow disk, to end; short enough that a user who sees the wait (with
// Cancel, from a quarter of a second) is told soon what holds the report up. A start waits half a
// second for all its folders together, and leaves what it could not finish to the next.
constexpr LockWaitLimits kLockLimits{5000, 500};

// The computer's own clock of the waits.
class SteadyWaitClock : public WaitClock {
public:
    long long NowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Pause(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SteadyWaitClock& Steady() {
    static SteadyWaitClock steady;
    return steady;
}
// The clock a test set, else the computer's.
WaitClock& Clock() {
    WaitClock* set = seams::WaitClockInForce();
    return set ? *set : Steady();
}

LockWaitLimits Limits() {
    const LockWaitLimits set = seams::FolderLockLimitsInForce();
    return set.reportMs == 0 && set.startMs == 0 ? kLockLimits : set;
}

// The hidden files this process holds in flight, by identity: recovery in this process never opens
// them.
std::set<std::pair<dev_t, ino_t>>& Held() {
    static std::set<std::pair<dev_t, ino_t>> held;
    return held;
}

bool IsHeld(const struct stat& info) { return Held().count({info.st_dev, info.st_ino}) > 0; }

// Whether Text holds only decimal digits, 1 to MaxDigits of them.
bool Digits(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Splits a name ".orvendal-ID-N" + Rest (Rest from its first ".") into its stem (".orvendal-ID-")
// and Rest; false for any other name.
bool SplitHiddenStem(std::string_view name, std::string_view& stem, std::string_view& rest) {
    if (name.substr(0, kHiddenPrefix.size()) != kHiddenPrefix) return false;
    const size_t dash = name.find('-', kHiddenPrefix.size());
    const size_t dot = name.find('.', kHiddenPrefix.size());
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot < dash) return false;
    if (!Digits(name.substr(kHiddenPrefix.size(), dash - kHiddenPrefix.size()), 9) ||
        !Digits(name.substr(dash + 1, dot - dash - 1), 10))
        return false;
    stem = name.substr(0, dash + 1);
    rest = name.substr(dot);
    return true;
}

// Splits a hidden name ".orvendal-ID-N" + Suffix into its stem (".orvendal-ID-") and suffix; false
// for any other name.
bool SplitHiddenName(std::string_view name, std::string_view& stem, std::string_view& suffix) {
    if (!SplitHiddenStem(name, stem, suffix)) return false;
    for (const char* known : {kJournalSuffix, kPartSuffix, kAsideSuffix, kNoteSuffix})
        if (suffix == known) return true;
    return false;
}

// Whether Name is a hidden name of Stem with Suffix.
bool HiddenNameOf(std::string_view name, std::string_view stem, std::string_view suffix) {
    std::string_view s, x;
    return SplitHiddenName(name, s, x) && s == stem && x == suffix;
}

// The names in the open folder that have a hidden name's form with Suffix.
std::vector<std::string> HiddenNamesIn(int dirFd, std::string_view wanted, int* unlisted = nullptr) {
    return NamesIn(dirFd, [wanted](const std::string& name) {
        std::string_view stem, suffix;
        return SplitHiddenName(name, stem, suffix) && suffix == wanted;
    }, unlisted);
}

// Whether Name names a file directly in a folder: not empty, no "/", not "." or "..".
bool PlainName(std::string_view name) {
    return !name.empty() && name.size() <= NAME_MAX && name.find('/') == std::string_view::npos && name != "." &&
           name != "..";
}

std::string HiddenName(const char* suffix) {
    static unsigned serial = 0;
    const long id = seams::HiddenNameIdInForce() != 0 ? seams::HiddenNameIdInForce() : static_cast<long>(::getpid());
    return std::string(kHiddenPrefix) + std::to_string(id) + "-" + std::to_string(++serial) + suffix;
}

// The entry Name of the open folder, not followed if it is a link; false when there is none.
bool StatAt(int dirFd, const std::string& name, struct stat& info) {
    return !name.empty() && ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A file recovery may move: a regular file of this user with no other name.
bool MovableFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1;
}

// A file recovery may remove a name of: a regular file of this user.
bool OwnFile(const struct stat& info) { return S_ISREG(info.st_mode) && info.st_uid == ::geteuid(); }

// Reads exactly Size bytes of Fd at Offset (fewer only at its end): false on a failed read.
bool ReadFully(int fd, char* buf, size_t size, off_t offset, size_t& got) {
    for (got = 0; got < size;) {
        size_t n = 0;
        if (ReadAt(fd, buf + got, size - got, offset + static_cast<off_t>(got), n) != 0) return false;
        if (n == 0) break;
        got += n;
    }
    return true;
}

// Whether the regular files A and B of the open folder, found as InfoA and InfoB, hold the same
// bytes: one file under two names, or a copy of it.
bool SameContent(int dirFd, const std::string& a, const struct stat& infoA, const std::string& b,
                 const struct stat& infoB) {
    if (SameFile(infoA, infoB)) return true;
    if (!S_ISREG(infoA.st_mode) || !S_ISREG(infoB.st_mode) || infoA.st_size != infoB.st_size) return false;
    int err = 0;
    const OwnedFd fa = OpenAt(dirFd, a, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, err);
    const OwnedFd fb = OpenAt(dirFd, b, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, err);
    if (!fa.valid() || !fb.valid()) return false;
    char bufA[8192], bufB[8192];
    for (off_t at = 0;; at += static_cast<off_t>(sizeof bufA)) {
        size_t na = 0, nb = 0;
        if (!ReadFully(fa.get(), bufA, sizeof bufA, at, na) || !ReadFully(fb.get(), bufB, sizeof bufB, at, nb) ||
            na != nb || std::memcmp(bufA, bufB, na) != 0)
            return false;
        if (na < sizeof bufA) return true;
    }
}

// Whether the regular files A and B of the open folder hold the same bytes: one file under two
// names, or a copy of it.
bool SameContentAt(int dirFd, const std::string& a, const std::string& b) {
    struct stat infoA {}, infoB {};
    return StatAt(dirFd, a, infoA) && StatAt(dirFd, b, infoB) && SameContent(dirFd, a, infoA, b, infoB);
}

// The fields of a text of NUL-ended fields; false when the last one is not ended.
bool SplitFields(std::string_view text, std::vector<std::string>& fields) {
    size_t start = 0;
    for (size_t nul; (nul = text.find('\0', start)) != std::string_view::npos; start = nul + 1)
        fields.emplace_back(text.substr(start, nul - start));
    return start == text.size();
}

// Opens a file this program may have written as its own note (a journal, a note of folders): a
// regular file of this user, not a link, one name only, that no one else may write. Invalid
// otherwise.
OwnedFd OpenOwnNote(int dirFd, const std::string& name, struct stat& info) {
    int err = 0;
    OwnedFd fd = OpenOwnFile(dirFd, name, O_RDONLY, info, err);
    if (fd.valid() && MovableFile(info) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0) return fd;
    return OwnedFd();
}

// Whether Fd is still the file Name of the open folder: a holder that let the lock go may have
// removed the lock file since it was opened, and a lock on a removed file locks nothing.
bool StillThere(int dirFd, const std::string& name, int fd) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && StatAt(dirFd, name, named) && SameFile(opened, named);
}

// The names of an aside the user sees: Base, then Base with "-2" to "-99".
constexpr int kAsideNames = 99;
std::string AsideName(const std::string& base, int n) { return n > 1 ? base + "-" + std::to_string(n) : base; }

std::string Why(int err) { return std::strerror(err); }

}  // namespace

std::string KindOfFile(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something that is not a file";
}

std::string FolderWhy(int err) {
    if (err == EROFS) return "the file system is read-only";
    if (err == EACCES || err == EPERM) return "its folder is read-only";
    return Why(err);
}

HiddenFile& HiddenFile::operator=(HiddenFile&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::move(other.fd_);
        dev_ = other.dev_;
        ino_ = other.ino_;
    }
    return *this;
}

void HiddenFile::Release() {
    if (!fd_.valid()) return;
    Held().erase({dev_, ino_});
    fd_.Reset();
}

HiddenFile CreateHidden(int dirFd, const char* suffix, mode_t mode, std::string& name, int& err) {
    HiddenFile file;
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        name = HiddenName(suffix);
        file.fd_ = OpenAt(dirFd, name, O_RDWR | O_CREAT | O_EXCL, mode, err);
        if (!file.fd_.valid() && err != EEXIST) break;
        // The new file's lock is free, but for a recovery that took it for left behind between the
        // two calls and removed it: then another name. Where no lock can be had, it works unlocked.
        struct stat info {};
        int lockErr = 0;
        if (!file.fd_.valid() || LockOpenFile(file.fd(), true, false, lockErr) == LockTry::Busy ||
            ::fstat(file.fd(), &info) != 0 || info.st_nlink == 0) {
            file.fd_.Reset();
            err = EEXIST;
            continue;
        }
        file.dev_ = info.st_dev;
        file.ino_ = info.st_ino;
        Held().insert({file.dev_, file.ino_});
        err = 0;
    }
    if (!file.valid()) name.clear();
    return file;
}

std::string FreeHiddenName(int dirFd, const char* suffix) {
    std::string name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = HiddenName(suffix);
        struct stat info {};
        if (!StatAt(dirFd, name, info) && errno == ENOENT) break;
    }
    return name;
}

int Complete(const HiddenFile& file) {
    int err = SyncFd(file.fd());
    if (err != 0) return err;
    // A network file system may keep an error of the writes for the close of any copy.
    OwnedFd copy(::fcntl(file.fd(), F_DUPFD_CLOEXEC, 0));
    return copy.valid() ? CloseFd(copy) : errno;
}

int PutInPlace(int dirFd, const std::string& hidden, const std::string& name, bool& placed) {
    int err = RenameAt(dirFd, hidden, name);
    placed = err == 0;
    if (placed) err = SyncFd(dirFd);
    return err;
}

std::vector<std::string> NamesIn(int dirFd, const std::function<bool(const std::string& name)>& wanted,
                                 int* unlisted) {
    std::vector<std::string> names;
    if (ListNames(dirFd, names) != 0 && unlisted) ++*unlisted;
    std::erase_if(names, [&](const std::string& name) { return !wanted(name); });
    std::sort(names.begin(), names.end());
    return names;
}

OwnedFd OpenOwnFile(int dirFd, const std::string& name, int flags, struct stat& info, int& err) {
    OwnedFd fd = OpenAt(dirFd, name, flags | O_NONBLOCK | O_NOCTTY, 0, err);
    if (!fd.valid()) return fd;
    if (::fstat(fd.get(), &info) != 0) {
        err = errno;
        return OwnedFd();
    }
    if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) return fd;
    err = EPERM;
    return OwnedFd();
}

namespace {

// Writes Bytes, or the bytes of the open file From, whole into a new hidden file with Mode, and gives
// it the name To without replacing another file: 0 or why not (nothing is left then).
int WriteHiddenThenName(int dirFd, std::string_view bytes, int from, mode_t mode, const std::string& to) {
    std::string temp;
    int err = 0;
    const HiddenFile file = CreateHidden(dirFd, kPartSuffix, 0600, temp, err);
    char buf[65536];
    for (off_t at = 0; err == 0 && from >= 0;) {
        size_t got = 0;
        if ((err = ReadAt(from, buf, sizeof buf, at, got)) != 0 || got == 0) break;
        err = WriteAll(file.fd(), std::string_view(buf, got));
        at += static_cast<off_t>(got);
    }
    if (err == 0) err = WriteAll(file.fd(), bytes);
    if (err == 0) err = ModeFd(file.fd(), mode);
    if (err == 0) err = Complete(file);
    if (err == 0) err = RenameWithoutReplacingAt(dirFd, temp, to);
    // What is left of it when it cannot be removed is left behind once its lock goes.
    if (err != 0 && file.valid()) UnlinkAt(dirFd, temp);
    return err;
}

// Gives the file Name of the open folder the second name Aside: a link, or where the file system keeps
// none a whole copy written hidden first (with Name's permission bits). 0 or why not.
int LinkAside(int dirFd, const std::string& name, const std::string& aside) {
    const int err = LinkAt(dirFd, name, aside);
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EMLINK && err != ENOSYS) return err;
    // A file system that keeps no hard links: a whole copy.
    struct stat info {};
    int openErr = 0;
    const OwnedFd from = OpenOwnFile(dirFd, name, O_RDONLY, info, openErr);
    if (!from.valid()) return openErr == EPERM ? EINVAL : openErr;
    return WriteHiddenThenName(dirFd, {}, from.get(), info.st_mode & 07777, aside);
}

// Gives a file of the open folder the first free of the names Base, Base "-2" to Base "-99" by Place
// (0, EEXIST when the name is taken, or why not): "" when done, its path in To; else why not.
template <typename Place>
std::string PlaceAside(int dirFd, const std::string& folder, const std::string& base, std::string& to, Place place) {
    for (int n = 1; n <= kAsideNames; ++n) {
        const std::string aside = AsideName(base, n);
        if (const int err = place(aside); err != 0) {
            if (err != EEXIST) return Why(err);
            continue;
        }
        // Its failure is not told: a move a power cut undoes leaves the file whole where it was, and
        // a copy's name lost leaves nothing its file does not hold; the save that follows syncs the
        // folder again, and says so when that fails.
        SyncFd(dirFd);
        to = folder + "/" + aside;
        return {};
    }
    return "every name for it beside it is taken";
}

}  // namespace

std::string PutAside(int dirFd, const std::string& folder, const std::string& from, const std::string& name,
                     const std::string& reason, std::string& to) {
    return PlaceAside(dirFd, folder, name + reason, to,
                      [&](const std::string& aside) { return RenameWithoutReplacingAt(dirFd, from, aside); });
}

std::string WriteAside(int dirFd, const std::string& folder, const std::string& name, const std::string& reason,
                       std::string_view bytes, mode_t mode, std::string& to) {
    return PlaceAside(dirFd, folder, name + reason, to, [&](const std::string& aside) {
        return WriteHiddenThenName(dirFd, bytes, -1, mode, aside);
    });
}

int WriteNewFile(int dirFd, const std::string& name, std::string_view bytes, mode_t mode) {
    const int err = WriteHiddenThenName(dirFd, bytes, -1, mode, name);
    return err == 0 ? SyncFd(dirFd) : err;
}

OwnedFd ReopenFolder(int dirFd, int& err) {
    OwnedFd folder = OpenAt(dirFd, ".", O_RDONLY | O_DIRECTORY, 0, err);
    if (!folder.valid()) folder = OpenAt(dirFd, ".", O_PATH | O_DIRECTORY, 0, err);
    return folder;
}

// ---- Deletes --------------------------------------------------------------------------------------

namespace {

// What follows a delete's hidden name (and "-" and the name of the file it holds); what follows a
// name given to a file that a delete checked and could not put back.
constexpr const char* kDeleteSuffix = ".del";
constexpr std::string_view kDeleteTag = ".del-";
constexpr const char* kNotDeletedReason = ".not-deleted";
// A delete's record, beside a hidden name that carries no name (".orvendal-ID-N.del"): that name and
// this. Its text: the version, then the name and the identity (device, inode) of the file the delete
// moved aside, and the end mark, each field NUL-ended.
constexpr std::string_view kRecordTail = ".name";
constexpr const char* kDeleteRecordSuffix = ".del.name";
constexpr std::string_view kDeleteRecordVersion("orvendal-delete/1\0", 18);
// No record this program writes comes near this.
constexpr size_t kMaxRecordBytes = 2 * NAME_MAX + 100;

// Whether Aside is a delete's hidden name that carries the name of the file it holds; Name receives it.
bool DeleteAsideOf(std::string_view aside, std::string& name) {
    std::string_view stem, rest;
    if (!SplitHiddenStem(aside, stem, rest) || !rest.starts_with(kDeleteTag) ||
        !PlainName(rest.substr(kDeleteTag.size())))
        return false;
    name = rest.substr(kDeleteTag.size());
    return true;
}

// Whether Name is a delete's record; Aside receives the hidden name it is beside.
bool DeleteRecordOf(std::string_view name, std::string& aside) {
    std::string_view stem, rest;
    if (!SplitHiddenStem(name, stem, rest) || rest != kDeleteRecordSuffix) return false;
    aside = name.substr(0, name.size() - kRecordTail.size());
    return true;
}

std::string DeleteRecordText(const std::string& name, const struct stat& info) {
    std::string text(kDeleteRecordVersion);
    text.append(name).push_back('\0');
    text.append(std::to_string(static_cast<unsigned long long>(info.st_dev))).push_back('\0');
    text.append(std::to_string(static_cast<unsigned long long>(info.st_ino))).push_back('\0');
    return text.append(kEndMark).append(1, '\0');
}

// The name and identity of the file a record's delete moved aside; false for any text this program
// would not have written.
bool ParseDeleteRecord(std::string_view text, std::string& name, dev_t& dev, ino_t& ino) {
    if (!text.starts_with(kDeleteRecordVersion)) return false;
    std::vector<std::string> fields;
    if (!SplitFields(text.substr(kDeleteRecordVersion.size()), fields) || fields.size() != 4 ||
        fields[3] != kEndMark || !PlainName(fields[0]) || !Digits(fields[1], 20) || !Digits(fields[2], 20))
        return false;
    name = fields[0];
    dev = static_cast<dev_t>(std::strtoull(fields[1].c_str(), nullptr, 10));
    ino = static_cast<ino_t>(std::strtoull(fields[2].c_str(), nullptr, 10));
    return true;
}

bool IsFileWritten(const struct stat& info, const FileAsWritten& file) {
    return S_ISREG(info.st_mode) && info.st_dev == file.dev && info.st_ino == file.ino;
}

// Opens File's name in the open folder when it holds the file written: looked at by its name, then
// known by the descriptor opened, since a file renamed over the name between the two is another, even
// with the same bytes. Written: Fd and Info are the file opened, its bytes not yet read.
FileLook OpenIfStill(int dirFd, const FileAsWritten& file, OwnedFd& fd, struct stat& info) {
    if (!StatAt(dirFd, file.name, info)) return errno == ENOENT ? FileLook{} : FileLook{FileNow::Unreadable, errno};
    if (file.ino == 0) return {FileNow::Unknown};
    if (!IsFileWritten(info, file)) return {FileNow::Other};
    if (info.st_size != file.size) return {FileNow::Changed};
    int err = 0;
    fd = OpenAt(dirFd, file.name, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, err);
    if (!fd.valid()) {
        if (err == ENOENT) return {};
        return err == ELOOP ? FileLook{FileNow::Other} : FileLook{FileNow::Unreadable, err};
    }
    if (::fstat(fd.get(), &info) != 0) return {FileNow::Unreadable, errno};
    return {IsFileWritten(info, file) ? FileNow::Written : FileNow::Other};
}

// Whether the open file Fd holds the bytes written into File, read through the descriptor.
FileLook BytesOf(int fd, const FileAsWritten& file) {
    ContentHash hash;
    char buf[65536];
    int64_t total = 0;
    for (;;) {
        size_t got = 0;
        if (const int err = ReadAt(fd, buf, sizeof buf, static_cast<off_t>(total), got); err != 0)
            return {FileNow::Unreadable, err};
        if (got == 0) break;
        hash.Add(std::string_view(buf, got));
        total += static_cast<int64_t>(got);
        if (total > file.size) return {FileNow::Changed};
    }
    return {total == file.size && hash.value() == file.hash ? FileNow::Written : FileNow::Changed};
}

// The file a delete checks, open as Fd: its lock taken, so that a recovery elsewhere leaves it, and
// held, so that one in this process does too, while the object lives. A lock another holds, or none
// to be had, leaves it to the delete all the same: a recovery that cannot take the lock leaves it too.
class BeingChecked {
public:
    BeingChecked(int fd, const struct stat& info) : key_(info.st_dev, info.st_ino) {
        LockOpenFile(fd, true, false);
        mine_ = Held().insert(key_).second;
    }
    ~BeingChecked() {
        if (mine_) Held().erase(key_);
    }
    BeingChecked(const BeingChecked&) = delete;
    BeingChecked& operator=(const BeingChecked&) = delete;

private:
    std::pair<dev_t, ino_t> key_;
    bool mine_ = false;
};

// A delete's record while the delete runs: held (locked) by it, and removed once the delete is over
// (Done) and its file is not left at its hidden name. Through an exception it stays, as it would
// through a kill, for the next recovery.
class DeleteRecord {
public:
    explicit DeleteRecord(int dirFd) : dirFd_(dirFd) {}

    // Writes a new record of Name, the file Info, durably with its name: 0, the hidden name it is
    // beside in Aside, or why not (nothing is left then).
    int Make(const std::string& name, const struct stat& info, std::string& aside) {
        int err = 0;
        file_ = CreateHidden(dirFd_, kDeleteRecordSuffix, 0600, name_, err);
        if (!file_.valid()) return err != 0 ? err : EEXIST;
        aside = name_.substr(0, name_.size() - kRecordTail.size());
        err = WriteAll(file_.fd(), DeleteRecordText(name, info));
        if (err == 0) err = Complete(file_);
        if (err == 0) err = SyncFd(dirFd_);
        if (err != 0) Done();
        return err;
    }
    // The record goes now (one that cannot be removed is found without its file by the next
    // recovery, and goes then).
    void Done() {
        if (file_.valid()) UnlinkAt(dirFd_, name_);
        file_.Release();
    }

private:
    int dirFd_;
    HiddenFile file_;
    std::string name_;
};

// Moves Name of the open folder aside to a free hidden name of a delete, never over another file:
// 0, the name in Aside, or why not. The hidden name carries Name where the system's name limit and
// the file system allow; else a record beside it names it and the file Info.
int MoveAsideToCheck(int dirFd, const std::string& name, const struct stat& info, std::string& aside,
                     DeleteRecord& record) {
    bool carry = true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        int err = 0;
        if (aside = HiddenName(kDeleteSuffix); carry && aside.size() + 1 + name.size() <= NAME_MAX) {
            aside += "-" + name;
            err = RenameWithoutReplacingAt(dirFd, name, aside);
            // A file system that keeps shorter names: a record beside the hidden name.
            if (err == ENAMETOOLONG) {
                carry = false;
                continue;
            }
        } else {
            if ((err = record.Make(name, info, aside)) != 0) return err;
            if ((err = RenameWithoutReplacingAt(dirFd, name, aside)) != 0) record.Done();
        }
        if (err != EEXIST) return err;
    }
    return EEXIST;
}

// Puts what a delete moved aside to Aside back under Name, or, where another file took the name
// meanwhile, beside it under a name that says why; else it stays at Aside. Out says where it stays.
// False when it was gone from Aside already: nothing of it stays.
bool PutBackChecked(int dirFd, const std::string& aside, const std::string& name, DeleteOutcome& out) {
    const int err = RenameWithoutReplacingAt(dirFd, aside, name);
    if (err == 0) return true;
    if (err == ENOENT) {
        out = DeleteOutcome{};
        return false;
    }
    out.putBackErr = err;
    std::string to;
    if (err == EEXIST && PutAside(dirFd, "", aside, name, kNotDeletedReason, to).empty()) {
        out.keptAs = to.substr(to.rfind('/') + 1);
        return true;
    }
    out.keptAs = aside;
    out.hidden = true;
    return true;
}

// Once File's name went, its file (open as Fd) read once more: another program holding it open may
// have written into it after the last look and before the name went. What it holds then is written
// back beside the name, never over another file, and Out says so. (A file that cannot be read once
// more is as it was at the last look, as far as can be told: its delete is done.)
void KeepWrittenAsItWent(int dirFd, int fd, const FileAsWritten& file, DeleteOutcome& out) {
    const FileLook after = BytesOf(fd, file);
    if (after.now != FileNow::Changed) return;
    out.look = after;
    out.writtenAsItWent = true;
    struct stat info {};
    const mode_t mode = ::fstat(fd, &info) == 0 ? info.st_mode & 0777 : 0600;
    std::string to;
    out.notKept = PlaceAside(dirFd, "", file.name + kNotDeletedReason, to, [&](const std::string& aside) {
        return WriteHiddenThenName(dirFd, {}, fd, mode, aside);
    });
    if (out.notKept.empty()) out.keptAs = to.substr(to.rfind('/') + 1);
}

}  // namespace

FileLook LookAtFile(int dirFd, const FileAsWritten& file) {
    OwnedFd fd;
    struct stat info {};
    const FileLook look = OpenIfStill(dirFd, file, fd, info);
    return look.now == FileNow::Written ? BytesOf(fd.get(), file) : look;
}

DeleteOutcome DeleteIfStill(int dirFd, const FileAsWritten& file) {
    DeleteOutcome out;
    OwnedFd fd;
    struct stat opened {};
    out.look = OpenIfStill(dirFd, file, fd, opened);
    if (out.look.now != FileNow::Written) return out;
    const BeingChecked checking(fd.get(), opened);
    DeleteRecord record(dirFd);
    std::string aside;
    if (const int err = MoveAsideToCheck(dirFd, file.name, opened, aside, record); err != 0) {
        // A name gone meanwhile leaves nothing; else the file stays at its name, as it was.
        if (err == ENOENT) out.look = FileLook{};
        out.err = err;
        return out;
    }
    // From here the name is free, and what it held lies at Aside: it goes only as the file opened,
    // holding the bytes written, looked at last just before it goes; anything else goes back.
    out.look = BytesOf(fd.get(), file);
    struct stat there {};
    if (!StatAt(dirFd, aside, there)) {
        // Gone from its hidden name: nothing is left to remove or to put back.
        if (errno == ENOENT) {
            record.Done();
            return DeleteOutcome{};
        }
        if (out.look.now == FileNow::Written) out.look = {FileNow::Unreadable, errno};
    } else if (out.look.now == FileNow::Written && !SameFile(there, opened)) {
        out.look = {FileNow::Other};
    }
    if (out.look.now == FileNow::Written) {
        const int err = UnlinkAt(dirFd, aside);
        out.deleted = err == 0 || err == ENOENT;
        if (out.deleted) {
            record.Done();
            KeepWrittenAsItWent(dirFd, fd.get(), file, out);
            return out;
        }
        out.err = err;
    }
    PutBackChecked(dirFd, aside, file.name, out);
    // Left at its hidden name, it is put back by the next recovery, by its record.
    if (!out.hidden) record.Done();
    return out;
}

// ---- Still the file the program knows -----------------------------------------------------------

FileAsWritten FileAsRead(const std::string& name, const struct stat& info, std::string_view bytes) {
    FileAsWritten file;
    file.name = name;
    file.dev = info.st_dev;
    file.ino = info.st_ino;
    file.size = static_cast<int64_t>(bytes.size());
    file.hash = DigestOf(bytes);
    return file;
}

uint64_t DigestOf(std::string_view bytes) {
    ContentHash hash;
    hash.Add(bytes);
    return hash.value();
}

FileLook LookAtOpenFile(int dirFd, int fd, const FileAsWritten& file) {
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) != 0) return {FileNow::Unreadable, errno};
    if (file.ino == 0 && file.dev == 0) return {FileNow::Unknown};
    if (!IsFileWritten(opened, file)) return {FileNow::Other};
    // An editor's file renamed over the name is another file, even with the same bytes.
    if (!StatAt(dirFd, file.name, named)) return errno == ENOENT ? FileLook{} : FileLook{FileNow::Unreadable, errno};
    if (!SameFile(named, opened)) return {FileNow::Other};
    if (opened.st_size != file.size) return {FileNow::Changed};
    return BytesOf(fd, file);
}

LockTry LockOpenFile(int fd, bool exclusive, bool wait, int& err) {
    err = LockFd(fd, (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB));
    if (err == 0) return LockTry::Held;
    return err == EWOULDBLOCK ? LockTry::Busy : LockTry::Failed;
}

bool LockOpenFile(int fd, bool exclusive, bool wait) {
    int err = 0;
    const bool held = LockOpenFile(fd, exclusive, wait, err) == LockTry::Held;
    errno = err;
    return held;
}

LockState LockOpenFileWithin(int fd, bool exclusive, const LockWait& wait, int& err) {
    const long long start = Clock().NowMs();
    for (;;) {
        const LockTry tried = LockOpenFile(fd, exclusive, false, err);
        if (tried == LockTry::Held) return LockState::Held;
        if (tried == LockTry::Failed) return LockState::NoLocks;
        const long long waited = Clock().NowMs() - start;
        if (waited >= wait.limitMs) return LockState::Busy;
        if (wait.keepWaiting && !wait.keepWaiting(static_cast<int>(waited), MarkedByAnother(fd)))
            return LockState::Stopped;
        Clock().Pause(kLockRetryMs);
    }
}

LockedFolder::LockedFolder(const std::string& folder, bool exclusive, const LockWait& wait) {
    fd_ = OpenFolder(folder, err_);
    if (fd_.valid()) {
        int lockErr = 0;
        state_ = LockOpenFileWithin(fd_.get(), exclusive, wait, lockErr);
        return;
    }
    // A folder that may be written but not listed (a drop box) is still worked in, unlocked.
    int pathErr = 0;
    if (err_ == EACCES) fd_ = OpenFolder(folder, pathErr, true);
    if (fd_.valid()) state_ = LockState::NoLocks;
}

LockFile::LockFile(const std::string& folder, std::string name, bool exclusive, const LockWait& wait)
    : name_(std::move(name)), exclusive_(exclusive) {
    dirFd_ = OpenFolder(folder, err_);
    if (!dirFd_.valid()) return;
    const long long start = Clock().NowMs();
    for (int opens = 0; opens < kMostOpens; ++opens) {
        OwnedFd fd = OpenAt(dirFd_.get(), name_, O_RDWR | O_CREAT | O_NOCTTY, 0600, err_);
        if (!fd.valid()) return;
        const int waited = static_cast<int>(std::min<long long>(Clock().NowMs() - start, INT_MAX));
        LockWait left{std::max(0, wait.limitMs - waited), {}};
        if (wait.keepWaiting)
            left.keepWaiting = [&](int ms, bool program) { return wait.keepWaiting(waited + ms, program); };
        state_ = LockOpenFileWithin(fd.get(), exclusive_, left, err_);
        if (state_ == LockState::Busy || state_ == LockState::Stopped) byProgram_ = MarkedByAnother(fd.get());
        if (state_ != LockState::Held) return;
        if (StillThere(dirFd_.get(), name_, fd.get())) {
            // Its failure changes nothing held: the mark only words what a copy waiting for the
            // lock is told (another program rather than another copy of Orvendal).
            MarkFd(fd.get());
            fd_ = std::move(fd);
            return;
        }
    }
    state_ = LockState::Vanished;
}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
    if (this != &other) {
        Release();
        dirFd_ = std::move(other.dirFd_);
        fd_ = std::move(other.fd_);
        name_ = std::move(other.name_);
        exclusive_ = other.exclusive_;
        state_ = other.state_;
        err_ = other.err_;
        byProgram_ = other.byProgram_;
    }
    return *this;
}

void LockFile::Share() {
    // The kernel turns an exclusive lock into a shared one without letting it go.
    if (held() && exclusive_ && LockOpenFile(fd_.get(), false, false)) exclusive_ = false;
}

LockTry LockFile::TakeExclusive() {
    if (!held()) return LockTry::Failed;
    if (exclusive_) return LockTry::Held;
    int err = 0;
    const LockTry tried = LockOpenFile(fd_.get(), true, false, err);
    if (tried == LockTry::Held) exclusive_ = true;
    // A lock that fails to turn exclusive is gone.
    if (tried == LockTry::Busy) fd_.Reset();
    return tried;
}

void LockFile::Release() {
    // A lock file that cannot be removed is left for the next holder, which locks it and removes it
    // in turn: it holds nothing.
    if (fd_.valid() && exclusive_) UnlinkAt(dirFd_.get(), name_);
    fd_.Reset();
    dirFd_.Reset();
}

std::string LockFile::Problem(const std::string& what) const {
    const std::string holder = byProgram_ ? "another copy of Orvendal" : "another program";
    switch (state_) {
        case LockState::Held: return {};
        case LockState::NoFile:
            return dirFd_.valid() ? what + " cannot be made (" + FolderWhy(err_) + ")"
                                  : "its folder cannot be opened (" + Why(err_) + ")";
        case LockState::NoLocks: return what + " cannot be locked (" + Why(err_) + ")";
        case LockState::Vanished: return what + " was removed each time it was locked";
        case LockState::Busy: return holder + " held " + what + " all the while";
        case LockState::Stopped: return "the wait for " + holder + " to let " + what + " go was stopped";
    }
    return {};
}

LockWaitLimits FolderLockLimits() { return Limits(); }

JournalRead ParseCommitJournal(const std::string& journalName, const std::string& text,
                               std::vector<CommitEntry>& entries, JournalEnd* end) {
    entries.clear();
    JournalEnd how = JournalEnd::Undecided;
    const auto refuse = [&entries] {
        entries.clear();
        return JournalRead::Refused;
    };
    std::string_view stem, suffix;
    if (!SplitHiddenName(journalName, stem, suffix) || suffix != kJournalSuffix) return refuse();
    std::string_view body(text);
    const bool versioned = body.starts_with(kJournalVersion);
    if (versioned) {
        body.remove_prefix(kJournalVersion.size());
        how = JournalEnd::Back;
    }
    // The mark after the end mark; a kill may have cut the mark itself.
    const std::string_view mark = versioned ? kDoneMark : kBackMark;
    for (size_t length = mark.size(); length > 0; --length) {
        const std::string tail = std::string(kEndMark) + '\0' + std::string(mark.substr(0, length));
        if (body.ends_with(tail)) {
            body.remove_suffix(length);
            how = versioned && length == mark.size() ? JournalEnd::Forward : JournalEnd::Back;
            break;
        }
    }
    std::vector<std::string> fields;
    const bool ended = SplitFields(body, fields);
    const bool complete = ended && !fields.empty() && fields.back() == kEndMark;
    if (complete) fields.pop_back();
    std::set<std::string> seen;
    for (size_t i = 0; i < fields.size(); i += 5) {
        // An end mark with more after it: nothing this program writes.
        if (fields[i] == kEndMark && i + 1 < fields.size() && !HiddenNameOf(fields[i + 1], stem, kPartSuffix))
            return refuse();
        if (i + 5 > fields.size()) break;
        CommitEntry e;
        e.name = fields[i];
        e.tempName = fields[i + 1];
        e.aside = fields[i + 2];
        // Each name directly in the journal's folder, the waiting and aside names its own, none twice.
        if (!PlainName(e.name) || e.name.rfind(kHiddenPrefix, 0) == 0 || !HiddenNameOf(e.tempName, stem, kPartSuffix) ||
            (!e.aside.empty() && !HiddenNameOf(e.aside, stem, kAsideSuffix)))
            return refuse();
        for (const std::string* s : {&e.name, &e.tempName, &e.aside})
            if (!s->empty() && !seen.insert(*s).second) return refuse();
        if (!Digits(fields[i + 3], 20) || !Digits(fields[i + 4], 20)) return refuse();
        e.dev = static_cast<dev_t>(std::strtoull(fields[i + 3].c_str(), nullptr, 10));
        e.ino = static_cast<ino_t>(std::strtoull(fields[i + 4].c_str(), nullptr, 10));
        entries.push_back(std::move(e));
    }
    // Cut short: what there is reads as the start of a journal, and no name was changed by it.
    if (!complete) {
        entries.clear();
        return JournalRead::CutShort;
    }
    if (fields.size() % 5 != 0 || entries.empty()) return refuse();
    if (end) *end = how;
    return JournalRead::Complete;
}

namespace {

// Writes the journal of a commit at the open, empty file Fd and makes it durable: 0 or why not.
int WriteCommitJournal(int fd, const std::vector<CommitEntry>& entries) {
    std::string text(kJournalVersion);
    for (const CommitEntry& e : entries) {
        for (const std::string* s : {&e.name, &e.tempName, &e.aside}) text.append(*s).push_back('\0');
        text.append(std::to_string(static_cast<unsigned long long>(e.dev))).push_back('\0');
        text.append(std::to_string(static_cast<unsigned long long>(e.ino))).push_back('\0');
    }
    text.append(kEndMark).push_back('\0');
    const int err = WriteAll(fd, text);
    return err != 0 ? err : SyncFd(fd);
}

// Whether Info is the file a journal's entry renamed into place (or left waiting).
bool NewFileOf(const struct stat& info, const CommitEntry& e) {
    return S_ISREG(info.st_mode) && info.st_dev == e.dev && info.st_ino == e.ino;
}

// Marks the journal at Fd (of Length bytes) done, durably: 0, or why not. A mark that failed is
// taken back; one that cannot be counts as made when it stands in the journal, as a recovery will read
// it: read back, or, when that fails too, as its write said.
int MarkDone(int fd, off_t length) {
    const int written = WriteAll(fd, kDoneMark);
    const int err = written != 0 ? written : SyncFd(fd);
    if (err == 0 || TruncateFd(fd, length) == 0) return err;
    std::string text;
    if (ReadWhole(fd, kMaxJournalBytes, text) == 0) return std::string_view(text).ends_with(kDoneMark) ? 0 : err;
    return written == 0 ? 0 : err;
}

void CommitStep(int step) {
    if (const CommitStepHook hook = seams::CommitStepHookInForce()) hook(step);
}

}  // namespace

CommitOutcome CommitEntries(int dirFd, const std::vector<CommitEntry>& entries) {
    CommitOutcome out;
    const size_t n = entries.size();
    const auto fail = [&out](int err, const std::string& name) {
        out.err = err;
        out.failedName = name;
    };
    // The journal names every move before the first is made, and its own name is durable first.
    std::string journalName;
    int err = 0;
    const HiddenFile journal = CreateHidden(dirFd, kJournalSuffix, 0600, journalName, err);
    if (err == 0) err = WriteCommitJournal(journal.fd(), entries);
    if (err == 0) err = SyncFd(dirFd);
    if (err != 0) fail(err, {});

    int step = 0;
    size_t linked = 0;
    for (; out.err == 0 && linked < n; ++linked) {
        const CommitEntry& e = entries[linked];
        if (e.aside.empty()) continue;
        CommitStep(++step);
        if ((err = LinkAside(dirFd, e.name, e.aside)) != 0) {
            fail(err, e.name);
            break;
        }
    }
    size_t placed = 0;
    for (; out.err == 0 && placed < n; ++placed) {
        const CommitEntry& e = entries[placed];
        CommitStep(++step);
        if ((err = RenameAt(dirFd, e.tempName, e.name)) != 0) {
            fail(err, e.name);
            break;
        }
    }
    // The new names are durable, then the journal says the commit is done: from there on no old file
    // is needed, and a recovery goes forward.
    if (out.err == 0 && (err = SyncFd(dirFd)) != 0) fail(err, {});
    struct stat info {};
    if (out.err == 0 && (err = ::fstat(journal.fd(), &info) == 0 ? MarkDone(journal.fd(), info.st_size) : errno) != 0)
        fail(err, {});
    if (out.err == 0) CommitStep(0);

    // Undone in reverse: each old file back over its name, a new name back to waiting.
    std::vector<bool> back(n, false);
    for (size_t i = out.err != 0 ? placed : 0; i-- > 0;) {
        const CommitEntry& e = entries[i];
        back[i] = (e.aside.empty() ? RenameAt(dirFd, e.name, e.tempName) : RenameAt(dirFd, e.aside, e.name)) == 0;
        if (!back[i]) out.notBack.push_back({e.name, e.aside});
    }

    // An aside name goes once its old file is let go (the commit is done) or stands at its name
    // again (it was never replaced); one that was renamed back is gone already, and one whose file
    // could not be put back is all there is of the old file.
    bool left = !out.notBack.empty();
    for (size_t i = 0; i < linked && i < n; ++i) {
        const CommitEntry& e = entries[i];
        const bool replaced = out.err != 0 && i < placed;
        if (e.aside.empty() || replaced) continue;
        // Given up, the old file must still stand at its name (under both names, or as a copy).
        const bool oldStands = out.err == 0 || SameContentAt(dirFd, e.aside, e.name);
        if (!oldStands || UnlinkAt(dirFd, e.aside) != 0) left = true;
    }
    // The waiting files not in place go: those never moved, and the new names put back to waiting.
    for (size_t i = 0; out.err != 0 && i < n; ++i) {
        const CommitEntry& e = entries[i];
        const bool waiting = i >= placed || (back[i] && e.aside.empty());
        const int removed = waiting ? UnlinkAt(dirFd, e.tempName) : 0;
        if (removed != 0 && removed != ENOENT) left = true;
    }
    // The journal goes last, and only when nothing it names is left.
    if (journal.valid() && (left || UnlinkAt(dirFd, journalName) != 0)) left = true;
    out.leftForRecovery = left;
    return out;
}

namespace {

// Puts a dead commit's entry back to its old file: 0 when done (or nothing is there to do), 1 when
// something stays for the next recovery.
int PutBack(int dirFd, const CommitEntry& e) {
    struct stat name {}, aside {};
    const bool nameThere = StatAt(dirFd, e.name, name);
    const bool asideThere = !e.aside.empty() && StatAt(dirFd, e.aside, aside) && OwnFile(aside);
    if (nameThere && NewFileOf(name, e)) {
        // The old file back over the new one; a name that was new goes again. An old file that is
        // gone already leaves the new one at its name rather than none.
        if (asideThere) return MovableFile(aside) && RenameAt(dirFd, e.aside, e.name) == 0 ? 0 : 1;
        if (!e.aside.empty()) return 0;
        return MovableFile(name) && UnlinkAt(dirFd, e.name) == 0 ? 0 : 1;
    }
    if (!asideThere) return 0;
    if (!nameThere) return MovableFile(aside) && RenameAt(dirFd, e.aside, e.name) == 0 ? 0 : 1;
    // The name holds another file: the aside name goes only when that file is the old one (its
    // second name, or its copy), else it may be all there is of it.
    return SameContent(dirFd, e.aside, aside, e.name, name) && UnlinkAt(dirFd, e.aside) == 0 ? 0 : 1;
}

// Completes a dead commit's entry whose new file took its place: its old file goes.
int GoForward(int dirFd, const CommitEntry& e) {
    struct stat aside {};
    if (e.aside.empty() || !StatAt(dirFd, e.aside, aside) || !OwnFile(aside)) return 0;
    return UnlinkAt(dirFd, e.aside) == 0 ? 0 : 1;
}

enum class LeftBehind { Removed, NotOurs, Failed };

// Removes a hidden file that no writer holds, taking its lock first: a regular file of this user,
// by its name, and, when Identity is given, the very file it names.
LeftBehind RemoveLeftBehind(int dirFd, const std::string& name, const CommitEntry* identity = nullptr) {
    struct stat info {}, opened {};
    if (!StatAt(dirFd, name, info) || !S_ISREG(info.st_mode) || IsHeld(info)) return LeftBehind::NotOurs;
    if (identity && !NewFileOf(info, *identity)) return LeftBehind::NotOurs;
    int err = 0;
    const OwnedFd fd = OpenOwnFile(dirFd, name, O_RDONLY, opened, err);
    if (!fd.valid() || !LockOpenFile(fd.get(), true, false) || !SameFile(opened, info)) return LeftBehind::NotOurs;
    return UnlinkAt(dirFd, name) == 0 ? LeftBehind::Removed : LeftBehind::Failed;
}

// Puts the file Info at Aside, which a delete no longer at work moved aside from Name, back there (or
// beside it where another file took the name), once its lock is taken here and it is still that
// file; what it put back is added to PutBack.
LeftBehind PutBackUnheld(int dirFd, const std::string& aside, const std::string& name, const struct stat& info,
                         std::vector<DeletePutBack>& putBack) {
    struct stat opened {};
    int err = 0;
    const OwnedFd fd = OpenOwnFile(dirFd, aside, O_RDONLY, opened, err);
    if (!fd.valid() || !LockOpenFile(fd.get(), true, false) || !SameFile(opened, info)) return LeftBehind::NotOurs;
    DeleteOutcome out;
    if (PutBackChecked(dirFd, aside, name, out) && !out.hidden) putBack.push_back({name, out.keptAs});
    return out.hidden ? LeftBehind::Failed : LeftBehind::Removed;
}

// Puts a file that a delete no longer at work moved aside to check back under the name its hidden
// name carries, or beside it where another file took that name: a regular file of this user, by its
// name, whose lock no one holds. What it put back is added to PutBack.
LeftBehind PutBackLeftBehind(int dirFd, const std::string& aside, std::vector<DeletePutBack>& putBack) {
    std::string name;
    struct stat info {};
    if (!DeleteAsideOf(aside, name) || !StatAt(dirFd, aside, info) || !OwnFile(info) || IsHeld(info))
        return LeftBehind::NotOurs;
    return PutBackUnheld(dirFd, aside, name, info, putBack);
}

// The same for a delete's record that no one holds (its delete is gone): the file its hidden name
// holds, when it is the one the record names, goes back under the name the record names; then the
// record goes. A record whose file is not at its hidden name (the delete was over) goes alone.
LeftBehind PutBackByRecord(int dirFd, const std::string& record, std::vector<DeletePutBack>& putBack) {
    std::string aside, name;
    struct stat info {};
    if (!DeleteRecordOf(record, aside) || !StatAt(dirFd, record, info) || IsHeld(info)) return LeftBehind::NotOurs;
    const OwnedFd recordFd = OpenOwnNote(dirFd, record, info);
    if (!recordFd.valid() || !LockOpenFile(recordFd.get(), true, false)) return LeftBehind::NotOurs;
    std::string text;
    dev_t dev = 0;
    ino_t ino = 0;
    if (ReadWhole(recordFd.get(), kMaxRecordBytes, text) != 0) return LeftBehind::NotOurs;
    if (!ParseDeleteRecord(text, name, dev, ino)) {
        // A record a kill cut short as it was written: its file was never moved aside.
        const bool cutShort = kDeleteRecordVersion.starts_with(text) || text.starts_with(kDeleteRecordVersion);
        if (!cutShort || StatAt(dirFd, aside, info)) return LeftBehind::NotOurs;
        return UnlinkAt(dirFd, record) == 0 ? LeftBehind::Removed : LeftBehind::Failed;
    }
    const bool itsFile = StatAt(dirFd, aside, info) && S_ISREG(info.st_mode) && info.st_dev == dev && info.st_ino == ino;
    if (itsFile) {
        if (!OwnFile(info) || IsHeld(info)) return LeftBehind::NotOurs;
        if (const LeftBehind back = PutBackUnheld(dirFd, aside, name, info, putBack); back != LeftBehind::Removed)
            return back;
    }
    return UnlinkAt(dirFd, record) == 0 ? LeftBehind::Removed : LeftBehind::Failed;
}

// Finishes the commit of a writer that is gone: forward when every new file had taken its place and
// its journal does not send it back, else back to the old files. Returns how many of its entries
// could not be finished.
int FinishCommit(int dirFd, const std::vector<CommitEntry>& entries, JournalEnd end) {
    bool allPlaced = true;
    for (const CommitEntry& e : entries) {
        struct stat info {};
        allPlaced = allPlaced && StatAt(dirFd, e.name, info) && NewFileOf(info, e);
    }
    int left = 0;
    const bool forward = allPlaced && end != JournalEnd::Back;
    for (const CommitEntry& e : entries) left += forward ? GoForward(dirFd, e) : PutBack(dirFd, e);
    // A waiting file is removed only when it is the one the journal names and no writer holds it:
    // another copy's file may carry the same name.
    for (const CommitEntry& e : entries) left += RemoveLeftBehind(dirFd, e.tempName, &e) == LeftBehind::Failed;
    return left;
}

enum class JournalOutcome { Gone, Busy, Refused, Finished, Left };

// Finishes or undoes the commit of the journal Name in the open (and locked) folder DirFd.
JournalOutcome RecoverJournal(int dirFd, const std::string& name) {
    struct stat info {};
    if (!StatAt(dirFd, name, info)) return JournalOutcome::Gone;
    if (IsHeld(info)) return JournalOutcome::Busy;
    // A journal that cannot be opened or read now is tried again by the next recovery.
    int err = 0;
    const OwnedFd fd = OpenOwnFile(dirFd, name, O_RDONLY, info, err);
    if (!fd.valid()) return err == EPERM || err == ELOOP ? JournalOutcome::Refused : JournalOutcome::Left;
    if (!MovableFile(info) || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return JournalOutcome::Refused;
    switch (LockOpenFile(fd.get(), true, false, err)) {
        case LockTry::Held: break;
        case LockTry::Busy: return JournalOutcome::Busy;
        case LockTry::Failed: return JournalOutcome::Left;
    }
    std::string text;
    std::vector<CommitEntry> entries;
    JournalEnd end = JournalEnd::Back;
    if (ReadWhole(fd.get(), kMaxJournalBytes, text) != 0) return JournalOutcome::Left;
    const JournalRead read = ParseCommitJournal(name, text, entries, &end);
    if (read == JournalRead::Refused) return JournalOutcome::Refused;
    // The journal goes last: while anything of its commit is left, the next recovery needs it.
    if (read == JournalRead::Complete && FinishCommit(dirFd, entries, end) > 0) return JournalOutcome::Left;
    return UnlinkAt(dirFd, name) == 0 ? JournalOutcome::Finished : JournalOutcome::Left;
}

}  // namespace

Recovered RecoverDebrisAt(int dirFd) {
    Recovered done;
    bool anyBusy = false;
    for (const std::string& journal : HiddenNamesIn(dirFd, kJournalSuffix, &done.left)) {
        const JournalOutcome outcome = RecoverJournal(dirFd, journal);
        done.dealt += outcome == JournalOutcome::Finished;
        done.left += outcome == JournalOutcome::Left;
        anyBusy = anyBusy || outcome == JournalOutcome::Busy;
    }
    const auto count = [&done](LeftBehind ended) {
        done.dealt += ended == LeftBehind::Removed;
        done.left += ended == LeftBehind::Failed;
    };
    for (const std::string& part : HiddenNamesIn(dirFd, kPartSuffix, &done.left)) count(RemoveLeftBehind(dirFd, part));
    const auto deleteAside = [](const std::string& name) {
        std::string carried;
        return DeleteAsideOf(name, carried);
    };
    for (const std::string& aside : NamesIn(dirFd, deleteAside, &done.left))
        count(PutBackLeftBehind(dirFd, aside, done.putBack));
    const auto deleteRecord = [](const std::string& name) {
        std::string aside;
        return DeleteRecordOf(name, aside);
    };
    for (const std::string& record : NamesIn(dirFd, deleteRecord, &done.left))
        count(PutBackByRecord(dirFd, record, done.putBack));
    // An aside name left without its journal is removed only while its file keeps another name too:
    // a lone copy (left by an older version of the program) may be all there is of it. A commit at
    // work in the folder, and one whose journal stays, keep aside names of that kind.
    if (anyBusy || done.left > 0) return done;
    for (const std::string& aside : HiddenNamesIn(dirFd, kAsideSuffix, &done.left)) {
        struct stat info {};
        if (!StatAt(dirFd, aside, info) || !OwnFile(info) || info.st_nlink < 2 || IsHeld(info)) continue;
        const bool removed = UnlinkAt(dirFd, aside) == 0;
        done.dealt += removed;
        done.left += !removed;
    }
    return done;
}

int RecoverReportDebris(const std::string& folder) {
    const LockedFolder locked(folder, true, LockWait{Limits().reportMs, {}});
    return locked.usable() ? RecoverDebrisAt(locked.fd()).dealt : 0;
}

// One note of this process in the settings folder, shared by everything it has in flight in the
// folder the note names.
struct FolderNote::Note {
    std::string folder;
    OwnedFd settings;
    HiddenFile file;
    std::string name;
    bool keep = false;
    int commits = 0;  // commits under way (or stopped by an exception)
    ~Note() {
        if (file.valid() && !keep && commits == 0) UnlinkAt(settings.get(), name);
    }
};

namespace {

// This process's notes by folder, while any share of them lives.
std::map<std::string, std::weak_ptr<FolderNote::Note>>& Notes() {
    static std::map<std::string, std::weak_ptr<FolderNote::Note>> notes;
    return notes;
}

// Folder as an absolute path ("" stays the working folder).
std::string AbsoluteFolder(const std::string& folder) {
    if (!folder.empty() && folder.front() == '/') return folder;
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return {};
    std::string absolute = (cwd / folder).string();
    if (absolute.back() != '/') absolute.push_back('/');
    return absolute;
}

// The note's text: the folder, absolute, and the end mark. A note an earlier build of the program
// wrote names a journal of the folder between them.
std::string NoteText(const std::string& folder) {
    std::string text = folder;
    text.push_back('\0');
    return text.append(kEndMark).append(1, '\0');
}

enum class NoteRead { Complete, CutShort, Refused };

// A note cut short by a kill while it was written was made before anything in its folder.
NoteRead ReadNote(int fd, std::string& folder) {
    std::string text;
    std::vector<std::string> fields;
    std::string_view stem, suffix;
    if (ReadWhole(fd, PATH_MAX + 2 * NAME_MAX, text) != 0) return NoteRead::Refused;
    const bool ended = SplitFields(text, fields);
    if (fields.empty()) return NoteRead::CutShort;
    if (fields.size() == 1)
        return std::string_view(kEndMark).starts_with(text.substr(fields[0].size() + 1)) ? NoteRead::CutShort
                                                                                          : NoteRead::Refused;
    if (!ended || fields.size() > 3 || fields.back() != kEndMark || fields[0].empty() || fields[0].front() != '/')
        return NoteRead::Refused;
    if (fields.size() == 3 && (!SplitHiddenName(fields[1], stem, suffix) || suffix != kJournalSuffix))
        return NoteRead::Refused;
    folder = fields[0];
    return NoteRead::Complete;
}

}  // namespace

FolderNote::FolderNote(const std::string& folder) {
    const std::string settings = platform().SettingsFolder();
    const std::string absolute = AbsoluteFolder(folder);
    if (settings.empty() || absolute.empty()) return;
    std::weak_ptr<Note>& slot = Notes()[absolute];
    note_ = slot.lock();
    if (note_) return;
    note_ = std::make_shared<Note>();
    slot = note_;
    note_->folder = absolute;
    int err = MakeFolders(settings);
    if (err == 0) note_->settings = OpenFolder(settings, err);
    if (!note_->settings.valid()) return;
    note_->file = CreateHidden(note_->settings.get(), kNoteSuffix, 0600, note_->name, err);
    if (note_->file.valid() && WriteAll(note_->file.fd(), NoteText(absolute)) == 0 && SyncFd(note_->file.fd()) == 0)
        return;
    // Without its note the work goes on: what a kill leaves is then found by the next report there.
    if (note_->file.valid() && UnlinkAt(note_->settings.get(), note_->name) != 0) note_->keep = true;
    note_->file.Release();
}

void FolderNote::Keep() {
    if (note_) note_->keep = true;
}

void FolderNote::CommitStarted() {
    if (note_) ++note_->commits;
}

void FolderNote::CommitEnded() {
    if (note_) --note_->commits;
}

int FinishInterruptedReportSets(std::vector<DeletePutBack>* putBack) {
    const std::string settings = platform().SettingsFolder();
    if (settings.empty()) return 0;
    int err = 0;
    const OwnedFd dirFd = OpenFolder(settings, err);
    if (!dirFd.valid()) return 0;
    const long long until = Clock().NowMs() + Limits().startMs;
    int dealt = 0;
    for (const std::string& name : HiddenNamesIn(dirFd.get(), kNoteSuffix)) {
        struct stat info {};
        if (!StatAt(dirFd.get(), name, info) || IsHeld(info)) continue;
        const OwnedFd fd = OpenOwnNote(dirFd.get(), name, info);
        if (!fd.valid() || !LockOpenFile(fd.get(), true, false)) continue;
        // A note whose process is gone names an absolute folder.
        std::string folder;
        const NoteRead read = ReadNote(fd.get(), folder);
        if (read == NoteRead::CutShort) dealt += UnlinkAt(dirFd.get(), name) == 0;
        if (read != NoteRead::Complete) continue;
        const long long left = until - Clock().NowMs();
        const LockedFolder locked(folder, true, LockWait{static_cast<int>(std::max<long long>(0, left)), {}});
        // A folder that another holds, or that is not there now (a drive not mounted), is tried again
        // at the next start.
        if (!locked.usable()) continue;
        const Recovered recovered = RecoverDebrisAt(locked.fd());
        const std::string in = folder.back() == '/' ? folder : folder + "/";
        for (const DeletePutBack& back : recovered.putBack)
            if (putBack) putBack->push_back({in + back.name, back.keptAs.empty() ? "" : in + back.keptAs});
        if (recovered.left > 0) continue;
        dealt += UnlinkAt(dirFd.get(), name) == 0;
    }
    return dealt;
}

}  // namespace orv
