// Keeping files safe: how the program puts new files in the place of old ones (a settings file, a
// report, the pages of a report set) so that a fault at any moment (a kill, a full or failing disk,
// a call that fails after it acted, a lock another holds) leaves every name holding its old file or
// its new one, and how what such a fault leaves beside the files is dealt with later. Settings and
// reports share every piece here; each file call goes through the door of platform/file_calls.h.
// The sources: hidden_files.cpp (hidden names), file_records.cpp (ledgers and notes),
// file_checks.cpp (still the file), file_asides.cpp, file_deletes.cpp, file_locks.cpp,
// file_commits.cpp and file_recovery.cpp, sharing platform/file_safety_inner.h.
//
// What is the program's. A file beside the user's files is the program's to remove, rename or write
// only where a record the program wrote, and made durable before it made or moved the file, names
// it by its name and its identity (device and inode: FileId); never by the form of its name, which
// any program or the user may give a file. Every file the program finds rather than wrote in this
// process (a record too) is input: it acts only on names directly in the folder, never through a
// link, and only on regular files of this user.
//
// Hidden files. A file in flight lies beside its place under a hidden name of one form,
// ".orvendal-ID-N" and a suffix (ID the writer's process id, N a serial of it): ".part" a new file
// being written, ".old" an old file's second name during a commit, ".set" a commit's journal, ".del"
// (and "-" and the name, where it fits) a file a delete checks, ".record" a ledger, ".note" a note in
// the settings folder. Its writer holds the file's advisory lock (flock) while it is in flight; a
// later process takes what a record names for left behind only when it can take the record's lock
// itself, never by the id in a name (ids repeat across containers and sandboxes; a lock goes with its
// holder however it ends).
//
// Ledgers. Before its first hidden file in a folder, a process makes its ledger there (".record"): a
// record whose text begins with its version and its own identity (a copy of it, as a folder restored
// from a backup holds, is no record), held locked while the process works there. Each hidden name
// the process makes, and each move or exchange it makes through one, is written down in it, durably,
// before the name holds the file: the name and the identity of the file (a new file is made without
// a name, its identity known, and named once written down; on a file system that cannot make a file
// without a name it is written down just after it is made, and a kill between leaves an empty file
// no record names, which stays). The ledger goes once its process has nothing left at the names it
// wrote down; else it stays, its lock let go with the process, for recovery. It is only ever appended
// to, each entry made durable before what it permits, and read as such: what follows its last whole
// entry is an append a kill or a power cut stopped (its first bytes, then the zeros a file system
// that extends a file before it writes it shows), which permitted nothing, and is left out.
//
// One file put in place (PutInPlace). The new file is written whole as a ".part" beside its place
// and made durable, renamed over the name, and the folder is made durable after: the name holds the
// old file or the new one. A settings save exchanges the two names in one step instead, written
// down first with both files as they are (identity, size, digest: RecordExchange), and the file
// that came out goes only as the file the save read, read once more through its descriptor after its
// name went (RemoveHiddenIfStill); anything else is kept beside the name under a name the user sees
// (platform/settings_save.h). A file with several names (hard links) is written in place instead.
//
// A commit of several files (CommitEntries), under the folder's lock: the journal names every move
// and is made durable, with the folder, before the first; each old file is given a second name aside
// (".old": a link, or a whole copy where the file system keeps none); each new file is renamed over
// its name; the folder is made durable; the journal is marked done, durably. That mark is the
// commit's one point of no return: only after it do the aside names and the journal go. A failure
// before it undoes the moves made, each old file renamed back over its name; an old file that cannot
// be put back stays aside, and what is told names it.
//
// Recovery (RecoverDebrisAt), under the folder's lock, acts on the ledgers no one holds, and on
// nothing else, entry by entry (the last entry of a hidden name says what it is), and only on a name
// that holds the very file the entry names. A journal's commit goes forward (the aside names go) only
// when the journal is marked done and every name holds its new file; otherwise each old file goes
// back over its name, so no old file a message said was kept is ever let go. A new file is removed.
// A file a delete moved aside goes back under its name (Deletes, below). A file of what another
// program wrote, to be kept, is given its name beside the file. An exchange's hidden name is emptied
// only of the two files it recorded as they were; whatever else stands there (an editor's save that
// came out of the exchange) is kept beside the settings file as Name ".not-saved-over", and the start
// says where (a report's recovery leaves that to the settings store, which tells). A ledger goes once
// nothing it names is left; what cannot be finished stays, with its ledger, for the next recovery. A
// journal is input too: recovery acts only on one whose every entry names a file directly in its
// folder by a plain name, and whose waiting and aside names are its own hidden names; a file it moves
// must be a regular file of this user with one name. Anything else is left as it is. A ledger that
// cannot be read as the program's (damaged, emptied, too large, another user's, a copy in its place)
// proves nothing its own: it is never removed, nothing it names is acted on, and it counts as left
// while hidden files of its writer's form beside it hold bytes. Those, and any that a ledger's writer
// left and recovery did not finish (another program's file at a name an entry made, one a ledger cut
// short no longer names), are told by path, each where it stays (Recovered::hiddenLeft). A report's
// recovery, in the midst of its work, tells nothing: what it would have to tell (a delete put back,
// a copy kept, hidden files left) it leaves, with its ledger, to the next start, its note kept.
//
// Notes (FolderNote). Before its first hidden file in a folder a report writes into, a process notes
// the folder in the settings folder (".note", a record as a ledger is), locked while the process
// lives, and removes the note once nothing of its own is left there; each start recovers the folders
// that processes now gone noted.
//
// Deletes (DeleteIfStill). A file the program wrote is removed only as the very file it checked,
// whatever another program does to its name meanwhile. The name is looked at, the file opened (never
// through a link) and known by its descriptor as the file the program put there; its lock is taken,
// the move is written down in the ledger (the name and the file's identity), and its name moved
// aside, atomically and never over another file, to a hidden name ".orvendal-ID-N.del" (and "-" and
// the name, where the name fits). There its bytes are read through the descriptor (their number and
// digest must be those written), and the hidden name must still hold the file opened: then that name
// goes. Anything else goes back under its name, or, where another file took the name meanwhile,
// beside it under the name and ".not-deleted" (then "-2" to "-99"; a name too long for that is cut to
// fit), never over another file, and what is told says where. A delete cut off (a kill) leaves the
// file at its hidden name, locked no more, and a start's recovery puts it back the same way, by the
// ledger, and tells what it put back. No lock keeps another program from writing into the file through a
// descriptor it holds, after the last look and before the name goes: so once the name is gone the
// file is read once more through the descriptor, and where its bytes changed they are written, under
// a hidden name written down to be kept, and then beside the name as a ".not-deleted" file, and told.
//
// Asides the user sees. What cannot be read or must be reset is never deleted: it is given a name
// aside in its folder, its name and the reason ("Orvendal.ini.unreadable", then "-2" to "-99"),
// never over another file; a new text for such a name is written hidden first (PutAside, WriteAside).
//
// Never over another file. Every move that must not replace a file is one call that the system
// refuses when a file stands at the new name (platform/file_calls.h: a rename that does not replace,
// or a second name then the first one's removal), never a look and then a rename.
//
// Locks. A commit and a recovery lock the folder itself (LockedFolder); a file that several copies
// of the program write has a lock file beside it (LockFile), which a copy of this program also marks
// so that a copy waiting for it can say who holds it. A lock another holds is waited for a bounded
// time only, with a way for the user to stop waiting; a lock that cannot be had for any other reason
// (a file system without locks) is said so, never taken as free. A folder that may be written but
// not listed (a drop box) is worked in all the same, by names: unlocked, and never synced, which no
// descriptor its user can open does (its names are as durable as its file system makes them).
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

