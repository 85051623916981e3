#include "platform/settings_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/stale_files.h"

namespace orv {
namespace {

std::string Why(int error) { return std::strerror(error); }

// A section or key name as the settings file holds it: a slash must not open a new group.
std::string Plain(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return name;
}

// The folder and the name of a path.
std::pair<std::string, std::string> Split(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A descriptor closed at the end of its scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes it now; false (errno set) when the close reported an error of the writes before.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

int OpenFolder(const std::string& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// The whole of the open file Fd from its start, up to Limit bytes; false (errno set) when it is
// longer or cannot be read.
bool ReadAll(int fd, size_t limit, std::string& text) {
    text.clear();
    char buf[16384];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        text.append(buf, static_cast<size_t>(n));
        at += n;
        if (text.size() > limit) {
            errno = EFBIG;
            return false;
        }
    }
}

// Writes Bytes as the whole of the open file Fd, and to the disk; false (errno set) when it could not.
bool WriteWhole(int fd, std::string_view bytes) {
    for (off_t at = 0; at < static_cast<off_t>(bytes.size());) {
        const ssize_t n = ::pwrite(fd, bytes.data() + at, bytes.size() - static_cast<size_t>(at), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        at += n;
    }
    return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// A new hidden file beside FileName in the open folder, named as the saves name theirs (with this
// process's id), open for writing; its name in Name.
int CreateHidden(int dirFd, const std::string& fileName, std::string& name) {
    static unsigned serial = 0;
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned n = static_cast<unsigned>(::getpid()) * 2654435761u + ++serial * 40503u + static_cast<unsigned>(attempt);
        std::string tail;
        for (int k = 0; k < 6; ++k, n /= 62) tail += letters[n % 62];
        name = StaleSettingsPrefix(fileName) + std::to_string(::getpid()) + "." + tail;
        const int fd = ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Where the text of a settings file lies: the file itself, or the file at the end of the link that
// stands in its place.
struct SettingsTarget {
    std::string path;     // the file read and written; empty for a link that leads to no file
    bool link = false;    // reached through a link
    std::string leadsTo;  // a link: where it leads
    std::string problem;  // why a link leads to no file
};

SettingsTarget TargetOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {path, false, {}, {}};
    std::error_code ec;
    std::filesystem::path leads = std::filesystem::read_symlink(path, ec);
    if (leads.is_relative()) leads = std::filesystem::path(Split(path).first) / leads;
    SettingsTarget target{{}, true, leads.lexically_normal().string(), {}};
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target.path = target.leadsTo = real;
        std::free(real);
    } else {
        target.problem = "it is a link to " + target.leadsTo + ", which leads to no file";
    }
    return target;
}

// What a settings file is, and its text when it is one that can be read.
enum class FileKind { None, Regular, Folder, Other };
struct FileRead {
    FileKind kind = FileKind::None;
    std::string why;  // why it was not read ("" when it was, or when there is none)
    std::string text;
};

FileRead ReadSettingsFile(const std::string& path) {
    FileRead r;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) r = {FileKind::Other, "cannot be read", {}};
        return r;
    }
    // Only a regular file of a sensible size that can be read is read: a pipe would block the
    // start for ever and a huge file would slow it for nothing.
    if (S_ISDIR(info.st_mode)) return {FileKind::Folder, "is not a regular file but a folder", {}};
    if (!S_ISREG(info.st_mode)) return {FileKind::Other, "is not a regular file", {}};
    r.kind = FileKind::Regular;
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!fd.ok() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        r.why = "cannot be read";
    } else if (opened.st_size > SettingsFiles::kMaxBytes ||
               !ReadAll(fd.get(), static_cast<size_t>(SettingsFiles::kMaxBytes), r.text)) {
        r.why = errno == EFBIG || opened.st_size > SettingsFiles::kMaxBytes ? "is larger than 1 MB" : "cannot be read";
    }
    return r;
}

// The names of the saves in place of FileName left in the open folder.
std::vector<std::string> InPlaceSavesIn(int dirFd, const std::string& fileName) {
    std::vector<std::string> names;
    const int listFd = ::dup(dirFd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0) ::close(listFd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
        if (IsInPlaceSaveName(entry->d_name, fileName)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The whole new text a save in place left in the open folder (a regular file of this user, never a
// link); false when there is none.
bool InPlaceText(int dirFd, const std::string& name, std::string& text) {
    Fd fd(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    return fd.ok() && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
           ReadAll(fd.get(), static_cast<size_t>(SettingsFiles::kMaxBytes), text);
}

// Finishes the saves in place of FileName that a kill cut off: the whole new text each kept beside
// the file is written into it (or takes its place, when the file is gone). The caller holds the
// exclusive settings lock, so their writers are gone.
void FinishInPlaceSaves(const std::string& folder, const std::string& fileName) {
    const Fd dir(OpenFolder(folder));
    if (!dir.ok()) return;
    for (const std::string& name : InPlaceSavesIn(dir.get(), fileName)) {
        std::string text;
        if (!InPlaceText(dir.get(), name, text)) continue;
        Fd file(::openat(dir.get(), fileName.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat info {};
        if (!file.ok() && errno == ENOENT) {
            ::renameat(dir.get(), name.c_str(), dir.get(), fileName.c_str());
        } else if (file.ok() && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && WriteWhole(file.get(), text)) {
            ::unlinkat(dir.get(), name.c_str(), 0);
        }
    }
}

// Writes Bytes into the file Name of the open folder itself, which has other names too: a new file
// would take the place of one name only, and the others would keep the old text. The whole new
// text is kept beside it first, so that a save cut off half-way is finished by the next start.
// "" when written, else why not.
std::string WriteInPlace(int dirFd, const std::string& folder, const std::string& name, const std::string& bytes,
                         const struct stat& before) {
    std::string temp;
    Fd kept(CreateHidden(dirFd, name, temp));
    if (!kept.ok()) return "no file can be written in its folder (" + Why(errno) + ")";
    const std::string keptName = InPlaceSaveName(name, ::getpid());
    if (!WriteWhole(kept.get(), bytes) || !kept.Close() ||
        ::renameat(dirFd, temp.c_str(), dirFd, keptName.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(dirFd, temp.c_str(), 0);
        return "the new text could not be written beside it (" + Why(error) + ")";
    }
    const auto dropKept = [&] { ::unlinkat(dirFd, keptName.c_str(), 0); };
    Fd file(::openat(dirFd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!file.ok()) {
        const int error = errno;
        dropKept();
        return "it cannot be written in place (" + Why(error) + ")";
    }
    if (::fstat(file.get(), &info) != 0 || info.st_dev != before.st_dev || info.st_ino != before.st_ino) {
        dropKept();
        return "it changed while it was being saved";
    }
    std::string old;
    if (!ReadAll(file.get(), static_cast<size_t>(SettingsFiles::kMaxBytes), old)) {
        const int error = errno;
        dropKept();
        return "it cannot be read before it is written in place (" + Why(error) + ")";
    }
    if (WriteWhole(file.get(), bytes)) {
        dropKept();
        return {};
    }
    const int error = errno;
    if (WriteWhole(file.get(), old)) {
        dropKept();
        return "it could not be written in place (" + Why(error) + "), and is as it was";
    }
    return "it could not be written in place (" + Why(error) + "); the next start of Orvendal finishes the save from " +
           folder + "/" + keptName;
}

// Writes Bytes as the whole settings file Name in Folder, keeping its mode: into a new file beside
// it, which then takes the old file's place, or into the file itself when it has other names.
// "" when written, else why not.
std::string ReplaceSettingsFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    const Fd dir(OpenFolder(folder));
    if (!dir.ok()) return "its folder cannot be opened (" + Why(errno) + ")";
    struct stat old {};
    const bool exists = ::fstatat(dir.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(old.st_mode)) return "something that is not a regular file is in its place";
    if (exists && old.st_nlink > 1) return WriteInPlace(dir.get(), folder, name, bytes, old);
    std::string temp;
    Fd fd(CreateHidden(dir.get(), name, temp));
    if (!fd.ok()) return "no file can be written in its folder (" + Why(errno) + ")";
    const mode_t mode = exists ? old.st_mode & 0777 : 0600;
    if (!WriteWhole(fd.get(), bytes) || ::fchmod(fd.get(), mode) != 0 || !fd.Close()) {
        const int error = errno;
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return "the new file could not be written (" + Why(error) + ")";
    }
    if (::renameat(dir.get(), temp.c_str(), dir.get(), name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return "the new file could not take the old one's place (" + Why(error) + ")";
    }
    return {};
}

bool MakeFolders(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

// The names beside a file set aside: Name with Suffix, then with "-2" to "-99" added.
std::string AsideName(const std::string& name, const std::string& suffix, int n) {
    return name + suffix + (n > 1 ? "-" + std::to_string(n) : "");
}
constexpr int kAsideNames = 99;

// Renames From to To in the open folder unless To exists; errno says why not.
bool MoveWithoutReplacing(int dirFd, const std::string& from, const std::string& to) {
    if (::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot refuse to replace: the name is looked at first.
    struct stat info {};
    if (::fstatat(dirFd, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()) == 0;
}

}  // namespace

SettingsFiles::SettingsFiles(std::string folder) : folder_(std::move(folder)) {}

std::string SettingsFiles::Path(const std::string& app) const { return folder_ + "/" + app + ".ini"; }

void SettingsFiles::Warn(const std::string& app, const std::string& text) {
    const auto it = std::find_if(warnings_.begin(), warnings_.end(), [&](const auto& w) { return w.first == app; });
    if (it == warnings_.end()) {
        if (!text.empty()) warnings_.emplace_back(app, text);
    } else if (text.empty()) {
        warnings_.erase(it);
    } else {
        it->second = text;
    }
}

SettingsFiles::StoredApp& SettingsFiles::Stored(const std::string& app) {
    if (const auto it = apps_.find(app); it != apps_.end()) return it->second;
    return Read(app);
}

SettingsFiles::StoredApp& SettingsFiles::Read(const std::string& app) {
    StoredApp& stored = apps_[app] = StoredApp{};
    Warn(app, {});
    const std::string path = Path(app);
    // A link that leads to no file holds nothing to read; a save says why it cannot be saved.
    const SettingsTarget file = TargetOf(path);
    if (file.path.empty()) return stored;
    const auto [folder, name] = Split(file.path);
    // What saves of copies killed half-way left beside the file is dealt with while no copy saves
    // it; while one does, this copy reads once that save is done.
    SettingsLock lock(folder, name, SettingsLock::Kind::Exclusive, 0);
    const bool alone = lock.held();
    if (alone) {
        FinishInPlaceSaves(folder, name);
        RemoveSettingsDebris(folder, name);
    } else if (lock.busy()) {
        lock = SettingsLock(folder, name, SettingsLock::Kind::Shared, kLockWaitMs);
    }
    FileRead read = ReadSettingsFile(file.path);
    if (read.kind == FileKind::None) return stored;
    if (read.why.empty()) {
        // A save in place that a kill cut off and no copy could finish yet: its whole new text is
        // what the file holds.
        if (const Fd dir(OpenFolder(folder)); dir.ok() && !alone)
            for (const std::string& kept : InPlaceSavesIn(dir.get(), name)) InPlaceText(dir.get(), kept, read.text);
        stored.text = SettingsText(std::move(read.text));
        stored.sections = stored.text.values();
        return stored;
    }
    // The program starts with the defaults of what the file holds, and never saves over it: a file
    // that could not be read may hold the user's settings all the same (a slow disk, a wrong
    // permission).
    std::string why = read.why;
    if (file.link) why = "is a link to " + file.leadsTo + ", which " + why;
    stored.unread = true;
    stored.unreadWhy = why;
    stored.linkToOther = file.link && read.kind != FileKind::Regular;
    Warn(app, "The preferences file\n" + path + "\n" + why +
                  ", so it was not read. The program starts with the defaults of what it holds, and the preferences "
                  "cannot be saved in its place while it is there, so that nothing in it is lost. File, Quit, but "
                  "Reset All Preferences moves it aside and starts again from the defaults.");
    told_.insert(path);  // named in the start's warning
    return stored;
}

std::string SettingsFiles::Get(const std::string& app, const std::string& section, const std::string& key,
                               const std::string& defaultValue) {
    const StoredApp& stored = Stored(app);
    const auto s = stored.sections.find(Plain(section));
    if (s == stored.sections.end()) return defaultValue;
    const auto k = s->second.find(Plain(key));
    return k == s->second.end() ? defaultValue : k->second;
}

void SettingsFiles::Save(const std::string& app, const std::string& section, const std::string& key,
                         const std::string& value) {
    StoredApp& stored = Stored(app);
    auto& keys = stored.sections[Plain(section)];
    const auto k = keys.find(Plain(key));
    if (k != keys.end() && k->second == value) return;
    keys[Plain(key)] = value;
    stored.changed = true;
}

void SettingsFiles::DeleteSection(const std::string& app, const std::string& section) {
    StoredApp& stored = Stored(app);
    if (stored.sections.erase(Plain(section)) > 0) stored.changed = true;
}

void SettingsFiles::DeleteApplication(const std::string& app) {
    StoredApp& stored = Stored(app);
    stored.sections.clear();
    stored.changed = true;
    stored.fresh = true;
}

std::vector<std::pair<std::string, std::string>> SettingsFiles::All(const std::string& app, const std::string& section) {
    const StoredApp& stored = Stored(app);
    const auto s = stored.sections.find(Plain(section));
    if (s == stored.sections.end()) return {};
    return {s->second.begin(), s->second.end()};
}

std::string SettingsFiles::Write(const std::string& app, StoredApp& stored) {
    const std::string path = Path(app);
    SettingsTarget file = TargetOf(path);
    // A link whose file this program moved aside has that file written again.
    if (file.path.empty() && !stored.movedTarget.empty() && file.leadsTo == stored.movedTarget)
        file.path = stored.movedTarget;
    if (file.path.empty()) return file.problem;
    const std::string link = file.link ? "it is a link to " + file.path + ", and " : "";
    const auto [folder, name] = Split(file.path);
    if (!file.link && !MakeFolders(folder)) return "its folder cannot be made";
    struct stat info {};
    if (::stat(file.path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return link + "a folder is in its place";
        if (S_ISREG(info.st_mode) && ::access(file.path.c_str(), W_OK) != 0) return link + "the file is read-only";
    }
    // The save holds the settings lock of the file all the while: a second copy of the program
    // saving the same file waits for it, and no copy takes its new file for debris.
    const SettingsLock lock(folder, name, SettingsLock::Kind::Exclusive, kLockWaitMs);
    if (!lock.held()) return link + lock.problem();
    FinishInPlaceSaves(folder, name);
    const std::string bytes = (stored.fresh ? SettingsText() : stored.text).With(stored.sections);
    if (const std::string why = ReplaceSettingsFile(folder, name, bytes); !why.empty()) return link + why;
    stored.text = SettingsText(bytes);
    stored.fresh = false;
    return {};
}

std::string SettingsFiles::Flush(Retell retell) {
    std::string problems;
    for (auto& [app, stored] : apps_) {
        if (!stored.changed) continue;
        const std::string path = Path(app);
        std::string why;
        if (stored.unread) {
            // A file that could not be read is never saved over.
            why = "it " + stored.unreadWhy +
                  ", so it was not read at the start and is kept as it is; File, Quit, but Reset All Preferences "
                  "moves it aside";
        } else {
            why = Write(app, stored);
            ++writes_;
        }
        if (why.empty()) {
            stored.changed = false;
            stored.movedTarget.clear();
            told_.erase(path);
            continue;
        }
        // The changes are kept for the next try.
        if (!told_.insert(path).second && retell == Retell::No) continue;
        if (!problems.empty()) problems += "\n\n";
        problems += "The preferences could not be saved to\n" + path + "\n(" + why + ").";
    }
    return problems;
}

SettingsAside SettingsFiles::KeepCopyAside(const StoredApp& stored, const std::string& file) {
    struct stat info {};
    if (file.empty() || ::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    SettingsAside aside;
    aside.from = file;
    const auto [folder, name] = Split(file);
    const SettingsLock lock(folder, name, SettingsLock::Kind::Exclusive, kLockWaitMs);
    const Fd dir(OpenFolder(folder));
    if (!lock.held() || !dir.ok()) {
        aside.problem = lock.held() ? Why(errno) : lock.problem();
        return aside;
    }
    const std::string bytes = stored.text.With(stored.sections);
    for (int n = 1; n <= kAsideNames; ++n) {
        const std::string to = AsideName(name, ".unfinished-start", n);
        Fd fd(::openat(dir.get(), to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.ok() && errno == EEXIST) continue;
        if (!fd.ok()) {
            aside.problem = Why(errno);
            return aside;
        }
        if (!WriteWhole(fd.get(), bytes) || ::fchmod(fd.get(), info.st_mode & 0777) != 0 || !fd.Close()) {
            aside.problem = Why(errno);
            ::unlinkat(dir.get(), to.c_str(), 0);
            return aside;
        }
        aside.to = folder + "/" + to;
        return aside;
    }
    aside.problem = "every name for it beside it is taken";
    return aside;
}

SettingsAside SettingsFiles::SetAside(const std::string& app, AsideReason reason) {
    StoredApp& stored = Stored(app);
    if (stored.unread != (reason == AsideReason::Unreadable)) return {};
    const std::string path = Path(app);
    const SettingsTarget file = TargetOf(path);
    if (reason == AsideReason::UnfinishedStart) return KeepCopyAside(stored, file.path);
    // What cannot be read goes aside whole: a regular file (the one a link leads to, so that the
    // link stays), or what stands in the file's place itself. A link to anything else (a folder) is
    // moved itself: what it leads to is not the program's to move.
    const bool moveLink = file.link && stored.linkToOther;
    const std::string from = moveLink || !file.link ? path : file.path;
    struct stat info {};
    if (from.empty() || ::lstat(from.c_str(), &info) != 0) return {};
    SettingsAside aside;
    aside.from = from;
    if (moveLink) aside.leadsTo = file.leadsTo;
    const auto [folder, name] = Split(from);
    const SettingsLock lock(folder, name, SettingsLock::Kind::Exclusive, kLockWaitMs);
    const Fd dir(OpenFolder(folder));
    if (!lock.held() || !dir.ok()) {
        aside.problem = lock.held() ? Why(errno) : lock.problem();
        return aside;
    }
    for (int n = 1; n <= kAsideNames; ++n) {
        const std::string to = AsideName(name, ".unreadable", n);
        if (MoveWithoutReplacing(dir.get(), name, to)) {
            aside.to = folder + "/" + to;
            // Nothing stands in the file's place now: the next flush writes the store's values,
            // through the link too.
            if (file.link && !moveLink) stored.movedTarget = from;
            stored.unread = false;
            stored.linkToOther = false;
            stored.changed = true;
            stored.fresh = true;
            told_.erase(path);
            return aside;
        }
        if (errno != EEXIST) {
            aside.problem = Why(errno);
            return aside;
        }
    }
    aside.problem = "every name for it beside it is taken";
    return aside;
}

std::string SettingsFiles::TakeWarning() {
    std::string text;
    for (const auto& [app, warning] : warnings_) text += (text.empty() ? "" : "\n\n") + warning;
    warnings_.clear();
    return text;
}

StartCheck SettingsFiles::BeginStart(const std::string& app) {
    // The lock lies in the settings folder, whatever file a link leads to: every copy of the
    // program finds it there.
    MakeFolders(folder_);
    StartLock& lock = starts_[app] = StartLock(folder_, app + ".ini");
    // Read again now, while no other copy can be half-way through its start: what was read before
    // may hold a marker written or taken back since.
    if (const auto it = apps_.find(app); it == apps_.end() || !it->second.changed) Read(app);
    lock.Share();
    StartCheck check;
    check.other = lock.others() == StartLock::Others::Starting  ? OtherStart::Yes
                  : lock.others() == StartLock::Others::Unknown ? OtherStart::Unknown
                                                                : OtherStart::No;
    check.problem = lock.problem();
    return check;
}

bool SettingsFiles::AloneInStart(const std::string& app) {
    const auto it = starts_.find(app);
    return it == starts_.end() || it->second.TakeAlone();
}

void SettingsFiles::EndStart(const std::string& app) { starts_.erase(app); }

}  // namespace orv
