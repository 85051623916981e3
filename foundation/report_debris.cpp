#include "foundation/report_debris.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "platform/stale_files.h"

namespace orv {
namespace {

constexpr std::string_view kHiddenPrefix = ".orvendal-";
constexpr const char* kJournalSuffix = ".set";
constexpr const char* kPartSuffix = ".part";
constexpr const char* kAsideSuffix = ".old";
constexpr const char* kRecordSuffix = ".commit";
constexpr const char* kEndMark = "end";
// No journal of a real set comes near this; a larger file is not one of ours.
constexpr size_t kMaxJournalBytes = 1 << 20;
constexpr size_t kMaxRecordBytes = 1 << 16;

long& NameIdOverride() {
    static long id = 0;
    return id;
}

// The hidden files this process holds in flight, by identity: recovery in this process never
// opens them (where locks are kept per process, as on network file systems, opening and closing
// one would let its lock go).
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
    for (const char* known : {kJournalSuffix, kPartSuffix, kAsideSuffix, kRecordSuffix})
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

bool RegularAt(int dirFd, const std::string& name, struct stat* out = nullptr) {
    struct stat info {};
    if (!StatAt(dirFd, name, info) || !S_ISREG(info.st_mode)) return false;
    if (out) *out = info;
    return true;
}

// The whole of the open file Fd, up to Limit bytes; false when it is longer or cannot be read.
bool ReadOpenFile(int fd, size_t limit, std::string& text) {
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > limit) return false;
    }
}

bool WriteOpenFile(int fd, std::string_view rest) {
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        rest.remove_prefix(static_cast<size_t>(n));
    }
    return ::fsync(fd) == 0 || errno == EINVAL;  // a file system that cannot sync still has the text
}

// The fields of a text of NUL-ended fields; false when the last one is not ended.
bool SplitFields(const std::string& text, std::vector<std::string>& fields) {
    size_t start = 0;
    for (size_t nul; (nul = text.find('\0', start)) != std::string::npos; start = nul + 1)
        fields.push_back(text.substr(start, nul - start));
    return start == text.size();
}

