// A save takes the settings file as it is at the save, not as the program read it: what the user
// typed into it while the program ran stays, line for line, and only the program's own keys (those it
// set or erased since it last read or wrote the file) go onto it, each with the program's value, as a
// write of that one key would. An editor's save that lands while the save writes its new text is not
// written over: the save looks at the file again just before its new text takes the file's place, and
// merges again from what it finds, a bounded number of times, then says it gave up.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/file_calls.h"
#include "platform/settings_files.h"
#include "platform/settings_save.h"
#include "platform/settings_text.h"
#include "platform/testing/scoped_seams.h"
#include "support/folder_files.h"
#include "support/scratch_folder.h"
#include "support/settings_shapes.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::Names;
using testing::ReadBytes;
using testing::WriteBytes;

constexpr const char* kRead = "; mine\n[Item]\nStep=3\n\n[Color]\nLBC=1\n";

// What a session of the program does between its read and its save: Step written with the value it
// read, RD new, ABC erased (it is not in the file the program read).
void ProgramsChanges(SettingsFiles& files) {
    files.Save("Orvendal", "Item", "Step", "3");
    files.Save("Orvendal", "Item", "RD", "5");
    files.Delete("Orvendal", "Color", "ABC");
}

// Where the settings file lies: in the settings folder, a link there to a file in another folder, or
// a file with a second name there (saved in place).
enum class Kind { Plain, Link, HardLink };
struct Shape {
    const char* what;
    Kind kind;
};
constexpr Shape kShapes[] = {
    {"plain file", Kind::Plain},
    {"link to a file in another folder", Kind::Link},
    {"file with a second name", Kind::HardLink},
};

class SettingsMergeTest : public ::testing::Test {
protected:
    fs::path Config() const { return scratch_ / "config"; }
    fs::path Dotfiles() const { return scratch_ / "dotfiles"; }
    // The file that holds the text.
    fs::path File(Kind kind) const {
        return kind == Kind::Link ? Dotfiles() / "orvendal.ini" : Config() / "Orvendal.ini";
    }
    void Make(Kind kind, const std::string& text) {
        fs::remove_all(scratch_.path());
        fs::create_directories(Config());
        fs::create_directories(Dotfiles());
        WriteBytes(File(kind), text);
        if (kind == Kind::Link) fs::create_symlink("../dotfiles/orvendal.ini", Config() / "Orvendal.ini");
        if (kind == Kind::HardLink) fs::create_hard_link(File(kind), Dotfiles() / "other.ini");
    }
    // Only the files the shape made are left in the two folders: nothing hidden of a save.
    void ExpectNothingElse(Kind kind, const std::string& what) {
        std::set<std::string> names = Names(Config());
        names.merge(Names(Dotfiles()));
        std::set<std::string> expected = {"Orvendal.ini"};
        if (kind == Kind::Link) expected.insert("orvendal.ini");
        if (kind == Kind::HardLink) expected.insert("other.ini");
        EXPECT_EQ(names, expected) << what;
    }
    testing::ScratchFolder scratch_{"orv_settings_merge_"};
};

// What an editor does to the file: writes Text in place (the same file), or a new file that it
// renames over the file's name, as most editors save.
void EditorSaves(const fs::path& file, const std::string& text, bool renamedIn) {
    if (!renamedIn) {
        WriteBytes(file, text);
        return;
    }
    const fs::path temp = file.parent_path() / (file.filename().string() + "~editor");
    WriteBytes(temp, text);
    fs::rename(temp, file);
}

