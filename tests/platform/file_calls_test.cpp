// The door every file call goes through: a call of each kind made to fail before it acts reports the
// failure and changes nothing; made to act and then report a failure, it reports it, but for a call
// on names, which counts as done when the names show it was (as a network file system's answer lost
// and asked again); a signal costs nothing. A read that fails or stops at its limit leaves the
// caller's text as it was.
#include "platform/file_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/folder_files.h"
#include "platform/testing/scoped_seams.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// The hook's answer for the Nth call of the kind chosen; every other call runs.
FileCall failing = FileCall::Kinds;
int failNth = 1;
int answer = 0;
int asked = 0;
int FailTheChosenCall(const FileCallAsked& call) { return call.call == failing && ++asked == failNth ? answer : 0; }

class Armed {
public:
    Armed(FileCall kind, int verdict, int nth = 1) {
        failing = kind;
        answer = verdict;
        failNth = nth;
        asked = 0;
    }

private:
    const testing::ScopedFileCallHook hook_{FailTheChosenCall};
};

bool Exists(const fs::path& p) { return fs::exists(fs::symlink_status(p)); }

TEST(FileCalls, EachKindFailsBeforeItActsOrAfterAndASignalCostsNothing) {
    const orv::testing::ScratchFolder scratch("orv_file_calls_");
    const fs::path folder = scratch.path();
    struct Case {
        FileCall kind;
        // The call, on the folder open as DirFd with the file "a" of text "abc" in it: its result.
        std::function<int(int dirFd)> call;
        // Whether it did what it was asked.
        std::function<bool(int dirFd)> acted;
        bool counted;  // acted and then failed counts as done
        bool seen;     // what it did shows after it failed (a read's bytes do not)
    };
    OwnedFd fd;  // a descriptor a case keeps
    std::string read;
    std::vector<std::string> listed;
    const std::vector<Case> cases = {
        {FileCall::Open,
         [&](int d) {
             int err = 0;
             fd = OpenAt(d, "new", O_WRONLY | O_CREAT | O_EXCL, 0600, err);
             return err;
         },
         [&](int) { return Exists(folder / "new") && fd.valid(); }, true, true},
        {FileCall::Read, [&](int d) {
             int err = 0;
             const OwnedFd in = OpenAt(d, "a", O_RDONLY, 0, err);
             read = "caller's";
             return ReadWhole(in.get(), 100, read);
         },
         [&](int) { return read == "abc"; }, false, false},
        {FileCall::List, [&](int d) { listed.clear(); return ListNames(d, listed); },
         [&](int) { return listed == std::vector<std::string>{"a"}; }, false, false},
        {FileCall::MakeFolder, [&](int) { return MakeFolders((folder / "x" / "y").string()); },
         [&](int) { return fs::is_directory(folder / "x"); }, true, true},
        {FileCall::Write,
         [&](int d) {
             int err = 0;
             fd = OpenAt(d, "a", O_WRONLY | O_APPEND, 0, err);
             return WriteAll(fd.get(), "def");
         },
         [&](int) { return ReadBytes(folder / "a") == "abcdef"; }, false, true},
        {FileCall::Sync,
         [&](int d) {
             int err = 0;
             fd = OpenAt(d, "a", O_WRONLY, 0, err);
             return SyncFd(fd.get());
         },
         [&](int) { return true; }, false, true},
        {FileCall::Truncate,
         [&](int d) {
             int err = 0;
             fd = OpenAt(d, "a", O_WRONLY, 0, err);
             return TruncateFd(fd.get(), 1);
         },
         [&](int) { return ReadBytes(folder / "a") == "a"; }, false, true},
        {FileCall::Mode,
         [&](int d) {
             int err = 0;
             fd = OpenAt(d, "a", O_RDONLY, 0, err);
             return ModeFd(fd.get(), 0604);
         },
         [&](int) { return fs::status(folder / "a").permissions() == fs::perms(0604); }, false, true},
        {FileCall::Link, [](int d) { return LinkAt(d, "a", "b"); },
         [&](int) { return fs::hard_link_count(folder / "a") == 2 && Exists(folder / "b"); }, true, true},
        {FileCall::Rename, [](int d) { return RenameAt(d, "a", "b"); },
         [&](int) { return !Exists(folder / "a") && ReadBytes(folder / "b") == "abc"; }, true, true},
        {FileCall::Rename, [](int d) { return RenameWithoutReplacingAt(d, "a", "b"); },
         [&](int) { return !Exists(folder / "a") && ReadBytes(folder / "b") == "abc"; }, true, true},
        {FileCall::Unlink, [](int d) { return UnlinkAt(d, "a"); }, [&](int) { return !Exists(folder / "a"); }, true,
         true},
        {FileCall::Lock,
         [&](int d) {
             int err = 0;
             fd = OpenAt(d, "a", O_RDONLY, 0, err);
             return LockFd(fd.get(), LOCK_EX | LOCK_NB);
         },
         [&](int) {
             const OwnedFd other(::open((folder / "a").c_str(), O_RDONLY | O_CLOEXEC));
             return ::flock(other.get(), LOCK_EX | LOCK_NB) != 0;
         },
         false, true},
        {FileCall::Lease,
         [&](int d) {
             int err = 0;
             fd = OpenAt(d, "a", O_RDONLY, 0, err);
             return LeaseFd(fd.get(), F_RDLCK);
         },
         [&](int) { return ::fcntl(fd.get(), F_GETLEASE) == F_RDLCK; }, false, true},
        {FileCall::Open,
         [&](int d) {
             int err = 0;
             fd = OpenUnnamedAt(d, 0600, err);
             return err;
         },
         [&](int) { return fd.valid(); }, false, false},
        {FileCall::Link,
         [&](int d) {
             int err = 0;
             {
                 const testing::ScopedFileCallHook none(nullptr);
                 fd = OpenUnnamedAt(d, 0600, err);
             }
             return err != 0 ? err : NameUnnamedAt(fd.get(), d, "b");
         },
         [&](int) { return Exists(folder / "b") && fs::hard_link_count(folder / "b") == 1; }, true, true},
        {FileCall::Close,
         [&](int d) {
             int err = 0;
             fd = OpenAt(d, "a", O_RDONLY, 0, err);
             return CloseFd(fd);
         },
         [&](int) { return !fd.valid(); }, false, true},
    };
    std::set<FileCall> kinds;
    for (const Case& c : cases) kinds.insert(c.kind);
    EXPECT_EQ(kinds.size(), static_cast<size_t>(kFileCallKinds)) << "a kind of call without a case";
    std::set<std::string> names;
    for (int k = 0; k < kFileCallKinds; ++k) names.insert(FileCallName(static_cast<FileCall>(k)));
    EXPECT_EQ(names.size(), static_cast<size_t>(kFileCallKinds)) << "two kinds of one name";

    for (const Case& c : cases) {
        for (const int verdict : {0, EIO, ActedThenFailed(EIO), EINTR, ActedThenFailed(ENOSPC)}) {
            const bool actedFirst = (verdict & kActedFlag) != 0;
            const int err = verdict & ~kActedFlag;
            const std::string what = std::string(FileCallName(c.kind)) + (actedFirst ? ", acted, then " : ", ") +
                                     (verdict == 0 ? "no failure" : std::strerror(err));
            fs::remove_all(folder);
            fs::create_directories(folder);
            WriteBytes(folder / "a", "abc");
            fs::permissions(folder / "a", fs::perms(0600));
            int openErr = 0;
            const OwnedFd dir = OpenFolder(folder.string(), openErr);
            ASSERT_TRUE(dir.valid()) << what;
            int said = 0;
            {
                const Armed armed(c.kind, verdict);
                said = c.call(dir.get());
            }
            // A signal costs nothing; a failure before acting changes nothing (but a close, which
            // closes all the same); one after acting is said, unless the names show the call done.
            const bool done = verdict == 0 || err == EINTR || actedFirst;
            EXPECT_EQ(said, done && (c.counted || !actedFirst) ? 0 : err) << what;
            if (c.kind != FileCall::Close && c.kind != FileCall::Sync) {
                EXPECT_EQ(c.acted(dir.get()), c.seen ? done : said == 0) << what;
            }
            if (c.kind == FileCall::Read && said != 0) {
                EXPECT_EQ(read, "caller's") << what;
            }
            fd.Reset();
        }
    }
}

