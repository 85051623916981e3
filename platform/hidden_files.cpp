// Hidden names and the files made under them (platform/file_safety.h): their form, the looks at
// names that every step of file safety shares, the files this process holds in flight, and the one
// way a hidden file is made, written down in its folder's ledger before its name holds it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <set>
#include <utility>

#include "platform/file_safety.h"
#include "platform/file_safety_inner.h"
#include "platform/test_seams.h"

namespace orv {
namespace safety {

bool Digits(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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

bool IsHiddenName(std::string_view name, std::string_view suffix, std::string_view stem) {
    std::string_view s, rest;
    return SplitHiddenStem(name, s, rest) && rest == suffix && (stem.empty() || s == stem);
}

bool IsDeleteAside(std::string_view name) {
    std::string_view stem, rest;
    if (!SplitHiddenStem(name, stem, rest)) return false;
    if (rest == kDeleteSuffix) return true;
    return rest.starts_with(kDeleteTag) && PlainName(rest.substr(kDeleteTag.size()));
}

std::vector<std::string> HiddenNamesIn(int dirFd, std::string_view suffix, int* unlisted) {
    return NamesIn(dirFd, [suffix](const std::string& name) { return IsHiddenName(name, suffix); }, unlisted);
}

bool PlainName(std::string_view name) {
    return !name.empty() && name.size() <= NAME_MAX && name.find('/') == std::string_view::npos && name != "." &&
           name != "..";
}

std::string HiddenName(const char* suffix) {
    static unsigned serial = 0;
    const long id = seams::HiddenNameIdInForce() != 0 ? seams::HiddenNameIdInForce() : static_cast<long>(::getpid());
    return std::string(kHiddenPrefix) + std::to_string(id) + "-" + std::to_string(++serial) + suffix;
}

bool StatAt(int dirFd, const std::string& name, struct stat& info) {
    return !name.empty() && ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool MovableFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1;
}

bool OwnFile(const struct stat& info) { return S_ISREG(info.st_mode) && info.st_uid == ::geteuid(); }

namespace {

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

}  // namespace

bool SameContent(int dirFd, const std::string& a, const struct stat& infoA, const std::string& b,
                 const struct stat& infoB) {
    if (FileId::Of(infoA).Is(infoB)) return true;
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

bool SameContentAt(int dirFd, const std::string& a, const std::string& b) {
    struct stat infoA {}, infoB {};
    return StatAt(dirFd, a, infoA) && StatAt(dirFd, b, infoB) && SameContent(dirFd, a, infoA, b, infoB);
}

bool SplitFields(std::string_view text, std::vector<std::string>& fields) {
    size_t start = 0;
    for (size_t nul; (nul = text.find('\0', start)) != std::string_view::npos; start = nul + 1)
        fields.emplace_back(text.substr(start, nul - start));
    return start == text.size();
}

OwnedFd OpenOwnNote(int dirFd, const std::string& name, struct stat& info) {
    int err = 0;
    OwnedFd fd = OpenOwnFile(dirFd, name, O_RDONLY, info, err);
    if (fd.valid() && MovableFile(info) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0) return fd;
    return OwnedFd();
}

std::string Why(int err) { return FileCallWhy(err); }

namespace {

std::set<FileId>& Held() {
    static std::set<FileId> held;
    return held;
}

// Errors by which a file system says it makes no file without a name (an older system takes the
// request for a folder's), and by which one cannot be named (no /proc, or no second names there).
bool NoUnnamedFiles(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }
bool UnnamedNotNamed(int err) {
    return NoUnnamedFiles(err) || err == ENOENT || err == EPERM || err == ENOSYS || err == EXDEV || err == EMLINK;
}

}  // namespace

bool Hold(const FileId& id) { return Held().insert(id).second; }
void Unhold(const FileId& id) { Held().erase(id); }
bool IsHeld(const struct stat& info) { return Held().count(FileId::Of(info)) > 0; }

OwnedFd MakeHidden(int dirFd, const char* suffix, mode_t mode, const RecordMade& record, std::string& name,
                   FileId& id, int& err) {
    // Where it can, a file without a name, written down with its identity before any name holds it.
    OwnedFd fd = OpenUnnamedAt(dirFd, mode, err);
    if (fd.valid()) {
        int lockErr = 0;
        LockOpenFile(fd.get(), true, false, lockErr);
        id = FileId::OfFd(fd.get());
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = HiddenName(suffix);
            if ((err = record(fd.get(), id, name)) != 0) break;
            // A name taken since leaves its entry naming another file: nothing recovery acts on.
            if ((err = NameUnnamedAt(fd.get(), dirFd, name)) == 0) return fd;
            if (err != EEXIST) break;
        }
        fd.Reset();
        if (err == EEXIST || !UnnamedNotNamed(err)) {
            name.clear();
            return fd;
        }
    } else if (!NoUnnamedFiles(err)) {
        return fd;
    }
    // Elsewhere, a new name, written down once the file is made: a kill between leaves an empty file
    // that no record names, which stays as it is.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = HiddenName(suffix);
        fd = OpenAt(dirFd, name, O_RDWR | O_CREAT | O_EXCL, mode, err);
        if (!fd.valid()) {
            if (err == EEXIST) continue;
            break;
        }
        int lockErr = 0;
        if (LockOpenFile(fd.get(), true, false, lockErr) == LockTry::Busy || !(id = FileId::OfFd(fd.get())).known()) {
            fd.Reset();
            err = EEXIST;
            continue;
        }
        if ((err = record(fd.get(), id, name)) == 0) return fd;
        // Made, but not written down: it goes again (it is this call's, held, and holds nothing).
        UnlinkIfStillAt(dirFd, name, id);
        fd.Reset();
        break;
    }
    name.clear();
    return OwnedFd();
}

Ledger* LedgerOf(const HiddenFile& file) { return file.ledger_.get(); }

}  // namespace safety

using namespace safety;

HiddenFile& HiddenFile::operator=(HiddenFile&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::move(other.fd_);
        id_ = std::exchange(other.id_, FileId{});
        ledger_ = std::move(other.ledger_);
    }
    return *this;
}