// Opens a file this program may have written as its own note (a journal, a record): a regular
// file of this user, not a link, one name only, that no one else may write. -1 otherwise.
int OpenOwnNote(int dirFd, const std::string& name, struct stat& info) {
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1 &&
        (info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// Finishes the commit of a writer that is gone: forward when every new file had taken its place,
// else back to the old files. Only regular files are moved or removed, by their names in the
// folder. True when no aside name is left.
bool FinishCommit(int dirFd, const std::vector<CommitEntry>& entries) {
    bool allPlaced = true;
    for (const CommitEntry& e : entries) {
        struct stat info {};
        allPlaced = allPlaced && !StatAt(dirFd, e.tempName, info);
    }
    bool asidesGone = true;
    for (const CommitEntry& e : entries) {
        struct stat now {};
        const bool there = StatAt(dirFd, e.name, now);
        const bool ours = there && S_ISREG(now.st_mode) && now.st_dev == e.dev && now.st_ino == e.ino;
        const bool asideThere = !e.aside.empty() && RegularAt(dirFd, e.aside);
        if (!allPlaced && ours) {
            if (asideThere)
                ::renameat(dirFd, e.aside.c_str(), dirFd, e.name.c_str());
            else
                ::unlinkat(dirFd, e.name.c_str(), 0);
        } else if (!there && asideThere) {
            ::renameat(dirFd, e.aside.c_str(), dirFd, e.name.c_str());
        }
        if (RegularAt(dirFd, e.aside) && ::unlinkat(dirFd, e.aside.c_str(), 0) != 0) asidesGone = false;
        if (RegularAt(dirFd, e.tempName)) ::unlinkat(dirFd, e.tempName.c_str(), 0);
    }
    return asidesGone;
}

enum class JournalOutcome { Gone, Busy, Refused, Finished, AsidesLeft };

// Finishes or undoes the commit of the journal Name in the open (and locked) folder DirFd.
JournalOutcome RecoverJournal(int dirFd, const std::string& name) {
    struct stat info {};
    if (!StatAt(dirFd, name, info)) return JournalOutcome::Gone;
    if (IsHeld(info)) return JournalOutcome::Busy;
    const int fd = OpenOwnNote(dirFd, name, info);
    if (fd < 0) return JournalOutcome::Refused;
    JournalOutcome outcome = JournalOutcome::Busy;
    std::string text;
    std::vector<CommitEntry> entries;
    if (LockOpenFile(fd, true, false)) {
        const JournalRead read = ReadOpenFile(fd, kMaxJournalBytes, text) ? ParseCommitJournal(name, text, entries)
                                                                           : JournalRead::Refused;
        if (read == JournalRead::Refused) {
            outcome = JournalOutcome::Refused;
        } else if (read == JournalRead::Complete && !FinishCommit(dirFd, entries)) {
            outcome = JournalOutcome::AsidesLeft;
        } else {
            ::unlinkat(dirFd, name.c_str(), 0);
            outcome = JournalOutcome::Finished;
        }
    }
    ::close(fd);
    return outcome;
}

// The names in the open folder that have a hidden name's form with Suffix.
std::vector<std::string> HiddenNamesIn(int dirFd, std::string_view wanted) {
    std::vector<std::string> names;
    const int listFd = ::dup(dirFd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0) ::close(listFd);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view stem, suffix;
        if (SplitHiddenName(entry->d_name, stem, suffix) && suffix == wanted) names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

// Removes a hidden file that no writer holds (a part of a killed report): a regular file of
// this user, by its name. True when removed.
bool RemoveLeftBehind(int dirFd, const std::string& name) {
    struct stat info {};
    if (!StatAt(dirFd, name, info) || !S_ISREG(info.st_mode) || IsHeld(info)) return false;
    const int fd = OpenLeftBehind(dirFd, name);
    if (fd < 0) return false;
    const bool removed = ::unlinkat(dirFd, name.c_str(), 0) == 0;
    ::close(fd);
    return removed;
}

CommitStepHook& Hook() {
    static CommitStepHook hook = nullptr;
    return hook;
}

// Folder as an absolute path ("" stays the working folder).
std::string AbsoluteFolder(const std::string& folder) {
    if (!folder.empty() && folder.front() == '/') return folder;
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return {};
    return (cwd / folder).string();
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

LockedFolder::LockedFolder(const std::string& folder, bool exclusive) {
    const char* path = folder.empty() ? "." : folder.c_str();
    fd_ = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) {
        LockOpenFile(fd_, exclusive, true);
        return;
    }
    // A folder that may be written but not listed (a drop box) is still worked in, unlocked.
    err_ = errno;
    if (err_ == EACCES) fd_ = ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

LockedFolder::~LockedFolder() {
    if (fd_ >= 0) ::close(fd_);
}

int CreateHiddenAt(int dirFd, const char* suffix, mode_t mode, std::string& name, int& err) {
    int fd = -1;
    err = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = HiddenName(suffix);
        fd = ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        err = fd < 0 ? errno : 0;
        if (fd < 0 && err != EEXIST) break;
    }
    if (fd < 0) {
        name.clear();
        return -1;
    }
    LockOpenFile(fd, true, false);
    struct stat info {};
    if (::fstat(fd, &info) == 0) Held().insert({info.st_dev, info.st_ino});
    return fd;
}

int CreateBeside(const std::string& path, const char* suffix, std::string& created, int& err) {
    const LockedFolder folder(FolderPart(path), false);
    if (folder.fd() < 0) {
        err = folder.error();
        created.clear();
        return -1;
    }
    std::string name;
    const int fd = CreateHiddenAt(folder.fd(), suffix, 0666, name, err);
    created = fd < 0 ? std::string() : FolderPart(path) + name;
    return fd;
}

void ReleaseHidden(int fd) {
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0) Held().erase({info.st_dev, info.st_ino});
    ::close(fd);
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

bool WriteCommitJournal(int fd, const std::vector<CommitEntry>& entries) {
    std::string text;
    for (const CommitEntry& e : entries) {
        for (const std::string* s : {&e.name, &e.tempName, &e.aside}) text.append(*s).push_back('\0');
        text.append(std::to_string(static_cast<unsigned long long>(e.dev))).push_back('\0');
        text.append(std::to_string(static_cast<unsigned long long>(e.ino))).push_back('\0');
    }
    text.append(kEndMark).push_back('\0');
    return WriteOpenFile(fd, text);
}

JournalRead ParseCommitJournal(const std::string& journalName, const std::string& text,
                               std::vector<CommitEntry>& entries) {
    entries.clear();
    const auto refuse = [&entries] {
        entries.clear();
        return JournalRead::Refused;
    };
    std::string_view stem, suffix;
    if (!SplitHiddenName(journalName, stem, suffix) || suffix != kJournalSuffix) return refuse();
    std::vector<std::string> fields;
    const bool ended = SplitFields(text, fields);
    const bool complete = ended && !fields.empty() && fields.back() == kEndMark;
    if (complete) fields.pop_back();
    std::set<std::string> seen;
    for (size_t i = 0; i + 5 <= fields.size(); i += 5) {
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
    if (fields.size() % 5 == 0 && !entries.empty()) return JournalRead::Complete;
    return refuse();
}

int RecoverReportDebris(const std::string& folder) {
    const LockedFolder locked(folder, true);
    const int dirFd = locked.fd();
    if (dirFd < 0) return 0;
    int dealt = 0;
    bool anyBusy = false;
    for (const std::string& journal : HiddenNamesIn(dirFd, kJournalSuffix)) {
        const JournalOutcome outcome = RecoverJournal(dirFd, journal);
        dealt += outcome == JournalOutcome::Finished;
        anyBusy = anyBusy || outcome == JournalOutcome::Busy;
    }
    for (const std::string& part : HiddenNamesIn(dirFd, kPartSuffix)) dealt += RemoveLeftBehind(dirFd, part);
    // An aside name left without its journal is removed only while its file keeps another name
    // too: a lone copy (left by an older version of the program) may be all there is of it.
    if (anyBusy) return dealt;
    for (const std::string& aside : HiddenNamesIn(dirFd, kAsideSuffix)) {
        struct stat info {};
        if (RegularAt(dirFd, aside, &info) && info.st_nlink > 1 && info.st_uid == ::geteuid() && !IsHeld(info))
            dealt += ::unlinkat(dirFd, aside.c_str(), 0) == 0;
    }
    return dealt;
}

InFlightRecord::InFlightRecord(const std::string& folder, const std::string& journalName) {
    const std::string settings = platform().SettingsFolder();
    const std::string absolute = AbsoluteFolder(folder);
    if (settings.empty() || absolute.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(settings, ec);
    dirFd_ = ::open(settings.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0) return;
    int err = 0;
    fd_ = CreateHiddenAt(dirFd_, kRecordSuffix, 0600, name_, err);
    if (fd_ < 0) return;
    std::string text = absolute;
    text.push_back('\0');
    text.append(journalName).push_back('\0');
    text.append(kEndMark).push_back('\0');
    if (!WriteOpenFile(fd_, text)) Clear();
}

InFlightRecord::~InFlightRecord() {
    ReleaseHidden(fd_);
    if (dirFd_ >= 0) ::close(dirFd_);
}

void InFlightRecord::Clear() {
    if (fd_ < 0) return;
    ::unlinkat(dirFd_, name_.c_str(), 0);
    ReleaseHidden(fd_);
    fd_ = -1;
}

int FinishInterruptedReportSets() {
    const std::string settings = platform().SettingsFolder();
    if (settings.empty()) return 0;
    const int dirFd = ::open(settings.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return 0;
    int dealt = 0;
    for (const std::string& name : HiddenNamesIn(dirFd, kRecordSuffix)) {
        struct stat info {};
        if (!StatAt(dirFd, name, info) || IsHeld(info)) continue;
        const int fd = OpenOwnNote(dirFd, name, info);
        if (fd < 0) continue;
        std::string text;
        std::vector<std::string> fields;
        std::string_view stem, suffix;
        // A record whose writer is gone names an absolute folder and that folder's journal.
        if (LockOpenFile(fd, true, false) && ReadOpenFile(fd, kMaxRecordBytes, text) && SplitFields(text, fields) &&
            fields.size() == 3 && fields[2] == kEndMark && !fields[0].empty() && fields[0].front() == '/' &&
            SplitHiddenName(fields[1], stem, suffix) && suffix == kJournalSuffix) {
            const LockedFolder folder(fields[0], true);
            const JournalOutcome outcome =
                folder.fd() < 0 ? JournalOutcome::Busy : RecoverJournal(folder.fd(), fields[1]);
            // A folder that is not there now (a drive not mounted) is tried again at the next start.
            if (outcome != JournalOutcome::Busy && outcome != JournalOutcome::AsidesLeft) {
                dealt += ::unlinkat(dirFd, name.c_str(), 0) == 0;
            }
        }
        ::close(fd);
    }
    ::close(dirFd);
    return dealt;
}

void SetCommitStepHook(CommitStepHook hook) { Hook() = hook; }

void CommitStep(int step) {
    if (Hook()) Hook()(step);
}

void SetHiddenNameId(long id) { NameIdOverride() = id; }

}  // namespace orv
