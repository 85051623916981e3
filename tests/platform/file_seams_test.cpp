// The platform's test seams: a scoped setter gives back the value it found when it goes, not the
// program's own, so setters nest and no test leaves its value to the next, in any order.
#include "platform/test_seams.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "platform/file_safety.h"
#include "platform/testing/scoped_seams.h"
#include "platform/testing/scripted_platform.h"
#include "support/lock_holder.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

// A wait for a lock another holds, after a test's clock inside another test's clock went: it runs on
// the outer clock, counted there, and ends at its limit on that clock.
TEST(FileSeams, AClockInsideAnotherGivesTheOuterOneBack) {
    const testing::ScratchFolder folder("orv_seams_clock_");
    const std::string path = (folder / "held").string();
    std::ofstream(path) << "x";
    const testing::LockHolder holder({path});
    int err = 0;
    const OwnedFd fd = OpenAt(AT_FDCWD, path, O_RDONLY, 0, err);
    ASSERT_TRUE(fd.valid());

    const testing::ScopedWaitClock outer(testing::ScopedWaitClock::Kind::Advancing);
    {
        const testing::ScopedWaitClock inner(testing::ScopedWaitClock::Kind::Advancing);
        EXPECT_EQ(LockOpenFileWithin(fd.get(), true, LockWait{100, {}}, err), LockState::Busy);
        EXPECT_GE(inner.now(), 100);
    }
    EXPECT_EQ(outer.pauses(), 0);
    EXPECT_EQ(LockOpenFileWithin(fd.get(), true, LockWait{100, {}}, err), LockState::Busy);
    EXPECT_GT(outer.pauses(), 0);
    EXPECT_GE(outer.now(), 100);
}

int outerCalls = 0;
int CountingHook(const FileCallAsked&) {
    ++outerCalls;
    return 0;
}
int RefusingHook(const FileCallAsked&) { return EACCES; }
void StepA(int) {}
void StepB(int) {}

// Every seam, set by a scoped setter inside another's scope and after a value a test left: each
// level gives back exactly the value it found.
TEST(FileSeams, EachScopedSetterGivesBackTheValueItFound) {
    ScriptedPlatform first, second;
    testing::ScopedWaitClock clockA(testing::ScopedWaitClock::Kind::Standing);
    testing::ScopedWaitClock clockB(testing::ScopedWaitClock::Kind::Standing);
    const struct Seam {
        const char* name;
        // Sets three levels, each inside the one before, and checks what is in force as each goes.
        std::function<void()> run;
    } seams[] = {
        {"file-call hook",
         [] {
             const testing::ScopedFileCallHook level0(CountingHook);
             {
                 const testing::ScopedFileCallHook level1(RefusingHook);
                 {
                     const testing::ScopedFileCallHook level2(nullptr);
                     EXPECT_EQ(seams::FileCallHookInForce(), nullptr);
                 }
                 EXPECT_EQ(UnlinkAt(AT_FDCWD, "/nonexistent-orvendal-seam"), EACCES);
             }
             outerCalls = 0;
             UnlinkAt(AT_FDCWD, "/nonexistent-orvendal-seam");
             EXPECT_EQ(outerCalls, 1);
         }},
        {"commit step hook",
         [] {
             const testing::ScopedCommitStepHook level0(StepA);
             {
                 const testing::ScopedCommitStepHook level1(StepB);
                 { const testing::ScopedCommitStepHook level2(nullptr); }
                 EXPECT_EQ(seams::CommitStepHookInForce(), &StepB);
             }
             EXPECT_EQ(seams::CommitStepHookInForce(), &StepA);
         }},
        {"hidden name id",
         [] {
             const testing::ScopedHiddenNameId level0(7);
             {
                 const testing::ScopedHiddenNameId level1(8);
                 { const testing::ScopedHiddenNameId level2(0); }
                 EXPECT_EQ(seams::HiddenNameIdInForce(), 8);
             }
             EXPECT_EQ(seams::HiddenNameIdInForce(), 7);
         }},
        {"folder lock limits",
         [] {
             const LockWaitLimits own = FolderLockLimits();
             const testing::ScopedFolderLockLimits level0({30, 40});
             {
                 const testing::ScopedFolderLockLimits level1({10, 20});
                 {
                     const testing::ScopedFolderLockLimits level2({0, 0});
                     EXPECT_EQ(FolderLockLimits().reportMs, own.reportMs);
                 }
                 EXPECT_EQ(FolderLockLimits().reportMs, 10);
                 EXPECT_EQ(FolderLockLimits().startMs, 20);
             }
             EXPECT_EQ(FolderLockLimits().reportMs, 30);
             EXPECT_EQ(FolderLockLimits().startMs, 40);
         }},
        {"platform",
         [&] {
             const testing::ScopedPlatform level0(&first);
             {
                 const testing::ScopedPlatform level1(&second);
                 {
                     const ScopedScriptedPlatform level2;
                     EXPECT_NE(&platform(), &second);
                 }
                 EXPECT_EQ(&platform(), &second);
             }
             EXPECT_EQ(&platform(), &first);
         }},
        {"wait clock",
         [&] {
             const testing::ScopedWaitClockSeam level0(&clockA);
             {
                 const testing::ScopedWaitClockSeam level1(&clockB);
                 { const testing::ScopedWaitClockSeam level2(nullptr); }
                 EXPECT_EQ(seams::WaitClockInForce(), &clockB);
             }
             EXPECT_EQ(seams::WaitClockInForce(), &clockA);
         }},
    };
    for (const Seam& seam : seams) {
        SCOPED_TRACE(seam.name);
        seam.run();
    }
}

// The file-call hook is told the new name of a rename or a link (which a test refuses as a file
// system of shorter names does), and no new name for any other call.
std::vector<std::string> newNames;
int RecordingNewNames(const FileCallAsked& asked) {
    newNames.push_back(std::string(FileCallName(asked.call)) + " " + std::string(asked.name) + " -> " +
                       std::string(asked.to));
    return 0;
}

TEST(FileSeams, TheHookIsToldTheNewNameOfARenameOrALink) {
    const testing::ScratchFolder folder("orv_seams_new_names_");
    std::ofstream((folder / "a").string()) << "x";
    int err = 0;
    const OwnedFd dirFd = OpenFolder(folder.path().string(), err);
    ASSERT_TRUE(dirFd.valid());
    newNames.clear();
    {
        const testing::ScopedFileCallHook hook(RecordingNewNames);
        EXPECT_EQ(RenameAt(dirFd.get(), "a", "b"), 0);
        EXPECT_EQ(LinkAt(dirFd.get(), "b", "c"), 0);
        EXPECT_EQ(RenameWithoutReplacingAt(dirFd.get(), "c", "d"), 0);
        EXPECT_EQ(UnlinkAt(dirFd.get(), "d"), 0);
    }
    EXPECT_EQ(newNames, (std::vector<std::string>{"rename a -> b", "link b -> c", "rename c -> d", "unlink d -> "}));
}

}  // namespace
}  // namespace orv
