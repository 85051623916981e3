// Keeping files safe: how the program puts new files in the place of old ones (a settings file, a
// report, the pages of a report set) so that a fault at any moment (a kill, a full or failing disk,
// a call that fails after it acted, a lock another holds) leaves every name holding its old file or
// its new one, and how what such a fault leaves beside the files is dealt with later. Settings and
// reports share every piece here; each file call goes through the door of platform/file_calls.h.
//
// Hidden files. A file in flight lies beside its place under a hidden name of one form,
// ".orvendal-ID-N" and a suffix (ID the writer's process id, N a serial of it): ".part" a new file
// being written, ".old" an old file's second name during a commit, ".set" a commit's journal,
// ".commit" a note in the settings folder. Its writer holds the file's advisory lock (flock) while it
// is in flight (CreateHidden); a later process takes such a file for left behind only when it can
// take that lock itself, never by the id in its name (ids repeat across containers and sandboxes; a
// lock goes with its holder however it ends).
//
// One file put in place (PutInPlace). The new file is written whole as a ".part" beside its place
// and made durable, renamed over the name, and the folder is made durable after: the name holds the
// old file or the new one. A file with several names (hard links) is written in place instead, its
// whole new text kept durably beside it first, so that the next holder of its lock finishes a save
// cut off half-way (platform/settings_save.h).
//
// A commit of several files (CommitEntries), under the folder's lock: the journal names every move
// and is made durable, with the folder, before the first; each old file is given a second name aside
// (".old": a link, or a whole copy where the file system keeps none); each new file is renamed over
// its name; the folder is made durable; the journal is marked done, durably. That mark is the
// commit's one point of no return: only after it do the aside names and the journal go. A failure
// before it undoes the moves made, each old file renamed back over its name; an old file that cannot
// be put back stays aside, and what is told names it.
//
// Recovery (RecoverDebrisAt), under the folder's lock. A journal no one holds: its commit goes
// forward (the aside names go) only when the journal is marked done and every name holds its new
// file; otherwise each old file goes back over its name, so no old file a message said was kept is
// ever let go. (A journal of an earlier build, which has no version field, goes forward when every
// name holds its new file, unless it is marked going back.) A ".part" no one holds is removed; an
// ".old" without a journal goes only while its file keeps another name too; a delete's file no one
// holds goes back under its name (Deletes, below). An aside name goes only
// once the file it kept is let go (forward) or stands at its name again; what cannot be finished
// stays, with its journal, for the next recovery. A journal is input: recovery acts only on one of
// this user that no one else can write, a regular file and not a link, whose every entry names a file
// directly in its folder by a plain name, and whose waiting and aside names are its own hidden names;
// it works on names relative to the opened folder, never through a link; a file it moves must be a
// regular file of this user with one name; a waiting file it removes must be the one the journal
// names (by its identity) and no one may hold it. Anything else is left as it is.
//
// Notes (FolderNote). Before its first hidden file in a folder, a process notes the folder in the
// settings folder, locked while the process lives, and removes the note once nothing of its own is
// left there; each start recovers the folders that processes now gone noted.
//
// Deletes (DeleteIfStill). A file the program wrote is removed only as the very file it checked,
// whatever another program does to its name meanwhile. The name is looked at, the file opened (never
// through a link) and known by its descriptor as the file the program put there; its lock is taken,
// and its name moved aside, atomically and never over another file, to a hidden name of the form
// ".orvendal-ID-N.del-" and the name. There its bytes are read through the descriptor (their number
// and digest must be those written), and the hidden name must still hold the file opened: then that
// name goes. Anything else goes back under its name, or, where another file took the name meanwhile,
// beside it under the name and ".not-deleted" (then "-2" to "-99"), never over another file, and
// what is told says where. A file put at the name at any moment is either never moved or moved back;
// a delete cut off (a kill) leaves the file at its hidden name, locked no more, and recovery puts it
// back the same way, and tells what it put back. A name too long to be carried (by the name limit
// of the system, or of a file system that keeps shorter names, which refuses the move) is moved aside
// to ".orvendal-ID-N.del" with a record beside it first, ".orvendal-ID-N.del.name", held locked by
// the delete, which names the file and its identity: recovery puts the file back by it, and removes
// a record no one holds once nothing of its delete is left. (A bare ".orvendal-ID-N.del" without its
// record, as an earlier build left, stays as it is.) No lock keeps another program from writing
// into the file through a descriptor it holds, after the last look and before the name goes: so
// once the name is gone the file is read once more through the descriptor, and where its bytes
// changed they are written back beside the name as a ".not-deleted" file (as above), and told.
//
// Asides the user sees. What cannot be read or must be reset is never deleted: it is given a name
// aside in its folder, its name and the reason ("Orvendal.ini.unreadable", then "-2" to "-99"),
// never over another file; a new text for such a name is written hidden first (PutAside, WriteAside).
//
// Locks. A commit and a recovery lock the folder itself (LockedFolder); a file that several copies
// of the program write has a lock file beside it (LockFile), which a copy of this program also marks
// so that a copy waiting for it can say who holds it. A lock another holds is waited for a bounded
// time only, with a way for the user to stop waiting; a lock that cannot be had for any other reason
// (a file system without locks) is said so, never taken as free.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_calls.h"

