#include "platform/stale_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orv {

long ProcessIdAfter(const std::string& name, const std::string& prefix, char stop) {
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    long pid = 0;
    size_t i = prefix.size();
    const size_t first = i;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        if (i - first >= 9) return -1;  // no process id is that long
        pid = pid * 10 + (name[i] - '0');
    }
    if (i == first || i >= name.size() || name[i] != stop) return -1;
    return pid;
}

bool LockOpenFile(int fd, bool exclusive, bool wait) {
    const int how = (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
    for (;;) {
        if (::flock(fd, how) == 0) return true;
        if (errno != EINTR) return false;
    }
}

int OpenLeftBehind(int dirFd, const std::string& name) {
    // Not blocking: a FIFO planted under the name must not hold the process.
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        !LockOpenFile(fd, true, false)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace orv
