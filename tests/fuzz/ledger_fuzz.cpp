// Fuzz target for a ledger (platform/file_safety.h): the input is the entries of a ledger found in a
// report's folder, under a header that carries the ledger's own identity (as a user, or another
// program, could write one), acted on by the recovery a report runs in that folder. The byte 0x01
// and a digit from 0 to 4 in the input stand for the identity (device, inode) of one of the files
// planted there: the user's page, a hidden file of the program's form, a link to a file outside the
// folder, that file, and a folder of the program's form, so that the fuzzer can name real files; then
// by the recovery a start runs there. A finding: a crash, a sanitizer report, the user's page gone
// from its name or changed, a change outside the folder, a link moved or replaced, anything new
// outside the folder, or a hidden file that holds bytes left untold with its ledger gone (after the
// report's recovery, which tells nothing) or neither told nor left with its ledger (after the start's).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/file_safety.h"

namespace {

using namespace orv;

// The identity fields of the file at Path (not followed).
std::string IdOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return std::to_string(info.st_dev) + '\0' + std::to_string(info.st_ino);
}

// The folder as each input meets it.
void PrepareFolder(const std::string& base, const std::string& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder + "/.orvendal-123-5.old", ec);
    fuzz::WriteFile(base + "/outside.txt", "outside");
    fuzz::WriteFile(folder + "/page.htm", "the user's page");
    fuzz::WriteFile(folder + "/.orvendal-123-2.part", "hidden");
    std::filesystem::create_symlink("../outside.txt", folder + "/link.htm", ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 14) return 0;
    const std::string& base = fuzz::ProcessFolder("ledger");
    const std::string folder = base + "/reports";
    PrepareFolder(base, folder);
    const std::string planted[] = {folder + "/page.htm", folder + "/.orvendal-123-2.part", folder + "/link.htm",
                                   base + "/outside.txt", folder + "/.orvendal-123-5.old"};
    std::string entries;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\x01' && i + 1 < size && data[i + 1] >= '0' && data[i + 1] <= '4') {
            entries += IdOf(planted[data[++i] - '0']);
        } else {
            entries.push_back(c);
        }
    }
    const std::string ledger = folder + "/.orvendal-123-9.record";
    if (!fuzz::WriteFile(ledger, "")) return 0;
    fuzz::WriteFile(ledger, std::string("orvendal-record/1\0ledger\0", 25) + IdOf(ledger) + '\0' + entries);
    ::chmod(ledger.c_str(), 0600);
    RecoverReportDebris(folder + "/");
    const auto untold = [&](const std::vector<std::string>& told) {
        std::string name;
        if (::access(ledger.c_str(), F_OK) == 0) return name;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().starts_with(".orvendal-") && e.is_regular_file() && e.file_size() > 0 &&
                std::find(told.begin(), told.end(), e.path().filename().string()) == told.end())
                name = e.path().filename().string();
        return name;
    };
    if (const std::string name = untold({}); !name.empty())
        fuzz::Finding("%s holds bytes, untold, and its ledger went at a report", name.c_str());
    {
        int err = 0;
        const OwnedFd dirFd = OpenFolder(folder, err);
        if (const std::string name = untold(RecoverDebrisAt(dirFd.get()).hiddenLeft); !name.empty())
            fuzz::Finding("%s holds bytes, untold, and its ledger went at a start", name.c_str());
    }

    struct stat info {};
    if (fuzz::ReadFile(folder + "/page.htm") != "the user's page") fuzz::Finding("the user's page changed or went");
    if (fuzz::ReadFile(base + "/outside.txt") != "outside") fuzz::Finding("the file outside the folder changed");
    if (::lstat((folder + "/link.htm").c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        fuzz::Finding("the link was moved or replaced");
    if (::stat((folder + "/.orvendal-123-5.old").c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        fuzz::Finding("the folder of a hidden name was moved");
    for (const auto& e : std::filesystem::directory_iterator(base))
        if (e.path().filename() != "reports" && e.path().filename() != "outside.txt")
            fuzz::Finding("%s appeared outside the folder", e.path().filename().c_str());
    return 0;
}
