// The hidden files a report keeps beside the files it writes, and what a later report does with
// those of a report whose process died.
//
// A file being written grows as ".orvendal-PID-N.part" in its folder. A set of files (an index
// page with its month pages) is committed with a journal, ".orvendal-PID-N.set", written before
// any name changes: each old file is first linked aside as ".orvendal-PID-N.old" (its name stays),
// then each new file is renamed over its name, and only then are the aside names and the journal
// removed. Every name is present throughout, holding its old or its new file.
//
// RecoverReportDebris, run by every report before it writes into a folder, finishes what a dead
// process left there: a set whose files had all been placed keeps them; one stopped half-way gets
// its old files back (a name that now holds a file the dead process did not put there is left
// alone); the waiting and aside files go, and so do the half-written ".part" files of a report
// killed while writing.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orv {

// Creates a new empty file of a free hidden name (".orvendal-PID-N" and Suffix) in Path's folder
// and returns its descriptor, or -1 with Err set; Created receives the name.
int CreateBeside(const std::string& path, const char* suffix, std::string& created, int& err);
// A hidden name of the same form that is free now (nothing is created).
std::string FreeNameBeside(const std::string& path, const char* suffix);

// One member of a set being committed: its name, the complete new file waiting for it (with the
// identity it keeps when renamed), and the name its old file is linked aside to ("" for a new name).
struct CommitEntry {
    std::string path;
    std::string tempPath;
    std::string aside;
    dev_t dev = 0;
    ino_t ino = 0;
};
// Writes the journal of a commit at JournalPath's descriptor Fd (closed here); false on failure.
bool WriteCommitJournal(int fd, const std::vector<CommitEntry>& entries);

// Finishes or undoes what processes of this program that have ended left in Folder. Returns the
// number of hidden files it dealt with.
int RecoverReportDebris(const std::string& folder);

// A test's way to stop a commit as a kill would: called before each step that changes a name
// (each link aside, each rename into place), numbered from 1.
using CommitStepHook = void (*)(int step);
void SetCommitStepHook(CommitStepHook hook);
void CommitStep(int step);

}  // namespace orv