// The user's edits made while the program runs, in place or by an editor's rename, meet the
// program's own keys at its save: every line the user typed stays byte for byte, a key of the
// program's the user changed gets the program's value (Step, read as 3 and written as 3), a key the
// program erases goes though the user typed it meanwhile (ABC). A second save of the same session
// keeps them too, and the next start reads both the user's lines and the program's values.
TEST_F(SettingsMergeTest, ASaveTakesTheFileAsItIsNowWithTheProgramsKeysOnIt) {
    struct Case {
        const char* what;
        std::string typed;  // the file as the user leaves it ("" with Removed)
        bool renamedIn;
        bool removed;
        std::string saved;  // the file after the save
    };
    const Case cases[] = {
        {"a section and a comment appended", std::string(kRead) + "[Mine]\nnote=typed\n; typed too\n", false, false,
         "; mine\n[Item]\nStep=3\nRD=5\n\n[Color]\nLBC=1\n[Mine]\nnote=typed\n; typed too\n"},
        {"the program's keys changed, one it erases added",
         "; mine\n[Item]\nStep=9\nRD=8 ; my note\n\n[Color]\nLBC=7\nABC=255\n", false, false,
         "; mine\n[Item]\nStep=3\nRD=5 ; my note\n\n[Color]\nLBC=7\n"},
        {"a comment on top, renamed in", std::string("; on top\n") + kRead, true, false,
         "; on top\n; mine\n[Item]\nStep=3\nRD=5\n\n[Color]\nLBC=1\n"},
        {"written again with CR LF line ends", "; mine\r\n[Item]\r\nStep=3\r\n\r\n[Color]\r\nLBC=1\r\n", true, false,
         "; mine\r\n[Item]\r\nStep=3\r\nRD=5\r\n\r\n[Color]\r\nLBC=1\r\n"},
        // Gone: the program's keys of this save are all there is to write.
        {"removed", "", false, true, "[Item]\nRD=5\nStep=3\n"},
    };
    for (const Shape& shape : kShapes) {
        for (const Case& c : cases) {
            // A link that leads to no file is not saved through (it says so): not this test's case.
            if (c.removed && shape.kind == Kind::Link) continue;
            const std::string what = std::string(shape.what) + ", " + c.what;
            Make(shape.kind, kRead);
            {
                SettingsFiles files(Config().string());
                ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3") << what;
                ProgramsChanges(files);
                if (c.removed)
                    fs::remove(File(shape.kind));
                else
                    EditorSaves(File(shape.kind), c.typed, c.renamedIn);
                EXPECT_EQ(files.Flush(Retell::Yes), "") << what;
                EXPECT_EQ(ReadBytes(File(shape.kind)), c.saved) << what;
                // The session goes on: its next save starts from the text it wrote.
                files.Save("Orvendal", "Item", "Step", "4");
                EXPECT_EQ(files.Flush(Retell::Yes), "") << what;
                std::string again = c.saved;
                again.replace(again.find("Step=3"), 6, "Step=4");
                EXPECT_EQ(ReadBytes(File(shape.kind)), again) << what;
            }
            EXPECT_EQ(fs::is_symlink(Config() / "Orvendal.ini"), shape.kind == Kind::Link) << what;
            SettingsFiles next(Config().string());
            EXPECT_EQ(next.Get("Orvendal", "Item", "Step", "-"), "4") << what;
            EXPECT_EQ(next.Get("Orvendal", "Item", "RD", "-"), "5") << what;
            EXPECT_EQ(next.Get("Orvendal", "Color", "ABC", "-"), "-") << what;
            EXPECT_EQ(next.TakeWarning(), "") << what;
        }
    }
}

// Whatever shape the user gives the file meanwhile (see support/settings_shapes.h: long names,
// sections never closed, quotes left open, lines run on, escapes, bytes that are not UTF-8), the save
// puts the program's keys onto it and the next start reads every value the user's text gives, with
// the program's keys as the program set and erased them.
TEST_F(SettingsMergeTest, EveryShapeOfAFileTypedMeanwhileKeepsItsValues) {
    for (const testing::SettingsShape& shape : testing::kSettingsShapes) {
        const std::string typed = shape.make(16 << 10);
        Make(Kind::Plain, kRead);
        {
            SettingsFiles files(Config().string());
            ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3") << shape.name;
            ProgramsChanges(files);
            WriteBytes(File(Kind::Plain), typed);
            EXPECT_EQ(files.Flush(Retell::Yes), "") << shape.name;
        }
        SettingsValues expected = SettingsText(typed).values();
        expected["Item"]["Step"] = "3";
        expected["Item"]["RD"] = "5";
        expected["Color"].erase("ABC");
        std::erase_if(expected, [](const auto& section) { return section.second.empty(); });
        EXPECT_EQ(SettingsText(ReadBytes(File(Kind::Plain))).values(), expected) << shape.name;
        SettingsFiles next(Config().string());
        EXPECT_EQ(next.Get("Orvendal", "Item", "RD", "-"), "5") << shape.name;
        EXPECT_EQ(next.TakeWarning(), "") << shape.name;
    }
}

// ---- An editor's save during the program's save ---------------------------------------------------

// The editor the hook below runs: at the first call of the kind Kind that the save makes after it
// has read the file (the new text being written, or made durable: what takes the longest), as many
// times as Times says (each time the save tries again).
struct Editor {
    FileCall at = FileCall::Write;
    int times = 1;
    std::function<void(int time)> save;  // the editor's save, the Time-th (from 1)
    bool read = false;                   // the save has read since the editor last saved
    int saved = 0;
};
Editor* editor = nullptr;

