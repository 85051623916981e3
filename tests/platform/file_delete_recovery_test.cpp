// What a delete cut off leaves (a file moved aside to a hidden name to be checked) is put back by
// recovery under the name its hidden name carries (or its record names), or beside it where another
// file took that name, never over a file; and only that: a name of exactly that form, a regular file
// of this user, not through a link, that no one holds locked (the delete at work holds it). Anything
// else stays as it is. A delete takes no byte another program wrote into the file after its check,
// and a hidden name goes only while it holds the very file checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_safety.h"
#include "platform/settings_files.h"
#include "platform/testing/scoped_seams.h"
#include "support/folder_files.h"
#include "support/ledgers.h"
#include "support/recovery_elsewhere.h"
#include "support/lock_holder.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Every name in Folder with its kind and its text or a link's target.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> seen;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (e.is_symlink()) {
            seen[name] = "link to " + fs::read_symlink(e.path()).string();
        } else if (e.is_directory()) {
            seen[name] = "folder";
        } else {
            seen[name] = testing::ReadBytes(e.path());
        }
    }
    return seen;
}

// The entry of a delete that moved the file now at Aside in Folder from Name (its identity as it is
// now; none when nothing is there).
std::string DeleteEntry(const fs::path& folder, const std::string& aside, const std::string& name) {
    std::vector<std::string> fields = {aside, name};
    for (const std::string& f : testing::IdFields(folder / aside)) fields.push_back(f);
    return testing::EntryText("delete", fields);
}

