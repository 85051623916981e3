// Recovery (platform/file_safety.h): what processes of this program that are gone left in a folder,
// finished or undone as their ledgers there say, entry by entry, on the very files the entries name;
// and the notes in the settings folder by which each start finds the folders to recover.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "platform/file_safety.h"
#include "platform/file_safety_inner.h"
#include "platform/platform.h"

namespace orv {
namespace safety {
namespace {

// How an entry of a dead writer ended: acted on (Done), nothing of it left to act on (Nothing), or
// left for the next recovery (Left).
enum class Ended { Done, Nothing, Left };

// Removes the hidden name Name when it holds the file Id, a regular file of this user that no one
// holds (its lock taken first, where it can be: the ledger's lock, taken already, says its writer is
// gone). One whose lock another holds is at work elsewhere (a copy of the program whose names carry
// the same id, in another PID namespace): it is left to it, and is no longer this record's.
Ended RemoveLeftBehind(int dirFd, const std::string& name, const FileId& id) {
    struct stat info {}, opened {};
    if (!StatAt(dirFd, name, info) || !id.Is(info)) return Ended::Nothing;
    if (!S_ISREG(info.st_mode) || IsHeld(info)) return Ended::Nothing;
    int err = 0;
    const OwnedFd fd = OpenOwnFile(dirFd, name, O_RDONLY, opened, err);
    if (!fd.valid()) return err == ENOENT || err == EPERM || err == ELOOP ? Ended::Nothing : Ended::Left;
    if (LockOpenFile(fd.get(), true, false, err) == LockTry::Busy || !id.Is(opened)) return Ended::Nothing;
    return UnlinkAt(dirFd, name) == 0 ? Ended::Done : Ended::Left;
}

// ---- Commits a kill cut off ------------------------------------------------------------------------

// Whether Info is the file a journal's entry renamed into place (or left waiting).
bool NewFileOf(const struct stat& info, const CommitEntry& e) { return S_ISREG(info.st_mode) && e.id.Is(info); }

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
    // Never over a file put at the name since it was looked at.
    if (!nameThere) return MovableFile(aside) && RenameWithoutReplacingAt(dirFd, e.aside, e.name) == 0 ? 0 : 1;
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

// Finishes the commit of a writer that is gone: forward when every new file had taken its place and
// its journal is marked done, else back to the old files. Returns how many of its entries could not
// be finished.
int FinishCommit(int dirFd, const std::vector<CommitEntry>& entries, JournalEnd end) {
    bool allPlaced = true;
    for (const CommitEntry& e : entries) {
        struct stat info {};
        allPlaced = allPlaced && StatAt(dirFd, e.name, info) && NewFileOf(info, e);
    }
    int left = 0;
    const bool forward = allPlaced && end == JournalEnd::Forward;
    for (const CommitEntry& e : entries) left += forward ? GoForward(dirFd, e) : PutBack(dirFd, e);
    // A waiting file is removed only when it is the one the journal names and no writer holds it.
    for (const CommitEntry& e : entries) left += RemoveLeftBehind(dirFd, e.tempName, e.id) == Ended::Left;
    return left;
}

// Finishes or undoes the commit of the journal Name, the file Id, in the open (and locked) folder.
Ended RecoverJournal(int dirFd, const std::string& name, const FileId& id) {
    struct stat info {};
    if (!StatAt(dirFd, name, info) || !id.Is(info)) return Ended::Nothing;
    if (IsHeld(info)) return Ended::Left;
    // A journal that cannot be opened, locked or read now is tried again by the next recovery.
    const OwnedFd fd = OpenOwnNote(dirFd, name, info);
    int err = 0;
    if (!fd.valid() || !id.Is(info) || LockOpenFile(fd.get(), true, false, err) == LockTry::Busy) return Ended::Left;
    std::string text;
    std::vector<CommitEntry> entries;
    JournalEnd end = JournalEnd::Back;
    if (ReadWhole(fd.get(), kMaxJournalBytes, text) != 0) return Ended::Left;
    const JournalRead read = ParseCommitJournal(name, text, entries, &end);
    if (read == JournalRead::Refused) return Ended::Left;
    // The journal goes last: while anything of its commit is left, the next recovery needs it.
    if (read == JournalRead::Complete && FinishCommit(dirFd, entries, end) > 0) return Ended::Left;
    return UnlinkIfStillAt(dirFd, name, id) == 0 ? Ended::Done : Ended::Left;
}

// ---- The other entries of a ledger -----------------------------------------------------------------

// The regular file at the hidden name Name, that no one is at work on, its lock taken (as Fd, found as
// Opened): Nothing when no regular file is there, Left when it cannot be had now (one whose lock
// another holds is at work elsewhere: a copy of the program whose names carry the same id, in another
// PID namespace).
Ended TakeFileAt(int dirFd, const std::string& name, OwnedFd& fd, struct stat& opened) {
    struct stat info {};
    if (!StatAt(dirFd, name, info) || !S_ISREG(info.st_mode)) return Ended::Nothing;
    if (IsHeld(info)) return Ended::Left;
    int err = 0;
    fd = OpenAt(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, err);
    if (!fd.valid()) return err == ENOENT ? Ended::Nothing : Ended::Left;
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return Ended::Left;
    return LockOpenFile(fd.get(), true, false, err) != LockTry::Busy ? Ended::Done : Ended::Left;
}

// The file an entry names at its hidden name, there and no one's at work, its lock taken (as Fd):
// Nothing when the name does not hold it, Left when it cannot be had now.
Ended TakeEntryFile(int dirFd, const LedgerEntry& e, OwnedFd& fd) {
    struct stat info {}, opened {};
    // Not a regular file of this user: nothing the program moved or made.
    if (!StatAt(dirFd, e.hidden, info) || !e.made.id.Is(info) || !OwnFile(info)) return Ended::Nothing;
    const Ended taken = TakeFileAt(dirFd, e.hidden, fd, opened);
    return taken == Ended::Done && !(e.made.id.Is(opened) && OwnFile(opened)) ? Ended::Left : taken;
}

// A file a delete moved aside to check: back under its name, or beside it where another file took it;
// left, by a recovery that does not tell, for one that does.
Ended PutBackMoved(int dirFd, const LedgerEntry& e, Telling telling, Recovered& done) {
    if (telling == Telling::Later) return Settled(dirFd, e) ? Ended::Nothing : Ended::Left;
    OwnedFd fd;
    if (const Ended taken = TakeEntryFile(dirFd, e, fd); taken != Ended::Done) return taken;
    DeleteOutcome out;
    if (PutBackChecked(dirFd, e.hidden, e.name, out) && !out.hidden) done.putBack.push_back({e.name, out.keptAs});
    return out.hidden ? Ended::Left : Ended::Done;
}

// What another program wrote, copied to be kept: given its name beside the file it was written into.
Ended KeepCopied(int dirFd, const LedgerEntry& e, Saves saves, Telling telling, Recovered& done) {
    const bool ofASave = e.reason == kNotSavedOverReason;
    if ((ofASave && saves == Saves::Leave) || telling == Telling::Later)
        return Settled(dirFd, e) ? Ended::Nothing : Ended::Left;
    OwnedFd fd;
    if (const Ended taken = TakeEntryFile(dirFd, e, fd); taken != Ended::Done) return taken;
    std::string to;
    if (!PutAside(dirFd, "", e.hidden, e.name, e.reason, to).empty()) return Ended::Left;
    if (ofASave) {
        done.savesKept.push_back({e.name, to});
    } else {
        done.putBack.push_back({e.name, to, true});
    }
    return Ended::Done;
}

// What stands at the hidden name of a save's exchange: either file the save recorded, as it recorded
// it and while no other program holds it open to write into it, goes; anything else is kept beside
// the settings file, for the user, and told.
Ended FinishExchange(int dirFd, const LedgerEntry& e, Saves saves, Recovered& done) {
    if (Settled(dirFd, e)) return Ended::Nothing;
    if (saves == Saves::Leave) return Ended::Left;
    // Whatever stands there, its lock taken as every step of recovery takes it.
    OwnedFd held;
    struct stat info {};
    if (TakeFileAt(dirFd, e.hidden, held, info) != Ended::Done) return Ended::Left;
    for (const FileAsWritten* recorded : {&e.made, &e.old}) {
        if (!recorded->id.Is(info)) continue;
        FileAsWritten file = *recorded;
        file.name = e.hidden;
        const HiddenRemoval removal = RemoveHiddenIfStill(dirFd, file, e.name, kNotSavedOverReason);
        if (removal.removed) {
            if (removal.writtenAsItWent && !removal.keptAs.empty()) done.savesKept.push_back({e.name, removal.keptAs});
            return Ended::Done;
        }
        if (removal.look.now == FileNow::Written && !removal.inUse) return Ended::Left;
        break;
    }
    // Another program's save, a recorded file that another program wrote into since, or one it holds
    // open to write into.
    std::string to;
    if (!PutAside(dirFd, "", e.hidden, e.name, kNotSavedOverReason, to).empty()) return Ended::Left;
    done.savesKept.push_back({e.name, to});
    return Ended::Done;
}

// A ledger as recovery took it: the stem of its writer's hidden names, and its lock held (Fd) until
// recovery is done with it. Read: read as this program's, what it names acted on, Left of it for the
// next recovery; else nothing it names is proven the program's (Unreadable: not now).
struct TakenLedger {
    std::string name;
    std::string stem;
    OwnedFd fd;
    FileId self;
    RecordTaken taken = RecordTaken::NotOurs;
    bool read = false;
    int left = 0;
};

// Takes the ledger Name and, when it is a ledger of this program's whose writer is gone, finishes
// what it names; one whose writer is at work is left as it is, and so is one that cannot be read as
// this program's, and everything it names.
TakenLedger RecoverLedger(int dirFd, const std::string& name, Saves saves, Telling telling, Recovered& done) {
    TakenLedger ledger;
    ledger.name = name;
    std::string_view stem, rest;
    SplitHiddenStem(name, stem, rest);
    ledger.stem = stem;
    std::string text;
    ledger.taken = TakeRecord(dirFd, name, ledger.fd, text, ledger.self);
    std::vector<LedgerEntry> entries;
    if (ledger.taken != RecordTaken::Ours || !ParseLedger(text, ledger.self, entries)) return ledger;
    ledger.read = true;
    const std::vector<LedgerEntry> now = LastOfEach(entries);
    const auto count = [&](Ended ended) {
        done.dealt += ended == Ended::Done;
        ledger.left += ended == Ended::Left;
    };
    // The commits first: they put waiting files in place, or remove them.
    for (const LedgerEntry& e : now)
        if (e.kind == EntryKind::Journal) count(RecoverJournal(dirFd, e.hidden, e.made.id));
    for (const LedgerEntry& e : now) {
        switch (e.kind) {
            case EntryKind::Journal: break;
            case EntryKind::Part: count(RemoveLeftBehind(dirFd, e.hidden, e.made.id)); break;
            case EntryKind::Delete: count(PutBackMoved(dirFd, e, telling, done)); break;
            case EntryKind::Keep: count(KeepCopied(dirFd, e, saves, telling, done)); break;
            case EntryKind::Swap: count(FinishExchange(dirFd, e, saves, done)); break;
        }
    }
    return ledger;
}

// The files at the hidden names whose stem is Stem (records aside) that hold bytes and that no one is
// at work on: after recovery, what it could not prove its own (another program's file at a name an
// entry made, a file that a ledger cut or damaged no longer names), left as it is.
std::vector<std::string> HoldingBytes(int dirFd, const std::string& stem) {
    return NamesIn(dirFd, [&](const std::string& name) {
        std::string_view s, rest;
        if (!SplitHiddenStem(name, s, rest) || s != stem || rest == kLedgerSuffix || rest == kNoteSuffix) return false;
        struct stat info {};
        if (!StatAt(dirFd, name, info) || !S_ISREG(info.st_mode) || info.st_size == 0 || IsHeld(info)) return false;
        int err = 0;
        const OwnedFd fd = OpenAt(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, err);
        return !fd.valid() || LockOpenFile(fd.get(), false, false, err) != LockTry::Busy;
    });
}

}  // namespace
}  // namespace safety

using namespace safety;

Recovered RecoverDebrisAt(int dirFd, Saves saves, Telling telling) {
    Recovered done;
    std::vector<TakenLedger> ledgers;
    // The writers whose hidden names are not looked through: one at work, or one with something left
    // for the next recovery (a file whose removal failed, an exchange left to the settings store).
    std::set<std::string> unswept;
    for (const std::string& name : HiddenNamesIn(dirFd, kLedgerSuffix, &done.left)) {
        TakenLedger ledger = RecoverLedger(dirFd, name, saves, telling, done);
        struct stat info {};
        if (ledger.taken == RecordTaken::Busy || ledger.left > 0) unswept.insert(ledger.stem);
        // A ledger gone meanwhile leaves nothing to tell of.
        if (ledger.taken != RecordTaken::Busy && StatAt(dirFd, name, info)) ledgers.push_back(std::move(ledger));
    }
    // Looked through once every ledger is done with: a file that one writer's ledger names goes before
    // another's of the same stem (the same id, in another PID namespace) is looked at.
    std::map<std::string, std::vector<std::string>> beside;
    for (const TakenLedger& ledger : ledgers)
        if (!unswept.count(ledger.stem) && !beside.count(ledger.stem))
            beside[ledger.stem] = HoldingBytes(dirFd, ledger.stem);
    bool ledgerLeft = false;
    for (TakenLedger& ledger : ledgers) {
        const auto it = beside.find(ledger.stem);
        const bool untold = it == beside.end() || !it->second.empty();
        if (!ledger.read) {
            // Never removed, and counted left while what it named may be beside it: the next recovery
            // looks again.
            ledger.left += ledger.taken == RecordTaken::Unreadable || untold;
        } else if (ledger.left == 0 && telling == Telling::Later && untold) {
            // What this recovery cannot tell stays, with its ledger, for one that tells.
            ++ledger.left;
        } else if (ledger.left == 0 && UnlinkIfStillAt(dirFd, ledger.name, ledger.self) != 0) {
            // The ledger goes last: while anything it names is left, the next recovery needs it.
            ++ledger.left;
        }
        done.left += ledger.left;
        ledgerLeft = ledgerLeft || ledger.left > 0;
    }
    // What a recovery that does not tell leaves, the next start finds by this process's note.
    if (telling == Telling::Later && ledgerLeft) FolderNote::Of(FileId::OfFd(dirFd)).Keep();
    if (telling == Telling::Now)
        for (const auto& [stem, names] : beside)
            done.hiddenLeft.insert(done.hiddenLeft.end(), names.begin(), names.end());
    return done;
}

std::string PutBackText(const std::vector<DeletePutBack>& putBack) {
    std::string text =
        putBack.size() == 1
            ? "Orvendal ended while it was deleting this file of a report, so it has been put back:\n"
            : "Orvendal ended while it was deleting these files of a report, so they have been put back:\n";
    for (const DeletePutBack& back : putBack)
        text += "\n" + back.name + "\n    " +
                (back.written ? "It had been deleted, but another program wrote into it as it went; what that program "
                                "wrote is kept as " + back.keptAs + "."
                 : back.keptAs.empty()
                     ? std::string("It is back under its name.")
                     : "Another file took its name meanwhile, so it is kept as " + back.keptAs + ".");
    return text;
}

std::string HiddenLeftText(const std::vector<std::string>& paths) {
    std::string text = "These hidden files were left beside files Orvendal was working on, and Orvendal cannot prove "
                       "them its own, so it has left them as they are. Each may hold a page of a report, a preferences "
                       "file or what another program wrote:\n";
    for (const std::string& path : paths) text += "\n" + path;
    return text;
}

int RecoverReportDebris(const std::string& folder) {
    const LockedFolder locked(folder, true, LockWait{FolderLockLimits().reportMs, {}});
    return locked.usable() ? RecoverDebrisAt(locked.fd(), Saves::Leave, Telling::Later).dealt : 0;
}

// ---- Notes of folders ---------------------------------------------------------------------------------

// One note of this process in the settings folder, shared by everything it has in flight in the
// folder the note names.
struct FolderNote::Note {
    std::string folder;
    FileId folderId;
    OwnedFd settings;
    RecordFile file;
    bool keep = false;
    int commits = 0;  // commits under way (or stopped by an exception)
    ~Note() {
        if (!keep && commits == 0) file.Remove(settings.get());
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
    struct stat info {};
    if (::stat(absolute.c_str(), &info) == 0) note_->folderId = FileId::Of(info);
    int err = MakeFolders(settings);
    if (err == 0) note_->settings = OpenFolder(settings, err);
    // Without its note the work goes on: what a kill leaves is then found by the next report there.
    if (note_->settings.valid()) note_->file.Make(note_->settings.get(), kNoteSuffix, kNoteKind, NoteEntry(absolute));
}

FolderNote FolderNote::Of(const FileId& folder) {
    FolderNote share;
    for (const auto& [path, slot] : Notes())
        if (std::shared_ptr<Note> note = slot.lock(); note && note->folderId.Is(folder)) share.note_ = std::move(note);
    return share;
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

int FinishInterruptedReportSets(Recovered* told) {
    const std::string settings = platform().SettingsFolder();
    if (settings.empty()) return 0;
    int err = 0;
    const OwnedFd dirFd = OpenFolder(settings, err);
    if (!dirFd.valid()) return 0;
    const long long until = Clock().NowMs() + FolderLockLimits().startMs;
    int dealt = 0;
    for (const std::string& name : HiddenNamesIn(dirFd.get(), kNoteSuffix)) {
        OwnedFd fd;
        std::string text, folder;
        FileId self;
        // A note of a process gone names an absolute folder; anything else stays as it is.
        if (TakeRecord(dirFd.get(), name, fd, text, self) != RecordTaken::Ours || !ParseNote(text, self, folder))
            continue;
        const long long left = until - Clock().NowMs();
        const LockedFolder locked(folder, true, LockWait{static_cast<int>(std::max<long long>(0, left)), {}});
        // A folder that another holds, or that is not there now (a drive not mounted), is tried again
        // at the next start.
        if (!locked.usable()) continue;
        const Recovered recovered = RecoverDebrisAt(locked.fd());
        const std::string in = folder.back() == '/' ? folder : folder + "/";
        for (const DeletePutBack& back : recovered.putBack)
            if (told)
                told->putBack.push_back({in + back.name, back.keptAs.empty() ? "" : in + back.keptAs, back.written});
        // A folder that several notes name is told of once.
        for (const std::string& hidden : recovered.hiddenLeft) {
            std::vector<std::string>* paths = told ? &told->hiddenLeft : nullptr;
            if (paths && std::find(paths->begin(), paths->end(), in + hidden) == paths->end()) paths->push_back(in + hidden);
        }
        if (recovered.left > 0) continue;
        dealt += UnlinkIfStillAt(dirFd.get(), name, self) == 0;
    }
    return dealt;
}

}  // namespace orv