namespace orv {

// ---- Hidden files --------------------------------------------------------------------------------

inline constexpr const char* kPartSuffix = ".part";
inline constexpr const char* kAsideSuffix = ".old";

// A hidden file this process has in flight: its descriptor holds the file's lock, and recovery in
// this process leaves the file alone (where locks are kept per process, as on network file systems,
// opening and closing it would let its lock go), until the object goes or Release.
class HiddenFile {
public:
    HiddenFile() = default;
    ~HiddenFile() { Release(); }
    HiddenFile(HiddenFile&& other) noexcept = default;
    HiddenFile& operator=(HiddenFile&& other) noexcept;

    int fd() const { return fd_.get(); }
    bool valid() const { return fd_.valid(); }
    // Lets the file and its lock go.
    void Release();

private:
    friend HiddenFile CreateHidden(int dirFd, const char* suffix, mode_t mode, std::string& name, int& err);
    OwnedFd fd_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

// Creates a new empty file of a free hidden name (".orvendal-ID-N" and Suffix) in the open folder
// DirFd with Mode, its lock held; invalid with Err set on failure. Name receives the new name.
HiddenFile CreateHidden(int dirFd, const char* suffix, mode_t mode, std::string& name, int& err);
// A hidden name of that form that is free in the open folder now (nothing is created).
std::string FreeHiddenName(int dirFd, const char* suffix);
// Makes the whole hidden file durable, and tells an error its writes left for the close (as a
// network file system may): 0 or why not. The file stays open, its lock held.
int Complete(const HiddenFile& file);
// Renames the complete hidden file Hidden over Name in the open folder and makes the folder durable:
// 0, or why not; Placed says whether Name holds the new file (not yet durable when the error is the
// folder's sync's).
int PutInPlace(int dirFd, const std::string& hidden, const std::string& name, bool& placed);

// The names in the open folder that Wanted takes, in order; Unlisted counts a folder that could not
// be listed.
std::vector<std::string> NamesIn(int dirFd, const std::function<bool(const std::string& name)>& wanted,
                                 int* unlisted = nullptr);

// Opens Name in the open folder with Flags (never blocking on a pipe, never through a link): a
// regular file of this user, found as Info; else an invalid descriptor, Err saying why (EPERM:
// something that is not such a file stands there).
OwnedFd OpenOwnFile(int dirFd, const std::string& name, int flags, struct stat& info, int& err);

// A second open of the open folder DirFd, with an open file description of its own (a lock taken on
// one is not on the other): for listing and syncing where the folder allows, else only to work in.
// Invalid, Err set, when it cannot be had.
OwnedFd ReopenFolder(int dirFd, int& err);

// ---- Asides ---------------------------------------------------------------------------------------

// Gives the file From of the open folder (Folder its path, "" for the working folder) the name Name
// and Reason (".unreadable"), or that with "-2" to "-99", moving it there without replacing another
// file: "" when done, the new path in To; else why not.
std::string PutAside(int dirFd, const std::string& folder, const std::string& from, const std::string& name,
                     const std::string& reason, std::string& to);
// The same for a new file of Bytes with Mode, written whole and durably under a hidden name first.
std::string WriteAside(int dirFd, const std::string& folder, const std::string& name, const std::string& reason,
                       std::string_view bytes, mode_t mode, std::string& to);

// Writes a new file Name of Bytes with Mode in the open folder, whole and durably under a hidden name
// first, and never in place of another file: 0, EEXIST when a file stands at Name, or why not.
int WriteNewFile(int dirFd, const std::string& name, std::string_view bytes, mode_t mode);

// ---- Deletes --------------------------------------------------------------------------------------

// A digest of bytes as they are written, piece by piece (64-bit FNV-1a): two texts that differ
// anywhere differ in it but by a chance that no edit of a file meets.
class ContentHash {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) value_ = (value_ ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xCBF29CE484222325ull;
};

// A file as the program wrote it: its name in its folder, the file the program put at that name (its
// identity, taken through the program's own descriptor before the file took the name; 0 with dev 0
// when it is not known) and the bytes the program wrote into it, their number and digest.
struct FileAsWritten {
    std::string name;
    dev_t dev = 0;
    ino_t ino = 0;
    int64_t size = 0;
    uint64_t hash = 0;
};

// What stands at such a file's name: nothing; that file with those bytes (Written); that file changed
// since; another file, or something that is not a file (Other); something that cannot be told to be
// it, the file written not being known (Unknown); or what could not be read to tell (Err says why).
enum class FileNow { Gone, Written, Changed, Other, Unknown, Unreadable };
struct FileLook {
    FileNow now = FileNow::Gone;
    int err = 0;
};
// Looks at File's name in the open folder DirFd as it is now, changing nothing.
FileLook LookAtFile(int dirFd, const FileAsWritten& file);

// How a delete ended: what stood at the name as it was checked, and whether it is gone; when it was
// the file written but could not be removed, why (Err). What was checked stays under its name, or,
// where it could not be put back there, under KeptAs, a name in the folder: a name beside it (its own
// taken meanwhile, PutBackErr EEXIST), or, when no name could be given to it, the hidden name it was
// checked under (Hidden), from where the next recovery puts it back.
// WrittenAsItWent: the name went, but the file read once more after it (Look: Changed) was no longer
// the bytes written, as another program wrote into it through a descriptor it held; what it held is
// kept under KeptAs, a new file beside the name, or, when it could not be, NotKept says why.
struct DeleteOutcome {
    FileLook look;
    bool deleted = false;
    int err = 0;
    std::string keptAs;
    int putBackErr = 0;
    bool hidden = false;
    bool writtenAsItWent = false;
    std::string notKept;
};
// Removes File's name in the open folder DirFd only as the file written, with the bytes written in it
// (see Deletes above); a name that holds nothing counts as removed.
DeleteOutcome DeleteIfStill(int dirFd, const FileAsWritten& file);

// ---- Still the file the program knows -----------------------------------------------------------

// One check, for every caller, of whether a file is still the one the program wrote or read: the same
// file at its name (device and inode, never a file renamed over the name meanwhile, whatever its
// bytes), of the same size, holding the same bytes (their digest, read again). The delete above and
// LookAtFile check by the name; a caller that holds the file open (to write it in place) checks its
// descriptor and the name together.

// The file whose status is Info, as the program read it: Bytes, read through the descriptor Info
// came from, under the name Name of its folder.
FileAsWritten FileAsRead(const std::string& name, const struct stat& info, std::string_view bytes);
// The digest of Bytes as FileAsWritten keeps it.
uint64_t DigestOf(std::string_view bytes);
// Looks at the open file Fd, which stands at File's name in the open folder DirFd, as it is now:
// Written when that name still holds Fd's file, which is File's and holds File's bytes; Changed when it
// is File's with other bytes; Gone when nothing stands at the name; Other when another file does, or
// Fd is not File's; Unknown when File's identity is not known; Unreadable when it cannot be told (Err
// says why). Reads, and changes nothing.
FileLook LookAtOpenFile(int dirFd, int fd, const FileAsWritten& file);

// ---- Locks ----------------------------------------------------------------------------------------

// How a try at a lock ended: held; held by another open file (Busy); or not to be had for any other
// reason (Failed): a file system that keeps no such locks, or one where an exclusive lock needs a
// descriptor open for writing, as a network file system does. A failed lock is never a free one.
enum class LockTry { Held, Busy, Failed };
// Takes the advisory lock of the open file or folder Fd, exclusive or shared, waiting for it or not;
// Err says why it Failed. Two opens of one file hold their locks apart, even in one process; closing
// the last descriptor of an open file lets its lock go.
LockTry LockOpenFile(int fd, bool exclusive, bool wait, int& err);
// The same, for a caller to whom a busy lock and a failed one mean the same: whether it is held.
bool LockOpenFile(int fd, bool exclusive, bool wait);

// How long a lock that another holds is waited for, and what runs meanwhile.
struct LockWait {
    int limitMs = 0;  // 0: tried once
    // Asked between tries (every few milliseconds) with the milliseconds waited so far and whether a
    // copy of this program is known to hold the lock; false stops the wait. Empty: it runs to its limit.
    std::function<bool(int waitedMs, bool programHolds)> keepWaiting;
};
enum class LockState {
    Held,      // the lock is held
    NoLocks,   // the file system keeps no such locks (or refuses this one): worked in unlocked
    Busy,      // another held it all the while
    Stopped,   // the wait was stopped
    NoFile,    // the folder or the lock file could not be opened or made
    Vanished,  // a lock file was removed by its holders each time it was locked
};
// The clock every wait for a lock is measured on, and the pause between two tries: the computer's
// steady clock and a real sleep, unless a test sets a clock of its own, on which its waits are
// counted rather than timed (a shared machine's speed then changes no result).
class WaitClock {
public:
    virtual ~WaitClock() = default;
    virtual long long NowMs() = 0;
    virtual void Pause(int ms) = 0;
};
// A test sets its clock through platform/test_seams.h.

// Takes the lock of Fd as LockOpenFile does, trying again until Wait's limit while another holds it;
// Err says why on NoLocks.
LockState LockOpenFileWithin(int fd, bool exclusive, const LockWait& wait, int& err);

// A folder opened and locked (exclusive or shared, waiting as Wait says) while the object lives. A
// file system without such locks, and a folder that may be written but not listed (a drop box),
// leave the folder open but unlocked.
class LockedFolder {
public:
    LockedFolder(const std::string& folder, bool exclusive, const LockWait& wait);  // "" the working folder
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    // The open folder, -1 when it could not be opened or its lock was not taken (State says why).
    int fd() const { return usable() ? fd_.get() : -1; }
    bool usable() const { return state_ == LockState::Held || state_ == LockState::NoLocks; }
    LockState state() const { return state_; }
    int error() const { return err_; }  // why the folder could not be opened

private:
    OwnedFd fd_;
    LockState state_ = LockState::NoFile;
    int err_ = 0;
};

// Why a new file or a removal in a folder failed, in the words the user acts on: "its folder is
// read-only", "the file system is read-only", else the system's text.
std::string FolderWhy(int err);
// What stands at a name, by its mode, as the user is told of it: "a file" (a regular file only),
// "a folder", "a link", "a named pipe", "a socket", "a device".
std::string KindOfFile(mode_t mode);

// A lock file in a folder and its lock, exclusive or shared, held while the object lives and marked
// as held by a copy of this program. The file is made when missing (never through a link, and open
// for writing, which an exclusive lock needs on a network file system); one that a holder letting go
// removed meanwhile is made again, a bounded number of times; the last exclusive holder removes it,
// so that none is left beside the file it guards.
class LockFile {
public:
    LockFile() = default;
    // Takes the lock file Name in Folder (opened here) as Wait says.
    LockFile(const std::string& folder, std::string name, bool exclusive, const LockWait& wait);
    LockFile(LockFile&& other) noexcept = default;
    LockFile& operator=(LockFile&& other) noexcept;
    ~LockFile() { Release(); }

