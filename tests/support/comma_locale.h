// A process locale whose decimal separator is a comma (German, UTF-8), for tests that check that
// numbers are written and read the same under every locale. The locale is compiled once from the
// system's locale sources into the build folder, so the test does not depend on which locales the
// machine has generated; a machine without the sources fails the test rather than skipping it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef ORV_BINARY_DIR
#error "ORV_BINARY_DIR must name the build folder"
#endif

namespace orv::testing {

inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

// The folder that holds the compiled locale, made on first use; empty when it cannot be made.
inline std::string CommaLocaleFolder() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(ORV_BINARY_DIR) / "locales";
    std::error_code ec;
    if (fs::exists(folder / kCommaLocale / "LC_NUMERIC", ec)) return folder.string();
    // Compiled beside, then renamed into place, so tests running at once never see half a locale.
    const fs::path scratch = fs::path(ORV_BINARY_DIR) / ("locales." + std::to_string(::getpid()));
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch, ec);
    const std::string target = (scratch / kCommaLocale).string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execlp("localedef", "localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    // localedef answers 1 for warnings with a usable result; the file below is what counts.
    if (fs::exists(scratch / kCommaLocale / "LC_NUMERIC", ec)) {
        fs::create_directories(folder, ec);
        fs::rename(scratch / kCommaLocale, folder / kCommaLocale, ec);
    }
    fs::remove_all(scratch, ec);
    return fs::exists(folder / kCommaLocale / "LC_NUMERIC", ec) ? folder.string() : std::string();
}

// Switches the C library to the comma locale for the guard's lifetime (the locale before it
// after). ok() says whether the switch happened and the decimal separator really is a comma.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() {
        if (const char* before = std::setlocale(LC_ALL, nullptr)) before_ = before;
        const std::string folder = CommaLocaleFolder();
        if (folder.empty()) return;
        ::setenv("LOCPATH", folder.c_str(), 1);
        ok_ = std::setlocale(LC_ALL, kCommaLocale) != nullptr && std::string(std::localeconv()->decimal_point) == ",";
    }
    ~CommaDecimalLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;
    bool ok() const { return ok_; }

private:
    std::string before_ = "C";
    bool ok_ = false;
};

}  // namespace orv::testing