// A read is whole or leaves the caller's text as it was: a file over the limit, a read failing at
// any of its calls, before or after it read.
TEST(FileCalls, AReadThatFailsOrStopsAtItsLimitLeavesTheTextAsItWas) {
    const orv::testing::ScratchFolder scratch("orv_read_whole_");
    const std::string big(200000, 'x');  // read in several calls
    WriteBytes(scratch / "big", big);
    const OwnedFd fd(::open((scratch / "big").c_str(), O_RDONLY | O_CLOEXEC));
    const struct Case {
        const char* what;
        size_t limit;
        int verdict;  // for the second read
        int err;
    } cases[] = {
        {"whole", big.size(), 0, 0},
        {"one byte over the limit", big.size() - 1, 0, EFBIG},
        {"a read failing", big.size(), EIO, EIO},
        {"a read failing after it read", big.size(), ActedThenFailed(EIO), EIO},
        {"a read interrupted", big.size(), EINTR, 0},
    };
    for (const Case& c : cases) {
        std::string text = "caller's";
        {
            const Armed armed(FileCall::Read, c.verdict, 2);
            EXPECT_EQ(ReadWhole(fd.get(), c.limit, text), c.err) << c.what;
        }
        EXPECT_EQ(text, c.err == 0 ? big : "caller's") << c.what;
    }
}

