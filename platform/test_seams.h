// Every value a test sets inside the platform layer, in one place: the hook that makes a file call
// fail (platform/file_calls.h), the clock of the waits for locks and how long a folder's lock is
// waited for, the hook that stops a commit between its steps and the id of this process's hidden
// names (platform/file_safety.h). The platform itself (SetPlatform, platform/platform.h) is the one
// other such value; the program's main() sets it once.
//
// Each value is one global, kept in test_seams.cpp and nowhere else; an empty value (nullptr, 0,
// {0, 0}) is the program's own setting. Each setter returns the value it replaced, so that a test's
// scoped setter (platform/testing/scoped_seams.h) gives back exactly what it found, whatever ran
// before it, and no order of tests can leak one.
#pragma once

#include "platform/file_calls.h"
#include "platform/file_safety.h"

namespace orv {

// The file calls' hook (FileCallHook): nullptr, every call runs.
FileCallHook SetFileCallHook(FileCallHook hook);
// The clock of every wait for a lock: nullptr, the computer's steady clock and real sleeps.
WaitClock* SetWaitClock(WaitClock* clock);
// How long a report and a start wait for a folder another holds: {0, 0}, the program's own limits.
LockWaitLimits SetFolderLockLimits(LockWaitLimits limits);
// Called before each step of a commit that changes a name (CommitStepHook): nullptr, none.
CommitStepHook SetCommitStepHook(CommitStepHook hook);
// The id this process's hidden names carry, as a copy in another PID namespace has another: 0, this
// process's own id.
long SetHiddenNameId(long id);

// What the platform layer reads: the values in force now, as set (empty when a test set none).
namespace seams {
FileCallHook FileCallHookInForce();
WaitClock* WaitClockInForce();
LockWaitLimits FolderLockLimitsInForce();
CommitStepHook CommitStepHookInForce();
long HiddenNameIdInForce();
}  // namespace seams

}  // namespace orv
