// Reset All Preferences acts on the settings file as it is when the user asks for it, not as the
// start found it: a file that reads now is reset as any readable file is (the program's keys go, the
// user's lines stay, nothing is moved aside); one that still cannot be read goes aside, told with why
// it cannot be read now; and a file put in its place between the set-aside and the save is merged
// with the program's keys, never written over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/file_calls.h"
#include "platform/settings_files.h"
#include "platform/testing/scoped_seams.h"
#include "support/folder_files.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::Names;
using testing::ReadBytes;
using testing::WriteBytes;

// The user's own file: a comment, a key of the program's (Step) and one of the user's (Mine).
const std::string kGood = "; the user's note\n[Item]\nStep=9\nMine=1\n";
// It, reset: the program's key gone, the rest as the user wrote it.
const std::string kGoodReset = "; the user's note\n[Item]\nMine=1\n";
const std::string kUtf16("\xFF\xFE[\0I\0]\0\n\0", 10);

// What stands at the settings file's name, made by a test.
using Make = std::function<void(const fs::path& file)>;
void AFolder(const fs::path& file) { fs::create_directories(file / "inside"); }
void Utf16(const fs::path& file) { WriteBytes(file, kUtf16); }
void Good(const fs::path& file) { WriteBytes(file, kGood); }
void Nothing(const fs::path&) {}

// The settings file's open is refused, as a file of mode 000 is to anyone but root.
int Denied(const FileCallAsked& asked) {
    return asked.call == FileCall::Open && std::string_view(asked.name).ends_with("Orvendal.ini") ? EACCES : 0;
}

// What was there before the change, gone (a folder, a file).
void Clear(const fs::path& file) { fs::remove_all(file); }

TEST(SettingsReset, ResetAllActsOnTheFileAsItIsNow) {
    const testing::ScratchFolder scratch("orv_settings_reset_now_");
    const fs::path file = scratch / "Orvendal.ini";
    const struct Case {
        const char* what;
        Make atStart;
        bool deniedAtStart;
        Make atReset;  // after Clear
        bool deniedAtReset;
        const char* startSaid;  // as the start said why it was not read
        const char* asideWhy;   // "": nothing set aside, the file is reset where it is
        const char* after;      // the file after the save (nullptr: the defaults, written anew)
    } cases[] = {
        {"a folder, then a good file", AFolder, false, Good, false, "is not a regular file but a folder", "",
         kGoodReset.c_str()},
        {"UTF-16, then a good file", Utf16, false, Good, false, "is written in UTF-16", "", kGoodReset.c_str()},
        {"permission denied, then a good file", Good, true, Good, false, "cannot be read (Permission denied)", "",
         kGoodReset.c_str()},
        {"a folder, then nothing", AFolder, false, Nothing, false, "is not a regular file but a folder", "", nullptr},
        {"a folder, then UTF-16", AFolder, false, Utf16, false, "is not a regular file but a folder",
         "is written in UTF-16, not in the UTF-8 text Orvendal reads", nullptr},
        {"UTF-16, then a folder", Utf16, false, AFolder, false, "is written in UTF-16",
         "is not a regular file but a folder", nullptr},
        {"a folder, then permission denied", AFolder, false, Good, true, "is not a regular file but a folder",
         "cannot be read (Permission denied)", nullptr},
        {"a folder, then a file with a NUL", AFolder, false,
         [](const fs::path& f) { WriteBytes(f, std::string("[Item]\nStep=1\0\n", 15)); }, false,
         "is not a regular file but a folder", "is not the UTF-8 text Orvendal reads: it holds a NUL byte", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(scratch.path());
        fs::create_directories(scratch.path());
        c.atStart(file);
        SettingsFiles files(scratch.path().string());
        {
            const testing::ScopedFileCallHook denied(c.deniedAtStart ? Denied : nullptr);
            EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "-");
        }
        EXPECT_NE(files.TakeWarning().find(file.string() + "\n" + c.startSaid), std::string::npos);
        files.Save("Orvendal", "Item", "Step", "4");
        // The user changes the file, then asks for Reset All: set aside, the program's keys erased,
        // saved.
        Clear(file);
        c.atReset(file);
        const std::set<std::string> before = Names(scratch.path());
        SettingsAside aside;
        {
            const testing::ScopedFileCallHook denied(c.deniedAtReset ? Denied : nullptr);
            aside = files.SetAside("Orvendal", AsideReason::Unreadable);
        }
        EXPECT_EQ(aside.problem, "");
        files.Delete("Orvendal", "Item", "Step");
        EXPECT_EQ(files.Flush(Retell::Yes), "");
        if (*c.asideWhy == '\0') {
            EXPECT_EQ(aside.from, "");
            EXPECT_EQ(Names(scratch.path()), std::set<std::string>{"Orvendal.ini"});
        } else {
            EXPECT_EQ(aside.why, c.asideWhy);
            EXPECT_EQ(aside.from, file.string());
            EXPECT_EQ(aside.to, file.string() + ".unreadable");
            EXPECT_EQ(Names(scratch.path()), (std::set<std::string>{"Orvendal.ini", "Orvendal.ini.unreadable"}));
        }
        ASSERT_TRUE(fs::is_regular_file(file));
        if (c.after) {
            EXPECT_EQ(ReadBytes(file), c.after);
        } else {
            EXPECT_EQ(ReadBytes(file).find("Step="), std::string::npos) << ReadBytes(file);
        }
        // Read again, it is read without a word.
        SettingsFiles again(scratch.path().string());
        EXPECT_EQ(again.Get("Orvendal", "Item", "Step", "-"), "-");
        EXPECT_EQ(again.TakeWarning(), "");
    }
}