int EditorBetweenReadAndRename(const FileCallAsked& asked) {
    if (asked.call == FileCall::Read) editor->read = true;
    if (asked.call == editor->at && editor->read && editor->saved < editor->times) {
        editor->read = false;
        editor->save(++editor->saved);
    }
    return 0;
}

class EditorAtWork {
public:
    explicit EditorAtWork(Editor& e) { editor = &e; }
    ~EditorAtWork() { editor = nullptr; }
    EditorAtWork(const EditorAtWork&) = delete;
    EditorAtWork& operator=(const EditorAtWork&) = delete;

private:
    const testing::ScopedFileCallHook hook_{EditorBetweenReadAndRename};
};

// Text in UTF-16 LE with its byte-order mark (the ASCII text given).
std::string Utf16(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (const char c : ascii) out += std::string{c, '\0'};
    return out;
}

// An editor's save that lands after the save read the file, while it writes its new text or makes
// it durable, is found just before the new text would take the file's place: a text the program
// reads is read again and the program's keys go onto it (every line of the editor's stays), one it
// does not read is kept byte for byte and the save says why; an edit that keeps the file's size and
// puts its time of change back is found by its bytes. So for a plain file, one reached through a
// link and one with two names (written in place), and for an editor that writes in place or
// renames its file in.
TEST_F(SettingsMergeTest, AnEditorsSaveDuringTheSaveIsMergedNeverWrittenOver) {
    const std::string merged = "; mine\n[Item]\nStep=3\nRD=5\n\n[Color]\nLBC=1\n";
    struct Case {
        const char* what;
        std::string typed;
        bool renamedIn;
        bool timePutBack;
        std::string saved;  // "": the editor's text stays as it is
        std::string why;    // why it is kept ("" when merged)
    };
    const Case cases[] = {
        {"a section appended", std::string(kRead) + "[Mine]\nnote=typed\n", false, false, merged + "[Mine]\nnote=typed\n",
         ""},
        {"the same size, its time put back", "; MINE\n[Item]\nStep=3\n\n[Color]\nLBC=1\n", false, true,
         "; MINE\n[Item]\nStep=3\nRD=5\n\n[Color]\nLBC=1\n", ""},
        {"a comment on top, renamed in", std::string("; on top\n") + kRead, true, false, "; on top\n" + merged, ""},
        {"UTF-16, renamed in", Utf16(kRead), true, false, "", "is written in UTF-16, not in the UTF-8 text Orvendal reads"},
        {"a NUL in a comment", std::string(kRead) + std::string("; a\0b\n", 6), false, false, "",
         "is not the UTF-8 text Orvendal reads: it holds a NUL byte"},
    };
    for (const Shape& shape : kShapes) {
        for (const FileCall at : {FileCall::Write, FileCall::Sync}) {
            for (const Case& c : cases) {
                const std::string what = std::string(shape.what) + ", at the " + FileCallName(at) + ", " + c.what;
                Make(shape.kind, kRead);
                const fs::path file = File(shape.kind);
                SettingsFiles files(Config().string());
                ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3") << what;
                ProgramsChanges(files);
                Editor e;
                e.at = at;
                e.save = [&](int) {
                    struct stat before {};
                    ::stat(file.c_str(), &before);
                    EditorSaves(file, c.typed, c.renamedIn);
                    if (c.timePutBack) {
                        const struct timespec times[2] = {before.st_atim, before.st_mtim};
                        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
                    }
                };
                std::string said;
                {
                    const EditorAtWork working(e);
                    said = files.Flush(Retell::Yes);
                }
                EXPECT_EQ(e.saved, 1) << what;
                if (c.why.empty()) {
                    EXPECT_EQ(said, "") << what;
                    EXPECT_EQ(ReadBytes(file), c.saved) << what;
                } else {
                    EXPECT_EQ(said, kNotSavedOpening + (Config() / "Orvendal.ini").string() + "\n(" +
                                        (shape.kind == Kind::Link ? "it is a link to " + fs::canonical(file).string() + ", and " : "") +
                                        "it was changed since the start and now " + c.why + ", so it is kept as it is).")
                        << what;
                    EXPECT_EQ(ReadBytes(file), c.typed) << what;
                }
                // Renamed in, the file has one name: the other keeps the text it had.
                if (shape.kind == Kind::HardLink) {
                    EXPECT_EQ(ReadBytes(Dotfiles() / "other.ini"), c.renamedIn ? kRead : ReadBytes(file)) << what;
                }
                ExpectNothingElse(shape.kind, what);
            }
        }
    }
}

