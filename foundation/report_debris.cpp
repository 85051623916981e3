#include "foundation/report_debris.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace orv {
namespace {

constexpr std::string_view kHiddenPrefix = ".orvendal-";
constexpr const char* kJournalSuffix = ".set";
constexpr const char* kPartSuffix = ".part";
constexpr const char* kAsideSuffix = ".old";
constexpr const char* kNoteSuffix = ".commit";
constexpr const char* kEndMark = "end";
// Follows the end mark of a commit that goes back to the old files (with its ending NUL).
constexpr std::string_view kBackMark("back\0", 5);
// No journal of a real set comes near this; a larger file is not one of ours.
constexpr size_t kMaxJournalBytes = 1 << 20;

// A report waits a few seconds for a folder that another holds: long enough for another copy's
// commit, its files synced on a slow disk, to end; short enough that a user who sees the wait
// (with Cancel, from a quarter of a second) is told soon what holds the report up. A start waits
// half a second for all its folders together, and leaves what it could not finish to the next.
constexpr LockWaitLimits kLockLimits{5000, 500};

LockWaitLimits& Limits() {
    static LockWaitLimits limits = kLockLimits;
    return limits;
}

long& NameIdOverride() {
    static long id = 0;
    return id;
}

// The hidden files this process holds in flight, by identity: recovery in this process never
// opens them.
std::set<std::pair<dev_t, ino_t>>& Held() {
    static std::set<std::pair<dev_t, ino_t>> held;
    return held;
}

bool IsHeld(const struct stat& info) { return Held().count({info.st_dev, info.st_ino}) > 0; }

// Whether Text holds only decimal digits, 1 to MaxDigits of them.
bool Digits(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Splits a hidden name ".orvendal-ID-N" + Suffix into its stem (".orvendal-ID-") and suffix;
// false for any other name.
bool SplitHiddenName(std::string_view name, std::string_view& stem, std::string_view& suffix) {
    if (name.substr(0, kHiddenPrefix.size()) != kHiddenPrefix) return false;
    const size_t dash = name.find('-', kHiddenPrefix.size());
    const size_t dot = name.find('.', kHiddenPrefix.size());
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot < dash) return false;
    if (!Digits(name.substr(kHiddenPrefix.size(), dash - kHiddenPrefix.size()), 9) ||
        !Digits(name.substr(dash + 1, dot - dash - 1), 10))
        return false;
    stem = name.substr(0, dash + 1);
    suffix = name.substr(dot);
    for (const char* known : {kJournalSuffix, kPartSuffix, kAsideSuffix, kNoteSuffix})
        if (suffix == known) return true;
    return false;
}

// Whether Name is a hidden name of Stem with Suffix.
bool HiddenNameOf(std::string_view name, std::string_view stem, std::string_view suffix) {
    std::string_view s, x;
    return SplitHiddenName(name, s, x) && s == stem && x == suffix;
}

// Whether Name names a file directly in a folder: not empty, no "/", not "." or "..".
bool PlainName(std::string_view name) {
    return !name.empty() && name.size() <= NAME_MAX && name.find('/') == std::string_view::npos && name != "." &&
           name != "..";
}

std::string HiddenName(const char* suffix) {
    static unsigned serial = 0;
    const long id = NameIdOverride() != 0 ? NameIdOverride() : static_cast<long>(::getpid());
    return std::string(kHiddenPrefix) + std::to_string(id) + "-" + std::to_string(++serial) + suffix;
}

// The entry Name of the open folder, not followed if it is a link; false when there is none.
bool StatAt(int dirFd, const std::string& name, struct stat& info) {
    return !name.empty() && ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether Info is the file a journal's entry renamed into place (or left waiting).
bool NewFileOf(const struct stat& info, const CommitEntry& e) {
    return S_ISREG(info.st_mode) && info.st_dev == e.dev && info.st_ino == e.ino;
}

// A file recovery may move: a regular file of this user with no other name.
bool MovableFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1;
}

// A file recovery may remove a name of: a regular file of this user.
bool OwnFile(const struct stat& info) { return S_ISREG(info.st_mode) && info.st_uid == ::geteuid(); }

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
    for (;;) {
        const ssize_t na = ::read(fa.get(), bufA, sizeof bufA);
        if (na < 0) return false;
        if (na == 0) return ::read(fb.get(), bufB, 1) == 0;
        for (ssize_t got = 0; got < na;) {
            const ssize_t nb = ::read(fb.get(), bufB + got, static_cast<size_t>(na - got));
            if (nb <= 0) return false;
            got += nb;
        }
        if (std::memcmp(bufA, bufB, static_cast<size_t>(na)) != 0) return false;
    }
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

// Puts a dead commit's entry back to its old file: 0 when done (or nothing is there to do), 1
// when something stays for the next recovery.
int PutBack(int dirFd, const CommitEntry& e) {
    struct stat name {}, aside {};
    const bool nameThere = StatAt(dirFd, e.name, name);
    const bool asideThere = !e.aside.empty() && StatAt(dirFd, e.aside, aside) && OwnFile(aside);
    if (nameThere && NewFileOf(name, e)) {
        // The old file back over the new one; a name that was new goes again. An old file that
        // is gone already leaves the new one at its name rather than none.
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
    struct stat info {};
    if (!StatAt(dirFd, name, info) || !S_ISREG(info.st_mode) || IsHeld(info)) return LeftBehind::NotOurs;
    if (identity && !NewFileOf(info, *identity)) return LeftBehind::NotOurs;
    const OwnedFd fd(OpenLeftBehind(dirFd, name));
    struct stat opened {};
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !SameFile(opened, info)) return LeftBehind::NotOurs;
    return UnlinkAt(dirFd, name) == 0 ? LeftBehind::Removed : LeftBehind::Failed;
}

// Finishes the commit of a writer that is gone: forward when every new file had taken its place
// (and the commit was not going back), else back to the old files. Returns how many of its
// entries could not be finished.
int FinishCommit(int dirFd, const std::vector<CommitEntry>& entries, bool goingBack) {
    bool allPlaced = true;
    for (const CommitEntry& e : entries) {
        struct stat info {};
        allPlaced = allPlaced && StatAt(dirFd, e.name, info) && NewFileOf(info, e);
    }
    int left = 0;
    for (const CommitEntry& e : entries) left += allPlaced && !goingBack ? GoForward(dirFd, e) : PutBack(dirFd, e);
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
    const OwnedFd fd = OpenOwnNote(dirFd, name, info);
    if (!fd.valid()) return JournalOutcome::Refused;
    if (!LockOpenFile(fd.get(), true, false)) return JournalOutcome::Busy;
    std::string text;
    std::vector<CommitEntry> entries;
    bool goingBack = false;
    const JournalRead read = ReadWhole(fd.get(), kMaxJournalBytes, text) == 0
                                 ? ParseCommitJournal(name, text, entries, goingBack)
                                 : JournalRead::Refused;
    if (read == JournalRead::Refused) return JournalOutcome::Refused;
    // The journal goes last: while anything of its commit is left, the next recovery needs it.
    if (read == JournalRead::Complete && FinishCommit(dirFd, entries, goingBack) > 0) return JournalOutcome::Left;
    return UnlinkAt(dirFd, name) == 0 ? JournalOutcome::Finished : JournalOutcome::Left;
}

// The names in the open folder that have a hidden name's form with Suffix.
std::vector<std::string> HiddenNamesIn(int dirFd, std::string_view wanted) {
    return NamesIn(dirFd, [wanted](std::string_view name) {
        std::string_view stem, suffix;
        return SplitHiddenName(name, stem, suffix) && suffix == wanted;
    });
}

CommitStepHook& Hook() {
    static CommitStepHook hook = nullptr;
    return hook;
}

}  // namespace