    bool held() const { return fd_.valid(); }
    LockState state() const { return state_; }
    int folderFd() const { return dirFd_.get(); }  // the folder, open (-1 when it could not be)
    // Turns an exclusive lock held into a shared one, or a shared one into an exclusive one without
    // waiting (Busy: it is held no more), never letting it go between.
    void Share();
    LockTry TakeExclusive();
    void Release();
    // Why the lock is not held, for a message ("" when it is): What names the lock file.
    std::string Problem(const std::string& what) const;

private:
    OwnedFd dirFd_;
    OwnedFd fd_;
    std::string name_;
    bool exclusive_ = false;
    LockState state_ = LockState::NoFile;
    int err_ = 0;
    bool byProgram_ = false;
};

// How long a report waits for a folder that another holds, and a start for all the folders it
// finishes together, in milliseconds.
struct LockWaitLimits {
    int reportMs;
    int startMs;
};
// The limits in force: the program's own, unless a test set others (platform/test_seams.h).
LockWaitLimits FolderLockLimits();

// ---- Commits --------------------------------------------------------------------------------------

// One member of a set being committed, by names in the set's folder: its name, the complete new file
// waiting for it (with the identity it keeps when renamed), and the name its old file is given aside
// ("" for a new name).
struct CommitEntry {
    std::string name;
    std::string tempName;
    std::string aside;
    dev_t dev = 0;
    ino_t ino = 0;
};

// What a journal's text is to recovery: complete, cut short by a kill while it was written (no name
// had changed yet), or not one this program would have written as JournalName. A complete journal
// says how its commit ends: Forward (done), Back (going back), or by where its files are (Undecided:
// a journal of an earlier build that is neither).
enum class JournalRead { Complete, CutShort, Refused };
enum class JournalEnd { Back, Forward, Undecided };
JournalRead ParseCommitJournal(const std::string& journalName, const std::string& text,
                               std::vector<CommitEntry>& entries, JournalEnd* end = nullptr);

struct CommitOutcome {
    int err = 0;             // 0: every new file is in place and the old files are gone
    std::string failedName;  // the name whose step failed ("" for the folder or the journal)
    // The names that still hold their new files, the commit having failed, each with the aside name
    // its old file is kept under ("" when it had none).
    struct NotBack {
        std::string name;
        std::string aside;
    };
    std::vector<NotBack> notBack;
    bool leftForRecovery = false;  // the journal and what it names stay for the next recovery
};
// Commits Entries in the open folder DirFd, whose lock the caller holds and whose waiting files it
// holds: their aside names are chosen, their identities those of the waiting files. Every waiting file
// is in place or removed at the end, unless the outcome leaves it for recovery.
CommitOutcome CommitEntries(int dirFd, const std::vector<CommitEntry>& entries);

// ---- Recovery -------------------------------------------------------------------------------------

// A file a delete cut off had moved aside, put back by recovery: the name it had, and where it is
// now when not under that name (its name taken meanwhile: a ".not-deleted" name beside it); both
// paths in the folder recovered (Folder + name, Folder "" in RecoverDebrisAt).
struct DeletePutBack {
    std::string name;
    std::string keptAs;
};

// What recovery did in a folder: the hidden files it dealt with, and how many of those that dead
// writers left it could not finish (they stay for the next recovery); the files of deletes cut off
// that it put back.
struct Recovered {
    int dealt = 0;
    int left = 0;
    std::vector<DeletePutBack> putBack;
};
// Finishes or undoes what processes of this program that are no longer at work left in the open
// folder DirFd, whose lock the caller holds.
Recovered RecoverDebrisAt(int dirFd);
// The same in Folder, its lock taken (waited for as long as a report waits). Returns the number of
// hidden files it dealt with.
int RecoverReportDebris(const std::string& folder);

// A share of this process's note, in the program's settings folder, that it has hidden files in
// flight in a folder (none where the platform has no such folder or it cannot be written: the work
// goes on without). The first share of a folder makes the note; the last one removes it, unless a
// share asked to keep it.
class FolderNote {
public:
    FolderNote() = default;
    explicit FolderNote(const std::string& folder);  // made absolute here
    // The note stays after the last share goes (its lock goes with the process): something of this
    // process's is left in the folder for the next recovery.
    void Keep();
    // Around a commit: the note stays unless the commit ends, so that an exception in mid-commit keeps
    // it as a kill would.
    void CommitStarted();
    void CommitEnded();

    struct Note;  // the note itself, shared

private:
    std::shared_ptr<Note> note_;
};

// Finishes, undoes or removes, at start-up, what the processes that are gone left in the folders
// their notes name, waiting for a folder that another holds no longer than the start's limit all
// told; a note whose folder could not be finished stays for the next start. Returns how many notes it
// dealt with; PutBack, when given, receives the files of deletes cut off that it put back, by path.
int FinishInterruptedReportSets(std::vector<DeletePutBack>* putBack = nullptr);

// A test's way to stop a commit as a kill would: called before each step that changes a name (each
// link aside, each rename into place), numbered from 1, and with 0 once the commit is past its point
// of no return, before the aside names go. A test sets it, and the id this process's hidden names
// carry, through platform/test_seams.h.
using CommitStepHook = void (*)(int step);

}  // namespace orv
