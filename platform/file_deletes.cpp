// Deletes and removals (platform/file_safety.h): a file removed only as the very file checked, its
// move aside written down first, and read once more after its name went, so that what another
// program wrote into it meanwhile is kept beside the name.
#include <fcntl.h>

#include <cerrno>
#include <climits>

#include "platform/file_safety.h"
#include "platform/file_safety_inner.h"

namespace orv {
namespace safety {

bool PutBackChecked(int dirFd, const std::string& aside, const std::string& name, DeleteOutcome& out) {
    const int err = RenameWithoutReplacingAt(dirFd, aside, name);
    if (err == 0) return true;
    if (err == ENOENT) {
        out = DeleteOutcome{};
        return false;
    }
    out.putBackErr = err;
    std::string to;
    if (err == EEXIST && PutAside(dirFd, "", aside, name, kNotDeletedReason, to).empty()) {
        out.keptAs = to;
        return true;
    }
    out.keptAs = aside;
    out.hidden = true;
    return true;
}

namespace {

// The file a delete or a removal checks, open as Fd: its lock taken, so that a recovery elsewhere
// leaves it, and held, so that one in this process does too, while the object lives. A lock another
// holds, or none to be had, leaves it to the check all the same: a recovery that cannot take the lock
// leaves it too.
class BeingChecked {
public:
    BeingChecked(int fd, const struct stat& info) : id_(FileId::Of(info)) {
        LockOpenFile(fd, true, false);
        mine_ = Hold(id_);
    }
    ~BeingChecked() {
        if (mine_) Unhold(id_);
    }
    BeingChecked(const BeingChecked&) = delete;
    BeingChecked& operator=(const BeingChecked&) = delete;

private:
    FileId id_;
    bool mine_ = false;
};

// Moves Name of the open folder, the file Id, aside to a free hidden name of a delete, never over
// another file, each move written down in Ledger first: 0, the name in Aside, or why not. The hidden
// name carries Name where the system's name limit and the file system allow.
int MoveAsideToCheck(int dirFd, const std::string& name, const FileId& id, Ledger& ledger, std::string& aside) {
    bool carry = true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        aside = HiddenName(kDeleteSuffix);
        const bool carried = carry && aside.size() + 1 + name.size() <= NAME_MAX;
        if (carried) aside += "-" + name;
        LedgerEntry moved;
        moved.kind = EntryKind::Delete;
        moved.hidden = moved.made.name = aside;
        moved.name = name;
        moved.made.id = id;
        if (const int err = ledger.Add(moved); err != 0) return err;
        const int err = RenameWithoutReplacingAt(dirFd, name, aside);
        // A file system that keeps shorter names: a hidden name without it.
        if (err == ENAMETOOLONG && carried) {
            carry = false;
            continue;
        }
        if (err != EEXIST) return err;
    }
    return EEXIST;
}

// What the file File (open as Fd) holds once its name went, read once more: another program holding
// it open may have written into it after the last look and before the name went. What it holds then
// is kept beside Name (as Name and Reason), never over another file.
struct ReadAgain {
    FileLook look;
    bool written = false;
    std::string keptAs;
    std::string notKept;
    bool hidden = false;  // kept, but under its hidden name still, for the next recovery to name
};
ReadAgain ReadOnceMore(int dirFd, int fd, const FileAsWritten& file, const std::string& name, const char* reason) {
    ReadAgain again;
    again.look = BytesOf(fd, file);
    // A file that cannot be read once more is as it was at the last look, as far as can be told.
    if (again.look.now != FileNow::Changed) return again;
    again.written = true;
    struct stat info {};
    const mode_t mode = ::fstat(fd, &info) == 0 ? info.st_mode & 0777 : 0600;
    std::string kept;
    again.notKept = KeepBeside(dirFd, fd, mode, name, reason, kept);
    if (again.notKept.empty()) {
        again.keptAs = kept;
    } else if (!kept.empty()) {
        again.hidden = true;
        again.notKept += "; what it held stays in its folder as " + kept +
                         ", until a later report there or the next start of Orvendal gives it a name";
    }
    return again;
}

}  // namespace
}  // namespace safety

using namespace safety;