// The user puts a file back at the settings file's name after Reset All moved the unreadable one
// aside and before it saves (the good file, or the one set aside, mended): the save merges the
// program's keys onto it, and every line of the user's stays.
TEST(SettingsReset, AFilePutBackBetweenResetAllsSetAsideAndItsSaveIsMerged) {
    const testing::ScratchFolder scratch("orv_settings_reset_between_");
    const fs::path file = scratch / "Orvendal.ini";
    for (const Make& atStart : {Make(AFolder), Make(Utf16)}) {
        fs::remove_all(scratch.path());
        fs::create_directories(scratch.path());
        atStart(file);
        SettingsFiles files(scratch.path().string());
        EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "-");
        const SettingsAside aside = files.SetAside("Orvendal", AsideReason::Unreadable);
        ASSERT_EQ(aside.to, file.string() + ".unreadable");
        Good(file);
        files.Delete("Orvendal", "Item", "Step");
        files.Save("Orvendal", "Item", "Other", "2");
        EXPECT_EQ(files.Flush(Retell::Yes), "");
        EXPECT_EQ(ReadBytes(file), "; the user's note\n[Item]\nMine=1\nOther=2\n");
        EXPECT_TRUE(fs::exists(aside.to));
    }
}

// An editor that saves a good file in the place of the unreadable one at the very instant Reset All
// moves it aside (between Reset All's look and its move): the good file is not kept aside as the
// unreadable one; it goes back under its name and is reset there, and nothing is said of an aside.
fs::path editorSavesAt;
int EditorSavesAtTheMove(const FileCallAsked& asked) {
    if (asked.call == FileCall::Rename && asked.name == "Orvendal.ini" &&
        std::string_view(asked.to).starts_with("Orvendal.ini.unreadable") && !editorSavesAt.empty()) {
        fs::remove_all(editorSavesAt);
        Good(editorSavesAt);
        editorSavesAt.clear();
    }
    return 0;
}

TEST(SettingsReset, AFileSavedInItsPlaceAsResetAllMovesItAsideGoesBackAndIsReset) {
    const testing::ScratchFolder scratch("orv_settings_reset_race_");
    const fs::path file = scratch / "Orvendal.ini";
    AFolder(file);
    SettingsFiles files(scratch.path().string());
    EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "-");
    SettingsAside aside;
    {
        editorSavesAt = file;
        const testing::ScopedFileCallHook editor(EditorSavesAtTheMove);
        aside = files.SetAside("Orvendal", AsideReason::Unreadable);
    }
    EXPECT_TRUE(editorSavesAt.empty()) << "the editor did not save";
    EXPECT_EQ(aside.from, "");
    files.Delete("Orvendal", "Item", "Step");
    EXPECT_EQ(files.Flush(Retell::Yes), "");
    EXPECT_EQ(Names(scratch.path()), std::set<std::string>{"Orvendal.ini"});
    EXPECT_EQ(ReadBytes(file), kGoodReset);
}

