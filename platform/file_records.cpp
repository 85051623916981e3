// Records (platform/file_safety.h): the files by which the program can prove a hidden file its own.
// A record's text, its header first, and a ledger's entries; how a record is made whole before its
// name holds it, added to durably, and taken by recovery only as this program's and only once its
// writer is gone.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <map>
#include <utility>

#include "platform/file_safety.h"
#include "platform/file_safety_inner.h"

namespace orv::safety {
namespace {

constexpr std::string_view kRecordVersion("orvendal-record/1\0", 18);
constexpr std::string_view kLedgerKind = "ledger";
// No record this program writes comes near this: a ledger holds a few hundred bytes a file.
constexpr size_t kMaxRecordBytes = size_t{16} << 20;

std::string Number(unsigned long long n) { return std::to_string(n); }

// A record's header: its version, its kind and its own identity.
std::string Header(std::string_view kind, const FileId& self) {
    std::string text(kRecordVersion);
    text.append(kind).push_back('\0');
    text.append(Number(self.dev)).push_back('\0');
    return text.append(Number(self.ino)).append(1, '\0');
}

// The entries of each kind a ledger holds: the tag and how many fields follow it before its end mark.
struct Tag {
    EntryKind kind;
    std::string_view tag;
    size_t fields;
};
constexpr Tag kTags[] = {
    {EntryKind::Part, "part", 3},   {EntryKind::Journal, "journal", 3}, {EntryKind::Swap, "swap", 10},
    {EntryKind::Delete, "delete", 4}, {EntryKind::Keep, "keep", 5},
};
const Tag* TagOf(EntryKind kind) {
    for (const Tag& t : kTags)
        if (t.kind == kind) return &t;
    return nullptr;
}
const Tag* TagNamed(std::string_view tag) {
    for (const Tag& t : kTags)
        if (t.tag == tag) return &t;
    return nullptr;
}

// A field of a number the program writes: digits, at most twenty of them.
bool NumberField(const std::string& field, unsigned long long& n) {
    if (!Digits(field, 20)) return false;
    errno = 0;
    n = std::strtoull(field.c_str(), nullptr, 10);
    return errno == 0;
}
bool IdField(const std::string& dev, const std::string& ino, FileId& id) {
    unsigned long long d = 0, i = 0;
    if (!NumberField(dev, d) || !NumberField(ino, i)) return false;
    id = {static_cast<dev_t>(d), static_cast<ino_t>(i)};
    return id.known();
}
bool SizeAndDigest(const std::string& size, const std::string& hash, FileAsWritten& file) {
    unsigned long long s = 0, h = 0;
    if (!NumberField(size, s) || !NumberField(hash, h) || s > static_cast<unsigned long long>(INT64_MAX)) return false;
    file.size = static_cast<int64_t>(s);
    file.hash = h;
    return true;
}

// A name the program's files keep beside: a plain name, none of the program's hidden ones.
bool UserName(std::string_view name) { return PlainName(name) && !name.starts_with(kHiddenPrefix); }

// The entry of Fields (the tag first) as this program writes it; false for anything else.
bool EntryOf(const std::vector<std::string>& f, LedgerEntry& e) {
    const Tag* tag = TagNamed(f[0]);
    if (!tag || f.size() != tag->fields + 1) return false;
    e = LedgerEntry{};
    e.kind = tag->kind;
    e.hidden = e.made.name = f[1];
    switch (e.kind) {
        case EntryKind::Part: return IsHiddenName(e.hidden, kPartSuffix) && IdField(f[2], f[3], e.made.id);
        case EntryKind::Journal: return IsHiddenName(e.hidden, kJournalSuffix) && IdField(f[2], f[3], e.made.id);
        case EntryKind::Delete:
            e.name = f[2];
            return IsDeleteAside(e.hidden) && PlainName(e.name) && IdField(f[3], f[4], e.made.id);
        case EntryKind::Keep:
            e.name = f[2];
            e.reason = f[3];
            return IsHiddenName(e.hidden, kPartSuffix) && UserName(e.name) &&
                   (e.reason == kNotDeletedReason || e.reason == kNotSavedOverReason) && IdField(f[4], f[5], e.made.id);
        case EntryKind::Swap:
            e.name = e.old.name = f[2];
            return IsHiddenName(e.hidden, kPartSuffix) && UserName(e.name) && IdField(f[3], f[4], e.made.id) &&
                   SizeAndDigest(f[5], f[6], e.made) && IdField(f[7], f[8], e.old.id) &&
                   SizeAndDigest(f[9], f[10], e.old);
    }
    return false;
}

}  // namespace

// ---- Record files -----------------------------------------------------------------------------------

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::move(other.fd_);
        name_ = std::move(other.name_);
        id_ = std::exchange(other.id_, FileId{});
        length_ = other.length_;
        broken_ = other.broken_;
    }
    return *this;
}