DeleteOutcome DeleteIfStill(int dirFd, const FileAsWritten& file) {
    DeleteOutcome out;
    OwnedFd fd;
    struct stat opened {};
    out.look = OpenIfStill(dirFd, file, fd, opened);
    if (out.look.now != FileNow::Written) return out;
    int err = 0;
    const std::shared_ptr<Ledger> ledger = Ledger::Of(dirFd, err);
    if (!ledger) {
        out.err = err;
        return out;
    }
    const BeingChecked checking(fd.get(), opened);
    std::string aside;
    if ((err = MoveAsideToCheck(dirFd, file.name, FileId::Of(opened), *ledger, aside)) != 0) {
        // A name gone meanwhile leaves nothing; else the file stays at its name, as it was.
        if (err == ENOENT) out.look = FileLook{};
        out.err = err;
        return out;
    }
    // From here the name is free, and what it held lies at Aside: it goes only as the file opened,
    // holding the bytes written, looked at last just before it goes; anything else goes back.
    out.look = BytesOf(fd.get(), file);
    struct stat there {};
    if (!StatAt(dirFd, aside, there)) {
        // Gone from its hidden name: nothing is left to remove or to put back.
        if (errno == ENOENT) return DeleteOutcome{};
        if (out.look.now == FileNow::Written) out.look = {FileNow::Unreadable, errno};
    } else if (out.look.now == FileNow::Written && !FileId::Of(there).Is(opened)) {
        out.look = {FileNow::Other};
    }
    if (out.look.now == FileNow::Written) {
        err = UnlinkAt(dirFd, aside);
        out.deleted = err == 0 || err == ENOENT;
        if (out.deleted) {
            const ReadAgain again = ReadOnceMore(dirFd, fd.get(), file, file.name, kNotDeletedReason);
            if (again.written) {
                out.look = again.look;
                out.writtenAsItWent = true;
                out.keptAs = again.keptAs;
                out.notKept = again.notKept;
                out.hidden = again.hidden;
            }
            return out;
        }
        out.err = err;
    }
    // Left at its hidden name, it is put back by the next recovery, by the ledger.
    PutBackChecked(dirFd, aside, file.name, out);
    return out;
}

int RecordExchange(int dirFd, const HiddenFile& file, const FileAsWritten& made, const std::string& name,
                   const FileAsWritten& old) {
    Ledger* ledger = LedgerOf(file);
    if (!ledger || !file.id().known() || !IsHiddenName(made.name, kPartSuffix) ||
        !FileId::At(dirFd, made.name).Is(file.id()))
        return EINVAL;
    LedgerEntry swap;
    swap.kind = EntryKind::Swap;
    swap.hidden = made.name;
    swap.name = name;
    swap.made = made;
    swap.made.id = file.id();
    swap.old = old;
    swap.old.name = name;
    return ledger->Add(swap);
}

HiddenRemoval RemoveHiddenIfStill(int dirFd, const FileAsWritten& file, const std::string& name, const char* reason) {
    HiddenRemoval out;
    OwnedFd fd;
    struct stat opened {};
    out.look = OpenIfStill(dirFd, file, fd, opened);
    if (out.look.now != FileNow::Written) return out;
    const BeingChecked checking(fd.get(), opened);
    // Held so, no other open of the file may write into it: none is open for writing, and none can be
    // opened while the lease lasts (it goes with the descriptor).
    if (LeaseFd(fd.get(), F_RDLCK) == EAGAIN) {
        out.inUse = true;
        return out;
    }
    out.look = BytesOf(fd.get(), file);
    // The name must hold the file opened as it goes.
    if (out.look.now == FileNow::Written && !FileId::At(dirFd, file.name).Is(opened)) out.look = {FileNow::Other};
    if (out.look.now != FileNow::Written) return out;
    const int err = UnlinkAt(dirFd, file.name);
    if (err != 0 && err != ENOENT) {
        out.err = err;
        return out;
    }
    out.removed = true;
    const ReadAgain again = ReadOnceMore(dirFd, fd.get(), file, name, reason);
    if (again.written) {
        out.look = again.look;
        out.writtenAsItWent = true;
        out.keptAs = again.keptAs;
        out.notKept = again.notKept;
    }
    return out;
}

}  // namespace orv
