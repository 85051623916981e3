#include "platform/settings_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

namespace orv {
namespace {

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
    SettingsAsRead read;  // the file as read: its text is Read.bytes
    bool notText = false;  // read, but not the text the program reads
    int err = 0;           // why it could not be read, when it could not
};

// Why a text is not one the program reads and writes as its settings ("" when it is). The program
// reads UTF-8 (a Latin-1 text reads as it is), and neither holds a NUL byte: a file that does, or
// that begins with the byte-order mark of UTF-16 or UTF-32, is in another encoding (an editor's
// UTF-16, however its characters happen to fall into bytes) or is not text at all. Read as UTF-8 it
// would hold none of the user's keys, and a save would write over every one of them. Nothing else
// is guessed: a text in UTF-16 without a mark whose every unit happens to hold no zero byte (a line
// of Chinese alone) cannot be told from 8-bit text, and reads as such.
std::string NotSettingsText(std::string_view text) {
    const auto starts = [&](std::string_view with) { return text.substr(0, with.size()) == with; };
    if (starts(std::string_view("\xFF\xFE\0\0", 4)) || starts(std::string_view("\0\0\xFE\xFF", 4)))
        return "is written in UTF-32, not in the UTF-8 text Orvendal reads";
    if (starts("\xFF\xFE") || starts("\xFE\xFF")) return "is written in UTF-16, not in the UTF-8 text Orvendal reads";
    const size_t nuls = static_cast<size_t>(std::count(text.begin(), text.end(), '\0'));
    if (nuls == 0) return {};
    return std::string("is not the UTF-8 text Orvendal reads: it holds ") +
           (nuls == 1 ? "a NUL byte" : "NUL bytes, as a text saved in UTF-16 or UTF-32 does");
}

// Why a file could not be read, with the cause the system gave: "cannot be read (Permission denied)".
std::string CannotBeRead(int err) { return "cannot be read (" + std::string(std::strerror(err)) + ")"; }

// Reads the settings file Name of the open folder DirFd (AT_FDCWD: Name is a path), never through a
// link at Name: a start reads the file a link leads to by that file's own path, and a save reads the
// file in the folder it holds locked.
FileRead ReadSettingsFile(int dirFd, const std::string& name) {
    FileRead r;
    struct stat info {};
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) r = {FileKind::Other, CannotBeRead(errno), {}, false, errno};
        return r;
    }
    // Only a regular file of a sensible size that can be read is read: a pipe would block the
    // start for ever and a huge file would slow it for nothing.
    if (S_ISDIR(info.st_mode)) return {FileKind::Folder, "is not a regular file but a folder", {}, false, 0};
    if (!S_ISREG(info.st_mode)) return {FileKind::Other, "is not a regular file", {}, false, 0};
    r.kind = FileKind::Regular;
    int err = 0;
    const OwnedFd fd = OpenAt(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, err);
    struct stat opened {};
    if (fd.valid() && ::fstat(fd.get(), &opened) != 0) err = errno;
    if (!fd.valid() || err != 0 || !S_ISREG(opened.st_mode)) {
        r.err = err != 0 ? err : EBADF;  // not a regular file once opened: replaced since it was looked at
        r.why = CannotBeRead(r.err);
        return r;
    }
    std::string bytes;
    if (static_cast<unsigned long long>(opened.st_size) > kSettingsFileBytes) {
        r.why = "is " + LargerThanRead();
    } else if ((err = ReadWhole(fd.get(), kSettingsFileBytes, bytes)) != 0) {
        r.why = err == EFBIG ? "is " + LargerThanRead() : CannotBeRead(err);
        r.err = err;
    } else if (std::string why = NotSettingsText(bytes); !why.empty()) {
        r.why = std::move(why);
        r.notText = true;
        bytes.clear();
    }
    // Read, it is known by its identity and bytes: a save checks it is still that file.
    if (r.why.empty()) r.read = AsReadOf(name, opened, std::move(bytes));
    return r;
}

// The start-up marker ("Launch" of section "Prog"): kept beside a file too large to take it.
constexpr const char* kMarkerSection = "Prog";
constexpr const char* kMarkerKey = "Launch";
bool IsMarker(const std::string& section, const std::string& key) {
    return section == kMarkerSection && key == kMarkerKey;
}

// Milliseconds of a wait that go by unseen: another copy's save is over well within them.
constexpr int kUnseenMs = 250;

