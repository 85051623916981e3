// What every fuzz target shares: its sanitizer options, the start-up state each input meets, and a
// folder of the process's own for the files a target writes. Each target is a program of its own
// and includes this once.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "almanac/startup_state.h"

// A small quarantine: the default one sends every allocation to fresh pages, and page faults
// then take most of the time.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orv::ResetSharedState();
    return 0;
}

namespace orv::fuzz {

// The path of this process's folder for Target's files: in memory (/dev/shm) where there is one.
inline std::string ProcessFolder(const char* target) {
    struct stat info {};
    const std::string base = ::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : "/tmp";
    return base + "/orv_" + target + "_fuzz_" + std::to_string(::getpid());
}

}  // namespace orv::fuzz
