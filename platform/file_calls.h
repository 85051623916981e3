// The system calls of every file the program keeps safe (a settings file, a report and what it keeps
// beside them: hidden files, asides, journals, notes, locks), behind one door: platform/file_safety.h
// says how they are used. A call interrupted by a signal (EINTR) is made again, and a test can make
// any of them fail at the step it chooses, before it acts or after (its hook, platform/test_seams.h), as a failing
// disk, a full one, a busy file, a signal or a network file system would.
//
// Each call takes names relative to an open folder (or AT_FDCWD) and returns 0 or the errno value of
// its failure. OpenAt never follows a link at the name; OpenFolder follows links on its way (a
// settings folder may be a link a dotfile manager made). A call on names (an open that makes a file,
// a link, a rename, an unlink, a new folder) that reports a failure but did what it was asked, as a
// network file system's answer lost and asked again does, counts as done: the names are looked at
// after a failure. Looking at a name or a descriptor (stat) changes nothing, and is no call here;
// nor are the two calls that only handle a descriptor and touch no file or name: moving it back to
// the start of its file (lseek, before a file is written whole in place) and copying it (fcntl's
// F_DUPFD_CLOEXEC, so that the copy's close tells an error of the writes while the file stays
// open, or so that a ledger holds its folder open). Neither changes anything on the disk, so a failure of theirs leaves nothing half done;
// their results are checked all the same. Every other file call of the reports and the settings
// files goes through here.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

// The kinds of call; the last enumerator counts them.
enum class FileCall {
    Open, Read, List, MakeFolder, Write, Sync, Truncate, Mode, Link, Rename, Unlink, Lock, Lease, Close, Kinds
};
inline constexpr int kFileCallKinds = static_cast<int>(FileCall::Kinds);
// The kind as a test names it: "open", "read", ...
const char* FileCallName(FileCall call);

// A call a test's hook is asked about before it runs.
struct FileCallAsked {
    FileCallAsked(FileCall c, std::string_view n, int f, int fl, std::string_view t = {})
        : call(c), name(n), fd(f), flags(fl), to(t) {}
    FileCall call;
    std::string_view name;  // the name it acts on; "" for a call on a descriptor
    int fd = -1;            // the descriptor (or the folder of the name) it acts on
    int flags = 0;          // open's flags, or flock's operation
    std::string_view to;    // a rename's or a link's new name ("" for any other call)
};

// What a test's hook answers: 0 lets the call run; an errno value makes it fail with that error
// without running; ActedThenFailed(errno) makes it run and then report that error (whatever it did).
// nullptr (the program's own setting): every call runs. A test sets it through
// platform/test_seams.h.
using FileCallHook = int (*)(const FileCallAsked& asked);
constexpr int kActedFlag = 1 << 24;
constexpr int ActedThenFailed(int err) { return err | kActedFlag; }

// A file's identity: its device and inode number, the same under each of its names and through each
// descriptor of it, and another file's never while the file exists. The one question every "is this
// still the file" asks is Is; the one reading of an identity not known is an inode number 0 (no file
// has it: "nothing there", or "not taken").
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;

    static FileId Of(const struct stat& info) { return {info.st_dev, info.st_ino}; }
    // The file at Name in the open folder, not followed if it is a link; unknown when nothing is there.
    static FileId At(int dirFd, const std::string& name);
    // The file open as Fd; unknown when it cannot be told.
    static FileId OfFd(int fd);

    bool known() const { return ino != 0; }
    // Whether this and Other are one file: both known, and the same.
    bool Is(const FileId& other) const { return known() && dev == other.dev && ino == other.ino; }
    bool Is(const struct stat& info) const { return Is(Of(info)); }
    // An order, for sets of identities.
    bool operator<(const FileId& other) const { return dev != other.dev ? dev < other.dev : ino < other.ino; }
};

// An open descriptor owned by one object: closed when the object goes, so no path out of a
// function, an exception included, leaks one.
class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd() { Reset(); }
    OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.fd_, -1));
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes the descriptor held (if any) and holds Fd instead.
    void Reset(int fd = -1);
    // Gives the descriptor up without closing it (something else owns it now).
    int Disown() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