// The user removes the unreadable file at one instant of Reset All, each file call of its set-aside in
// turn (looked at, opened, read, moved aside): what Reset All and its save say is true of what is
// there. A file gone before its move has nothing to be moved aside, nor anything kept as it is: the
// defaults are saved in its place and nothing is told. One moved aside before it went is told as
// moved, and is there.
struct RemovedAt {
    size_t call = 0;  // the call at which the file goes, from 1; 0 none
    size_t calls = 0;
    fs::path file;
};
RemovedAt removedAt;
int RemoveAtTheChosenCall(const FileCallAsked&) {
    if (++removedAt.calls == removedAt.call) fs::remove_all(removedAt.file);
    return 0;
}

TEST(SettingsReset, AFileRemovedAtAnyInstantOfResetAllIsToldAsItIs) {
    const testing::ScratchFolder scratch("orv_settings_reset_removed_");
    const fs::path file = scratch / "Orvendal.ini";
    const struct {
        const char* what;
        Make make;
    } kinds[] = {{"a folder", AFolder}, {"UTF-16", Utf16}};
    for (const auto& unreadable : kinds) {
        size_t calls = 0;
        for (size_t at = 0; at <= calls; ++at) {
            SCOPED_TRACE(std::string(unreadable.what) + ", removed at call " + std::to_string(at));
            fs::remove_all(scratch.path());
            fs::create_directories(scratch.path());
            unreadable.make(file);
            SettingsFiles files(scratch.path().string());
            EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "-");
            files.TakeWarning();
            SettingsAside aside;
            {
                removedAt = RemovedAt{at, 0, file};
                const testing::ScopedFileCallHook removing(RemoveAtTheChosenCall);
                aside = files.SetAside("Orvendal", AsideReason::Unreadable);
                if (at == 0) calls = removedAt.calls;
            }
            files.Delete("Orvendal", "Item", "Step");
            files.Save("Orvendal", "Item", "Other", "2");
            EXPECT_EQ(files.Flush(Retell::Yes), "");
            EXPECT_EQ(aside.problem, "");
            if (aside.from.empty()) {
                EXPECT_EQ(Names(scratch.path()), std::set<std::string>{"Orvendal.ini"});
            } else {
                EXPECT_EQ(aside.to, file.string() + ".unreadable");
                EXPECT_TRUE(fs::exists(fs::symlink_status(aside.to)));
            }
            EXPECT_EQ(ReadBytes(file), "[Item]\nOther=2\n");
        }
        EXPECT_GT(calls, 2u);
    }
}

// The reset after a start that did not finish keeps a copy of the preferences aside: of the file as it
// is at the reset, a line the user added since the start read it included, without the start-up
// marker; and the file keeps that line.
TEST(SettingsReset, TheCopyKeptAfterAnUnfinishedStartIsOfTheFileAsItIsNow) {
    const testing::ScratchFolder scratch("orv_settings_reset_copy_");
    const fs::path file = scratch / "Orvendal.ini";
    WriteBytes(file, "[Prog]\nLaunch=\n\n[Item]\nStep=3\n; mine\n");
    SettingsFiles files(scratch.path().string());
    EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3");
    WriteBytes(file, "[Prog]\nLaunch=\n\n[Item]\nStep=3\n; mine\nExtra=7\n");
    files.Delete("Orvendal", "Prog", "Launch");
    const SettingsAside aside = files.SetAside("Orvendal", AsideReason::UnfinishedStart);
    EXPECT_EQ(aside.problem, "");
    EXPECT_EQ(aside.to, file.string() + ".unfinished-start");
    EXPECT_EQ(ReadBytes(aside.to), "[Prog]\n\n[Item]\nStep=3\n; mine\nExtra=7\n");
    files.Delete("Orvendal", "Item", "Step");
    files.Save("Orvendal", "Prog", "Launch", "");
    EXPECT_EQ(files.Flush(Retell::Yes), "");
    EXPECT_EQ(ReadBytes(file), "[Prog]\nLaunch=\n\n[Item]\n; mine\nExtra=7\n");
}

}  // namespace
}  // namespace orv
