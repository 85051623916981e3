#include "foundation/report_debris.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/stale_files.h"

namespace orv {
namespace {

constexpr const char* kHiddenPrefix = ".orvendal-";
constexpr const char* kJournalEnd = "end";
// No journal of a real set comes near this; a larger file is not one of ours.
constexpr off_t kMaxJournalBytes = 1 << 20;

std::string FolderPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string HiddenName(const std::string& path, const char* suffix) {
    static unsigned serial = 0;
    return FolderPart(path) + kHiddenPrefix + std::to_string(::getpid()) + "-" + std::to_string(++serial) + suffix;
}

bool Exists(const std::string& path, struct stat* info = nullptr) {
    struct stat st {};
    const bool there = ::lstat(path.c_str(), &st) == 0;
    if (info) *info = st;
    return there;
}

bool ReadAll(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxJournalBytes;
    char buf[8192];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(buf, static_cast<size_t>(n));
        ok = text.size() <= static_cast<size_t>(kMaxJournalBytes);
    }
    ::close(fd);
    return ok;
}

// The entries of a complete journal (fields ended by NUL, five to an entry, then "end"); false
// for a journal cut short, whose commit had changed no name yet.
bool ParseJournal(const std::string& text, std::vector<CommitEntry>& entries) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t nul; (nul = text.find('\0', start)) != std::string::npos; start = nul + 1)
        fields.push_back(text.substr(start, nul - start));
    if (start != text.size() || fields.empty() || fields.back() != kJournalEnd || (fields.size() - 1) % 5 != 0)
        return false;
    for (size_t i = 0; i + 1 < fields.size(); i += 5) {
        CommitEntry e;
        e.path = fields[i];
        e.tempPath = fields[i + 1];
        e.aside = fields[i + 2];
        e.dev = static_cast<dev_t>(std::strtoull(fields[i + 3].c_str(), nullptr, 10));
        e.ino = static_cast<ino_t>(std::strtoull(fields[i + 4].c_str(), nullptr, 10));
        if (e.path.empty() || e.tempPath.empty()) return false;
        entries.push_back(std::move(e));
    }
    return true;
}

// Finishes the commit of a dead process: forward when every new file had taken its place, else
// back to the old files.
void FinishCommit(const std::vector<CommitEntry>& entries) {
    bool allPlaced = true;
    for (const CommitEntry& e : entries) allPlaced = allPlaced && !Exists(e.tempPath);
    for (const CommitEntry& e : entries) {
        struct stat now {};
        const bool there = Exists(e.path, &now);
        const bool ours = there && now.st_dev == e.dev && now.st_ino == e.ino;
        const bool asideThere = !e.aside.empty() && Exists(e.aside);
        if (!allPlaced && ours) {
            if (asideThere)
                std::rename(e.aside.c_str(), e.path.c_str());
            else
                ::unlink(e.path.c_str());
        } else if (!there && asideThere) {
            std::rename(e.aside.c_str(), e.path.c_str());
        }
        if (!e.aside.empty()) ::unlink(e.aside.c_str());
        ::unlink(e.tempPath.c_str());
    }
}

CommitStepHook& Hook() {
    static CommitStepHook hook = nullptr;
    return hook;
}

}  // namespace

int CreateBeside(const std::string& path, const char* suffix, std::string& created, int& err) {
    int fd = -1;
    err = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        created = HiddenName(path, suffix);
        fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        err = fd < 0 ? errno : 0;
        if (fd < 0 && err != EEXIST) break;
    }
    if (fd < 0) created.clear();
    return fd;
}

std::string FreeNameBeside(const std::string& path, const char* suffix) {
    std::string name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = HiddenName(path, suffix);
        if (!Exists(name) && errno == ENOENT) break;
    }
    return name;
}

bool WriteCommitJournal(int fd, const std::vector<CommitEntry>& entries) {
    std::string text;
    for (const CommitEntry& e : entries) {
        for (const std::string* s : {&e.path, &e.tempPath, &e.aside}) text.append(*s).push_back('\0');
        text.append(std::to_string(static_cast<unsigned long long>(e.dev))).push_back('\0');
        text.append(std::to_string(static_cast<unsigned long long>(e.ino))).push_back('\0');
    }
    text.append(kJournalEnd).push_back('\0');
    std::string_view rest = text;
    bool ok = true;
    while (ok && !rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) rest.remove_prefix(static_cast<size_t>(n));
    }
    return ::close(fd) == 0 && ok;
}

int RecoverReportDebris(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> journals, parts, asides;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long pid = ProcessIdAfter(name, kHiddenPrefix, '-');
        if (pid < 0 || !ProcessHasEnded(pid)) continue;
        const auto endsWith = [&name](std::string_view s) {
            return name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
        };
        const std::string full = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + name;
        if (endsWith(".set")) journals.push_back(full);
        if (endsWith(".part")) parts.push_back(full);
        if (endsWith(".old")) asides.push_back(full);
    }
    ::closedir(dir);
    int dealt = 0;
    for (const std::string& journal : journals) {
        std::string text;
        std::vector<CommitEntry> entries;
        if (ReadAll(journal, text) && ParseJournal(text, entries)) FinishCommit(entries);
        dealt += ::unlink(journal.c_str()) == 0;
    }
    for (const std::string& part : parts) dealt += ::unlink(part.c_str()) == 0;
    // An aside file left without its journal is removed only while its name still holds the same
    // file: a lone copy (left by an older version of the program) may be all there is of it.
    for (const std::string& aside : asides) {
        struct stat info {};
        if (::lstat(aside.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1)
            dealt += ::unlink(aside.c_str()) == 0;
    }
    return dealt;
}

void SetCommitStepHook(CommitStepHook hook) { Hook() = hook; }

void CommitStep(int step) {
    if (Hook()) Hook()(step);
}

}  // namespace orv
