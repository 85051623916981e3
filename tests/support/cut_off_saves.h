// What saves of a settings file leave beside it when they are cut off: the names earlier builds of
// the program gave a save's files (made as those builds made them), and a save in place killed at a
// chosen file call, in a child process, so that what it leaves is exactly what the
// program writes.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/file_calls.h"
#include "platform/settings_files.h"
#include "platform/testing/scoped_seams.h"

namespace orv::testing {

// The name an earlier build gave the new file of a save of FileName by the process Pid, the Count-th
// name that process made: six characters drawn from the two.
inline std::string EarlierSaveName(const std::string& fileName, long pid, unsigned count) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned n = static_cast<unsigned>(pid) * 2654435761u + count * 40503u;
    std::string tail;
    for (int k = 0; k < 6; ++k, n /= 62) tail += kLetters[n % 62];
    std::string name = ".";  // built by parts: GCC 12 warns falsely of + here
    return name.append(fileName).append(".").append(std::to_string(pid)).append(".").append(tail);
}

// The call at which the child below is killed: the Nth of Kind once a save in place has kept its
// text beside the file (after the rename that names it).
inline FileCall g_killAt = FileCall::Write;
inline int g_killNth = 1;
inline bool g_kept = false;
inline int KillAtChosenCall(const FileCallAsked& asked) {
    if (asked.call == FileCall::Rename) g_kept = true;
    if (g_kept && asked.call == g_killAt && --g_killNth == 0) ::_exit(0);
    return 0;
}

// Runs Change on a store of Folder in a child process, then its save, killed at the Nth call of
// KillAt after the save kept its text beside the file: what a kill leaves. False when the child was
// not killed there (the save ended).
inline bool SaveKilledAt(const std::string& folder, FileCall killAt, const std::function<void(SettingsFiles&)>& change,
                         int nth = 1) {
    const pid_t child = ::fork();
    if (child == 0) {
        SettingsFiles files(folder);
        change(files);
        g_killAt = killAt;
        g_killNth = nth;
        g_kept = false;
        const ScopedFileCallHook hook(KillAtChosenCall);
        files.Flush(Retell::Yes);
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace orv::testing
