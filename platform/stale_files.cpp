#include "platform/stale_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace orv {

bool ProcessHasEnded(long pid) {
    if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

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

}  // namespace orv
