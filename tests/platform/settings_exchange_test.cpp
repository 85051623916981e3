// A save's exchange of its new file with the settings file, as another program (an editor) meets it:
// nothing another program wrote is ever the only copy under a name recovery removes, whatever instant
// a kill comes at or another copy of the program recovers the folder; a file goes only as the file
// the save read or wrote, while no other program holds it open to write into it, and read once more
// after its name went; whatever else comes out is kept beside the settings file and told. A seeded
// loop of an editor that saves in place, its steps at random file calls of the saves, loses no line.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "platform/file_safety.h"
#include "platform/settings_files.h"
#include "platform/testing/scoped_seams.h"
#include "support/folder_files.h"
#include "support/recovery_elsewhere.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::Names;
using testing::ReadBytes;
using testing::WriteBytes;

constexpr const char* kRead = "[Item]\nStep=3\n";
constexpr const char* kSaved = "[Item]\nStep=4\n";
constexpr const char* kTyped = "[Item]\nStep=3\n[Editor]\nline=typed\n";
constexpr const char* kTypedSaved = "[Item]\nStep=4\n[Editor]\nline=typed\n";

// What the test does at each file call of a save, before the call runs (its answer is the hook's).
std::function<int(const FileCallAsked&)> act;
int Act(const FileCallAsked& asked) { return act ? act(asked) : 0; }

bool IsExchange(const FileCallAsked& asked) {
    return asked.call == FileCall::Rename && (asked.flags & RENAME_EXCHANGE) != 0;
}
bool IsHiddenUnlink(const FileCallAsked& asked) {
    const std::string_view name = asked.name;
    return asked.call == FileCall::Unlink && name.starts_with(".orvendal-") && name.ends_with(".part");
}

// An editor: saves renamed in, or writes through a descriptor it opened at one instant, at another.
struct Editor {
    int fd = -1;
    void RenameIn(const fs::path& file, const std::string& text) {
        WriteBytes(file.parent_path() / "editor~", text);
        fs::rename(file.parent_path() / "editor~", file);
    }
    void Open(const fs::path& file) { fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC); }
    void Write(const std::string& line) {
        if (fd < 0) return;
        EXPECT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        ::close(fd);
        fd = -1;
    }
};

// Where the settings file lies: in the settings folder, or a link there leads to it in another.
struct Shape {
    const char* what;
    bool link;
};
constexpr Shape kShapes[] = {{"plain file", false}, {"link to a file in another folder", true}};