// openat with O_CLOEXEC and O_NOFOLLOW added: the descriptor, or an invalid one with Err set.
OwnedFd OpenAt(int dirFd, const std::string& name, int flags, mode_t mode, int& err);
// The folder at Path ("" the working folder), open for listing, syncing and locking; with PathOnly,
// open only to work in (a folder that may be written but not listed).
OwnedFd OpenFolder(const std::string& path, int& err, bool pathOnly = false);
// Makes the folder at Path and the folders on its way that are missing (0 when it is there).
int MakeFolders(const std::string& path);
// The names in the open folder DirFd ("." and ".." left out).
int ListNames(int dirFd, std::vector<std::string>& names);
// Up to Size bytes of the file Fd at Offset into Buf; Got says how many (0 at its end).
int ReadAt(int fd, char* buf, size_t size, off_t offset, size_t& got);
// The whole of the open file Fd from its start, up to Limit bytes: 0, EFBIG when it is longer, or
// why it could not be read. Text is changed only when the file was read whole.
int ReadWhole(int fd, size_t limit, std::string& text);
// A second name To for the file From, in the same folder.
int LinkAt(int dirFd, const std::string& from, const std::string& to);
int RenameAt(int dirFd, const std::string& from, const std::string& to);
// Renames From to To unless To exists (EEXIST), in one step that no file put at To at any instant is
// ever replaced by: a rename that refuses to replace (renameat2's RENAME_NOREPLACE, which the hook is
// told in its flags), or, on a file system that cannot refuse (a network one, some FUSE ones), a second
// name To for the file (which the system never gives over another file) and then From goes. Where the
// file system keeps no second names either, nothing moves: kNoMoveWithoutReplacing. A move a kill cut
// off after the second name leaves the file under both names; the next move of it finishes it.
int RenameWithoutReplacingAt(int dirFd, const std::string& from, const std::string& to);
// Why a move without replacing was refused where the file system can neither refuse to replace in a
// rename nor keep a second name (no look-then-rename is ever made instead): a value of the program's
// own, beyond every errno value, so that no other call's failure is ever told as it.
inline constexpr int kNoMoveWithoutReplacing = 4096;
// Why a file call failed, in the words the user is told: the system's text for an errno value, the
// program's own sentence for kNoMoveWithoutReplacing.
std::string FileCallWhy(int err);
// Swaps the files at the names A and B of the open folder in one step (renameat2's RENAME_EXCHANGE),
// so that neither name is ever without a file: both must exist. EINVAL, ENOSYS or EOPNOTSUPP where the
// file system cannot. A rename to the hook, with RENAME_EXCHANGE in its flags.
int ExchangeAt(int dirFd, const std::string& a, const std::string& b);
int UnlinkAt(int dirFd, const std::string& name);
// Removes the name Name of the open folder only while it holds the file Id, a file of the program's
// own whose identity it took as it made it: 0 once the name holds that file no more (removed now, or
// gone or another's already, which stays), else why it could not be removed.
int UnlinkIfStillAt(int dirFd, const std::string& name, const FileId& id);
// A new file with no name yet in the open folder DirFd (O_TMPFILE), open for reading and writing with
// Mode: a file whose identity is known before any name holds it. Invalid, Err set, where the file
// system cannot make one (EOPNOTSUPP, EISDIR, EINVAL). An open to the hook, with O_TMPFILE in its flags
// and the name ".".
OwnedFd OpenUnnamedAt(int dirFd, mode_t mode, int& err);
// Gives the unnamed file Fd the name To in the open folder DirFd, never over another file (EEXIST).
// A link to the hook, with no name and To as its new name.
int NameUnnamedAt(int fd, int dirFd, const std::string& to);
// Makes the file or folder Fd durable (fsync). A file system that cannot sync counts as done, and so
// does a folder open only to work in (OpenFolder's PathOnly), which no descriptor of this user syncs.
int SyncFd(int fd);
// Writes all of Bytes at the file's position.
int WriteAll(int fd, std::string_view bytes);
// Cuts the file Fd to Length bytes.
int TruncateFd(int fd, off_t length);
// Gives the file Fd the permission bits Mode.
int ModeFd(int fd, mode_t mode);
// Closes Fd now, and says whether the close reported an error of the writes before it (as a
// network file system may). The descriptor is gone either way; a close a signal interrupted has
// closed it too, and counts as done.
int CloseFd(OwnedFd& fd);
// flock(Fd, How).
int LockFd(int fd, int how);
// Takes a lease of the open file Fd, or lets it go (fcntl's F_SETLEASE: F_RDLCK, F_WRLCK, F_UNLCK),
// its break told by a signal ignored by default (a file whose lease another program breaks by
// opening it is no reason to end the program). EAGAIN: another open of the file conflicts (for a
// read lease, one open for writing); EINVAL or ENOSYS where the file system keeps no leases. Told
// to the hook as a Lease call, with the type in its flags.
int LeaseFd(int fd, int type);
// The byte lock (an open file description's lock, shared) by which a copy of this program marks a
// lock file it holds, and whether another open of the file holds one: that holder is such a copy.
int MarkFd(int fd);
bool MarkedByAnother(int fd);

}  // namespace orv
