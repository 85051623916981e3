// A ledger as a kill at any call of a settings save or of a delete leaves it, then damaged: its end
// torn as a power cut tears an append (zeros after its last entry, or the start of a tag and zeros),
// cut in the middle of an entry, a byte of it flipped, emptied, grown by 20 MB, owned by another user,
// or a byte-identical copy put in its place. Whatever the damage, the next start loses nothing,
// leaves no hidden file that holds bytes untold (it names each where it is), and removes or moves
// nothing it cannot prove its own: a ledger it cannot read as the program's stays, and so does every
// hidden file beside it, byte for byte. A torn end is an append cut off: the entries before it are
// acted on as ever, and nothing is left hidden.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "platform/file_safety.h"
#include "platform/settings_files.h"
#include "platform/testing/scoped_seams.h"
#include "support/folder_files.h"
#include "support/ledgers.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::Names;
using testing::ReadBytes;
using testing::WriteBytes;

bool IsHidden(const std::string& name) { return name.starts_with(".orvendal-"); }
bool IsRecord(const std::string& name) { return name.ends_with(".record") || name.ends_with(".note"); }

// Where the entries of a record begin: after its header's four fields (version, kind, device, inode).
size_t EntriesStart(const std::string& bytes) {
    size_t at = 0;
    for (int field = 0; field < 4 && at < bytes.size(); ++field) at = bytes.find('\0', at) + 1;
    return std::min(at, bytes.size());
}

// A damage done to the ledger at Path. Read: the ledger may still be read as the program's (what
// follows its last whole entry is an append cut off); AsEver: and read whole, so that recovery does
// with it what it does with the ledger as the kill left it.
struct Damage {
    const char* what;
    bool read;
    bool asEver;
    std::function<bool(const fs::path& path)> apply;  // false: it cannot be done here
};
bool Rewrite(const fs::path& path, const std::string& bytes) {
    const OwnedFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    return fd.valid() && WriteAll(fd.get(), bytes) == 0;
}
const Damage kDamages[] = {
    {"none", true, true, [](const fs::path&) { return true; }},
    {"zeros after its last entry", true, true,
     [](const fs::path& p) { return Rewrite(p, ReadBytes(p) + std::string(300, '\0')); }},
    {"the start of a tag and zeros after its last entry", true, true,
     [](const fs::path& p) { return Rewrite(p, ReadBytes(p) + "sw" + std::string(100, '\0')); }},
    {"cut in the middle of its first entry", true, false,
     [](const fs::path& p) {
         const std::string bytes = ReadBytes(p);
         const size_t start = EntriesStart(bytes);
         return start < bytes.size() && ::truncate(p.c_str(), static_cast<off_t>(start + 7)) == 0;
     }},
    {"a byte of its first entry flipped", false, false,
     [](const fs::path& p) {
         std::string bytes = ReadBytes(p);
         const size_t start = EntriesStart(bytes);
         if (start >= bytes.size()) return false;
         bytes[start] = static_cast<char>(bytes[start] ^ 0x01);
         return Rewrite(p, bytes);
     }},
    {"emptied", false, false, [](const fs::path& p) { return ::truncate(p.c_str(), 0) == 0; }},
    {"grown by 20 MB", false, false,
     [](const fs::path& p) { return ::truncate(p.c_str(), static_cast<off_t>(fs::file_size(p) + (20 << 20))) == 0; }},
    {"owned by another user", false, false,
     [](const fs::path& p) { return ::geteuid() == 0 && ::chown(p.c_str(), 65534, 65534) == 0; }},
    {"a byte-identical copy in its place", false, false,
     [](const fs::path& p) {
         const fs::path copy = p.parent_path() / "copy~";
         WriteBytes(copy, ReadBytes(p));
         fs::permissions(copy, fs::perms(0600));
         return std::rename(copy.c_str(), p.c_str()) == 0;
     }},
};

