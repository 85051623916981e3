// What every fuzz target shares: its sanitizer options, the start-up state each input meets, a
// folder of the process's own for the files a target writes, the writing of an input to a file and
// the report of a finding. Each target is a program of its own and includes this once.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A small quarantine: the default one sends every allocation to fresh pages, and page faults
// then take most of the time.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

// Every input meets the program's state as a start sets it. A target built from only the few
// sources it reads with (ORV_FUZZ_FEW_SOURCES) reads nothing of that state, and has none of it.
#ifndef ORV_FUZZ_FEW_SOURCES
#include "almanac/startup_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orv::ResetSharedState();
    return 0;
}
#endif

namespace orv::fuzz {

// This process's folder for Target's files, in memory (/dev/shm) where there is one; made when
// first asked for. A target asks for one folder only.
inline const std::string& ProcessFolder(const char* target) {
    static const std::string folder = [target] {
        struct stat info {};
        const std::string base = ::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : "/tmp";
        const std::string f = base + "/orv_" + target + "_fuzz_" + std::to_string(::getpid());
        ::mkdir(f.c_str(), 0700);
        return f;
    }();
    return folder;
}

// Writes Bytes as the whole file at Path; false when it could not be opened.
inline bool WriteFile(const std::string& path, std::string_view bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return true;
}

// The whole file at Path ("" when there is none).
inline std::string ReadFile(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
    std::fclose(f);
    return bytes;
}

// Reports a finding, "finding: " and what Format makes of the rest, and aborts: libFuzzer then
// keeps the input and the ctest run fails.
[[noreturn]] __attribute__((format(printf, 1, 2))) inline void Finding(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::fputs("finding: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

}  // namespace orv::fuzz