// ---- An editor's save at the very instant the new text takes the file's place ----------------------

// Whether the file system is to be taken as one that cannot exchange two names (as some cannot).
bool noExchange = false;

int EditorAtTheRename(const FileCallAsked& asked) {
    if (noExchange && asked.call == FileCall::Rename && (asked.flags & RENAME_EXCHANGE) != 0) return EINVAL;
    return EditorBetweenReadAndRename(asked);
}

// An editor's save (renamed in or written in place), or the user's removal of the file, that lands
// after the save's last look and before its new file takes the name (the rename held up just there):
// the file that comes out is found not to be the one read and goes back under its name, and the
// save merges again onto it; a file removed is not brought back, its lines with it. Each time, for a
// plain file and one reached through a link. A save in place is looked at just before it writes, so
// the rename of its kept text is no such instant. A file system that cannot exchange two names is
// saved over by a rename as before.
TEST_F(SettingsMergeTest, AnEditorsSaveAtTheInstantOfTheRenameIsKept) {
    const std::string merged = "; mine\n[Item]\nStep=3\nRD=5\n\n[Color]\nLBC=1\n";
    struct Case {
        const char* what;
        std::string typed;  // "": the file removed
        bool renamedIn;
        bool exchange;      // the file system exchanges two names
        std::string saved;
    };
    const Case cases[] = {
        {"a section appended, renamed in", std::string(kRead) + "[Mine]\nnote=typed\n", true, true,
         merged + "[Mine]\nnote=typed\n"},
        {"a comment on top, written in place", std::string("; on top\n") + kRead, false, true, "; on top\n" + merged},
        {"the same bytes, renamed in", kRead, true, true, merged},
        {"removed", "", false, true, "[Item]\nRD=5\nStep=3\n"},
        {"no editor, no exchange", "", false, false, merged},
    };
    for (const Shape& shape : kShapes) {
        for (const Case& c : cases) {
            const bool removed = c.typed.empty() && c.exchange;
            if (removed && shape.kind == Kind::Link) continue;  // a link that leads to no file is not saved through
            const std::string what = std::string(shape.what) + ", " + c.what;
            Make(shape.kind, kRead);
            const fs::path file = File(shape.kind);
            SettingsFiles files(Config().string());
            ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3") << what;
            ProgramsChanges(files);
            Editor e;
            e.at = FileCall::Rename;
            e.times = c.exchange ? 1 : 0;
            e.save = [&](int) {
                if (removed)
                    fs::remove(file);
                else
                    EditorSaves(file, c.typed, c.renamedIn);
            };
            std::string said;
            {
                editor = &e;
                noExchange = !c.exchange;
                const testing::ScopedFileCallHook hook(EditorAtTheRename);
                said = files.Flush(Retell::Yes);
                editor = nullptr;
                noExchange = false;
            }
            EXPECT_EQ(e.saved, e.times) << what;
            EXPECT_EQ(said, "") << what;
            EXPECT_EQ(ReadBytes(file), c.saved) << what;
            ExpectNothingElse(shape.kind, what);
        }
    }
}

// A file with two names, saved in place, that another program holding it open writes into at the
// same instant (its shorter text written as the save cuts the file to its length, which leaves NUL
// bytes in the file). Held open so, the file gets no lease from the kernel: the save reads the file
// back, finds other bytes than it wrote, says so and where its new text is kept, and never says the
// preferences were saved.
TEST_F(SettingsMergeTest, ASaveInPlaceThatReadsBackOtherBytesSaysSoAndKeepsItsText) {
    Make(Kind::HardLink, std::string(kRead) + "ABC=255\n");
    const fs::path file = File(Kind::HardLink);
    SettingsFiles files(Config().string());
    ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3");
    ProgramsChanges(files);
    const int held = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    Editor e;
    e.at = FileCall::Truncate;
    e.save = [&](int) {
        ASSERT_EQ(::ftruncate(held, 0), 0);
        ASSERT_EQ(::pwrite(held, "[Mine]\n", 7, 0), 7);
    };
    std::string said;
    {
        const EditorAtWork working(e);
        said = files.Flush(Retell::Yes);
    }
    ::close(held);
    EXPECT_EQ(e.saved, 1);
    const fs::path aside = Config() / "Orvendal.ini.unfinished-save";
    EXPECT_EQ(said, kNotSavedOpening + (Config() / "Orvendal.ini").string() +
                        "\n(another program wrote into it while Orvendal wrote into it in place, so it is kept as it is "
                        "now: Orvendal's new text is no longer whole in it; Orvendal's new text is kept in " +
                        aside.string() + ").");
    EXPECT_EQ(ReadBytes(aside), "; mine\n[Item]\nStep=3\nRD=5\n\n[Color]\nLBC=1\n");
    EXPECT_EQ(ReadBytes(file).substr(0, 7), "[Mine]\n");
    EXPECT_NE(ReadBytes(file).find('\0'), std::string::npos);
    std::set<std::string> names = Names(Config());
    EXPECT_EQ(names, (std::set<std::string>{"Orvendal.ini", "Orvendal.ini.unfinished-save"}));
}