// Finishes what saves and reports that a kill cut off left in the open folder DirFd (whose path is
// Folder) of a settings file, as their ledgers there say, while no commit holds the folder; the
// caller holds the settings file's exclusive lock. Returns what to tell of what came out of a save's
// exchange and was kept beside its settings file, of files of deletes put back, and of hidden files
// left where they are that are not in HiddenTold, which receives them: a session names each once
// ("" when nothing).
std::string ClearLeftovers(const std::string& folder, std::set<std::string>& hiddenTold) {
    const LockedFolder locked(folder, true, {});
    if (!locked.usable()) return {};
    std::string told;
    const auto tell = [&told](const std::string& text) { told += (told.empty() ? "" : "\n\n") + text; };
    Recovered recovered = RecoverDebrisAt(locked.fd(), Saves::Finish);
    for (const SaveKept& kept : recovered.savesKept)
        tell("Orvendal ended while it was saving the preferences to\n" + folder + "/" + kept.name +
             "\nat the moment another program saved that file or wrote into it. What that program saved is kept in\n" +
             folder + "/" + kept.keptAs);
    for (DeletePutBack& back : recovered.putBack) {
        back.name = folder + "/" + back.name;
        if (!back.keptAs.empty()) back.keptAs = folder + "/" + back.keptAs;
    }
    if (!recovered.putBack.empty()) tell(PutBackText(recovered.putBack));
    std::vector<std::string> hidden;
    for (const std::string& name : recovered.hiddenLeft)
        if (hiddenTold.insert(folder + "/" + name).second) hidden.push_back(folder + "/" + name);
    if (!hidden.empty()) tell(HiddenLeftText(hidden));
    return told;
}

// Text and More, one after the other as told, each once.
std::string Told(std::string text, const std::string& more) {
    if (more.empty() || text.find(more) != std::string::npos) return text;
    return text.empty() ? more : text + "\n\n" + more;
}

}  // namespace

SettingsFiles::SettingsFiles(std::string folder) : folder_(std::move(folder)) {}

std::string SettingsFiles::Path(const std::string& app) const { return folder_ + "/" + app + ".ini"; }

void SettingsFiles::NewStage() {
    // All a launch does up to the end of its start is one stage: the program reads its settings as it
    // builds its windows, before its start proper.
    if (startEnded_ && starts_.empty() && !settingAside_) waits_ = {};
}

LockWait SettingsFiles::WaitFor(const std::string& path, int capMs) {
    waits_.lastMs = 0;
    if (waits_.over) return {};
    const int left = std::max(0, kLockWaitMs - waits_.spentMs);
    LockWait wait{capMs > 0 ? std::min(capMs, left) : left, {}};
    wait.keepWaiting = [this, path](int waitedMs, bool program) {
        waits_.lastMs = waitedMs;
        if (waitedMs < kUnseenMs) return true;
        waits_.shown = true;
        FileWait shown;
        shown.title = "Waiting for the Preferences";
        shown.text = program ? "Another copy of Orvendal is reading or saving the preferences file\n" + path +
                                   "\nOrvendal waits until it is done."
                             : "Another program holds the lock of the preferences file\n" + path +
                                   "\nOrvendal waits until it lets it go.";
        shown.goOn = "Go On Without Saving";
        return platform().KeepWaiting(shown, waitedMs);
    };
    return wait;
}

void SettingsFiles::Waited(LockState state, bool capped) {
    waits_.spentMs += waits_.lastMs;
    if (waits_.shown) platform().WaitOver();
    waits_.shown = false;
    if (state == LockState::Stopped) waits_.userWentOn = true;
    if (state == LockState::Stopped || (state == LockState::Busy && !capped)) waits_.over = true;
}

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

std::string SettingsFiles::ResetAllMovesIt() const {
    return resetAllItem_.empty() ? std::string() : resetAllItem_ + " moves it aside";
}

SettingsFiles::StoredApp& SettingsFiles::Stored(const std::string& app) {
    const auto it = apps_.find(app);
    if (it == apps_.end()) return Read(app);
    // The text a save wrote is read when the store is next asked for anything (often never: a save
    // mostly ends a session).
    StoredApp& stored = it->second;
    if (stored.saved) {
        stored.text.Rebase(std::move(*stored.saved));
        stored.saved.reset();
    }
    return stored;
}

