// A second process that holds the advisory lock (flock) of files or folders until the object goes,
// as another copy of the program at work, a stopped one, or any program that can read them would;
// and the clock the waits for such locks run on while a test holds it, which the test controls.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_safety.h"
#include "platform/testing/scoped_seams.h"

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

// The clock of every wait for a lock while the object lives (platform/file_safety.h), so that a
// test counts waits instead of timing them; then the clock it found is in force again. Advancing: each pause between two tries moves it on by
// the pause, at once, and a wait runs to its limit in no time, as many tries as on an idle machine.
// Standing: it never moves, and a wait lasts until the lock is let go, however long the holder
// takes on a busy machine (each pause a real millisecond). Either way it counts the pauses.
class ScopedWaitClock : public WaitClock {
public:
    enum class Kind { Advancing, Standing };
    explicit ScopedWaitClock(Kind kind) : kind_(kind) {}
    ScopedWaitClock(const ScopedWaitClock&) = delete;
    ScopedWaitClock& operator=(const ScopedWaitClock&) = delete;

    long long NowMs() override { return now_; }
    void Pause(int ms) override {
        ++pauses_;
        if (kind_ == Kind::Advancing)
            now_ += ms;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The milliseconds the clock moved on, and the pauses of the waits, so far.
    long long now() const { return now_; }
    int pauses() const { return pauses_; }

private:
    const Kind kind_;
    std::atomic<long long> now_{0};
    std::atomic<int> pauses_{0};
    // Set last and so given back first, as the clock goes: the clock found before comes back.
    const ScopedWaitClockSeam inForce_{this};
};

}  // namespace orv::testing