int RecordFile::Make(int dirFd, const char* suffix, std::string_view kind, std::string_view entries) {
    Release();
    FileId written;
    int err = 0;
    fd_ = MakeHidden(
        dirFd, suffix, 0600,
        [&](int fd, const FileId& id, const std::string&) {
            // Whole on the disk before its name holds it (once a file, whatever name it tries).
            if (id.Is(written)) return 0;
            const std::string text = Header(kind, id).append(entries);
            int e = WriteAll(fd, text);
            if (e == 0) e = SyncFd(fd);
            if (e != 0) return e;
            written = id;
            length_ = static_cast<off_t>(text.size());
            return 0;
        },
        name_, id_, err);
    if (!fd_.valid()) return err;
    Hold(id_);
    // Its name is on the disk before anything relies on it.
    if ((err = SyncFd(dirFd)) != 0) Remove(dirFd);
    return err;
}

int RecordFile::Add(std::string_view text) {
    if (!fd_.valid() || broken_) return EIO;
    int err = WriteAll(fd_.get(), text);
    if (err == 0) err = SyncFd(fd_.get());
    if (err == 0) {
        length_ += static_cast<off_t>(text.size());
        return 0;
    }
    // Taken back, so that the next entry follows a whole one; a record that cannot be had back takes
    // no more (its entries so far stand).
    if (TruncateFd(fd_.get(), length_) != 0 || ::lseek(fd_.get(), length_, SEEK_SET) != length_) broken_ = true;
    return err;
}

bool RecordFile::Remove(int dirFd) {
    // One that cannot be removed now is of a writer gone once it is let go: recovery removes it.
    const bool gone = !fd_.valid() || !FileId::At(dirFd, name_).Is(id_) || UnlinkAt(dirFd, name_) == 0;
    Release();
    return gone;
}

void RecordFile::Release() {
    if (fd_.valid()) Unhold(id_);
    fd_.Reset();
}

bool ParseRecord(std::string_view text, std::string_view kind, const FileId& self,
                 std::vector<std::vector<std::string>>& entries) {
    entries.clear();
    const std::string header = Header(kind, self);
    if (!self.known() || !text.starts_with(header)) return false;
    // A record is only ever appended to, each entry made durable before what it permits: what follows
    // its last whole entry is an append that a kill or a power cut stopped, which permitted nothing.
    // Its first bytes may be there, then zeros where a file system that extends a file before it
    // writes it shows the rest (no field the program writes is empty): that is left out.
    std::string_view body = text.substr(header.size());
    const size_t lastByte = body.find_last_not_of('\0');
    body = lastByte == std::string_view::npos ? std::string_view() : body.substr(0, lastByte + 2);
    std::vector<std::string> fields;
    SplitFields(body, fields);
    const auto countOf = [kind](const std::string& tag) -> size_t {
        if (kind == kLedgerKind) {
            const Tag* t = TagNamed(tag);
            return t ? t->fields : 0;
        }
        return tag == "folder" ? 1 : 0;
    };
    const auto tagStart = [kind](const std::string& cut) {
        if (kind != kLedgerKind) return std::string_view("folder").starts_with(cut);
        return std::any_of(std::begin(kTags), std::end(kTags), [&cut](const Tag& t) { return t.tag.starts_with(cut); });
    };
    for (size_t i = 0; i < fields.size();) {
        const size_t count = countOf(fields[i]);
        if (i + count + 1 >= fields.size()) {
            // The append cut off: its tag, or the start of it, and some of its fields.
            const auto empty = [](const std::string& f) { return f.empty(); };
            return (count > 0 || tagStart(fields[i])) &&
                   std::none_of(fields.begin() + static_cast<long>(i), fields.end(), empty);
        }
        if (count == 0 || fields[i + count + 1] != kEndMark) return false;
        entries.emplace_back(fields.begin() + static_cast<long>(i), fields.begin() + static_cast<long>(i + count + 1));
        i += count + 2;
    }
    return true;
}

