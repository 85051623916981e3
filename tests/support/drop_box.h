// A folder its user may work in but not list (a drop box, mode 0333), as a test meets it. The suite
// runs as root, which reads, lists and writes any folder: the calls root would make are answered
// through the file-call door as the system answers an ordinary user, or a piece of the test runs in a
// child process that drops to the user nobody first (a suite not run as root runs it as itself).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "platform/testing/scoped_seams.h"

namespace orv::testing {

// While it lives, the file calls on Folder are answered as the system answers a user who may work in
// it but not read it: its opens for reading are refused (EACCES), and its syncs (EBADF), which only
// such an open could make. With Listable its opens are let through and its syncs still fail: a sync
// that fails on a descriptor that could have made it.
class DropBoxCalls {
public:
    explicit DropBoxCalls(const std::filesystem::path& folder, bool listable = false) : hook_(Answer) {
        folder_ = FileId::At(AT_FDCWD, folder.string());
        listable_ = listable;
    }

private:
    static int Answer(const FileCallAsked& asked) {
        const bool theFolder = asked.call == FileCall::Open ? FileId::At(asked.fd, std::string(asked.name)).Is(folder_)
                                                            : FileId::OfFd(asked.fd).Is(folder_);
        if (!theFolder) return 0;
        const bool reading = (asked.flags & O_ACCMODE) == O_RDONLY && (asked.flags & O_PATH) == 0;
        if (asked.call == FileCall::Open) return reading && !listable_ ? EACCES : 0;
        return asked.call == FileCall::Sync ? EBADF : 0;
    }
    static inline FileId folder_;
    static inline bool listable_ = false;
    ScopedFileCallHook hook_;
};

// How a piece run as an ordinary user ended: Skipped says why it could not be run here ("" when it
// ran), Code is what it returned (0 for all well; 252 when it threw).
struct AsOrdinaryUser {
    std::string skipped;
    int code = -1;
};

// Gives Paths to the ordinary user (where the suite runs as root), makes Folder a drop box of theirs,
// and runs Body as that user in a child; Body's answer is the child's exit code. The folder is
// listable again once the child is over.
inline AsOrdinaryUser InDropBoxAsOrdinaryUser(const std::filesystem::path& folder,
                                              const std::vector<std::filesystem::path>& paths,
                                              const std::function<int()>& body) {
    constexpr uid_t kNobody = 65534;
    constexpr int kCannotDropRoot = 250, kStillLists = 251, kThrew = 252;
    const bool root = ::geteuid() == 0;
    for (const std::filesystem::path& path : paths)
        if (root && ::chown(path.c_str(), kNobody, kNobody) != 0) return {"root cannot give files to nobody here"};
    if (::chmod(folder.c_str(), 0333) != 0) return {"the folder's mode cannot be set"};
    const pid_t child = ::fork();
    if (child < 0) return {"no child process"};
    if (child == 0) {
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(kCannotDropRoot);
        if (const int listed = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); listed >= 0 || errno != EACCES)
            ::_exit(kStillLists);
        int code = kThrew;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    const bool ended = ::waitpid(child, &status, 0) == child && WIFEXITED(status);
    // The folder may be listed again, by the test and by whoever removes it.
    ::chmod(folder.c_str(), 0755);
    if (!ended) return {"the child did not end by itself"};
    if (WEXITSTATUS(status) == kCannotDropRoot) return {"root cannot become the user nobody here"};
    if (WEXITSTATUS(status) == kStillLists) return {"an ordinary user here lists a folder of mode 0333"};
    return {{}, WEXITSTATUS(status)};
}

}  // namespace orv::testing