// The hidden files of Folder, records aside, that hold bytes.
std::vector<std::string> HoldingBytes(const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& name : Names(folder))
        if (IsHidden(name) && !IsRecord(name) && fs::is_regular_file(folder / name) && fs::file_size(folder / name) > 0)
            names.push_back(name);
    return names;
}

// Every hidden name of Folder with its bytes (a ledger grown large, with its size).
std::map<std::string, std::string> HiddenBytes(const fs::path& folder) {
    std::map<std::string, std::string> hidden;
    for (const std::string& name : Names(folder)) {
        if (!IsHidden(name)) continue;
        const uintmax_t size = fs::is_regular_file(folder / name) ? fs::file_size(folder / name) : 0;
        hidden[name] = size > (1 << 20) ? std::to_string(size) + " bytes" : ReadBytes(folder / name);
    }
    return hidden;
}

// Whether some file of Folder, hidden or not, records aside, holds Text.
bool HeldSomewhere(const fs::path& folder, const std::string& text) {
    for (const std::string& name : Names(folder))
        if (!IsRecord(name) && fs::is_regular_file(folder / name) && ReadBytes(folder / name).find(text) != std::string::npos)
            return true;
    return false;
}

// The ledger of Folder, if a kill left one ("" else).
std::string LedgerIn(const fs::path& folder) {
    for (const std::string& name : Names(folder))
        if (IsHidden(name) && name.ends_with(".record")) return name;
    return {};
}

// The calls of a step, listed, and the process ended before the chosen one (a kill); Ahead runs
// before each call first.
int killAt = 0;
std::vector<std::string> seen;
std::function<void(const FileCallAsked&)> ahead;
int Listed(const FileCallAsked& asked) {
    const bool exchange = asked.call == FileCall::Rename && (asked.flags & RENAME_EXCHANGE) != 0;
    seen.push_back(std::string(FileCallName(asked.call)) + " " + std::string(asked.name) + (exchange ? " exchange" : ""));
    if (killAt > 0 && static_cast<int>(seen.size()) == killAt) ::_exit(9);
    if (ahead) ahead(asked);
    return 0;
}