// An editor that saves the file again each time the save is about to replace it: the save tries a
// bounded number of times (counted here, not timed), then leaves the file as the editor left it, every
// line of it, and says so; nothing of the save is left beside the file. The program's changes are kept:
// the next save, with the editor gone, puts them onto the editor's text.
TEST_F(SettingsMergeTest, ASaveThatMeetsAnEditorAtEveryTryGivesUpAndSaysSo) {
    for (const Shape& shape : kShapes) {
        const std::string what = shape.what;
        Make(shape.kind, kRead);
        const fs::path file = File(shape.kind);
        SettingsFiles files(Config().string());
        ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3") << what;
        ProgramsChanges(files);
        Editor e;
        e.times = 1000;
        std::string typed = kRead;
        e.save = [&](int time) {
            typed += "; typed " + std::to_string(time) + "\n";
            WriteBytes(file, typed);
        };
        std::string said;
        {
            const EditorAtWork working(e);
            said = files.Flush(Retell::Yes);
        }
        EXPECT_EQ(e.saved, kSettingsSaveTries) << what;
        EXPECT_EQ(said, kNotSavedOpening + (Config() / "Orvendal.ini").string() + "\n(" +
                            (shape.kind == Kind::Link ? "it is a link to " + fs::canonical(file).string() + ", and " : "") +
                            "another program saved it each of the " + std::to_string(kSettingsSaveTries) +
                            " times Orvendal was about to save it, so it is kept as that program left it).")
            << what;
        EXPECT_EQ(ReadBytes(file), typed) << what;
        ExpectNothingElse(shape.kind, what);

        EXPECT_EQ(files.Flush(Retell::Yes), "") << what;
        std::string saved = typed;
        saved.replace(saved.find("Step=3\n"), 7, "Step=3\nRD=5\n");
        EXPECT_EQ(ReadBytes(file), saved) << what;
        ExpectNothingElse(shape.kind, what);
    }
}

// A first save, with no settings file there yet: a file an editor saves at the name at the very
// instant the save's new file is to take it (after the save's last look) is never replaced; the save
// merges the program's keys onto it, and every line of the editor's stays.
bool firstSaveMet = false;
fs::path firstSaveFile;
int EditorAtTheFirstSavesRename(const FileCallAsked& asked) {
    if (!firstSaveMet && asked.call == FileCall::Rename && asked.to == firstSaveFile.filename().string()) {
        firstSaveMet = true;
        EditorSaves(firstSaveFile, "; typed\n[Mine]\nnote=typed\n", true);
    }
    return 0;
}

TEST_F(SettingsMergeTest, AFirstSaveNeverReplacesAFileSavedAtTheInstantItTakesTheName) {
    fs::remove_all(scratch_.path());
    fs::create_directories(Config());
    firstSaveFile = Config() / "Orvendal.ini";
    firstSaveMet = false;
    SettingsFiles files(Config().string());
    ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "-");
    files.Save("Orvendal", "Item", "Step", "4");
    std::string said;
    {
        const testing::ScopedFileCallHook hook(EditorAtTheFirstSavesRename);
        said = files.Flush(Retell::Yes);
    }
    EXPECT_TRUE(firstSaveMet);
    EXPECT_EQ(said, "");
    EXPECT_EQ(ReadBytes(firstSaveFile), "; typed\n[Mine]\nnote=typed\n\n[Item]\nStep=4\n");
    SettingsFiles next(Config().string());
    EXPECT_EQ(next.Get("Orvendal", "Item", "Step", "-"), "4");
    EXPECT_EQ(next.Get("Orvendal", "Mine", "note", "-"), "typed");
}

}  // namespace
}  // namespace orv
