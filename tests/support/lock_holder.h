// A second process that holds the advisory lock (flock) of files or folders until the object goes,
// as another copy of the program at work, a stopped one, or any program that can read them would.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orv::testing {

class LockHolder {
public:
    explicit LockHolder(const std::vector<std::filesystem::path>& paths, bool exclusive = true) {
        // Everything the child needs is made before it exists: it only opens, locks and waits.
        std::vector<std::string> names;
        for (const auto& p : paths) names.push_back(p.string());
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) ADD_FAILURE() << "no pipe";
        child_ = ::fork();
        if (child_ == 0) {
            for (const std::string& name : names) {
                const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0 || ::flock(fd, exclusive ? LOCK_EX : LOCK_SH) != 0) ::_exit(2);
            }
            char c = 'r';
            if (::write(ready[1], &c, 1) != 1 || ::read(release_[0], &c, 1) != 1) ::_exit(3);
            ::_exit(0);
        }
        char c;
        EXPECT_EQ(::read(ready[0], &c, 1), 1) << "the lock holder did not take its locks";
        ::close(ready[0]);
        ::close(ready[1]);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder() { Release(); }

    // Lets the locks go (the holder ends).
    void Release() {
        if (child_ <= 0) return;
        EXPECT_EQ(::write(release_[1], "x", 1), 1);
        int status = 0;
        ::waitpid(child_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ::close(release_[0]);
        ::close(release_[1]);
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    int release_[2] = {-1, -1};
};

}  // namespace orv::testing