SettingsFiles::StoredApp& SettingsFiles::Read(const std::string& app) {
    NewStage();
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
    std::string cleared;
    if (alone) {
        cleared = ClearLeftovers(folder, hiddenTold_);
    } else if (lock.state() == LockState::Busy) {
        lock = SettingsLock(folder, name, SettingsLock::Kind::Shared, WaitFor(path));
        Waited(lock.state());
    }
    // A save in place that a kill cut off: its whole new text is what the file holds, until a copy
    // that holds the lock alone finishes it (a call of the finish may fail: it is tried again).
    const CutOffSaves cutOff = DealWithCutOffSaves(lock.folderFd(), folder, name, alone);
    FileRead read = ReadSettingsFile(AT_FDCWD, file.path);
    // What became of a save cut off is told whatever a later read finds.
    for (const std::string& told : {cleared, cutOff.told})
        if (!told.empty() && std::find(happened_.begin(), happened_.end(), told) == happened_.end())
            happened_.push_back(told);
    std::string told;
    if (read.kind == FileKind::Regular && read.why.empty()) {
        stored.text = SettingsText(cutOff.found ? cutOff.text : std::move(read.read.bytes));
        int err = 0;
        const OwnedFd opened = lock.folderFd() >= 0 ? OwnedFd() : OpenFolder(folder, err);
        stored.markerAside = StartMarkerBeside(lock.folderFd() >= 0 ? lock.folderFd() : opened.get(), name);
    } else if (read.kind != FileKind::None) {
        // The program starts with the defaults of what the file holds, and never saves over it: a
        // file that could not be read may hold the user's settings all the same (a slow disk, a
        // wrong permission).
        std::string why = read.why;
        if (file.link) why = "is a link to " + file.leadsTo + ", which " + why;
        stored.unread = true;
        stored.unreadWhy = why;
        stored.unreadCause = read.why;
        stored.linkToOther = file.link && read.kind != FileKind::Regular;
        stored.toldOnce = read.notText;
        const std::string wayOut = ResetAllMovesIt();
        told = "The preferences file\n" + path + "\n" + why +
               ", so it was not read. The program starts with the defaults of what it holds, and the preferences "
               "cannot be saved in its place while it is there, so that nothing in it is lost." +
               (wayOut.empty() ? "" : " " + wayOut + " and starts again from the defaults.");
        told_.insert(path);  // named in the start's warning
    }
    Warn(app, told);
    return stored;
}

std::string SettingsFiles::Get(const std::string& app, const std::string& section, const std::string& key,
                               const std::string& defaultValue) {
    const StoredApp& stored = Stored(app);
    std::optional<std::string> value = stored.text.Value(Plain(section), Plain(key));
    if (!value && stored.markerAside && IsMarker(Plain(section), Plain(key))) return {};
    return value ? std::move(*value) : defaultValue;
}

void SettingsFiles::Save(const std::string& app, const std::string& section, const std::string& key,
                         const std::string& value) {
    // Every key the program writes is its own: the save puts it onto the file as it is then, with
    // this value, the one read too (a user's change of it in the file meanwhile gives way, as it
    // would to a write of that key alone).
    StoredApp& stored = Stored(app);
    stored.text.Set(Plain(section), Plain(key), value);
    stored.changed = true;
}

void SettingsFiles::Delete(const std::string& app, const std::string& section, const std::string& key) {
    StoredApp& stored = Stored(app);
    if (IsMarker(Plain(section), Plain(key))) stored.markerAside = false;
    // Erased from the file as it is at the save: a line of the key that the user typed meanwhile too.
    stored.text.Erase(Plain(section), Plain(key));
    stored.changed = true;
}

std::vector<std::pair<std::string, std::string>> SettingsFiles::All(const std::string& app, const std::string& section) {
    const StoredApp& stored = Stored(app);
    std::vector<std::pair<std::string, std::string>> all = stored.text.Section(Plain(section));
    if (stored.markerAside && Plain(section) == kMarkerSection) {
        const auto at = std::lower_bound(all.begin(), all.end(), std::pair<std::string, std::string>(kMarkerKey, ""));
        if (at == all.end() || at->first != kMarkerKey) all.insert(at, {kMarkerKey, ""});
    }
    return all;
}

