// What the sources of file safety share among themselves, and nothing else includes:
// platform/file_safety.h is the piece's one overview and its interface. Hidden names and looks at
// names, the files this process holds, the records (ledgers and notes: platform/file_records.cpp),
// and the steps that deletes, asides, saves and recovery have in common.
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
#include "platform/file_safety.h"

namespace orv::safety {

// ---- Hidden names (platform/hidden_files.cpp) ---------------------------------------------------

inline constexpr std::string_view kHiddenPrefix = ".orvendal-";
inline constexpr const char* kJournalSuffix = ".set";
inline constexpr const char* kLedgerSuffix = ".record";
inline constexpr const char* kNoteSuffix = ".note";
// A delete's hidden name: ".orvendal-ID-N.del", then, where the name fits, "-" and the name.
inline constexpr const char* kDeleteSuffix = ".del";
inline constexpr std::string_view kDeleteTag = ".del-";
inline constexpr const char* kEndMark = "end";
// No journal of a real set comes near this; a larger file is not one of ours.
inline constexpr size_t kMaxJournalBytes = 1 << 20;
// What follows the name of a file kept beside another's name: a file a delete checked and could not
// put back, or what another program wrote into it as its name went; and a file that came out of a
// save's exchange that was not the file the save read.
inline constexpr const char* kNotDeletedReason = ".not-deleted";
inline constexpr const char* kNotSavedOverReason = ".not-saved-over";

// Whether Text holds only decimal digits, 1 to MaxDigits of them.
bool Digits(std::string_view text, size_t maxDigits);
// Splits a name ".orvendal-ID-N" + Rest (Rest from its first ".") into its stem (".orvendal-ID-")
// and Rest; false for any other name.
bool SplitHiddenStem(std::string_view name, std::string_view& stem, std::string_view& rest);
// Whether Name is a hidden name of the form with Suffix (and Stem, when given).
bool IsHiddenName(std::string_view name, std::string_view suffix, std::string_view stem = {});
// Whether Name is a delete's hidden name: ".orvendal-ID-N.del", or that, "-" and a plain name.
bool IsDeleteAside(std::string_view name);
// The names in the open folder that have a hidden name's form with Suffix.
std::vector<std::string> HiddenNamesIn(int dirFd, std::string_view suffix, int* unlisted = nullptr);
// Whether Name names a file directly in a folder: not empty, no "/", not "." or "..", not too long.
bool PlainName(std::string_view name);
// A new hidden name of this process with Suffix (not looked at).
std::string HiddenName(const char* suffix);
// The entry Name of the open folder, not followed if it is a link; false when there is none.
bool StatAt(int dirFd, const std::string& name, struct stat& info);
// A file recovery may move: a regular file of this user with no other name.
bool MovableFile(const struct stat& info);
// A file recovery may remove a name of: a regular file of this user.
bool OwnFile(const struct stat& info);
// Whether the regular files A and B of the open folder (found as InfoA and InfoB) hold the same
// bytes: one file under two names, or a copy of it.
bool SameContent(int dirFd, const std::string& a, const struct stat& infoA, const std::string& b,
                 const struct stat& infoB);
bool SameContentAt(int dirFd, const std::string& a, const std::string& b);
// The fields of a text of NUL-ended fields; false when the last one is not ended.
bool SplitFields(std::string_view text, std::vector<std::string>& fields);
// Opens a file this program may have written as its own record (a journal, a ledger, a note): a
// regular file of this user, not a link, one name only, that no one else may write. Invalid
// otherwise.
OwnedFd OpenOwnNote(int dirFd, const std::string& name, struct stat& info);
std::string Why(int err);

// The files this process holds in flight (hidden files, records, files a delete checks), by
// identity: recovery in this process never opens them (where locks are kept per process, as on
// network file systems, opening and closing one would let its lock go). Hold says whether Id was
// not held yet.
bool Hold(const FileId& id);
void Unhold(const FileId& id);
bool IsHeld(const struct stat& info);

// Makes a new file of Mode in the open folder under a free hidden name with Suffix, its lock held
// (where locks are kept): Record is told the file (its descriptor and identity) and the name it is
// to take, and must have noted it durably (0, or why not: nothing is named then). Where the file
// system can make a file without a name, Record runs before the name holds it, so that no name of
// it is ever without its record; elsewhere just after, a kill between leaving an empty file of that
// name that no record names, which recovery leaves as it is. Name and Id receive the file's; invalid,
// Err set, when none could be made.
using RecordMade = std::function<int(int fd, const FileId& id, const std::string& name)>;
OwnedFd MakeHidden(int dirFd, const char* suffix, mode_t mode, const RecordMade& record, std::string& name,
                   FileId& id, int& err);

// ---- Records (platform/file_records.cpp) --------------------------------------------------------

// A file of the program's own that says what it has in flight, written before what it names: a
// hidden name (".orvendal-ID-N" and Suffix) whose text begins with its version, its kind and its
// own identity, so that a copy of it (a folder restored from a backup) is no record, and then
// entries, each a tag, its fields and an end mark, every field NUL-ended. Held (locked) by its
// writer while the writer works; one whose lock is free is of a writer that is gone.
class RecordFile {
public:
    RecordFile() = default;
    RecordFile(RecordFile&&) noexcept = default;
    RecordFile& operator=(RecordFile&& other) noexcept;
    ~RecordFile() { Release(); }

