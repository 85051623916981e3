#include "foundation/report_commit.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace orv {
namespace {

struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const Identity&) const = default;
};

// The identity of the entry Name of the open folder (not followed); none when it is not there.
Identity IdentityAt(int dirFd, const std::string& name) {
    struct stat info {};
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return {info.st_dev, info.st_ino};
}

// Whether Name stands for the new file of E.
bool HoldsNewFile(int dirFd, const std::string& name, const CommitEntry& e) {
    return IdentityAt(dirFd, name) == Identity{e.dev, e.ino};
}

// Gives the old file of E a second name aside: a hard link, or on a file system that keeps none,
// a copy.
int LinkAside(int dirFd, const CommitEntry& e) {
    const int err = LinkAt(dirFd, e.name, e.aside);
    if (err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS)
        return CopyAt(dirFd, e.name, e.aside);
    return err;
}

}  // namespace

CommitOutcome CommitEntries(int dirFd, const std::vector<CommitEntry>& entries) {
    CommitOutcome out;
    const size_t n = entries.size();
    const auto fail = [&out](int err, const std::string& name) {
        out.err = err;
        out.failedName = name;
    };
    // The journal names every move before the first is made, and its own name is durable first.
    std::string journalName;
    int err = 0;
    const HiddenFile journal = CreateHiddenAt(dirFd, ".set", 0600, journalName, err);
    if (err == 0) err = WriteCommitJournal(journal.fd(), entries);
    if (err == 0) err = SyncFd(dirFd);
    if (err != 0) fail(err, {});

    int step = 0;
    size_t linked = 0;
    for (; out.err == 0 && linked < n; ++linked) {
        const CommitEntry& e = entries[linked];
        if (e.aside.empty()) continue;
        CommitStep(++step);
        if ((err = LinkAside(dirFd, e)) != 0) {
            fail(err, e.name);
            break;
        }
    }
    size_t placed = 0;
    for (; out.err == 0 && placed < n; ++placed) {
        const CommitEntry& e = entries[placed];
        CommitStep(++step);
        if ((err = RenameAt(dirFd, e.tempName, e.name)) != 0) {
            fail(err, e.name);
            // A rename that said it failed yet was made is undone with the others.
            if (HoldsNewFile(dirFd, e.name, e)) ++placed;
            break;
        }
    }
    // The new names are durable before any old file goes.
    if (out.err == 0 && (err = SyncFd(dirFd)) != 0) fail(err, {});
    if (out.err == 0) CommitStep(0);

    // Undone in reverse: each old file back over its name, a new name back to waiting. The journal
    // says first that the commit goes back, so that a recovery after a kill goes back too.
    std::vector<bool> back(n, false);
    if (out.err != 0 && placed > 0) {
        MarkJournalGoingBack(journal.fd());
        for (size_t i = placed; i-- > 0;) {
            const CommitEntry& e = entries[i];
            const int undone = e.aside.empty() ? RenameAt(dirFd, e.name, e.tempName) : RenameAt(dirFd, e.aside, e.name);
            // What the message tells is what the folder holds: a failure that moved the file anyway
            // counts as put back.
            back[i] = undone == 0 || (e.aside.empty() ? HoldsNewFile(dirFd, e.tempName, e)
                                                       : IdentityAt(dirFd, e.aside) == Identity{} &&
                                                             !HoldsNewFile(dirFd, e.name, e));
            if (!back[i]) out.notBack.push_back({e.name, e.aside});
        }
    }

    // An aside name goes once its old file is let go (the commit is done) or stands at its name
    // again (it was never replaced); one that was renamed back is gone already, and one whose
    // file could not be put back is all there is of the old file.
    bool left = !out.notBack.empty();
    for (size_t i = 0; i < linked && i < n; ++i) {
        const CommitEntry& e = entries[i];
        const bool replaced = out.err != 0 && i < placed;
        if (e.aside.empty() || replaced) continue;
        // Given up, the old file must still stand at its name (under both names, or as a copy).
        const bool oldStands = out.err == 0 || SameContentAt(dirFd, e.aside, e.name);
        if (!oldStands || UnlinkAt(dirFd, e.aside) != 0) left = true;
    }
    // The waiting files not in place go: those never moved, and the new names put back to waiting.
    if (out.err != 0) {
        for (size_t i = 0; i < n; ++i) {
            const CommitEntry& e = entries[i];
            const bool waiting = i >= placed || (back[i] && e.aside.empty());
            const int removed = waiting ? UnlinkAt(dirFd, e.tempName) : 0;
            if (removed != 0 && removed != ENOENT) left = true;
        }
    }
    // The journal goes last, and only when nothing it names is left.
    if (journal.valid() && (left || UnlinkAt(dirFd, journalName) != 0)) left = true;
    out.leftForRecovery = left;
    return out;
}

}  // namespace orv
