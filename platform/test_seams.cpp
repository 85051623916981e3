#include "platform/test_seams.h"

#include <atomic>
#include <utility>

namespace orv {
namespace {

// The clock is read by a wait on any thread (a test's lock holder may wait beside the test), so it
// is set and read atomically; the others are set and read on the test's own thread.
std::atomic<WaitClock*> g_waitClock{nullptr};
FileCallHook g_fileCallHook = nullptr;
LockWaitLimits g_folderLockLimits{0, 0};
CommitStepHook g_commitStepHook = nullptr;
long g_hiddenNameId = 0;

}  // namespace

FileCallHook SetFileCallHook(FileCallHook hook) { return std::exchange(g_fileCallHook, hook); }
WaitClock* SetWaitClock(WaitClock* clock) { return g_waitClock.exchange(clock); }
LockWaitLimits SetFolderLockLimits(LockWaitLimits limits) { return std::exchange(g_folderLockLimits, limits); }
CommitStepHook SetCommitStepHook(CommitStepHook hook) { return std::exchange(g_commitStepHook, hook); }
long SetHiddenNameId(long id) { return std::exchange(g_hiddenNameId, id); }

namespace seams {
FileCallHook FileCallHookInForce() { return g_fileCallHook; }
WaitClock* WaitClockInForce() { return g_waitClock.load(); }
LockWaitLimits FolderLockLimitsInForce() { return g_folderLockLimits; }
CommitStepHook CommitStepHookInForce() { return g_commitStepHook; }
long HiddenNameIdInForce() { return g_hiddenNameId; }
}  // namespace seams

}  // namespace orv