// Runs Step with the calls listed: in this process (Kill 0), the calls it made; or in a process of
// its own ended before call Kill, whether it ended so.
bool RunKilledAt(int kill, const std::function<void()>& step, std::vector<std::string>* calls = nullptr) {
    if (kill == 0) {
        seen.clear();
        killAt = 0;
        {
            const testing::ScopedFileCallHook hook(Listed);
            step();
        }
        if (calls) *calls = seen;
        return true;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        seen.clear();
        killAt = kill;
        const testing::ScopedFileCallHook hook(Listed);
        step();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 9;
}

// Checks what recovery left in Folder after a kill and a damage: Told is what it said (paths), Before
// the hidden files as the damage left them.
// Returns how many hidden files that hold bytes it found left.
int CheckLeft(const fs::path& folder, const Damage& damage, const std::string& told,
              const std::map<std::string, std::string>& before, const std::string& at) {
    // Nothing hidden that holds bytes is left untold: each is named where it is.
    const std::vector<std::string> left = HoldingBytes(folder);
    for (const std::string& name : left)
        EXPECT_NE(told.find((folder / name).string()), std::string::npos) << at << ": " << name << " untold in\n" << told;
    if (damage.asEver) {
        EXPECT_EQ(HiddenBytes(folder), (std::map<std::string, std::string>{})) << at;
    } else if (!damage.read) {
        // Nothing moved or removed that it cannot prove its own, its ledger neither.
        EXPECT_EQ(HiddenBytes(folder), before) << at;
    }
    return static_cast<int>(left.size());
}

// Runs Step in Folder (made anew by Reset) killed before each of its Calls from the First on, its
// ledger then damaged each way, and Check what the next recovery leaves (Before: the hidden files as
// the damage left them; At: the case): Check returns how many hidden files that hold bytes it found
// left, and so does this, all told. A ledger recovery may not read is left as it was, and, put back as
// the kill left it (the same file), serves the next damage: a kill is costly.
using Check = std::function<int(size_t kill, const Damage& damage, const std::map<std::string, std::string>& before,
                                 const std::string& at)>;
int KilledAtEveryCallAndDamaged(const fs::path& folder, const std::string& what, const std::vector<std::string>& calls,
                                size_t first, const std::function<void()>& reset, const std::function<void()>& step,
                                const Check& check) {
    int damaged = 0, hiddenLeft = 0;
    for (size_t kill = first; kill <= calls.size(); ++kill) {
        bool asKilled = false;  // the folder holds what the kill left, as it left it
        for (const Damage& damage : kDamages) {
            const std::string at = what + "killed before call " + std::to_string(kill) + " (" + calls[kill - 1] +
                                   "), its ledger " + damage.what;
            if (!asKilled) {
                reset();
                EXPECT_TRUE(RunKilledAt(static_cast<int>(kill), step)) << at;
            }
            const std::string ledger = LedgerIn(folder);
            // A kill that leaves no ledger (before it was made, or once it went) leaves no damage to do.
            if (ledger.empty()) break;
            const fs::path path = folder / ledger;
            const std::string bytes = ReadBytes(path);
            const struct stat was = testing::StatOf(path);
            asKilled = !damage.apply(path);
            if (asKilled) continue;
            ++damaged;
            hiddenLeft += check(kill, damage, HiddenBytes(folder), at);
            asKilled = !damage.read && testing::StatOf(path).st_ino == was.st_ino && Rewrite(path, bytes) &&
                       ::chown(path.c_str(), was.st_uid, was.st_gid) == 0;
        }
    }
    EXPECT_GT(damaged, 0) << what;
    return hiddenLeft;
}

constexpr const char* kRead = "[Item]\nStep=3\n";
constexpr const char* kTyped = "[Item]\nStep=3\n[Editor]\nline=typed\n";

TEST(LedgerDamage, ASettingsSaveKilledAtAnyCallWithItsLedgerDamagedLosesNothingAndHidesNothing) {
    const testing::ScratchFolder scratch("orv_ledger_damage_save_");
    const fs::path file = scratch / "Orvendal.ini";
    for (const bool editor : {false, true}) {
        // The save; with an editor, its save is renamed in as the save exchanges its new file in.
        bool renamedIn = false;
        const auto save = [&] {
            renamedIn = false;
            SettingsFiles files(scratch.path().string());
            files.Get("Orvendal", "Item", "Step", "-");
            files.Save("Orvendal", "Item", "Step", "4");
            ahead = [&](const FileCallAsked& asked) {
                if (!editor || renamedIn || asked.call != FileCall::Rename || (asked.flags & RENAME_EXCHANGE) == 0) return;
                renamedIn = true;
                WriteBytes(scratch / "editor~", kTyped);
                fs::rename(scratch / "editor~", file);
            };
            files.Flush(Retell::Yes);
            ahead = nullptr;
        };
        const auto clear = [&] {
            for (const std::string& name : Names(scratch.path())) fs::remove_all(scratch / name);
            WriteBytes(file, kRead);
        };
        clear();
        std::vector<std::string> calls;
        RunKilledAt(0, save, &calls);
        ASSERT_EQ(renamedIn, editor);
        // The call of the exchange: a kill after it finds the editor's save renamed in.
        const size_t exchange = static_cast<size_t>(
            std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.ends_with(" exchange"); }) -
            calls.begin());
        ASSERT_LT(exchange, calls.size());
        // Up to the exchange the save runs as it does with the editor.
        const int hiddenLeft = KilledAtEveryCallAndDamaged(
            scratch.path(), editor ? "an editor's save at the exchange, " : "", calls, editor ? 1 : exchange + 2, clear,
            save, [&](size_t kill, const Damage& damage, const std::map<std::string, std::string>& before,
                      const std::string& at) {
                // The next start.
                SettingsFiles next(scratch.path().string());
                next.Get("Orvendal", "Item", "Step", "-");
                const int left = CheckLeft(scratch.path(), damage, next.TakeWarning(), before, at);
                // Nothing lost: the settings file holds a whole text, and what the editor saved is kept.
                EXPECT_NE(ReadBytes(file).find("[Item]\nStep="), std::string::npos) << at;
                if (editor && kill > exchange + 1) {
                    EXPECT_TRUE(HeldSomewhere(scratch.path(), "line=typed")) << at;
                }
                return left;
            });
        EXPECT_GT(hiddenLeft, 0);
    }
}