class SettingsExchangeTest : public ::testing::Test {
protected:
    fs::path Config() const { return scratch_ / "config"; }
    fs::path Folder(bool link) const { return link ? scratch_ / "dots" : Config(); }
    fs::path File(bool link) const { return Folder(link) / (link ? "orvendal.ini" : "Orvendal.ini"); }
    fs::path Kept(bool link) const { return fs::path(File(link).string() + ".not-saved-over"); }
    void Make(bool link, const std::string& text) {
        fs::remove_all(scratch_.path());
        fs::create_directories(Config());
        fs::create_directories(Folder(link));
        WriteBytes(File(link), text);
        if (link) fs::create_symlink(File(link), Config() / "Orvendal.ini");
    }
    // The names of the two folders but the settings file (and its link) and what is kept beside it.
    std::set<std::string> Others(bool link) const {
        std::set<std::string> names = Names(Config());
        if (link) names.merge(Names(Folder(true)));
        names.erase("Orvendal.ini");
        names.erase("orvendal.ini");
        names.erase(Kept(link).filename().string());
        return names;
    }
    // Step set to 4 and saved, in a child process that Script ends (with status 9) where it chooses.
    bool SaveKilled(const std::function<int(const FileCallAsked&)>& script) const {
        const pid_t child = ::fork();
        if (child == 0) {
            SettingsFiles files(Config().string());
            files.Get("Orvendal", "Item", "Step", "-");
            files.Save("Orvendal", "Item", "Step", "4");
            act = script;
            const testing::ScopedFileCallHook hook(Act);
            files.Flush(Retell::Yes);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 9;
    }
    testing::ScratchFolder scratch_{"orv_settings_exchange_"};
};

// A kill right after the exchange, or right after the swap back: the next start keeps beside the
// settings file whatever came out that was not as the save recorded it (an editor's save renamed in
// at that instant, the file read written into through a descriptor held since before, the new file
// written into while it stood in place), says where, and leaves nothing hidden; and so when another
// copy writes a report into that folder first (its recovery leaves a save's exchange to the start).
// What the save read or wrote, as it did, goes without a word.
TEST_F(SettingsExchangeTest, AKillAtTheExchangeLeavesAnotherProgramsBytesWhereTheNextStartSays) {
    enum class Then { Nothing, RenamedIn, WrittenIntoTheFileRead, WrittenIntoTheNewFile };
    const struct Case {
        const char* what;
        Then then;
        std::string file;  // what the settings file holds after the next start
        std::string kept;  // what is kept beside it ("" none)
    } cases[] = {
        {"the file read came out", Then::Nothing, kSaved, ""},
        {"an editor's save renamed in at the instant", Then::RenamedIn, kSaved, kTyped},
        {"the file read written into through a descriptor held since before", Then::WrittenIntoTheFileRead, kSaved,
         std::string(kRead) + "; typed\n"},
        {"the new file written into while it stood in place, killed after the swap back",
         Then::WrittenIntoTheNewFile, kTyped, std::string(kSaved) + "; typed\n"},
    };
    for (const Shape& shape : kShapes) {
        for (const bool reportFirst : {false, true}) {
            for (const Case& c : cases) {
                const std::string what =
                    std::string(shape.what) + ", " + c.what + (reportFirst ? ", a report first" : "");
                Make(shape.link, kRead);
                const fs::path file = File(shape.link);
                Editor editor;
                int exchanges = 0;
                bool killNext = false;
                ASSERT_TRUE(SaveKilled([&](const FileCallAsked& asked) {
                    if (killNext) {
                        editor.Write("; typed\n");
                        ::_exit(9);
                    }
                    if (!IsExchange(asked)) return 0;
                    ++exchanges;
                    if (exchanges == 1 && (c.then == Then::RenamedIn || c.then == Then::WrittenIntoTheNewFile))
                        editor.RenameIn(file, kTyped);
                    if (exchanges == 1 && c.then == Then::WrittenIntoTheFileRead) editor.Open(file);
                    if (exchanges == 2) editor.Open(file);
                    killNext = c.then == Then::WrittenIntoTheNewFile ? exchanges == 2 : true;
                    return 0;
                })) << what;
                if (reportFirst) RecoverReportDebris(Folder(shape.link).string());
                SettingsFiles next(Config().string());
                next.Get("Orvendal", "Item", "Step", "-");
                const std::string warning = next.TakeWarning();
                EXPECT_EQ(ReadBytes(file), c.file) << what;
                EXPECT_EQ(ReadBytes(Kept(shape.link)), c.kept) << what;
                if (c.kept.empty()) {
                    EXPECT_EQ(warning, "") << what;
                } else {
                    EXPECT_NE(warning.find(Kept(shape.link).string()), std::string::npos) << what << ": " << warning;
                }
                EXPECT_EQ(Others(shape.link), std::set<std::string>{}) << what;
            }
        }
    }
}

// Another copy recovering the folder while an editor's save lies at the save's hidden name (it came
// out of the exchange) leaves it to the save: the save puts it back under its name and merges onto it,
// and says nothing.
TEST_F(SettingsExchangeTest, AnotherCopysRecoveryLeavesWhatCameOutToTheSave) {
    for (const Shape& shape : kShapes) {
        Make(shape.link, kRead);
        // Another copy of the program, started before the save, recovering the folder as a report into
        // it and a start there do.
        testing::RecoveryElsewhere elsewhere([&] {
            for (const Saves saves : {Saves::Leave, Saves::Finish}) {
                const LockedFolder locked(Folder(shape.link).string(), true, {});
                if (locked.usable()) RecoverDebrisAt(locked.fd(), saves);
            }
            return true;
        });
        SettingsFiles files(Config().string());
        ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3") << shape.what;
        files.Save("Orvendal", "Item", "Step", "4");
        Editor editor;
        bool exchanged = false, recovered = false;
        act = [&](const FileCallAsked& asked) {
            if (exchanged && !recovered) recovered = elsewhere.Run();
            if (IsExchange(asked) && !exchanged) {
                editor.RenameIn(File(shape.link), kTyped);
                exchanged = true;
            }
            return 0;
        };
        std::string said;
        {
            const testing::ScopedFileCallHook hook(Act);
            said = files.Flush(Retell::Yes);
        }
        act = nullptr;
        EXPECT_TRUE(recovered) << shape.what;
        EXPECT_EQ(said, "") << shape.what;
        EXPECT_EQ(ReadBytes(File(shape.link)), kTypedSaved) << shape.what;
        EXPECT_FALSE(fs::exists(Kept(shape.link))) << shape.what;
        EXPECT_EQ(Others(shape.link), std::set<std::string>{}) << shape.what;
    }
}

// Another program writes into a file the save is about to remove, through a descriptor it opened
// while that file stood at the settings file's name: the file the save read (opened before the
// exchange, written into between its check and its removal), or the save's new file (opened while it
// stood in place, written into once it came out again). Nothing it writes is lost: where the file
// system keeps leases the save sees the file held open for writing and does not remove it (the file
// read goes back under its name and is merged onto; the new file is kept beside); elsewhere the file
// is read once more after its name went, and what was written into it is kept beside. Either way the
// user is told where it is.
TEST_F(SettingsExchangeTest, WhatAnotherProgramWritesIntoAFileAsTheSaveRemovesItIsKept) {
    enum class Into { TheFileRead, TheNewFile };
    const struct Case {
        const char* what;
        Into into;
        bool leases;
        std::string file;
        std::string kept;
    } cases[] = {
        {"the file read, leases kept", Into::TheFileRead, true, std::string(kSaved) + "; typed\n", ""},
        {"the file read, no leases", Into::TheFileRead, false, kSaved, std::string(kRead) + "; typed\n"},
        {"the new file, leases kept", Into::TheNewFile, true, kTypedSaved, std::string(kSaved) + "; typed\n"},
        {"the new file, no leases", Into::TheNewFile, false, kTypedSaved, std::string(kSaved) + "; typed\n"},
    };
    for (const Shape& shape : kShapes) {
        for (const Case& c : cases) {
            const std::string what = std::string(shape.what) + ", " + c.what;
            Make(shape.link, kRead);
            const fs::path file = File(shape.link);
            SettingsFiles files(Config().string());
            ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3") << what;
            files.Save("Orvendal", "Item", "Step", "4");
            Editor editor;
            int exchanges = 0;
            act = [&](const FileCallAsked& asked) {
                if (asked.call == FileCall::Lease && !c.leases) return EINVAL;
                if (IsHiddenUnlink(asked)) editor.Write("; typed\n");
                if (!IsExchange(asked)) return 0;
                ++exchanges;
                if (c.into == Into::TheFileRead && exchanges == 1) editor.Open(file);
                if (c.into == Into::TheNewFile && exchanges == 1) editor.RenameIn(file, kTyped);
                if (c.into == Into::TheNewFile && exchanges == 2) editor.Open(file);
                return 0;
            };
            std::string said;
            {
                const testing::ScopedFileCallHook hook(Act);
                said = files.Flush(Retell::Yes);
            }
            act = nullptr;
            // The editor's write, when the save left it no instant for it.
            editor.Write("; typed\n");
            EXPECT_EQ(ReadBytes(file), c.file) << what;
            EXPECT_EQ(ReadBytes(Kept(shape.link)), c.kept) << what;
            if (c.kept.empty()) {
                EXPECT_EQ(said, "") << what;
            } else {
                EXPECT_NE(said.find(Kept(shape.link).string()), std::string::npos) << what << ": " << said;
            }
            EXPECT_EQ(Others(shape.link), std::set<std::string>{}) << what;
            // The next start reads the file as it is and says nothing more.
            SettingsFiles next(Config().string());
            next.Get("Orvendal", "Item", "Step", "-");
            EXPECT_EQ(next.TakeWarning(), "") << what;
        }
    }
}

// A program that holds the settings file open for writing all the while (it may write into it at any
// moment): the save never takes the file from under it, gives up after its tries and says why, and
// the file is as that program left it; once it lets the file go, the next save is made.
TEST_F(SettingsExchangeTest, AFileAnotherProgramHoldsOpenForWritingIsNeverTakenFromUnderIt) {
    Make(false, kRead);
    const fs::path file = File(false);
    SettingsFiles files(Config().string());
    ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3");
    files.Save("Orvendal", "Item", "Step", "4");
    Editor editor;
    editor.Open(file);
    EXPECT_EQ(files.Flush(Retell::Yes),
              kNotSavedOpening + file.string() +
                  "\n(another program held it open to write into it each of the " + std::to_string(kSettingsSaveTries) +
                  " times Orvendal was about to save it, so it is kept as that program left it).");
    EXPECT_EQ(ReadBytes(file), kRead);
    EXPECT_EQ(Others(false), std::set<std::string>{});
    editor.Write("; typed\n");
    EXPECT_EQ(files.Flush(Retell::Yes), "");
    EXPECT_EQ(ReadBytes(file), std::string(kSaved) + "; typed\n");
    EXPECT_EQ(Others(false), std::set<std::string>{});
}

// An editor saving in place beside the program's saves, each of its steps (opening the file and
// reading it, writing a new line into what it read through that descriptor, cutting the file to
// its end and closing it) at a file call of a save that a seeded draw chooses: every line the editor
// wrote stays, in the settings file or in a file kept beside it, and the program's last value is
// saved. The seed is printed with a failure, to replay it.
TEST_F(SettingsExchangeTest, AnEditorSavingInPlaceAtRandomInstantsOfTheSavesLosesNoLine) {
    constexpr unsigned kSeed = 20250101;
    constexpr int kSaves = 300;
    std::mt19937 draw(kSeed);
    Make(false, kRead);
    const fs::path file = File(false);
    struct InPlace {
        int fd = -1;
        std::string text;
        int lines = 0;
    } editor;
    // One step of the editor: open and read the file at its name, or write its next line into what it
    // read through that descriptor and close it.
    const auto step = [&] {
        if (editor.fd < 0) {
            editor.fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
            editor.text.clear();
            char buf[4096];
            ssize_t n = 0;
            const auto at = [&] { return static_cast<off_t>(editor.text.size()); };
            while (editor.fd >= 0 && (n = ::pread(editor.fd, buf, sizeof buf, at())) > 0)
                editor.text.append(buf, static_cast<size_t>(n));
            return;
        }
        const std::string text = editor.text + "; line " + std::to_string(++editor.lines) + "\n";
        EXPECT_EQ(::pwrite(editor.fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
        EXPECT_EQ(::ftruncate(editor.fd, static_cast<off_t>(text.size())), 0);
        ::close(editor.fd);
        editor.fd = -1;
    };
    SettingsFiles files(Config().string());
    ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3");
    std::bernoulli_distribution acts(0.2);
    for (int save = 1; save <= kSaves; ++save) {
        files.Save("Orvendal", "Item", "Step", std::to_string(save));
        act = [&](const FileCallAsked&) {
            if (acts(draw)) step();
            return 0;
        };
        {
            const testing::ScopedFileCallHook hook(Act);
            files.Flush(Retell::Yes);
        }
        act = nullptr;
        if (acts(draw)) step();
    }
    if (editor.fd >= 0) step();
    files.Save("Orvendal", "Item", "Step", "last");
    EXPECT_EQ(files.Flush(Retell::Yes), "");
    std::string all = ReadBytes(file);
    for (const std::string& name : Names(Config()))
        if (name.starts_with("Orvendal.ini.not-saved-over")) all += ReadBytes(Config() / name);
    int lost = 0;
    for (int line = 1; line <= editor.lines; ++line)
        lost += all.find("; line " + std::to_string(line) + "\n") == std::string::npos;
    EXPECT_EQ(lost, 0) << "of " << editor.lines << " lines the editor wrote (seed " << kSeed << ")";
    EXPECT_GT(editor.lines, kSaves / 10);
    EXPECT_NE(ReadBytes(file).find("Step=last\n"), std::string::npos);
    std::set<std::string> hidden;
    for (const std::string& name : Names(Config()))
        if (name.front() == '.') hidden.insert(name);
    EXPECT_EQ(hidden, std::set<std::string>{});
}

// A kill right after the exchange leaves the file the save read at the save's hidden name, as the save
// recorded it. A start that cannot remove it (its removal failing) leaves it there, recorded, for the
// start after, which removes it; neither keeps it beside the settings file nor tells of it, as it is
// no other program's.
TEST_F(SettingsExchangeTest, TheFileReadThatAStartCannotRemoveIsLeftForTheNextUntold) {
    Make(false, kRead);
    bool exchanged = false;
    ASSERT_TRUE(SaveKilled([&](const FileCallAsked& asked) {
        if (exchanged) ::_exit(9);
        exchanged = IsExchange(asked);
        return 0;
    }));
    for (const bool removalFails : {true, false}) {
        const std::string what = removalFails ? "its removal failing" : "the start after";
        SettingsFiles next(Config().string());
        act = [&](const FileCallAsked& asked) { return removalFails && IsHiddenUnlink(asked) ? EIO : 0; };
        {
            const testing::ScopedFileCallHook hook(Act);
            next.Get("Orvendal", "Item", "Step", "-");
        }
        act = nullptr;
        EXPECT_EQ(next.TakeWarning(), "") << what;
        EXPECT_EQ(ReadBytes(File(false)), kSaved) << what;
        EXPECT_FALSE(fs::exists(Kept(false))) << what;
        // Left: the file read at its hidden name, and the ledger that names it.
        const std::set<std::string> left = Others(false);
        EXPECT_EQ(left.size(), removalFails ? 2u : 0u) << what;
        for (const std::string& name : left) EXPECT_TRUE(name.starts_with(".orvendal-")) << what << ": " << name;
    }
}

// A working exchange whose file read cannot be removed at once (its removal failing): the save is done,
// the folder synced first, and the file read is left, as recorded, for the next start, which removes
// it without a word. Where the folder's sync fails, the save says so.
TEST_F(SettingsExchangeTest, AFileReadThatCannotBeRemovedAfterTheExchangeLeavesTheSaveDoneOnceTheFolderIsSynced) {
    const struct Case {
        const char* what;
        int folderSync;  // how the folder's sync after the exchange ends
        std::string said;
    } cases[] = {
        {"the folder synced", 0, ""},
        {"the folder's sync failing", EIO,
         "The preferences were saved to\n" + (Config() / "Orvendal.ini").string() +
             "\nbut its folder could not be written to the disk (" + std::strerror(EIO) + ")."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(false, kRead);
        SettingsFiles files(Config().string());
        files.Get("Orvendal", "Item", "Step", "-");
        files.Save("Orvendal", "Item", "Step", "4");
        bool exchanged = false;
        int folderSyncs = 0;
        act = [&](const FileCallAsked& asked) {
            exchanged = exchanged || IsExchange(asked);
            if (!exchanged) return 0;
            if (IsHiddenUnlink(asked)) return EIO;
            struct stat info {};
            if (asked.call == FileCall::Sync && ::fstat(asked.fd, &info) == 0 && S_ISDIR(info.st_mode)) {
                ++folderSyncs;
                return c.folderSync;
            }
            return 0;
        };
        std::string said;
        {
            const testing::ScopedFileCallHook hook(Act);
            said = files.Flush(Retell::Yes);
        }
        act = nullptr;
        EXPECT_TRUE(exchanged);
        EXPECT_EQ(folderSyncs, 1);
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(ReadBytes(File(false)), kSaved);
        // Left: the file read at its hidden name, and the ledger that names it; the next start
        // removes them, and says nothing.
        EXPECT_EQ(Others(false).size(), 2u);
        SettingsFiles next(Config().string());
        EXPECT_EQ(next.Get("Orvendal", "Item", "Step", "-"), "4");
        EXPECT_EQ(next.TakeWarning(), "");
        EXPECT_EQ(Others(false), std::set<std::string>{});
        EXPECT_FALSE(fs::exists(Kept(false)));
    }
}

// An editor's save renamed in at the instant of the exchange comes out of it; the swap back that would
// put it under its name again fails: the settings file holds the program's new text, the editor's save
// is kept beside it, and the save says where, for a file in the settings folder and one a link leads to.
TEST_F(SettingsExchangeTest, ASwapBackThatFailsKeepsTheEditorsSaveBesideAndSaysWhere) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.what);
        Make(shape.link, kRead);
        const fs::path file = File(shape.link);
        SettingsFiles files(Config().string());
        files.Get("Orvendal", "Item", "Step", "-");
        files.Save("Orvendal", "Item", "Step", "4");
        int exchanges = 0;
        act = [&](const FileCallAsked& asked) {
            if (!IsExchange(asked)) return 0;
            if (++exchanges == 1) Editor{}.RenameIn(file, kTyped);
            return exchanges == 2 ? EIO : 0;
        };
        std::string said;
        {
            const testing::ScopedFileCallHook hook(Act);
            said = files.Flush(Retell::Yes);
        }
        act = nullptr;
        EXPECT_EQ(exchanges, 2);
        const std::string linkTo = shape.link ? "it is a link to " + file.string() + ", and " : "";
        EXPECT_EQ(said, "The preferences were saved to\n" + (Config() / "Orvendal.ini").string() + "\nbut " + linkTo +
                            "another program saved it at the instant Orvendal put its new text in place, and what "
                            "that program saved is kept in " + Kept(shape.link).string() + ".");
        EXPECT_EQ(ReadBytes(file), kSaved);
        EXPECT_EQ(ReadBytes(Kept(shape.link)), kTyped);
        EXPECT_EQ(Others(shape.link), std::set<std::string>{});
    }
}

// What another program wrote into the file read as the save removed it is copied to be kept beside
// the settings file, written down first; a kill before the copy takes its name leaves it to recovery.
// A report into that folder first leaves it to the start, which gives it its name and says where.
TEST_F(SettingsExchangeTest, ACopyAKillLeftToBeKeptBesideIsNamedAndToldByTheStartAfterAReport) {
    for (const Shape& shape : kShapes) {
        Make(shape.link, kRead);
        const fs::path file = File(shape.link);
        Editor editor;
        bool exchanged = false;
        ASSERT_TRUE(SaveKilled([&](const FileCallAsked& asked) {
            // No leases here: the file read goes, and is read once more after.
            if (asked.call == FileCall::Lease) return EINVAL;
            if (IsExchange(asked) && !exchanged) {
                exchanged = true;
                editor.Open(file);
            }
            if (IsHiddenUnlink(asked)) editor.Write("; typed\n");
            if (asked.call == FileCall::Rename && asked.to.ends_with(".not-saved-over")) ::_exit(9);
            return 0;
        })) << shape.what;
        RecoverReportDebris(Folder(shape.link).string());
        EXPECT_FALSE(fs::exists(Kept(shape.link))) << shape.what;
        SettingsFiles next(Config().string());
        next.Get("Orvendal", "Item", "Step", "-");
        const std::string warning = next.TakeWarning();
        EXPECT_EQ(ReadBytes(file), kSaved) << shape.what;
        EXPECT_EQ(ReadBytes(Kept(shape.link)), std::string(kRead) + "; typed\n") << shape.what;
        EXPECT_NE(warning.find(Kept(shape.link).string()), std::string::npos) << shape.what << ": " << warning;
        EXPECT_EQ(Others(shape.link), std::set<std::string>{}) << shape.what;
    }
}

}  // namespace
}  // namespace orv
