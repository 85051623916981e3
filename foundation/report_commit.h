// Putting the complete files of a report set in place together: each old file is first linked
// aside (its name stays), then each new file is renamed over its name, the folder is synced, and
// only then do the aside names go. A failure at any step undoes the moves made, and an old file
// is let go only once it is known to stand at its name again. The journal that names every move
// (report_debris.h) stays, with whatever could not be undone, for the next recovery.
#pragma once

#include <string>
#include <vector>

#include "foundation/report_debris.h"

namespace orv {

struct CommitOutcome {
    int err = 0;             // 0: every new file is in place and the old files are gone
    std::string failedName;  // the name whose step failed ("" for the folder or the journal)
    // The names that still hold their new files, the commit having failed, each with the aside
    // name its old file is kept under ("" when it had none).
    struct NotBack {
        std::string name;
        std::string aside;
    };
    std::vector<NotBack> notBack;
    // The journal and what it names stay for the next recovery.
    bool leftForRecovery = false;
};

// Commits Entries in the open folder DirFd, whose lock the caller holds and whose waiting files it
// holds: their aside names are chosen, their identities those of the waiting files. Every waiting
// file is in place or removed at the end, unless the outcome leaves it for recovery.
CommitOutcome CommitEntries(int dirFd, const std::vector<CommitEntry>& entries);

}  // namespace orv