// A write the system makes short (a file size limit reached, a signal, a network file system's
// answer) is written on from where it stopped, until every byte is written or a write fails; that
// failure is the write's. Here the file size limit is lowered for the first write, which the system
// then makes short, and raised again for the next, or kept, so that the next fails (EFBIG).
struct rlimit sizeLimitFound {};
int writesMade = 0;
bool limitKept = false;
int ShortFirstWrite(const FileCallAsked& call) {
    if (call.call != FileCall::Write) return 0;
    struct rlimit limit = sizeLimitFound;
    if (++writesMade == 1) limit.rlim_cur = static_cast<rlim_t>(::lseek(call.fd, 0, SEEK_CUR) + 3);
    if (writesMade == 1 || !limitKept) ::setrlimit(RLIMIT_FSIZE, &limit);
    return 0;
}

TEST(FileCalls, AShortWriteIsWrittenOnFromWhereItStopped) {
    const orv::testing::ScratchFolder scratch("orv_short_write_");
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &sizeLimitFound), 0);
    // The system's signal of a write past the limit is the write's failure here, as it is for the
    // program (whose writes stay far within any limit).
    const auto signalFound = ::signal(SIGXFSZ, SIG_IGN);
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "the limit kept" : "the limit raised again");
        limitKept = kept;
        writesMade = 0;
        const OwnedFd fd(::open((scratch / "file").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        ASSERT_EQ(WriteAll(fd.get(), "ab"), 0);
        int err = 0;
        {
            const testing::ScopedFileCallHook hook(ShortFirstWrite);
            err = WriteAll(fd.get(), "0123456789");
        }
        ::setrlimit(RLIMIT_FSIZE, &sizeLimitFound);
        EXPECT_EQ(writesMade, 2);
        EXPECT_EQ(err, kept ? EFBIG : 0);
        EXPECT_EQ(ReadBytes(scratch / "file"), kept ? "ab012" : "ab0123456789");
    }
    ::signal(SIGXFSZ, signalFound);
}

}  // namespace
}  // namespace orv