TEST(DeleteRecovery, PutsBackOnlyADeletesOwnFileThatNoOneHolds) {
    const testing::ScratchFolder scratch("orv_delete_recovery_");
    const fs::path folder = scratch / "reports";
    const fs::path outside = scratch / "outside.htm";
    const std::string aside = ".orvendal-7-1.del-page.htm", ledger = ".orvendal-7-9.record";
    using Names = std::map<std::string, std::string>;
    const struct Case {
        const char* what;
        Names before;
        bool written;  // a ledger of a writer gone names Aside
        bool held;     // another process holds the lock of the file at Aside
        Names after;
    } cases[] = {
        {"a file moved aside", {{aside, "report"}}, true, false, {{"page.htm", "report"}}},
        {"its name taken meanwhile",
         {{aside, "report"}, {"page.htm", "mine"}, {"page.htm.not-deleted", "older"}},
         true,
         false,
         {{"page.htm", "mine"}, {"page.htm.not-deleted", "older"}, {"page.htm.not-deleted-2", "report"}}},
        {"no ledger names it", {{aside, "report"}}, false, false, {{aside, "report"}}},
        {"its delete still at work", {{aside, "report"}}, true, true, {{aside, "report"}, {ledger, "kept"}}},
        {"a link", {{aside, "link"}}, true, false, {{aside, "link to " + outside.string()}}},
        {"a folder", {{aside, "folder"}}, true, false, {{aside, "folder"}}},
        {"the program's form, no ledger", {{".orvendal-7-1.del", "x"}, {".orvendal-3-3.del-notes.txt", "y"}}, false,
         false, {{".orvendal-7-1.del", "x"}, {".orvendal-3-3.del-notes.txt", "y"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        testing::WriteBytes(outside, "outside");
        for (const auto& [name, text] : c.before) {
            if (text == "link") {
                fs::create_symlink(outside, folder / name);
            } else if (text == "folder") {
                fs::create_directories(folder / name);
            } else {
                testing::WriteBytes(folder / name, text);
            }
        }
        std::string entries;
        if (c.written) entries = DeleteEntry(folder, aside, "page.htm");
        if (c.written) testing::WriteRecord(folder / ledger, entries);
        std::optional<testing::LockHolder> holder;
        if (c.held) holder.emplace(std::vector<fs::path>{folder / aside});
        int err = 0;
        const OwnedFd dirFd = OpenFolder(folder.string(), err);
        ASSERT_TRUE(dirFd.valid());
        RecoverDebrisAt(dirFd.get());
        Names expected = c.after;
        if (expected.count(ledger)) expected[ledger] = testing::ReadBytes(folder / ledger);
        EXPECT_EQ(Snapshot(folder), expected);
        EXPECT_EQ(testing::ReadBytes(outside), "outside");
    }
}

// A ledger is input like any file in the folder: recovery puts back the file a delete moved aside
// only where the ledger is one this program writes (its version, its kind, its own identity, whole
// entries of plain names and identities), of this user, no one else may write it, not a link, held
// by no one, and the file is the very one its entry names. A ledger whose every entry is done goes;
// anything else stays as it is.
TEST(DeleteRecovery, ALedgerPutsBackOnlyTheFileItNames) {
    const testing::ScratchFolder scratch("orv_delete_records_");
    const std::string aside = ".orvendal-7-1.del", ledger = ".orvendal-7-2.record";
    using Names = std::map<std::string, std::string>;
    enum class Record { Text, Copy, Link, Held, Shared };
    const struct Case {
        const char* what;
        std::function<std::string(const std::string& entry)> entries;  // from the entry of the file aside
        Record kind;
        Names after;  // what the folder holds after ("kept": the ledger as it was written)
        bool putBack;
    } cases[] = {
        {"its file", [](const std::string& e) { return e; }, Record::Text, {{"page.htm", "report"}}, true},
        {"another file's identity",
         [](const std::string& e) { return e.substr(0, e.size() - 6) + "7\0end\0" + std::string(); },
         Record::Text, {{aside, "report"}}, false},
        {"a name with a slash",
         [&](const std::string&) { return testing::EntryText("delete", {aside, "../page.htm", "1", "2"}); },
         Record::Text, {{aside, "report"}, {ledger, "kept"}}, false},
        {"an entry of no kind it writes",
         [&](const std::string&) { return testing::EntryText("move", {aside, "page.htm", "1", "2"}); }, Record::Text,
         {{aside, "report"}, {ledger, "kept"}}, false},
        {"no end mark", [](const std::string& e) { return e.substr(0, e.size() - 4) + std::string("more\0", 5); },
         Record::Text, {{aside, "report"}, {ledger, "kept"}}, false},
        {"its entry cut short", [](const std::string& e) { return e.substr(0, e.size() - 5); }, Record::Text,
         {{aside, "report"}}, false},
        {"a copy of a ledger", [](const std::string& e) { return e; }, Record::Copy,
         {{aside, "report"}, {ledger, "kept"}}, false},
        {"a link", [](const std::string& e) { return e; }, Record::Link, {{aside, "report"}, {ledger, "kept"}}, false},
        {"held by a writer at work", [](const std::string& e) { return e; }, Record::Held,
         {{aside, "report"}, {ledger, "kept"}}, false},
        {"writable by others", [](const std::string& e) { return e; }, Record::Shared,
         {{aside, "report"}, {ledger, "kept"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(scratch.path());
        fs::create_directories(scratch.path());
        testing::WriteBytes(scratch / aside, "report");
        const std::string entries = c.entries(DeleteEntry(scratch.path(), aside, "page.htm"));
        const fs::path at = c.kind == Record::Link ? scratch / "elsewhere" : scratch / ledger;
        testing::WriteRecord(at, entries, "ledger", c.kind != Record::Copy);
        if (c.kind == Record::Link) fs::create_symlink("elsewhere", scratch / ledger);
        if (c.kind == Record::Shared) fs::permissions(at, fs::perms(0666));
        const std::string bytes = testing::ReadBytes(at);
        std::optional<testing::LockHolder> holder;
        if (c.kind == Record::Held) holder.emplace(std::vector<fs::path>{scratch / ledger});
        int err = 0;
        const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
        const Recovered recovered = RecoverDebrisAt(dirFd.get());
        Names expected = c.after;
        if (expected.count(ledger)) expected[ledger] = c.kind == Record::Link ? "link to elsewhere" : bytes;
        if (c.kind == Record::Link) expected["elsewhere"] = bytes;
        EXPECT_EQ(Snapshot(scratch.path()), expected);
        EXPECT_EQ(recovered.putBack.size(), c.putBack ? 1u : 0u);
    }
}

// A file of Bytes written at Name in Folder, as a delete knows it.
FileAsWritten WriteFile(const fs::path& folder, const std::string& name, const std::string& bytes) {
    testing::WriteBytes(folder / name, bytes);
    const struct stat info = testing::StatOf(folder / name);
    ContentHash hash;
    hash.Add(bytes);
    return {name, FileId::Of(info), static_cast<int64_t>(bytes.size()), hash.value()};
}

bool IsHidden(const std::string& name) { return name.starts_with(".orvendal-"); }

// What the file-call hook of the tests below does: writes through a descriptor another program holds
// before the first call of a kind (of a hidden name, for an unlink), ends the process before a call of
// that number (a kill: the delete runs in a process of its own then), refuses names longer than a
// file system keeps, and lists the calls.
struct Seam {
    int appendFd = -1;
    FileCall appendBefore = FileCall::Kinds;
    std::string line;
    int killAt = 0;
    size_t nameLimit = 0;  // 0: the system's
    std::function<void()> atTheRemoval;  // before the hidden name's unlink
    std::function<bool()> killWhen;      // the process ends at the first call where it holds
    int calls = 0;
    std::vector<std::string> seen;
};
Seam seam;

int SeamHook(const FileCallAsked& asked) {
    ++seam.calls;
    seam.seen.push_back(std::string(FileCallName(asked.call)) + " " + std::string(asked.name));
    if ((seam.killAt > 0 && seam.calls == seam.killAt) || (seam.killWhen && seam.killWhen())) ::_exit(9);
    const bool removal = asked.call == FileCall::Unlink && IsHidden(std::string(asked.name)) &&
                         !std::string_view(asked.name).ends_with(".record");
    if (seam.appendFd >= 0 && asked.call == seam.appendBefore && (asked.call != FileCall::Unlink || removal)) {
        EXPECT_EQ(::write(seam.appendFd, seam.line.data(), seam.line.size()), static_cast<ssize_t>(seam.line.size()));
        seam.appendFd = -1;
    }
    if (removal && seam.atTheRemoval) std::exchange(seam.atTheRemoval, nullptr)();
    if (seam.nameLimit > 0) {
        const bool makes = asked.call == FileCall::Rename || asked.call == FileCall::Link;
        if ((makes && asked.to.size() > seam.nameLimit) ||
            (asked.call == FileCall::Open && (asked.flags & O_CREAT) && asked.name.size() > seam.nameLimit))
            return ENAMETOOLONG;
    }
    return 0;
}

// Runs DeleteIfStill with the seam set; the seam's counts start again.
DeleteOutcome DeleteWithSeam(int dirFd, const FileAsWritten& file, Seam set) {
    seam = std::move(set);
    const testing::ScopedFileCallHook hook(SeamHook);
    return DeleteIfStill(dirFd, file);
}

// Runs DeleteWithSeam in a process of its own, which the seam ends as a kill does: whether it ended
// so (and not by the delete's end).
bool DeleteKilled(int dirFd, const FileAsWritten& file, const Seam& set) {
    const pid_t child = ::fork();
    if (child == 0) {
        DeleteWithSeam(dirFd, file, set);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 9;
}

// Another program holds the file open for appending and writes a line into it at an instant of the
// delete: before the delete's check (before the move aside), the file is put back as changed; after
// the check and before the name goes, the name goes but what the file then held is written back
// beside it, never over a file, and the outcome says so; the program's bytes alone are deleted.
TEST(DeleteRecovery, BytesAnotherProgramWritesAsTheFileGoesAreKeptBesideIt) {
    const testing::ScratchFolder scratch("orv_delete_appended_");
    const std::string report = "<p>the report</p>\r\n", line = "a line another program appended\n";
    using Names = std::map<std::string, std::string>;
    const struct Case {
        const char* what;
        FileCall appendBefore;
        Names taken;  // names of the user's there already
        Names after;
        FileNow look;
        bool deleted;
        std::string keptAs;
    } cases[] = {
        {"nothing written", FileCall::Kinds, {}, {}, FileNow::Written, true, ""},
        {"written before the check", FileCall::Rename, {}, {{"page.htm", report + line}}, FileNow::Changed, false, ""},
        {"written after the check", FileCall::Unlink, {}, {{"page.htm.not-deleted", report + line}}, FileNow::Changed,
         true, "page.htm.not-deleted"},
        {"written after the check, its name beside taken",
         FileCall::Unlink,
         {{"page.htm.not-deleted", "mine"}},
         {{"page.htm.not-deleted", "mine"}, {"page.htm.not-deleted-2", report + line}},
         FileNow::Changed,
         true,
         "page.htm.not-deleted-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(scratch.path());
        fs::create_directories(scratch.path());
        for (const auto& [name, text] : c.taken) testing::WriteBytes(scratch / name, text);
        const FileAsWritten page = WriteFile(scratch.path(), "page.htm", report);
        fs::permissions(scratch / "page.htm", fs::perms(0640));
        const OwnedFd appender(::open((scratch / "page.htm").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
        ASSERT_TRUE(appender.valid());
        int err = 0;
        const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
        Seam set;
        set.appendFd = appender.get();
        set.appendBefore = c.appendBefore;
        set.line = line;
        const DeleteOutcome out = DeleteWithSeam(dirFd.get(), page, set);
        EXPECT_EQ(Snapshot(scratch.path()), c.after);
        EXPECT_EQ(out.look.now, c.look);
        EXPECT_EQ(out.deleted, c.deleted);
        EXPECT_EQ(out.writtenAsItWent, !c.keptAs.empty());
        EXPECT_EQ(out.keptAs, c.keptAs);
        if (!c.keptAs.empty()) {
            EXPECT_EQ(fs::status(scratch / c.keptAs).permissions(), fs::perms(0640));
        }
    }
}

// What another program writes into a page as its delete removes it is kept, whatever call a kill
// comes at once the delete has written down, durably, that it keeps it: the next recovery gives it
// its name beside the page's and tells it, never removes it; and a recovery after a kill at any call
// leaves nothing hidden. (A kill before that, between the page's removal and its note, loses what
// that program wrote in that instant, as the page itself is gone.)
TEST(DeleteRecovery, WhatAnotherProgramWroteAsThePageWentIsKeptWhateverCallAKillComesAt) {
    const testing::ScratchFolder scratch("orv_delete_kept_killed_");
    const std::string report = "<p>the report</p>\r\n", line = "a line another program appended\n";
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    const auto run = [&](int killAt) {
        const FileAsWritten page = WriteFile(scratch.path(), "page.htm", report);
        const OwnedFd appender(::open((scratch / "page.htm").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
        Seam set;
        set.appendFd = appender.get();
        set.appendBefore = FileCall::Unlink;
        set.line = line;
        set.killAt = killAt;
        if (killAt == 0) return DeleteWithSeam(dirFd.get(), page, set);
        EXPECT_TRUE(DeleteKilled(dirFd.get(), page, set)) << killAt;
        return DeleteOutcome{};
    };
    ASSERT_TRUE(run(0).writtenAsItWent);
    const std::vector<std::string> calls = seam.seen;
    fs::remove(scratch / "page.htm.not-deleted");
    // The page's removal, then the hidden file of the copy named, then the first sync after it: the
    // note to keep it made durable.
    size_t removal = 0;
    while (removal < calls.size() && !calls[removal].starts_with("unlink .orvendal-")) ++removal;
    size_t named = removal;
    while (named < calls.size() && !calls[named].starts_with("link ") && !calls[named].starts_with("open .orvendal-"))
        ++named;
    size_t synced = named;
    while (synced < calls.size() && !calls[synced].starts_with("sync")) ++synced;
    ASSERT_LT(synced, calls.size());
    const size_t noted = synced + 1;  // the first call once the note is durable, numbered from 1
    size_t placed = noted;            // the copy's rename to its name, numbered from 1
    while (placed < calls.size() && !calls[placed - 1].starts_with("rename .orvendal-")) ++placed;
    for (size_t kill = removal + 2; kill <= calls.size(); ++kill) {
        const std::string at = "killed before call " + std::to_string(kill) + " (" + calls[kill - 1] + ")";
        run(static_cast<int>(kill));
        const Recovered recovered = RecoverDebrisAt(dirFd.get());
        EXPECT_EQ(recovered.left, 0) << at;
        const fs::path kept = scratch / "page.htm.not-deleted";
        if (kill > noted) {
            ASSERT_TRUE(fs::exists(kept)) << at;
            EXPECT_TRUE((report + line).starts_with(testing::ReadBytes(kept))) << at;
        }
        if (fs::exists(kept)) {
            EXPECT_EQ(testing::Names(scratch.path()), std::set<std::string>{"page.htm.not-deleted"}) << at;
            const bool toldHere = !recovered.putBack.empty();
            const bool placedBeforeTheKill = kill > placed;
            EXPECT_TRUE(toldHere || placedBeforeTheKill) << at;
            if (toldHere) {
                EXPECT_EQ(recovered.putBack[0].name, "page.htm") << at;
                EXPECT_EQ(recovered.putBack[0].keptAs, "page.htm.not-deleted") << at;
                EXPECT_TRUE(recovered.putBack[0].written) << at;
            }
            fs::remove(kept);
        } else {
            EXPECT_EQ(testing::Names(scratch.path()), std::set<std::string>{}) << at;
        }
    }
}

// The ways a name is moved aside to be checked: carried in the hidden name; too long to be carried
// (a page's name of 240 bytes); and refused as too long by a file system that keeps shorter names
// than the system's limit (143 bytes, as an encrypted home folder does). Each deletes the page and
// leaves nothing; and cut off at each of its calls, as a kill would, the next recovery puts the page
// back under its name and says so, unless it was removed already, and leaves nothing hidden.
TEST(DeleteRecovery, ADeleteOfAnyNameCutOffIsPutBackByRecoveryAndTold) {
    const testing::ScratchFolder scratch("orv_delete_long_names_");
    const struct Case {
        const char* what;
        size_t nameLength;
        size_t nameLimit;
    } cases[] = {
        {"a short name", 8, 0},
        {"a name too long to be carried", 240, 0},
        {"a file system of shorter names", 130, 143},
    };
    const std::string bytes = "<p>the report</p>\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string(c.nameLength - 4, 'p') + ".htm";
        int err = 0;
        const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
        ASSERT_TRUE(dirFd.valid());
        Seam clean;
        clean.nameLimit = c.nameLimit;
        const DeleteOutcome out = DeleteWithSeam(dirFd.get(), WriteFile(scratch.path(), name, bytes), clean);
        EXPECT_TRUE(out.deleted);
        EXPECT_EQ(testing::Names(scratch.path()), std::set<std::string>{});
        const std::vector<std::string> calls = seam.seen;
        // The removal of the page: the first unlink of a hidden name.
        size_t removal = 0;
        while (removal < calls.size() && !calls[removal].starts_with("unlink .orvendal-")) ++removal;
        ASSERT_LT(removal, calls.size());
        for (int kill = 1; kill <= static_cast<int>(calls.size()); ++kill) {
            const std::string at = "killed before call " + std::to_string(kill) + " (" + calls[kill - 1] + ")";
            const FileAsWritten page = WriteFile(scratch.path(), name, bytes);
            // The delete in a process of its own, killed there (its descriptors and locks go with it).
            Seam killed;
            killed.nameLimit = c.nameLimit;
            killed.killAt = kill;
            EXPECT_TRUE(DeleteKilled(dirFd.get(), page, killed)) << at;
            const bool aside = !fs::exists(scratch / name);
            const Recovered recovered = RecoverDebrisAt(dirFd.get());
            EXPECT_EQ(recovered.left, 0) << at;
            const bool removed = static_cast<size_t>(kill) > removal + 1;
            if (removed) {
                EXPECT_EQ(testing::Names(scratch.path()), std::set<std::string>{}) << at;
            } else {
                EXPECT_EQ(testing::Names(scratch.path()), std::set<std::string>{name}) << at;
                EXPECT_EQ(testing::ReadBytes(scratch / name), bytes) << at;
            }
            const std::vector<DeletePutBack> told = recovered.putBack;
            ASSERT_EQ(told.size(), aside && !removed ? 1u : 0u) << at;
            if (!told.empty()) {
                EXPECT_EQ(told[0].name, name) << at;
                EXPECT_EQ(told[0].keptAs, "") << at;
            }
            fs::remove(scratch / name);
        }
    }
}

// A page whose name is too long to be carried by its hidden name (on any file system, or on one that
// keeps shorter names), moved aside by a delete that a kill then cut off, whose name another file
// took before the next recovery: it is kept beside that file under a name that fits (the start of
// its name, "~", its extension and ".not-deleted"), never left hidden, and the recovery tells where.
TEST(DeleteRecovery, ALongNamedPageWhoseNameWasTakenIsKeptBesideUnderANameThatFits) {
    const testing::ScratchFolder scratch("orv_delete_long_taken_");
    const struct Case {
        const char* what;
        size_t nameLength;
        size_t nameLimit;
    } cases[] = {
        {"a name too long to be carried", 250, 0},
        {"a file system of shorter names", 135, 143},
    };
    const std::string bytes = "<p>the report</p>\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Too long to be carried, and too long to take ".not-deleted" too.
        const std::string name = std::string(c.nameLength - 4, 'p') + ".htm";
        const FileAsWritten page = WriteFile(scratch.path(), name, bytes);
        int err = 0;
        const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
        Seam killed;
        killed.nameLimit = c.nameLimit;
        killed.killWhen = [&] { return !fs::exists(scratch / name); };
        ASSERT_TRUE(DeleteKilled(dirFd.get(), page, killed));
        testing::WriteBytes(scratch / name, "the user's new page");
        Recovered recovered;
        {
            Seam limit;
            limit.nameLimit = c.nameLimit;
            seam = limit;
            const testing::ScopedFileCallHook hook(SeamHook);
            recovered = RecoverDebrisAt(dirFd.get());
        }
        ASSERT_EQ(recovered.putBack.size(), 1u);
        EXPECT_EQ(recovered.putBack[0].name, name);
        const std::string keptAs = recovered.putBack[0].keptAs;
        EXPECT_TRUE(keptAs.ends_with("~.htm.not-deleted")) << keptAs;
        EXPECT_LE(keptAs.size(), c.nameLimit > 0 ? c.nameLimit : NAME_MAX) << keptAs;
        EXPECT_TRUE(keptAs.starts_with("ppp")) << keptAs;
        EXPECT_EQ(testing::Names(scratch.path()), (std::set<std::string>{name, keptAs}));
        EXPECT_EQ(testing::ReadBytes(scratch / keptAs), bytes);
        EXPECT_EQ(testing::ReadBytes(scratch / name), "the user's new page");
        for (const std::string& n : testing::Names(scratch.path())) fs::remove(scratch / n);
    }
}

// A delete cut off beside the settings file (a report's page in that folder): the start that reads
// the settings finishes what was cut off there, so it puts the page back, and says so.
TEST(DeleteRecovery, ADeleteCutOffBesideTheSettingsFileIsToldByTheStartThatReadsThem) {
    const testing::ScratchFolder scratch("orv_delete_settings_folder_");
    const std::string bytes = "<p>the report</p>\r\n";
    testing::WriteBytes(scratch / "Orvendal.ini", "[Item]\nStep=3\n");
    const FileAsWritten page = WriteFile(scratch.path(), "page.htm", bytes);
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    Seam killed;
    killed.killWhen = [&] { return !fs::exists(scratch / "page.htm"); };
    ASSERT_TRUE(DeleteKilled(dirFd.get(), page, killed));
    SettingsFiles next(scratch.path().string());
    EXPECT_EQ(next.Get("Orvendal", "Item", "Step", "-"), "3");
    const std::string warning = next.TakeWarning();
    EXPECT_EQ(testing::ReadBytes(scratch / "page.htm"), bytes);
    EXPECT_NE(warning.find("so it has been put back:\n\n" + (scratch / "page.htm").string() +
                           "\n    It is back under its name."),
              std::string::npos)
        << warning;
    EXPECT_EQ(testing::Names(scratch.path()), (std::set<std::string>{"Orvendal.ini", "page.htm"}));
}

// A recovery that runs while a delete checks its file (moved aside to its hidden name), in this
// process or in another copy of the program, leaves the file to the delete: the delete holds it,
// by the file's lock and by its record's, and removes it as the file it checked.
TEST(DeleteRecovery, ARecoveryElsewhereLeavesAFileADeleteIsChecking) {
    const testing::ScratchFolder scratch("orv_delete_held_");
    const std::string bytes = "<p>the report</p>\r\n";
    // Another copy of the program, started before the delete: whether its recovery put nothing back.
    testing::RecoveryElsewhere elsewhere([&] {
        int err = 0;
        const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
        return dirFd.valid() && RecoverDebrisAt(dirFd.get()).putBack.empty();
    });
    for (const size_t length : {8u, 240u}) {
        for (const bool anotherProcess : {false, true}) {
            const std::string what = std::to_string(length) + "-byte name, recovered in " +
                                     (anotherProcess ? "another process" : "this process");
            const std::string name = std::string(length - 4, 'p') + ".htm";
            int err = 0;
            const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
            const FileAsWritten page = WriteFile(scratch.path(), name, bytes);
            bool ranBeside = false;
            Seam set;
            set.atTheRemoval = [&] {
                ranBeside = true;
                if (anotherProcess) {
                    EXPECT_TRUE(elsewhere.Run()) << what;
                } else {
                    const OwnedFd again = OpenFolder(scratch.path().string(), err);
                    const testing::ScopedFileCallHook none(nullptr);
                    EXPECT_TRUE(RecoverDebrisAt(again.get()).putBack.empty()) << what;
                }
                EXPECT_FALSE(fs::exists(scratch / name)) << what << ": put back while the delete checked it";
            };
            const DeleteOutcome out = DeleteWithSeam(dirFd.get(), page, set);
            EXPECT_TRUE(ranBeside) << what;
            EXPECT_TRUE(out.deleted) << what;
            EXPECT_EQ(testing::Names(scratch.path()), std::set<std::string>{}) << what;
        }
    }
}

// A hidden name is removed only while it holds the very file checked: another program's file renamed
// over it after the check (as the lease is asked for, or as the checked file's bytes are read) stays
// as it is, and the removal says that another file stands there.
FileCall swapBefore = FileCall::Kinds;
fs::path swapped;
int RenamedOverBefore(const FileCallAsked& asked) {
    if (asked.call != swapBefore) return 0;
    swapBefore = FileCall::Kinds;
    testing::WriteBytes(swapped.parent_path() / "theirs~", "another program's file");
    fs::rename(swapped.parent_path() / "theirs~", swapped);
    return 0;
}

TEST(DeleteRecovery, AHiddenNameGoesOnlyWhileItHoldsTheFileChecked) {
    const testing::ScratchFolder scratch("orv_hidden_removal_");
    const std::string hidden = ".orvendal-7-1.part";
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    ASSERT_TRUE(dirFd.valid());
    for (const FileCall at : {FileCall::Lease, FileCall::Read}) {
        SCOPED_TRACE(FileCallName(at));
        for (const std::string& name : testing::Names(scratch.path())) fs::remove(scratch / name);
        const FileAsWritten file = WriteFile(scratch.path(), hidden, "[Item]\nStep=3\n");
        swapBefore = at;
        swapped = scratch / hidden;
        HiddenRemoval out;
        {
            const testing::ScopedFileCallHook hook(RenamedOverBefore);
            out = RemoveHiddenIfStill(dirFd.get(), file, "Orvendal.ini", ".not-saved-over");
        }
        EXPECT_EQ(swapBefore, FileCall::Kinds) << "the removal made no such call";
        swapBefore = FileCall::Kinds;
        EXPECT_FALSE(out.removed);
        EXPECT_EQ(out.look.now, FileNow::Other);
        EXPECT_EQ(testing::Names(scratch.path()), std::set<std::string>{hidden});
        EXPECT_EQ(testing::ReadBytes(scratch / hidden), "another program's file");
    }
}

}  // namespace
}  // namespace orv
