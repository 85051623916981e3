// The scoped setters of the platform's test seams (platform/test_seams.h, and the platform itself):
// each sets its value for as long as it lives and then gives back the value it found, not the
// program's own, so that setters nest, and a test that sets one inside another's scope, or after
// another test, never leaves its value behind.
#pragma once

#include "platform/platform.h"
#include "platform/test_seams.h"

namespace orv::testing {

template <typename T, T (*Set)(T)>
class ScopedSeam {
public:
    explicit ScopedSeam(T value) : found_(Set(value)) {}
    ~ScopedSeam() { Set(found_); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;
    // Another value for the rest of the scope; the value found still comes back at its end.
    void Change(T value) { Set(value); }
    const T& found() const { return found_; }

private:
    T found_;
};

using ScopedFileCallHook = ScopedSeam<FileCallHook, &SetFileCallHook>;
using ScopedWaitClockSeam = ScopedSeam<WaitClock*, &SetWaitClock>;
using ScopedFolderLockLimits = ScopedSeam<LockWaitLimits, &SetFolderLockLimits>;
using ScopedCommitStepHook = ScopedSeam<CommitStepHook, &SetCommitStepHook>;
using ScopedHiddenNameId = ScopedSeam<long, &SetHiddenNameId>;
using ScopedPlatform = ScopedSeam<Platform*, &SetPlatform>;

}  // namespace orv::testing