SettingsFiles::Written SettingsFiles::Write(const std::string& app, StoredApp& stored) {
    const std::string path = Path(app);
    SettingsTarget file = TargetOf(path);
    // A link whose file this program moved aside has that file written again.
    if (file.path.empty() && !stored.movedTarget.empty() && file.leadsTo == stored.movedTarget)
        file.path = stored.movedTarget;
    if (file.path.empty()) return Written(file.problem);
    const std::string link = file.link ? "it is a link to " + file.path + ", and " : "";
    const auto [folder, name] = Split(file.path);
    if (!file.link && MakeFolders(folder) != 0) return Written(std::string("its folder cannot be made"));
    struct stat info {};
    if (::stat(file.path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return Written(link + "a folder is in its place");
        if (S_ISREG(info.st_mode) && ::access(file.path.c_str(), W_OK) != 0)
            return Written(link + (errno == EROFS ? "it is on a read-only file system" : "the file is read-only"));
    }
    // The save holds the settings lock of the file all the while: a second copy of the program
    // saving the same file waits for it.
    const SettingsLock lock(folder, name, SettingsLock::Kind::Exclusive, WaitFor(path));
    Waited(lock.state());
    const bool wentOn = lock.state() == LockState::Stopped || (lock.state() == LockState::Busy && waits_.userWentOn);
    if (!lock.held()) return Written(link + lock.problem(), wentOn);
    // A save cut off earlier is finished first (a text kept from it must not be written in over
    // this one at the next start), and what failed saves left goes.
    const CutOffSaves cutOff = DealWithCutOffSaves(lock.folderFd(), folder, name, true);
    if (!cutOff.failed.empty()) return Written(link + cutOff.failed, false, cutOff.told);
    std::string told = Told(cutOff.told, ClearLeftovers(folder, hiddenTold_));
    // Another program (an editor) takes no lock of the program's: one that saves the file while this
    // save writes its new text has its text read and merged again, a few times at most.
    for (int tries = 1;; ++tries) {
        Written written = WriteOnto(lock.folderFd(), folder, name, stored);
        if (!written.save.why.empty()) written.save.why = link + written.save.why;
        if (!written.save.told.empty())
            told = Told(told, "While Orvendal saved the preferences to\n" + path + "\n" + written.save.told + ".");
        written.told = told;
        if (!written.save.changedMeanwhile) return written;
        if (tries == kSettingsSaveTries)
            return Written(link + "another program " +
                               (written.save.heldOpen ? "held it open to write into it" : "saved it") + " each of the " +
                               std::to_string(tries) + " times Orvendal was about to save it, so it is kept as that "
                               "program left it",
                           false, told);
    }
}

SettingsFiles::Written SettingsFiles::WriteOnto(int dirFd, const std::string& folder, const std::string& name,
                                                StoredApp& stored) {
    // The file as it is now: the program's own keys, as it set and erased them since it last read or
    // wrote the file, go onto it, and every other line stays as it is now (what the user typed
    // meanwhile). A file saved meanwhile in a text the program does not read (an editor's UTF-16)
    // holds the user's keys all the same: it is not written over, and is told once.
    const FileRead now = ReadSettingsFile(dirFd, name);
    if (now.notText) {
        stored.toldOnce = true;
        return Written("it was changed since the start and now " + now.why + ", so it is kept as it is");
    }
    if (now.kind == FileKind::Folder) return Written(std::string("a folder is in its place"));
    if (now.kind == FileKind::Other) return Written(std::string("something that is not a regular file is in its place"));
    if (now.kind == FileKind::Regular && now.err != 0 && now.err != EFBIG)
        return Written("it cannot be read now (" + std::string(std::strerror(now.err)) + "), so it is kept as it is");
    if (now.kind == FileKind::Regular && !now.why.empty())
        return Written("it was changed since the start and now " + now.why + ", so it is kept as it is");
    // A file set aside as a whole is written anew while nothing has taken its place.
    const bool anew = stored.fresh && now.kind == FileKind::None;
    std::optional<SettingsText> merged;
    if (!anew && !stored.text.Holds(now.read.bytes)) merged = stored.text.Onto(now.read.bytes);
    const SettingsText& text = merged ? *merged : stored.text;
    std::string bytes = anew ? text.SavedAnew() : text.Saved();
    // The start-up marker goes into the file, or, where the file holds none, it stays beside it as it
    // is. A file too large to take the marker keeps its bytes: the marker lies beside it, an empty one
    // as a file of its own, and "OK" as none.
    const std::optional<std::string> marker = text.Value(kMarkerSection, kMarkerKey);
    bool beside = !marker && stored.markerAside;
    if (bytes.size() > kSettingsFileBytes && marker) {
        std::string without = text.SavedWithout(kMarkerSection, kMarkerKey, anew);
        if (without.size() <= kSettingsFileBytes) {
            bytes = std::move(without);
            beside = marker->empty();
        }
    }
    // The file stays as it is rather than become one the next start would not read.
    if (bytes.size() > kSettingsFileBytes)
        return Written("with the changes it would be " + LargerThanRead() + ", so it is kept as it is");
    // An empty marker beside the file is there before the file's own goes.
    if (beside)
        if (std::string why = KeepStartMarkerBeside(dirFd, folder, name, true); !why.empty()) return Written(why);
    // A file that holds the text already is left as it is.
    const bool asItIs = now.kind == FileKind::Regular && bytes == now.read.bytes;
    Written written(asItIs ? SettingsSave({}, true) : SaveSettingsFile(dirFd, folder, name, bytes, now.read));
    // Not saved, the file keeps the marker it had: one put beside it for this save goes again.
    if (!written.save.saved && beside && !stored.markerAside) KeepStartMarkerBeside(dirFd, folder, name, false);
    if (written.save.saved) {
        stored.saved = std::move(bytes);
        stored.fresh = false;
        stored.markerAside = beside;
        if (const std::string why = beside ? "" : KeepStartMarkerBeside(dirFd, folder, name, false);
            !why.empty() && written.save.why.empty())
            written.save.why = why;
    }
    return written;
}

std::string SettingsFiles::Flush(Retell retell) {
    NewStage();
    std::string told;
    const auto tell = [&told](const std::string& text) { told += (told.empty() ? "" : "\n\n") + text; };
    for (auto& [app, stored] : apps_) {
        if (!stored.changed) continue;
        const std::string path = Path(app);
        Written written;
        if (stored.unread) {
            // A file that could not be read is never saved over.
            const std::string wayOut = ResetAllMovesIt();
            written.save.why = "it " + stored.unreadWhy + ", so it was not read at the start and is kept as it is" +
                               (wayOut.empty() ? "" : "; " + wayOut);
        } else {
            written = Write(app, stored);
            ++writes_;
        }
        if (!written.told.empty()) tell(written.told);
        if (written.save.saved) {
            stored.changed = false;
            stored.movedTarget.clear();
            told_.erase(path);
            if (!written.save.why.empty())
                tell("The preferences were saved to\n" + path + "\nbut " + written.save.why + ".");
            continue;
        }
        // The changes are kept for the next try; one the user chose not to wait for is not told, nor
        // again a file whose text is not the program's, which no save of this session may write.
        if (written.quiet || (!told_.insert(path).second && (retell == Retell::No || stored.toldOnce))) continue;
        tell(kNotSavedOpening + path + "\n(" + written.save.why + ").");
    }
    settingAside_ = false;
    return told;
}

SettingsAside SettingsFiles::KeepCopyAside(const StoredApp& stored, const std::string& file) {
    struct stat info {};
    if (file.empty() || ::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    SettingsAside aside;
    aside.from = file;
    const auto [folder, name] = Split(file);
    const SettingsLock lock(folder, name, SettingsLock::Kind::Exclusive, WaitFor(file));
    Waited(lock.state());
    if (!lock.held()) {
        aside.problem = lock.problem();
        return aside;
    }
    // The copy is of the file as it is now, with the program's changes since it was read (its marker
    // left out): a line the user wrote meanwhile is kept in it too.
    const FileRead now = ReadSettingsFile(lock.folderFd(), name);
    if (now.kind == FileKind::None) return {};
    if (now.kind != FileKind::Regular || !now.why.empty()) {
        aside.problem = "it " + now.why + " now";
        return aside;
    }
    const std::string copy =
        stored.text.Holds(now.read.bytes) ? stored.text.Saved() : stored.text.Onto(now.read.bytes).Saved();
    aside.problem = WriteAside(lock.folderFd(), folder, name, ".unfinished-start", copy, info.st_mode & 0777, aside.to);
    return aside;
}

SettingsAside SettingsFiles::SetAside(const std::string& app, AsideReason reason) {
    // Reset All sets its files aside and saves them: one stage, which its flush ends.
    NewStage();
    settingAside_ = starts_.empty();
    StoredApp& stored = Stored(app);
    if (stored.unread != (reason == AsideReason::Unreadable)) return {};
    const std::string path = Path(app);
    const SettingsTarget file = TargetOf(path);
    if (reason == AsideReason::UnfinishedStart) return KeepCopyAside(stored, file.path);
    // Reset All acts on the file as it is now, not as the start found it. What cannot be read goes
    // aside whole: a regular file (the one a link leads to, so that the link stays), or what stands in
    // the file's place itself. A link to anything else (a folder) is moved itself: what it leads to is
    // not the program's to move.
    struct stat target {};
    const bool regularNow = !file.path.empty() && ::lstat(file.path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
    const bool moveLink = file.link && !regularNow;
    const std::string from = moveLink || !file.link ? path : file.path;
    const auto [folder, name] = Split(from);
    const SettingsLock lock(folder, name, SettingsLock::Kind::Exclusive, WaitFor(from));
    Waited(lock.state());
    SettingsAside aside;
    for (int tries = 1;; ++tries) {
        // What stands there as it is read, held open (so that no other file takes its identity): the
        // very thing moved aside below, or it goes back.
        int err = 0;
        struct stat seen {};
        const OwnedFd held = OpenAt(AT_FDCWD, from, O_PATH, 0, err);
        const bool known = held.valid() && ::fstat(held.get(), &seen) == 0;
        // A file that reads now (or none, or a link that leads to no file) is reset as any readable
        // file is: the program's keys go onto it as it is at the save, and every line of the user's
        // stays.
        const FileRead now = file.path.empty() ? FileRead{} : ReadSettingsFile(AT_FDCWD, file.path);
        if (now.kind == FileKind::None || (now.kind == FileKind::Regular && now.why.empty())) {
            stored.unread = false;
            stored.toldOnce = false;
            stored.linkToOther = false;
            stored.changed = true;
            stored.fresh = now.kind == FileKind::None;
            told_.erase(path);
            return {};
        }
        aside = SettingsAside{};
        aside.from = from;
        aside.why = now.why;
        if (moveLink) aside.leadsTo = file.leadsTo;
        aside.problem =
            lock.held() ? PutAside(lock.folderFd(), folder, name, name, ".unreadable", aside.to) : lock.problem();
        // Removed at the instant of the move: nothing is left to move aside or to keep as it is, and
        // the name is looked at again.
        struct stat there {};
        if (!aside.problem.empty() && lock.held() && tries < kSettingsSaveTries &&
            ::fstatat(lock.folderFd(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            continue;
        if (!aside.problem.empty() || !known) break;
        // Another file put in its place (an editor's save) between the look and the move was moved
        // instead: it goes back under its name, and is looked at again.
        struct stat moved {};
        if (::lstat(aside.to.c_str(), &moved) == 0 && FileId::Of(moved).Is(seen)) break;
        const std::string movedName = aside.to.substr(aside.to.rfind('/') + 1);
        if (tries == kSettingsSaveTries || RenameWithoutReplacingAt(lock.folderFd(), movedName, name) != 0) break;
    }
    if (!aside.problem.empty()) {
        // Why it stays unread is why it is now.
        stored.unreadCause = aside.why;
        stored.unreadWhy = file.link ? "is a link to " + file.leadsTo + ", which " + aside.why : aside.why;
        stored.linkToOther = moveLink;
        return aside;
    }
    // Nothing stands in the file's place now: the next flush writes the store's values, through
    // the link too; a file put there before it is merged with them.
    if (file.link && !moveLink) stored.movedTarget = from;
    stored.unread = false;
    stored.toldOnce = false;
    stored.linkToOther = false;
    stored.changed = true;
    stored.fresh = true;
    told_.erase(path);
    return aside;
}

std::string SettingsFiles::TakeWarning() {
    std::string text;
    for (const std::string& told : happened_) text += (text.empty() ? "" : "\n\n") + told;
    for (const auto& [app, warning] : warnings_) text += (text.empty() ? "" : "\n\n") + warning;
    happened_.clear();
    warnings_.clear();
    return text;
}

StartCheck SettingsFiles::BeginStart(const std::string& app) {
    // The lock lies in the settings folder, whatever file a link leads to: every copy of the
    // program finds it there. A folder that cannot be made is not told here: the start-up lock
    // then cannot be had, and its problem says why.
    MakeFolders(folder_);
    StartLock& lock = starts_[app] = StartLock(folder_, app + ".ini", WaitFor(Path(app), 2000));
    Waited(lock.state(), true);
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

void SettingsFiles::EndStart(const std::string& app) {
    starts_.erase(app);
    startEnded_ = true;
}

}  // namespace orv