    // Makes a new record of Kind in the open folder with Entries (whole entries' text) after its
    // header, all of it durable, and its name with it, before the call returns: 0 or why not.
    int Make(int dirFd, const char* suffix, std::string_view kind, std::string_view entries);
    // Adds whole entries' Text at its end, durably: 0, or why not (it then holds what it held, or,
    // when that cannot be had back, takes no more).
    int Add(std::string_view text);
    // Removes its name (when it still holds the record) and lets it go: whether the name is gone.
    bool Remove(int dirFd);
    void Release();
    bool valid() const { return fd_.valid(); }
    const std::string& name() const { return name_; }

private:
    OwnedFd fd_;
    std::string name_;
    FileId id_;
    off_t length_ = 0;
    bool broken_ = false;
};

// The entries of a record's Text that is whole and of Kind, with Self as its own identity: each its
// fields without the tag's end mark, the tag first. A last entry a kill cut short is left out; false
// for any other text (nothing this program wrote).
bool ParseRecord(std::string_view text, std::string_view kind, const FileId& self,
                 std::vector<std::vector<std::string>>& entries);
// A record at Name in the open folder, as recovery takes it: its text and its own identity, the
// record open and locked as Fd. NotOurs: not a file this program could have written as a record (left
// as it is); Busy: its writer is at work; Unreadable: it cannot be opened, locked or read now (tried
// again by the next recovery).
enum class RecordTaken { Ours, NotOurs, Busy, Unreadable };
RecordTaken TakeRecord(int dirFd, const std::string& name, OwnedFd& fd, std::string& text, FileId& self);
// The folder a note names, absolute, from a note's text with Self as its own identity; false when
// it is not one this program writes.
bool ParseNote(std::string_view text, const FileId& self, std::string& folder);
std::string NoteEntry(const std::string& folder);
inline constexpr std::string_view kNoteKind = "note";

// One entry of a ledger: what this process did with a hidden name of its folder, written down
// durably before it did it.
enum class EntryKind {
    Part,     // made the file Id at Hidden (a new file, or a copy): recovery removes it
    Journal,  // made the journal Id at Hidden: recovery finishes its commit, then removes it
    Swap,     // is about to exchange the new file New (at Hidden) with the file Old (as read) at Name:
              // recovery removes either of them as recorded, and keeps anything else beside Name
    Delete,   // moved the file Id from Name to Hidden to check it: recovery puts it back
    Keep,     // made the file Id at Hidden with what another program wrote, to be kept beside Name
              // as Name and Reason: recovery gives it that name (or one that fits)
};
struct LedgerEntry {
    EntryKind kind = EntryKind::Part;
    std::string hidden;
    std::string name;    // Swap, Delete, Keep
    std::string reason;  // Keep
    FileAsWritten made;  // the file the entry is about (its name Hidden); size and digest for Swap
    FileAsWritten old;   // Swap: the file read at Name
};
std::string EntryText(const LedgerEntry& entry);
// The entries of a ledger's text (see ParseRecord); false when any whole entry is not one this
// program writes.
bool ParseLedger(std::string_view text, const FileId& self, std::vector<LedgerEntry>& entries);
// Of each hidden name the entries name, the last entry: what it is now.
std::vector<LedgerEntry> LastOfEach(const std::vector<LedgerEntry>& entries);
// Whether nothing of the entry is left at its hidden name for recovery.
bool Settled(int dirFd, const LedgerEntry& entry);

// This process's ledger of a folder, shared by everything it has in flight there: made before the
// first hidden name, it goes when the last share goes and nothing it names is left at its hidden
// names; else it stays, its lock let go, for recovery.
class Ledger {
public:
    // The ledger of the open folder DirFd: the one in use, or a new one. Null, Err set, when none
    // can be made (nothing is made there then).
    static std::shared_ptr<Ledger> Of(int dirFd, int& err);
    explicit Ledger(OwnedFd folder) : folder_(std::move(folder)) {}
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;
    ~Ledger();
    // Writes Entry down durably: 0 or why not.
    int Add(const LedgerEntry& entry);

private:
    OwnedFd folder_;
    FileId folderId_;
    RecordFile file_;
    std::vector<LedgerEntry> entries_;
    FolderNote note_;  // kept when the ledger stays for recovery
};
// The ledger a hidden file of this process was written down in.
Ledger* LedgerOf(const HiddenFile& file);

// ---- Steps shared by deletes, asides and recovery ------------------------------------------------

// Gives a file of the open folder (Folder its path, "" for none) the first free of the names Name
// and Reason, then that with "-2" to "-99", by Place (0, EEXIST when the name is taken, or why not),
// never over another file: "" when done, its path in To; else why not. A name too long for the
// system or the file system is cut (at a character's end, marked "~") until one fits.
std::string PlaceAside(int dirFd, const std::string& folder, const std::string& name, const std::string& reason,
                       std::string& to, const std::function<int(const std::string& aside)>& place);
// Writes Bytes, or the bytes of the open file From (-1: none), whole into a new hidden file with Mode
// and gives it the name To without replacing another file: 0 or why not (nothing is left then).
int WriteHiddenThenName(int dirFd, std::string_view bytes, int from, mode_t mode, const std::string& to);
// Writes the bytes of the open file From whole into a new hidden file with Mode, written down to be
// kept (a kill leaves it to recovery, which gives it its name), and gives it the first free of the
// names Name and Reason (PlaceAside): "" when done, the name in KeptAs; else why not, and it stays
// at its hidden name for the next recovery to name (or, when it could not be written, goes).
std::string KeepBeside(int dirFd, int from, mode_t mode, const std::string& name, const char* reason,
                       std::string& keptAs);
// Puts what a delete moved aside to Aside back under Name, or, where another file took the name
// meanwhile, beside it (Name ".not-deleted"); else it stays at Aside. Out says where it stays. False
// when it was gone from Aside already: nothing of it stays.
bool PutBackChecked(int dirFd, const std::string& aside, const std::string& name, DeleteOutcome& out);
// Whether the open file Fd holds the bytes written into File, read through the descriptor.
FileLook BytesOf(int fd, const FileAsWritten& file);
// Opens File's name in the open folder when it holds the file written: looked at by its name, then
// known by the descriptor opened, since a file renamed over the name between the two is another, even
// with the same bytes. Written: Fd and Info are the file opened, its bytes not yet read.
FileLook OpenIfStill(int dirFd, const FileAsWritten& file, OwnedFd& fd, struct stat& info);

// The clock every wait for a lock is measured on, and the limits in force.
WaitClock& Clock();

}  // namespace orv::safety