RecordTaken TakeRecord(int dirFd, const std::string& name, OwnedFd& fd, std::string& text, FileId& self) {
    struct stat info {};
    if (!StatAt(dirFd, name, info)) return errno == ENOENT ? RecordTaken::NotOurs : RecordTaken::Unreadable;
    if (IsHeld(info)) return RecordTaken::Busy;
    if (!MovableFile(info) || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return RecordTaken::NotOurs;
    // Open for writing where it may be, as an exclusive lock needs on a network file system.
    int err = 0;
    fd = OpenOwnFile(dirFd, name, O_RDWR, info, err);
    if (!fd.valid() && err == EACCES) fd = OpenOwnFile(dirFd, name, O_RDONLY, info, err);
    if (!fd.valid())
        return err == EPERM || err == ELOOP || err == ENOENT ? RecordTaken::NotOurs : RecordTaken::Unreadable;
    if (!MovableFile(info) || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 ||
        static_cast<unsigned long long>(info.st_size) > kMaxRecordBytes)
        return RecordTaken::NotOurs;
    // A lock that cannot be had, for whatever reason, is never taken for a writer gone.
    switch (LockOpenFile(fd.get(), true, false, err)) {
        case LockTry::Held: break;
        case LockTry::Busy: return RecordTaken::Busy;
        case LockTry::Failed: return RecordTaken::Unreadable;
    }
    if ((err = ReadWhole(fd.get(), kMaxRecordBytes, text)) != 0)
        return err == EFBIG ? RecordTaken::NotOurs : RecordTaken::Unreadable;
    self = FileId::Of(info);
    return RecordTaken::Ours;
}

std::string NoteEntry(const std::string& folder) {
    std::string text = "folder";
    text.push_back('\0');
    text.append(folder).push_back('\0');
    return text.append(kEndMark).append(1, '\0');
}

bool ParseNote(std::string_view text, const FileId& self, std::string& folder) {
    std::vector<std::vector<std::string>> entries;
    if (!ParseRecord(text, kNoteKind, self, entries) || entries.size() != 1) return false;
    folder = entries[0][1];
    return !folder.empty() && folder.front() == '/' && folder.size() <= PATH_MAX &&
           folder.find('\0') == std::string::npos;
}

// ---- Ledgers -----------------------------------------------------------------------------------------

std::string EntryText(const LedgerEntry& e) {
    std::string text(TagOf(e.kind)->tag);
    const auto field = [&text](const std::string& f) { text.push_back('\0'); text.append(f); };
    const auto id = [&](const FileId& i) {
        field(Number(i.dev));
        field(Number(i.ino));
    };
    field(e.hidden);
    if (e.kind == EntryKind::Swap || e.kind == EntryKind::Delete || e.kind == EntryKind::Keep) field(e.name);
    if (e.kind == EntryKind::Keep) field(e.reason);
    id(e.made.id);
    if (e.kind == EntryKind::Swap) {
        field(Number(static_cast<unsigned long long>(e.made.size)));
        field(Number(e.made.hash));
        id(e.old.id);
        field(Number(static_cast<unsigned long long>(e.old.size)));
        field(Number(e.old.hash));
    }
    field(kEndMark);
    text.push_back('\0');
    return text;
}

bool ParseLedger(std::string_view text, const FileId& self, std::vector<LedgerEntry>& entries) {
    entries.clear();
    std::vector<std::vector<std::string>> fields;
    if (!ParseRecord(text, kLedgerKind, self, fields)) return false;
    for (const std::vector<std::string>& f : fields) {
        LedgerEntry e;
        if (!EntryOf(f, e)) {
            entries.clear();
            return false;
        }
        entries.push_back(std::move(e));
    }
    return true;
}

std::vector<LedgerEntry> LastOfEach(const std::vector<LedgerEntry>& entries) {
    std::map<std::string, size_t> last;
    for (size_t i = 0; i < entries.size(); ++i) last[entries[i].hidden] = i;
    std::vector<LedgerEntry> now;
    for (size_t i = 0; i < entries.size(); ++i)
        if (last[entries[i].hidden] == i) now.push_back(entries[i]);
    return now;
}

bool Settled(int dirFd, const LedgerEntry& e) {
    const FileId there = FileId::At(dirFd, e.hidden);
    // Whatever came out of an exchange is the user's as much as the program's; anything else at a
    // name the entry made is another's, not the entry's.
    return e.kind == EntryKind::Swap ? !there.known() : !there.Is(e.made.id);
}

namespace {

// This process's ledgers, by the identity of their folders, while any share of them lives.
std::map<FileId, std::weak_ptr<Ledger>>& Ledgers() {
    static std::map<FileId, std::weak_ptr<Ledger>> ledgers;
    return ledgers;
}

}  // namespace

std::shared_ptr<Ledger> Ledger::Of(int dirFd, int& err) {
    const FileId folderId = FileId::OfFd(dirFd);
    if (!folderId.known()) {
        err = EBADF;
        return nullptr;
    }
    std::weak_ptr<Ledger>& slot = Ledgers()[folderId];
    if (std::shared_ptr<Ledger> live = slot.lock()) return live;
    // Its own copy of the folder's descriptor: the ledger may outlive the caller's.
    OwnedFd folder(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
    if (!folder.valid()) {
        err = errno;
        return nullptr;
    }
    auto ledger = std::make_shared<Ledger>(std::move(folder));
    ledger->folderId_ = folderId;
    ledger->note_ = FolderNote::Of(folderId);
    if ((err = ledger->file_.Make(ledger->folder_.get(), kLedgerSuffix, kLedgerKind, {})) != 0) return nullptr;
    slot = ledger;
    return ledger;
}

Ledger::~Ledger() {
    const std::vector<LedgerEntry> now = LastOfEach(entries_);
    const bool settled = std::all_of(now.begin(), now.end(), [this](const LedgerEntry& e) {
        return Settled(folder_.get(), e);
    });
    // Left for recovery, it keeps the note by which the next start finds it.
    if (!settled || !file_.Remove(folder_.get())) note_.Keep();
    file_.Release();
    if (const auto it = Ledgers().find(folderId_); it != Ledgers().end() && it->second.expired()) Ledgers().erase(it);
}

int Ledger::Add(const LedgerEntry& entry) {
    const int err = file_.Add(EntryText(entry));
    if (err == 0) entries_.push_back(entry);
    return err;
}

}  // namespace orv::safety