TEST(LedgerDamage, ADeleteKilledAtAnyCallWithItsLedgerDamagedLosesNothingAndHidesNothing) {
    const testing::ScratchFolder scratch("orv_ledger_damage_delete_");
    const std::string bytes = "<p>the report</p>\r\n";
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    ASSERT_TRUE(dirFd.valid());
    FileAsWritten page;
    const auto write = [&] {
        for (const std::string& name : Names(scratch.path())) fs::remove_all(scratch / name);
        WriteBytes(scratch / "page.htm", bytes);
        page = FileAsRead("page.htm", testing::StatOf(scratch / "page.htm"), bytes);
    };
    const auto remove = [&] { DeleteIfStill(dirFd.get(), page); };
    write();
    std::vector<std::string> calls;
    RunKilledAt(0, remove, &calls);
    ASSERT_FALSE(fs::exists(scratch / "page.htm"));
    // The removal of the page's hidden name: a kill after it finds the page gone, as the user asked.
    const size_t removal = static_cast<size_t>(
        std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("unlink .orvendal-"); }) -
        calls.begin());
    ASSERT_LT(removal, calls.size());
    const int hiddenLeft = KilledAtEveryCallAndDamaged(
        scratch.path(), "", calls, 1, write, remove,
        [&](size_t kill, const Damage& damage, const std::map<std::string, std::string>& before, const std::string& at) {
            const bool aside = !fs::exists(scratch / "page.htm");
            const Recovered recovered = RecoverDebrisAt(dirFd.get());
            std::string told;
            for (const std::string& name : recovered.hiddenLeft) told += (scratch / name).string() + "\n";
            const int left = CheckLeft(scratch.path(), damage, told, before, at);
            // Nothing lost: the page is somewhere unless the delete had removed it.
            if (kill <= removal + 1) {
                EXPECT_TRUE(HeldSomewhere(scratch.path(), bytes)) << at;
            }
            // Read whole, a page moved aside is back under its name, and told.
            if (damage.asEver && aside && kill <= removal + 1) {
                EXPECT_EQ(ReadBytes(scratch / "page.htm"), bytes) << at;
                EXPECT_EQ(recovered.putBack.size(), 1u) << at;
            }
            return left;
        });
    EXPECT_GT(hiddenLeft, 0);
}

// A hidden file beside the settings file, of a ledger the program cannot read as its own (a copy of
// one in its place): each start names it where it stays, once, and the saves of that session do not
// again; nothing of it is moved.
TEST(LedgerDamage, AHiddenFileBesideTheSettingsNotProvenTheProgramsIsNamedOnceEachSession) {
    const testing::ScratchFolder scratch("orv_ledger_damage_told_once_");
    const std::string hidden = ".orvendal-7-1.part", ledger = ".orvendal-7-2.record";
    WriteBytes(scratch / "Orvendal.ini", kRead);
    WriteBytes(scratch / hidden, kTyped);
    testing::WriteRecord(scratch / ledger, testing::PartEntry(scratch.path(), hidden), "ledger", false);
    const std::map<std::string, std::string> before = HiddenBytes(scratch.path());
    const std::string path = (scratch / hidden).string();
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        SettingsFiles files(scratch.path().string());
        EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), std::to_string(2 + start));
        const std::string warning = files.TakeWarning();
        EXPECT_NE(warning.find(path), std::string::npos) << warning;
        files.Save("Orvendal", "Item", "Step", std::to_string(3 + start));
        EXPECT_EQ(files.Flush(Retell::Yes), "");
        EXPECT_EQ(HiddenBytes(scratch.path()), before);
    }
}

}  // namespace
}  // namespace orv