void HiddenFile::CloseFile() {
    if (fd_.valid()) Unhold(id_);
    fd_.Reset();
}

void HiddenFile::Release() {
    if (fd_.valid()) Unhold(id_);
    fd_.Reset();
    // The last share of the ledger removes it when nothing it names is left.
    ledger_.reset();
}

HiddenFile CreateHidden(int dirFd, const char* suffix, mode_t mode, std::string& name, int& err) {
    HiddenFile file;
    std::shared_ptr<Ledger> ledger = Ledger::Of(dirFd, err);
    if (!ledger) {
        name.clear();
        return file;
    }
    const EntryKind kind = std::string_view(suffix) == kJournalSuffix ? EntryKind::Journal : EntryKind::Part;
    FileId id;
    file.fd_ = MakeHidden(
        dirFd, suffix, mode,
        [&](int, const FileId& made, const std::string& hidden) {
            LedgerEntry entry;
            entry.kind = kind;
            entry.hidden = hidden;
            entry.made.name = hidden;
            entry.made.id = made;
            return ledger->Add(entry);
        },
        name, id, err);
    if (!file.fd_.valid()) return file;
    err = 0;
    file.id_ = id;
    file.ledger_ = std::move(ledger);
    Hold(id);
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

OwnedFd ReopenFolder(int dirFd, int& err) {
    OwnedFd folder = OpenAt(dirFd, ".", O_RDONLY | O_DIRECTORY, 0, err);
    if (!folder.valid()) folder = OpenAt(dirFd, ".", O_PATH | O_DIRECTORY, 0, err);
    return folder;
}

}  // namespace orv
