// The hidden files a report keeps beside the files it writes, and what a later report, or the
// next start, does with those of a report whose process died.
//
// A file being written grows as ".orvendal-ID-N.part" in its folder (ID the writer's process id,
// N a serial of that process). A set of files (an index page with its month pages) is committed
// with a journal, ".orvendal-ID-N.set", written before any name changes: each old file is first
// linked aside as ".orvendal-ID-N.old" (its name stays), then each new file is renamed over its
// name, and only then are the aside names and the journal removed. Every name is present
// throughout, holding its old or its new file.
//
// Whether a writer is still at work is told by a lock, not by the id in the names: the writer
// holds the advisory lock of every hidden file it has in flight (platform/stale_files.h) until it
// is done with it. A copy committing a set holds the lock of the set's folder (the folder itself
// is locked, so no file is added for it) for the whole commit, and a copy that recovers what is
// left in a folder holds it too: two copies committing into one folder take turns. A copy
// creating a hidden file holds that folder lock shared until the new file's own lock is held, so
// that no recovery takes the new file for one left behind.
//
// Before its first change of a name a commit also records the folder and the journal in the
// program's settings folder (".orvendal-ID-N.commit", locked while in flight), and removes that
// record after its last: each start finishes or undoes the commits recorded there whose writers
// are gone, so a killed commit leaves no torn set behind beyond the next start.
//
// A journal is input: recovery acts only on one of this user that no one else can write, a
// regular file and not a link, whose every entry names a file directly in its own folder by a
// plain name, whose waiting and aside names are that journal's own hidden names; it works on
// names relative to the opened folder and never follows a link. Anything else is left as it is.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orv {

// The folder part of Path up to its last "/" included ("" for a bare name), and the name after it.
std::string FolderPart(const std::string& path);
std::string NamePart(const std::string& path);

// A folder opened and locked (exclusive or shared, waiting for it) while the object lives. A file
// system without such locks leaves the folder open but unlocked.
class LockedFolder {
public:
    LockedFolder(const std::string& folder, bool exclusive);  // "" the working folder
    ~LockedFolder();
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    int fd() const { return fd_; }    // -1 when the folder could not be opened
    int error() const { return err_; }  // why not

private:
    int fd_ = -1;
    int err_ = 0;
};

// Creates a new empty file of a free hidden name (".orvendal-ID-N" and Suffix) in the open folder
// DirFd with Mode, holding its lock; returns its descriptor, which holds the lock until it is
// given to ReleaseHidden, or -1 with Err set. Name receives the new name.
int CreateHiddenAt(int dirFd, const char* suffix, mode_t mode, std::string& name, int& err);
// CreateHiddenAt in Path's folder, which is locked shared meanwhile; Created receives the path.
int CreateBeside(const std::string& path, const char* suffix, std::string& created, int& err);
// Lets a hidden file go: closes Fd (a descriptor CreateHiddenAt returned, or a copy of it made
// with dup) and with it the file's lock. -1 does nothing.
void ReleaseHidden(int fd);
// A hidden name of that form that is free in the open folder now (nothing is created).
std::string FreeHiddenNameAt(int dirFd, const char* suffix);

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
// Writes the journal of a commit at the open, empty file Fd and makes it durable; false on
// failure. Fd stays open.
bool WriteCommitJournal(int fd, const std::vector<CommitEntry>& entries);

// What a journal's text is to recovery: complete, cut short by a kill while it was written (no
// name had changed yet), or not one this program would have written as JournalName.
enum class JournalRead { Complete, CutShort, Refused };
JournalRead ParseCommitJournal(const std::string& journalName, const std::string& text,
                               std::vector<CommitEntry>& entries);

// Finishes or undoes what processes of this program that are no longer at work left in Folder,
// its lock held. Returns the number of hidden files it dealt with.
int RecoverReportDebris(const std::string& folder);

// The record of a commit in flight in the program's settings folder (none where the platform has
// no such folder or it cannot be written: the commit goes on without).
class InFlightRecord {
public:
    // Folder: the set's folder (made absolute here); JournalName: its journal there.
    InFlightRecord(const std::string& folder, const std::string& journalName);
    // The record stays unless cleared, and its lock goes.
    ~InFlightRecord();
    InFlightRecord(const InFlightRecord&) = delete;
    InFlightRecord& operator=(const InFlightRecord&) = delete;
    // Removes the record: the commit has nothing left in flight.
    void Clear();

private:
    int dirFd_ = -1;
    int fd_ = -1;
    std::string name_;
};

// Finishes or undoes, at start-up, the commits recorded in the settings folder whose writers are
// gone. Returns how many it dealt with.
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