std::string FolderPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

HiddenFile::HiddenFile(OwnedFd fd) : fd_(std::move(fd)) {
    struct stat info {};
    if (!fd_.valid() || ::fstat(fd_.get(), &info) != 0) return;
    dev_ = info.st_dev;
    ino_ = info.st_ino;
    Held().insert({dev_, ino_});
}

HiddenFile::HiddenFile(HiddenFile&& other) noexcept
    : fd_(std::move(other.fd_)), dev_(other.dev_), ino_(other.ino_) {}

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

HiddenFile CreateHiddenAt(int dirFd, const char* suffix, mode_t mode, std::string& name, int& err) {
    OwnedFd fd;
    err = 0;
    for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
        name = HiddenName(suffix);
        fd = OpenAt(dirFd, name, O_RDWR | O_CREAT | O_EXCL, mode, err);
        if (!fd.valid() && err != EEXIST) break;
    }
    if (!fd.valid()) {
        name.clear();
        return {};
    }
    // A file no one else has opened yet: its lock is free.
    LockOpenFile(fd.get(), true, false);
    return HiddenFile(std::move(fd));
}

std::string FreeHiddenNameAt(int dirFd, const char* suffix) {
    std::string name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = HiddenName(suffix);
        struct stat info {};
        if (!StatAt(dirFd, name, info) && errno == ENOENT) break;
    }
    return name;
}

bool SameContentAt(int dirFd, const std::string& a, const std::string& b) {
    struct stat infoA {}, infoB {};
    return StatAt(dirFd, a, infoA) && StatAt(dirFd, b, infoB) && SameContent(dirFd, a, infoA, b, infoB);
}

LockWaitLimits FolderLockLimits() { return Limits(); }

