// Fuzz target for the journal of a report set: the input is a journal found in a report's folder
// (".orvendal-123-1.set"), read as recovery reads it, and then acted on by the recovery a report
// runs in that folder, where a ledger of a writer gone names the journal (as a ledger of the
// program's that names it would), beside a few files of the user, a link and a file outside the
// folder. A finding: a crash, a sanitizer report, an entry taken that names anything but a file
// directly in the folder by the journal's own hidden names, or a change outside the folder or to a
// link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_safety.h"
#include "fuzz_support.h"

namespace {

using namespace orv;

constexpr const char* kJournal = ".orvendal-123-1.set";
constexpr std::string_view kStem = ".orvendal-123-";

// Whether Name is one of the journal's own hidden names with Suffix.
bool OwnHiddenName(const std::string& name, std::string_view suffix) {
    if (name.size() <= kStem.size() + suffix.size() || name.compare(0, kStem.size(), kStem) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (size_t i = kStem.size(); i < name.size() - suffix.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

void CheckEntries(const std::vector<CommitEntry>& entries) {
    for (const CommitEntry& e : entries) {
        if (e.name.empty() || e.name == "." || e.name == ".." || e.name.find('/') != std::string::npos)
            fuzz::Finding("an entry names %s", e.name.c_str());
        if (!OwnHiddenName(e.tempName, ".part")) fuzz::Finding("a waiting file named %s", e.tempName.c_str());
        if (!e.aside.empty() && !OwnHiddenName(e.aside, ".old")) fuzz::Finding("an aside named %s", e.aside.c_str());
    }
}

std::string ReadText(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return "(none)";
    char buf[256];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

// The report folder as each input meets it: the user's file, a link to the file outside, and
// hidden files of the journal's form.
void PrepareFolder(const std::string& base, const std::string& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder + "/.orvendal-123-5.old", ec);
    fuzz::WriteFile(base + "/outside.txt", "outside");
    fuzz::WriteFile(folder + "/keep.htm", "keep");
    fuzz::WriteFile(folder + "/.orvendal-123-2.part", "new");
    fuzz::WriteFile(folder + "/.orvendal-123-3.old", "old");
    std::filesystem::create_symlink("../outside.txt", folder + "/link.htm", ec);
}

// The identity fields of the file at Path.
std::string IdOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return std::to_string(info.st_dev) + '\0' + std::to_string(info.st_ino) + '\0';
}

// A ledger of a writer gone in Folder that names the journal Name, with its own identity.
void WriteLedgerOf(const std::string& folder, const std::string& name) {
    const std::string ledger = folder + "/.orvendal-123-9.record";
    fuzz::WriteFile(ledger, "");
    const std::string text = std::string("orvendal-record/1\0ledger\0", 25) + IdOf(ledger) + "journal" + '\0' + name +
                             '\0' + IdOf(folder + "/" + name) + "end" + '\0';
    fuzz::WriteFile(ledger, text);
    ::chmod(ledger.c_str(), 0600);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 14) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<CommitEntry> entries;
    if (ParseCommitJournal(kJournal, text, entries) == JournalRead::Complete) CheckEntries(entries);

    const std::string& base = fuzz::ProcessFolder("report_journal");
    const std::string folder = base + "/reports";
    PrepareFolder(base, folder);
    const std::string journal = folder + "/" + kJournal;
    if (!fuzz::WriteFile(journal, text)) return 0;
    ::chmod(journal.c_str(), 0600);
    WriteLedgerOf(folder, kJournal);
    RecoverReportDebris(folder + "/");
    struct stat info {};
    if (ReadText(base + "/outside.txt") != "outside") fuzz::Finding("the file outside the folder changed");
    if (::lstat((folder + "/link.htm").c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        fuzz::Finding("the link was moved or replaced");
    if (::stat((folder + "/.orvendal-123-5.old").c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        fuzz::Finding("the folder of an aside's name was moved");
    for (const auto& e : std::filesystem::directory_iterator(base))
        if (e.path().filename() != "reports" && e.path().filename() != "outside.txt")
            fuzz::Finding("%s appeared outside the folder", e.path().filename().c_str());
    return 0;
}