class HiddenFile;
namespace safety {
class Ledger;
Ledger* LedgerOf(const HiddenFile& file);
}  // namespace safety

// A hidden file this process has in flight, written down in its folder's ledger: its descriptor
// holds the file's lock, and recovery in this process leaves the file alone (where locks are kept
// per process, as on network file systems, opening and closing it would let its lock go), until the
// object goes or Release.
class HiddenFile {
public:
    HiddenFile() = default;
    ~HiddenFile() { Release(); }
    HiddenFile(HiddenFile&& other) noexcept = default;
    HiddenFile& operator=(HiddenFile&& other) noexcept;

    int fd() const { return fd_.get(); }
    bool valid() const { return fd_.valid(); }
    const FileId& id() const { return id_; }
    // Closes the file (its lock goes), which stays its ledger's, as written down there, until Release.
    void CloseFile();
    // Lets the file and its lock go.
    void Release();

private:
    friend HiddenFile CreateHidden(int dirFd, const char* suffix, mode_t mode, std::string& name, int& err);
    friend safety::Ledger* safety::LedgerOf(const HiddenFile& file);
    OwnedFd fd_;
    FileId id_;
    std::shared_ptr<safety::Ledger> ledger_;
};

// Creates a new empty file of a free hidden name (".orvendal-ID-N" and Suffix: ".part" or ".set") in
// the open folder DirFd with Mode, its lock held, written down in the folder's ledger; invalid with
// Err set on failure. Name receives the new name.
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
// identity, taken through the program's own descriptor before the file took the name; not known when
// it could not be taken) and the bytes the program wrote into it, their number and digest.
struct FileAsWritten {
    std::string name;
    FileId id;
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
// file at its name (its identity, FileId::Is: never a file renamed over the name meanwhile, whatever
// its bytes), of the same size, holding the same bytes (their digest, read again). The delete above and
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

// ---- A save's exchange -----------------------------------------------------------------------------

// Writes down, durably, that the complete new hidden file New (its name the hidden name, its identity,
// size and digest) and the file at Name, which holds Old as the save read it, are about to be
// exchanged in one step: a recovery after a kill then removes from the hidden name only either of
// those two files as recorded, and keeps anything else it finds there beside Name (Name
// ".not-saved-over") and tells. New must be a hidden file this process holds (CreateHidden). 0 or
// why not (nothing is to be exchanged then).
int RecordExchange(int dirFd, const HiddenFile& file, const FileAsWritten& made, const std::string& name,
                   const FileAsWritten& old);

// How the removal of a hidden name ended (RemoveHiddenIfStill): what stood there as it was checked;
// whether another program held it open for writing then (InUse: it stays); whether its name went;
// when it was the file written but could not be removed, why (Err). Once the name went, the file was
// read once more: where another program had written into it meanwhile (WrittenAsItWent), what it held
// then is kept beside the name under KeptAs, or, when it could not be given a name, NotKept says why
// and where it stays.
struct HiddenRemoval {
    FileLook look;
    bool inUse = false;
    bool removed = false;
    int err = 0;
    bool writtenAsItWent = false;
    std::string keptAs;
    std::string notKept;
};
// Removes the hidden name File.name of the open folder only when it holds File as written (identity,
// size, bytes, looked at through a descriptor opened there) and no other open of the file may write
// into it: a read lease taken first says none is open for writing, and none can be opened while it
// is held (where the file system keeps no leases, this is not known). Once the name went, reads that
// file once more through the descriptor, and keeps what another program wrote into it meanwhile
// beside Name, as Name and Reason (".not-saved-over"), never over another file. The caller holds no
// open of the file but its own.
HiddenRemoval RemoveHiddenIfStill(int dirFd, const FileAsWritten& file, const std::string& name, const char* reason);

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
// so that none is left beside the file it guards, while it is still at its name and holds nothing
// (a file of the user's of that name, which holds something, stays).
class LockFile {
public:
    LockFile() = default;
    // Takes the lock file Name in Folder (opened here; one that may be written but not listed, only to
    // work in) as Wait says.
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
    FileId id;
};

// What a journal's text is to recovery: complete, cut short by a kill while it was written (no name
// had changed yet), or not one this program would have written as JournalName. A complete journal
// says how its commit ends: Forward (done) or Back (going back).
enum class JournalRead { Complete, CutShort, Refused };
enum class JournalEnd { Back, Forward };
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
// paths in the folder recovered (Folder + name, Folder "" in RecoverDebrisAt). Written: the delete had
// removed the file, and what another program wrote into it as it went is what is kept, as KeptAs.
struct DeletePutBack {
    std::string name;
    std::string keptAs;
    bool written = false;
};
// A file that came out of a settings save's exchange a kill cut off and was not the file the save
// read (an editor's save that landed at that instant): kept beside the settings file Name as KeptAs.
struct SaveKept {
    std::string name;
    std::string keptAs;
};

// What recovery did in a folder: the hidden files it dealt with, and how many of those that dead
// writers left it could not finish (they stay for the next recovery); the files of deletes cut off
// that it put back; the files of saves cut off that it kept beside the settings files; the hidden
// files that hold bytes it could not prove its own, left where they are (a ledger that cannot be
// read as the program's, another program's file at a name an entry made), by name.
struct Recovered {
    int dealt = 0;
    int left = 0;
    std::vector<DeletePutBack> putBack;
    std::vector<SaveKept> savesKept;
    std::vector<std::string> hiddenLeft;
};
// Whether a recovery finishes the exchanges of settings saves cut off (the settings store's, which
// tells what it kept), or leaves them, with their ledgers, to it (a report's).
enum class Saves { Leave, Finish };
// Whether what a recovery did is told by its caller at once (a start's, the settings store's), or
// later: a report's, in the midst of its work, tells nothing, and leaves a delete cut off, a copy to
// be kept and what it could not prove its own, with their ledgers, to the next start, which tells (a
// page put back at once could be written over by the report under way before anyone heard of it);
// this process's note of the folder, if any, is kept for that start to find them.
enum class Telling { Now, Later };
// Finishes or undoes what processes of this program that are no longer at work left in the open
// folder DirFd, as their ledgers there say, whose lock the caller holds.
Recovered RecoverDebrisAt(int dirFd, Saves saves = Saves::Leave, Telling telling = Telling::Now);
// The same in Folder as a report's recovery, its lock taken (waited for as long as a report waits).
// Returns the number of hidden files it dealt with.
int RecoverReportDebris(const std::string& folder);
// What to tell of the files of deletes cut off that recovery put back, and of the hidden files it
// left where they are (HiddenLeft), by path.
std::string PutBackText(const std::vector<DeletePutBack>& putBack);
std::string HiddenLeftText(const std::vector<std::string>& paths);

// A share of this process's note, in the program's settings folder, that it has hidden files in
// flight in a folder (none where the platform has no such folder or it cannot be written: the work
// goes on without). The first share of a folder makes the note; the last one removes it, unless a
// share asked to keep it. The process's ledger in that folder holds a share too, while it lives, and
// keeps the note when it stays itself for recovery.
class FolderNote {
public:
    FolderNote() = default;
    explicit FolderNote(const std::string& folder);  // made absolute here
    // A share of the note this process has of the folder Folder, if any (empty otherwise).
    static FolderNote Of(const FileId& folder);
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
// dealt with; Told, when given, receives the files of deletes cut off that it put back and the hidden
// files it left where they are, by path, to tell.
int FinishInterruptedReportSets(Recovered* told = nullptr);

// A test's way to stop a commit as a kill would: called before each step that changes a name (each
// link aside, each rename into place), numbered from 1, and with 0 once the commit is past its point
// of no return, before the aside names go. A test sets it, and the id this process's hidden names
// carry, through platform/test_seams.h.
using CommitStepHook = void (*)(int step);

}  // namespace orv
