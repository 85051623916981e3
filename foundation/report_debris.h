// The hidden files a report keeps beside the files it writes, and what a later report, or the
// next start, does with those of a report whose process died.
//
// A file being written grows as ".orvendal-ID-N.part" in its folder (ID the writer's process id,
// N a serial of that process). A set of files (an index page with its month pages) is committed
// with a journal, ".orvendal-ID-N.set", written before any name changes (report_commit.h): each
// old file is first linked aside as ".orvendal-ID-N.old" (its name stays), then each new file is
// renamed over its name, and only then are the aside names and the journal removed. Every name is
// present throughout, holding its old or its new file. A commit that fails part-way marks its
// journal as going back before it undoes its moves. Recovery finishes a dead commit forward only
// when every name holds its new file and the journal is not so marked; else it puts the old files
// back. An aside name goes only once the file it kept is let go (forward) or stands at its name
// again; what cannot be finished stays, with the journal, for the next recovery.
//
// Whether a writer is still at work is told by a lock, not by the id in the names: the writer
// holds the advisory lock of every hidden file it has in flight (platform/stale_files.h) until it
// is done with it. A copy committing a set holds the lock of the set's folder (the folder itself
// is locked, so no file is added for it) for the whole commit; a copy that recovers what is left
// in a folder, and then creates its own new file there, holds it too: two copies committing into
// one folder take turns, and no recovery takes a new file for one left behind. A lock another
// holds is waited for a few seconds at most (LockWaitLimits).
//
// Before its first hidden file in a folder, a process notes that folder in the program's settings
// folder (".orvendal-ID-N.commit", locked while the process lives, FolderNote) and removes the
// note once nothing of its own is left there: each start finishes, undoes or removes what the
// processes that are gone left in the folders noted, so neither a torn set nor a hidden file stays
// behind beyond the next start.
//
// A journal is input: recovery acts only on one of this user that no one else can write, a
// regular file and not a link, whose every entry names a file directly in its own folder by a
// plain name, whose waiting and aside names are that journal's own hidden names; it works on
// names relative to the opened folder and never follows a link. A file it moves must be a regular
// file of this user with one name only; a waiting file it removes must be the one the journal
// names (by its identity) and no writer may hold it. Anything else is left as it is.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "platform/stale_files.h"

namespace orv {

// The folder part of Path up to its last "/" included ("" for a bare name), and the name after it.
std::string FolderPart(const std::string& path);
std::string NamePart(const std::string& path);

// A hidden file this process has in flight: its descriptor holds the file's lock, and recovery in
// this process leaves the file alone (where locks are kept per process, as on network file
// systems, opening and closing it would let its lock go), until the object goes or Release.
class HiddenFile {
public:
    HiddenFile() = default;
    explicit HiddenFile(OwnedFd fd);
    ~HiddenFile() { Release(); }
    HiddenFile(HiddenFile&& other) noexcept;
    HiddenFile& operator=(HiddenFile&& other) noexcept;
    HiddenFile(const HiddenFile&) = delete;
    HiddenFile& operator=(const HiddenFile&) = delete;

    int fd() const { return fd_.get(); }
    bool valid() const { return fd_.valid(); }
    // Lets the file and its lock go.
    void Release();

private:
    OwnedFd fd_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

// Creates a new empty file of a free hidden name (".orvendal-ID-N" and Suffix) in the open folder
// DirFd with Mode, its lock held; invalid with Err set on failure. Name receives the new name.
HiddenFile CreateHiddenAt(int dirFd, const char* suffix, mode_t mode, std::string& name, int& err);
// A hidden name of that form that is free in the open folder now (nothing is created).
std::string FreeHiddenNameAt(int dirFd, const char* suffix);

// Whether the regular files A and B of the open folder hold the same bytes: one file under two
// names, or a copy of it.
bool SameContentAt(int dirFd, const std::string& a, const std::string& b);

// How long a report waits for a folder that another holds, and a start for all the folders it
// finishes together, in milliseconds.
struct LockWaitLimits {
    int reportMs;
    int startMs;
};
LockWaitLimits FolderLockLimits();
// A test's way to wait less; {0, 0} restores the program's own limits.
void SetFolderLockLimits(LockWaitLimits limits);

// One member of a set being committed, by names in the set's folder: its name, the complete new
// file waiting for it (with the identity it keeps when renamed), and the name its old file is
// linked aside to ("" for a new name).
struct CommitEntry {
    std::string name;
    std::string tempName;
    std::string aside;
    dev_t dev = 0;
    ino_t ino = 0;
};
// Writes the journal of a commit at the open, empty file Fd and makes it durable: 0 or the errno
// of the failure. Fd stays open.
int WriteCommitJournal(int fd, const std::vector<CommitEntry>& entries);
// Marks the journal at Fd, durably, as that of a commit going back to the old files: 0 or errno.
int MarkJournalGoingBack(int fd);

// What a journal's text is to recovery: complete, cut short by a kill while it was written (no
// name had changed yet), or not one this program would have written as JournalName. GoingBack
// receives whether a complete journal is marked going back.
enum class JournalRead { Complete, CutShort, Refused };
JournalRead ParseCommitJournal(const std::string& journalName, const std::string& text,
                               std::vector<CommitEntry>& entries);
JournalRead ParseCommitJournal(const std::string& journalName, const std::string& text,
                               std::vector<CommitEntry>& entries, bool& goingBack);

// What recovery did in a folder: the hidden files it dealt with, and how many of those that dead
// writers left it could not finish (a call failed, a file was not as the journal says): they
// stay for the next recovery.
struct Recovered {
    int dealt = 0;
    int left = 0;
};
// Finishes or undoes what processes of this program that are no longer at work left in the open
// folder DirFd, whose lock the caller holds.
Recovered RecoverDebrisAt(int dirFd);
// The same in Folder, its lock taken (waited for as long as a report waits). Returns the number
// of hidden files it dealt with.
int RecoverReportDebris(const std::string& folder);

// A share of this process's note, in the program's settings folder, that it has hidden files in
// flight in a folder (none where the platform has no such folder or it cannot be written: the
// work goes on without). The first share of a folder makes the note; the last one removes it,
// unless a share asked to keep it.
class FolderNote {
public:
    FolderNote() = default;
    explicit FolderNote(const std::string& folder);  // made absolute here
    // The note stays after the last share goes (its lock goes with the process): something of
    // this process's is left in the folder for the next recovery.
    void Keep();
    // Around a commit: the note stays unless the commit ends, so that an exception in mid-commit
    // keeps it as a kill would.
    void CommitStarted();
    void CommitEnded();

    struct Note;  // the note itself, shared

private:
    std::shared_ptr<Note> note_;
};

// Finishes, undoes or removes, at start-up, what the processes that are gone left in the folders
// their notes name, waiting for a folder that another holds no longer than the start's limit all
// told; a note whose folder could not be finished stays for the next start. Returns how many
// notes it dealt with.
int FinishInterruptedReportSets();

// A test's way to stop a commit as a kill would: called before each step that changes a name
// (each link aside, each rename into place), numbered from 1, and with 0 once every new file is
// in place, before the aside names go.
using CommitStepHook = void (*)(int step);
void SetCommitStepHook(CommitStepHook hook);
void CommitStep(int step);
// A test's way to give this process's hidden names another id, as a copy in another PID
// namespace has (0: this process's own id).
void SetHiddenNameId(long id);

}  // namespace orv
