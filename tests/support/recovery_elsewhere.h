// Another copy of the program for a test: a process started before what the test checks (so that it
// shares nothing the test's process holds then, a lock or a descriptor), that runs Recover each time
// it is asked and answers what Recover said.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <utility>

#include "platform/testing/scoped_seams.h"

namespace orv::testing {

class RecoveryElsewhere {
public:
    explicit RecoveryElsewhere(const std::function<bool()>& recover) {
        if (::pipe(ask_) != 0 || ::pipe(answer_) != 0) ADD_FAILURE() << "no pipe";
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ask_[1]);
            ::close(answer_[0]);
            SetFileCallHook(nullptr);
            char c = 0;
            while (::read(ask_[0], &c, 1) == 1) {
                c = recover() ? 'y' : 'n';
                if (::write(answer_[1], &c, 1) != 1) ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(ask_[0]);
        ::close(answer_[1]);
    }
    RecoveryElsewhere(const RecoveryElsewhere&) = delete;
    RecoveryElsewhere& operator=(const RecoveryElsewhere&) = delete;
    ~RecoveryElsewhere() {
        ::close(ask_[1]);
        ::close(answer_[0]);
        ::waitpid(child_, nullptr, 0);
    }
    // Runs Recover there once: what it said.
    bool Run() {
        char c = 'r';
        return ::write(ask_[1], &c, 1) == 1 && ::read(answer_[0], &c, 1) == 1 && c == 'y';
    }

private:
    pid_t child_ = -1;
    int ask_[2] = {-1, -1};
    int answer_[2] = {-1, -1};
};

}  // namespace orv::testing