void SetFolderLockLimits(LockWaitLimits limits) {
    Limits() = limits.reportMs == 0 && limits.startMs == 0 ? kLockLimits : limits;
}

int WriteCommitJournal(int fd, const std::vector<CommitEntry>& entries) {
    std::string text;
    for (const CommitEntry& e : entries) {
        for (const std::string* s : {&e.name, &e.tempName, &e.aside}) text.append(*s).push_back('\0');
        text.append(std::to_string(static_cast<unsigned long long>(e.dev))).push_back('\0');
        text.append(std::to_string(static_cast<unsigned long long>(e.ino))).push_back('\0');
    }
    text.append(kEndMark).push_back('\0');
    const int err = WriteAll(fd, text);
    return err != 0 ? err : SyncFd(fd);
}

int MarkJournalGoingBack(int fd) {
    const int err = WriteAll(fd, kBackMark);
    return err != 0 ? err : SyncFd(fd);
}

JournalRead ParseCommitJournal(const std::string& journalName, const std::string& text,
                               std::vector<CommitEntry>& entries) {
    bool goingBack = false;
    return ParseCommitJournal(journalName, text, entries, goingBack);
}

JournalRead ParseCommitJournal(const std::string& journalName, const std::string& text,
                               std::vector<CommitEntry>& entries, bool& goingBack) {
    entries.clear();
    goingBack = false;
    const auto refuse = [&entries] {
        entries.clear();
        return JournalRead::Refused;
    };
    std::string_view stem, suffix;
    if (!SplitHiddenName(journalName, stem, suffix) || suffix != kJournalSuffix) return refuse();
    // The mark of a commit going back follows the end mark; a kill may have cut the mark itself.
    std::string_view body(text);
    for (size_t length = kBackMark.size(); length > 0 && !goingBack; --length) {
        const std::string tail = std::string(kEndMark) + '\0' + std::string(kBackMark.substr(0, length));
        if (body.size() >= tail.size() && body.substr(body.size() - tail.size()) == tail) {
            body.remove_suffix(length);
            goingBack = true;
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
        goingBack = false;
        return JournalRead::CutShort;
    }
    if (fields.size() % 5 == 0 && !entries.empty()) return JournalRead::Complete;
    goingBack = false;
    return refuse();
}

Recovered RecoverDebrisAt(int dirFd) {
    Recovered done;
    bool anyBusy = false;
    for (const std::string& journal : HiddenNamesIn(dirFd, kJournalSuffix)) {
        const JournalOutcome outcome = RecoverJournal(dirFd, journal);
        done.dealt += outcome == JournalOutcome::Finished;
        done.left += outcome == JournalOutcome::Left;
        anyBusy = anyBusy || outcome == JournalOutcome::Busy;
    }
    for (const std::string& part : HiddenNamesIn(dirFd, kPartSuffix)) {
        const LeftBehind removed = RemoveLeftBehind(dirFd, part);
        done.dealt += removed == LeftBehind::Removed;
        done.left += removed == LeftBehind::Failed;
    }
    // An aside name left without its journal is removed only while its file keeps another name
    // too: a lone copy (left by an older version of the program) may be all there is of it. A
    // commit at work in the folder, and one whose journal stays, keep aside names of that kind.
    if (anyBusy || done.left > 0) return done;
    for (const std::string& aside : HiddenNamesIn(dirFd, kAsideSuffix)) {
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

// The note's text: the folder, absolute, and the end mark. A note an earlier build of the
// program wrote names a journal of the folder between them.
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
    std::error_code ec;
    std::filesystem::create_directories(settings, ec);
    note_->settings.Reset(::open(settings.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!note_->settings.valid()) return;
    int err = 0;
    note_->file = CreateHiddenAt(note_->settings.get(), kNoteSuffix, 0600, note_->name, err);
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

int FinishInterruptedReportSets() {
    using Clock = std::chrono::steady_clock;
    const std::string settings = platform().SettingsFolder();
    if (settings.empty()) return 0;
    const OwnedFd dirFd(::open(settings.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.valid()) return 0;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(Limits().startMs);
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
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        const LockedFolder locked(folder, true, LockWait{static_cast<int>(std::max<long long>(0, left)), {}});
        // A folder that another holds, or that is not there now (a drive not mounted), is tried
        // again at the next start.
        if (!locked.usable() || RecoverDebrisAt(locked.fd()).left > 0) continue;
        dealt += UnlinkAt(dirFd.get(), name) == 0;
    }
    return dealt;
}

void SetCommitStepHook(CommitStepHook hook) { Hook() = hook; }

void CommitStep(int step) {
    if (Hook()) Hook()(step);
}

void SetHiddenNameId(long id) { NameIdOverride() = id; }

}  // namespace orv
