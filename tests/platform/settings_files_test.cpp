// The settings files and what stands in their place: a link to something that is not a settings
// file is never followed into by Reset All (the link itself goes aside); a file with several
// names stays one file and keeps its mode when saved; a save in place cut off half-way is finished
// by the next read.
#include "platform/settings_files.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <optional>

#include "platform/file_calls.h"
#include "platform/testing/scoped_seams.h"
#include "support/cut_off_saves.h"
#include "support/drop_box.h"
#include "support/ledgers.h"
#include "support/lock_holder.h"
#include "support/folder_files.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using testing::EarlierSaveName;
using testing::Names;
using testing::ReadBytes;
using testing::SaveKilledAt;
using testing::StatOf;
using testing::WriteBytes;

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Orvendal.ini a link to something that is not a settings file: not read, told with where the link
// leads, never saved over; Reset All moves the link itself aside and writes a settings file in its
// place, and what it led to stays as it was. A link to a regular file that cannot be read has that
// file moved aside beside it, and the link stays, leading to the new file.
TEST(SettingsFiles, ResetAllMovesALinkToWhatIsNotASettingsFileAsideItself) {
    const orv::testing::ScratchFolder scratch("orv_settings_links_");
    struct Case {
        const char* what;
        std::function<void(const fs::path& elsewhere)> make;
        const char* link;     // the text of the link Orvendal.ini, from the settings folder
        const char* target;   // what it leads to, in the folder "elsewhere"
        const char* said;     // how the start says what it leads to
        bool regular;         // the target is a regular file (moved aside itself)
    };
    const Case cases[] = {
        {"folder", [](const fs::path& e) { fs::create_directories(e / "Documents"); WriteBytes(e / "Documents" / "mine.txt", "x"); },
         "../elsewhere/Documents", "Documents", "which is not a regular file but a folder", false},
        {"pipe", [](const fs::path& e) { ASSERT_EQ(::mkfifo((e / "pipe").c_str(), 0600), 0); }, "../elsewhere/pipe", "pipe",
         "which is not a regular file", false},
        {"link to a link to a folder",
         [](const fs::path& e) { fs::create_directories(e / "Documents"); fs::create_symlink("Documents", e / "via"); },
         "../elsewhere/via", "Documents", "which is not a regular file but a folder", false},
        {"file of 2 MB", [](const fs::path& e) { WriteBytes(e / "big.ini", "[Item]\nStep=2\nX=" + std::string(2 << 20, '7') + "\n"); },
         "../elsewhere/big.ini", "big.ini", "which is larger than 1088 KB, the most Orvendal reads", true},
    };
    for (const Case& c : cases) {
        fs::remove_all(scratch.path());
        const fs::path config = scratch / "config", elsewhere = scratch / "elsewhere", file = config / "Orvendal.ini";
        fs::create_directories(config);
        fs::create_directories(elsewhere);
        c.make(elsewhere);
        fs::create_symlink(c.link, file);
        const fs::path target = fs::canonical(elsewhere / c.target);
        const auto targetType = fs::status(target).type();
        const auto targetSize = c.regular ? fs::file_size(target) : 0;
        const std::set<std::string> targetFolder = Names(elsewhere);

        SettingsFiles files(config.string());
        EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "-") << c.what;
        const std::string warning = files.TakeWarning();
        EXPECT_NE(warning.find(file.string() + "\nis a link to " + target.string() + ", " + c.said), std::string::npos)
            << c.what << ": " << warning;
        files.Save("Orvendal", "Item", "Step", "4");
        EXPECT_NE(files.Flush(Retell::Yes).find("could not be saved"), std::string::npos) << c.what;
        EXPECT_EQ(fs::status(target).type(), targetType) << c.what;

        const SettingsAside aside = files.SetAside("Orvendal", AsideReason::Unreadable);
        EXPECT_EQ(aside.problem, "") << c.what;
        // Why what was moved was not read, of itself (the start said it of the link).
        EXPECT_EQ(aside.why, std::string(c.said).substr(std::string("which ").size())) << c.what;
        EXPECT_EQ(files.Flush(Retell::Yes), "") << c.what;
        if (c.regular) {
            EXPECT_EQ(aside.from, target.string()) << c.what;
            EXPECT_EQ(aside.to, target.string() + ".unreadable") << c.what;
            EXPECT_EQ(aside.leadsTo, "") << c.what;
            EXPECT_EQ(fs::file_size(aside.to), targetSize) << c.what;
            EXPECT_EQ(fs::read_symlink(file), c.link) << c.what;  // the link stays, to the new file
            EXPECT_TRUE(fs::is_regular_file(target)) << c.what;
        } else {
            EXPECT_EQ(aside.from, file.string()) << c.what;
            EXPECT_EQ(aside.to, file.string() + ".unreadable") << c.what;
            EXPECT_EQ(aside.leadsTo, target.string()) << c.what;
            EXPECT_EQ(fs::read_symlink(aside.to), c.link) << c.what;  // the link itself, moved
            EXPECT_FALSE(fs::is_symlink(file)) << c.what;
            EXPECT_TRUE(fs::is_regular_file(file)) << c.what;
            EXPECT_EQ(fs::status(target).type(), targetType) << c.what;  // what it leads to is as it was
            EXPECT_EQ(Names(elsewhere), targetFolder) << c.what;
        }
        SettingsFiles again(config.string());
        EXPECT_EQ(again.Get("Orvendal", "Item", "Step", "-"), "4") << c.what;
        EXPECT_EQ(again.TakeWarning(), "") << c.what;
    }
}

// A save keeps the file's mode, and a file with another name (a hard link, as some dotfile
// managers make) stays one file: every name sees what was saved, and the bytes the save did not
// change are kept. So does the reset after a start that did not finish, whose copy kept aside has
// the file's mode too.
TEST(SettingsFiles, ASaveKeepsTheFilesModeAndEveryNameOfIt) {
    const orv::testing::ScratchFolder scratch("orv_settings_names_");
    struct Case {
        const char* what;
        bool hardLink;      // the file has a second name, dotfiles/other.ini
        bool viaLink;       // Orvendal.ini is a link to dotfiles/orvendal.ini
        fs::perms mode;
        bool unfinishedStart;
    };
    const Case cases[] = {
        {"plain file 0644", false, false, fs::perms(0644), false},
        {"plain file 0600", false, false, fs::perms(0600), false},
        {"hard link 0644", true, false, fs::perms(0644), false},
        {"link to a hard-linked file 0640", true, true, fs::perms(0640), false},
        {"hard link after a start that did not finish", true, false, fs::perms(0644), true},
    };
    const std::string before = "[Prog]\nLaunch=\n\n[Item]\nStep=3\n; mine\n";
    for (const Case& c : cases) {
        fs::remove_all(scratch.path());
        const fs::path config = scratch / "config", dotfiles = scratch / "dotfiles";
        fs::create_directories(config);
        fs::create_directories(dotfiles);
        const fs::path file = c.viaLink ? dotfiles / "orvendal.ini" : config / "Orvendal.ini";
        WriteBytes(file, before);
        fs::permissions(file, c.mode);
        if (c.viaLink) fs::create_symlink(file, config / "Orvendal.ini");
        if (c.hardLink) fs::create_hard_link(file, dotfiles / "other.ini");
        const ino_t inode = StatOf(file).st_ino;

        SettingsFiles files(config.string());
        ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3") << c.what;
        std::string expected = "[Prog]\nLaunch=\n\n[Item]\nStep=4\n; mine\n";
        if (c.unfinishedStart) {
            files.Delete("Orvendal", "Prog", "Launch");  // the marker is left out of the copy
            const SettingsAside aside = files.SetAside("Orvendal", AsideReason::UnfinishedStart);
            EXPECT_EQ(aside.to, file.string() + ".unfinished-start") << c.what;
            EXPECT_EQ(ReadBytes(aside.to), "[Prog]\n\n[Item]\nStep=3\n; mine\n") << c.what;
            EXPECT_EQ(fs::status(aside.to).permissions(), c.mode) << c.what;
            // The program's keys are reset; the user's lines stay.
            files.Delete("Orvendal", "Item", "Step");
            files.Save("Orvendal", "Prog", "Launch", "");
            expected = "[Prog]\nLaunch=\n\n[Item]\n; mine\n";
        } else {
            files.Save("Orvendal", "Item", "Step", "4");
        }
        EXPECT_EQ(files.Flush(Retell::Yes), "") << c.what;
        EXPECT_EQ(ReadBytes(file), expected) << c.what;
        EXPECT_EQ(fs::status(file).permissions(), c.mode) << c.what;
        EXPECT_EQ(fs::is_symlink(config / "Orvendal.ini"), c.viaLink) << c.what;
        if (c.hardLink) {
            EXPECT_EQ(StatOf(file).st_ino, inode) << c.what;
            EXPECT_EQ(StatOf(file).st_nlink, 2u) << c.what;
            EXPECT_EQ(ReadBytes(dotfiles / "other.ini"), expected) << c.what;
        }
        // Nothing is left beside the file: no lock, no new text.
        for (const fs::path& folder : {config, dotfiles})
            for (const std::string& name : Names(folder))
                EXPECT_TRUE(name == "Orvendal.ini" || name == "orvendal.ini" || name == "other.ini" ||
                            name.find(".unfinished-start") != std::string::npos)
                    << c.what << ": " << name;
    }
}

// A session goes on after a save with the values it held: each reads as it was set, one under a
// name no file can hold too (it is held, never saved), and the next save keeps what the first
// kept (a comment, the form a user gave a line) and changes only what changed since.
TEST(SettingsFiles, ASessionGoesOnAfterASaveWithTheValuesItHeld) {
    const orv::testing::ScratchFolder scratch("orv_settings_go_on_");
    const fs::path file = scratch / "Orvendal.ini";
    WriteBytes(file, "; mine\n[Item]\nStep=3 ; my step\n\n[Color]\nLBC=1\n");
    SettingsFiles files(scratch.path().string());
    EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3");
    files.Save("Orvendal", "Item", "Step", "4");
    files.Save("Orvendal", "", "Nameless", "x");
    EXPECT_EQ(files.Flush(Retell::Yes), "");
    EXPECT_EQ(ReadBytes(file), "; mine\n[Item]\nStep=4 ; my step\n\n[Color]\nLBC=1\n");
    EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "4");
    EXPECT_EQ(files.Get("Orvendal", "", "Nameless", "-"), "x");
    EXPECT_EQ(files.All("Orvendal", "Color"), (std::vector<std::pair<std::string, std::string>>{{"LBC", "1"}}));
    files.Delete("Orvendal", "Color", "LBC");
    files.Save("Orvendal", "Item", "RD", "5");
    EXPECT_EQ(files.Flush(Retell::Yes), "");
    EXPECT_EQ(ReadBytes(file), "; mine\n[Item]\nStep=4 ; my step\nRD=5\n\n[Color]\n");
    EXPECT_EQ(files.Get("Orvendal", "", "Nameless", "-"), "x");
    EXPECT_EQ(files.All("Orvendal", "Color"), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_EQ(files.writes(), 2);
}

// A file kept by hand at the largest size the store reads: a save that would make it larger keeps
// it byte for byte and says so once, at that save, and every start reads it without a word; a save
// that keeps within the size is made. A byte more, and the file is not read.
// Text in Width-byte units, the byte of lowest weight first or last, after Mark: UTF-16 (with its
// surrogate pairs) or UTF-32.
std::string Wide(const std::u32string& text, size_t width, bool lowFirst, const std::string& mark = "") {
    std::string bytes = mark;
    const auto unit = [&](char32_t u) {
        for (size_t k = 0; k < width; ++k) {
            const size_t shift = 8 * (lowFirst ? k : width - 1 - k);
            bytes += static_cast<char>((u >> shift) & 0xFF);
        }
    };
    for (const char32_t c : text) {
        if (width == 2 && c > 0xFFFF) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return bytes;
}

// A text in UTF-16 or UTF-32, in either byte order, with its byte-order mark or without, whatever it
// begins with and however its characters fall into bytes, and any text with a NUL byte in it, is not
// read and never saved over, and only the start says so, once; a UTF-8 or Latin-1 text, with a mark
// or without, is read, and what its save writes is read again.
TEST(SettingsFiles, ATextInUnitsWiderThanAByteOrWithANulIsNotReadNorSavedOver) {
    const orv::testing::ScratchFolder scratch("orv_settings_wide_");
    const fs::path file = scratch / "Orvendal.ini";
    struct Text {
        const char* what;
        std::u32string text;
    };
    const Text texts[] = {
        {"ASCII", U"[Item]\nStep=3\n"},
        {"Cyrillic first", U"; \u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440\n[Item]\nStep=3\n"},
        {"Cyrillic first, CR LF", U"; \u041F\u0440\u0438\u0432\u0435\u0442\r\n[Item]\r\nStep=3\r\n"},
        // Characters with a byte 0x0A or 0x0D of their own (U+4E0A, U+4E0D, U+0A15) and one beyond the
        // first plane.
        {"Chinese first", U"\u4E0A\u4E0D\u4E0A\u4E0D\u4E0A \u0A15\U0001F600\n[Item]\nStep=3\n"},
        {"one line", U"[Item]"},
        // Lines whose units are two printable bytes each: in UTF-16 they read, byte by byte, as a
        // line of a settings file in plain ASCII ("Nwm=N" in UTF-16 LE, "[fN`N" in UTF-16 BE).
        {"a last line of Chinese", U"[Item]\nStep=3\n; \u57CE\u5E02\uFF1A\u4E0A\u6D77\u4E3D"},
        {"a last line of Chinese, another", U"[Item]\nStep=3\n; \u4E66\u300A\u5B66\u4E60\u4E0A"},
    };
    struct Encoding {
        const char* what;
        size_t width;
        bool lowFirst;
        std::string mark;
    };
    const Encoding encodings[] = {
        {"UTF-16 LE", 2, true, ""},
        {"UTF-16 BE", 2, false, ""},
        {"UTF-16 LE with its mark", 2, true, "\xFF\xFE"},
        {"UTF-16 BE with its mark", 2, false, "\xFE\xFF"},
        {"UTF-32 LE", 4, true, ""},
        {"UTF-32 BE", 4, false, ""},
        {"UTF-32 LE with its mark", 4, true, std::string("\xFF\xFE\0\0", 4)},
        {"UTF-32 BE with its mark", 4, false, std::string("\0\0\xFE\xFF", 4)},
    };
    const std::string nuls = "is not the UTF-8 text Orvendal reads: it holds NUL bytes, as a text saved in UTF-16 or UTF-32 does";
    const std::string aNul = "is not the UTF-8 text Orvendal reads: it holds a NUL byte";
    struct Case {
        std::string what;
        std::string bytes;
        std::string said;  // why it is not read ("" read)
    };
    std::vector<Case> cases;
    for (const Text& t : texts)
        for (const Encoding& e : encodings)
            cases.push_back({std::string(e.what) + ", " + t.what, Wide(t.text, e.width, e.lowFirst, e.mark),
                             e.mark.empty() ? nuls
                                            : std::string("is written in ") + (e.width == 2 ? "UTF-16" : "UTF-32") +
                                                  ", not in the UTF-8 text Orvendal reads"});
    const std::string text = "[Item]\nStep=3\n";
    const std::vector<Case> narrow = {
        {"UTF-8", "; \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n" + text, ""},
        {"UTF-8 with its mark", "\xEF\xBB\xBF; \xE4\xB8\x8A\n" + text, ""},
        {"Latin-1", "; caf\xE9 \xFF\xFE\n" + text, ""},
        {"UTF-16 LE with a line end added", Wide(U"[Item]\nStep=3\n", 2, true) + "\n", nuls},
        {"UTF-8 with a U+0000 in a comment", text + std::string("; a\0b\n", 6), aNul},
        {"a NUL alone", std::string(1, '\0'), aNul},
        {"a NUL before a section", std::string("\0\n", 2) + text, aNul},
        {"NULs in a value", text + std::string("X=a\0b\0c\0d\0\n", 12), nuls},
        {"two letters and a NUL", std::string("a\0b", 3), aNul},
        {"NULs in a value, Latin-1 after", text + std::string("X=\xE9\0\xE9\0\n", 8), nuls},
        {"a NUL after each line end", std::string("[Item]\n\0Step=3\n\0", 16), nuls},
        // Past the first 4 KB, and as the last byte of a file of a megabyte: every byte is looked at.
        {"a NUL past the first 4 KB", text + "; " + std::string(5000, 'x') + std::string("\0\n", 2), aNul},
        {"a NUL as the last byte of a megabyte", text + "; " + std::string(1 << 20, 'x') + std::string(1, '\0'), aNul},
    };
    cases.insert(cases.end(), narrow.begin(), narrow.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, c.bytes);
        {
            SettingsFiles files(scratch.path().string());
            EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), c.said.empty() ? "3" : "-");
            const std::string warning = files.TakeWarning();
            if (!c.said.empty()) {
                EXPECT_EQ(warning.rfind("The preferences file\n" + file.string() + "\n" + c.said + ", so it was not read.", 0),
                          0u)
                    << warning;
            } else {
                EXPECT_EQ(warning, "");
            }
            files.Save("Orvendal", "User 3", "Name", "Home");
            // Told at the start, not again: neither at a save of the program's own nor at one the
            // user asks for.
            EXPECT_EQ(files.Flush(Retell::No), "");
            files.Save("Orvendal", "User 3", "Name", "Work");
            EXPECT_EQ(files.Flush(Retell::Yes), "");
            EXPECT_EQ(files.TakeWarning(), "");
        }
        if (!c.said.empty()) {
            EXPECT_EQ(ReadBytes(file), c.bytes);
            continue;
        }
        SettingsFiles again(scratch.path().string());
        EXPECT_EQ(again.Get("Orvendal", "User 3", "Name", "-"), "Work");
        EXPECT_EQ(again.TakeWarning(), "");
    }
}

// Nothing is guessed of a text: one in UTF-16 without its mark whose every unit happens to hold no
// zero byte (a line of Chinese alone: no NUL, no mark) cannot be told from 8-bit text, and reads as
// such, without a word. It holds no key of the program's; a save keeps every byte of it where it is,
// first in the file, and puts the program's keys after it.
TEST(SettingsFiles, AUtf16TextWithoutAZeroByteReadsAsEightBitTextAndKeepsItsBytes) {
    const orv::testing::ScratchFolder scratch("orv_settings_no_zero_");
    const fs::path file = scratch / "Orvendal.ini";
    for (const bool lowFirst : {true, false}) {
        const std::string chinese = Wide(U"\u4E2D\u6587\u5B57\u7B26\u6D4B\u8BD5\u4F60\u597D", 2, lowFirst);
        ASSERT_EQ(chinese.size(), 16u);
        ASSERT_EQ(chinese.find('\0'), std::string::npos);
        WriteBytes(file, chinese);
        {
            SettingsFiles files(scratch.path().string());
            EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "-") << lowFirst;
            EXPECT_EQ(files.TakeWarning(), "") << lowFirst;
            files.Save("Orvendal", "Item", "Step", "4");
            EXPECT_EQ(files.Flush(Retell::Yes), "") << lowFirst;
        }
        EXPECT_EQ(ReadBytes(file), chinese + "\n\n[Item]\nStep=4\n") << lowFirst;
        SettingsFiles again(scratch.path().string());
        EXPECT_EQ(again.Get("Orvendal", "Item", "Step", "-"), "4") << lowFirst;
    }
}

// A file read as the program's text at the start and then saved in another encoding by the user
// (an editor's UTF-16, a NUL put in a comment) is not written over by a save or a reset either; the
// user is told at the first save only. Put back as UTF-8, it is saved again.
TEST(SettingsFiles, AFileThatStopsBeingTextWhileTheProgramRunsIsNotSavedOver) {
    const orv::testing::ScratchFolder scratch("orv_settings_became_wide_");
    const fs::path file = scratch / "Orvendal.ini";
    const struct {
        const char* what;
        std::string bytes;
        std::string why;
    } cases[] = {
        {"UTF-16 LE", Wide(U"[Item]\nStep=4\n; \u4E0A\u6D77\n", 2, true),
         "is not the UTF-8 text Orvendal reads: it holds NUL bytes, as a text saved in UTF-16 or UTF-32 does"},
        {"UTF-16 BE with its mark", Wide(U"[Item]\nStep=4\n", 2, false, "\xFE\xFF"),
         "is written in UTF-16, not in the UTF-8 text Orvendal reads"},
        {"a NUL in a comment", std::string("[Item]\nStep=4\n; a\0b\n", 20),
         "is not the UTF-8 text Orvendal reads: it holds a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, "[Item]\nStep=3\n");
        SettingsFiles files(scratch.path().string());
        EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3");
        WriteBytes(file, c.bytes);
        files.Save("Orvendal", "Item", "Step", "5");
        EXPECT_EQ(files.Flush(Retell::No), "The preferences could not be saved to\n" + file.string() + "\n(it was changed since the start and now " +
                                               c.why + ", so it is kept as it is).");
        EXPECT_EQ(ReadBytes(file), c.bytes);
        // Asked for again (Save Preferences, then Quit and Save): kept, and not told again.
        files.Save("Orvendal", "Item", "Step", "6");
        EXPECT_EQ(files.Flush(Retell::Yes), "");
        files.Delete("Orvendal", "Item", "Step");
        EXPECT_EQ(files.Flush(Retell::Yes), "");
        EXPECT_EQ(ReadBytes(file), c.bytes);
        // Put back in UTF-8 by the user: the next save writes it.
        WriteBytes(file, "[Item]\nStep=3\n");
        files.Save("Orvendal", "Item", "Step", "7");
        EXPECT_EQ(files.Flush(Retell::Yes), "");
        EXPECT_EQ(ReadBytes(file), "[Item]\nStep=7\n");
    }
}

TEST(SettingsFiles, ASaveThatWouldPassTheLargestSizeReadKeepsTheFileAndSaysSoOnce) {
    const orv::testing::ScratchFolder scratch("orv_settings_largest_");
    const fs::path file = scratch / "Orvendal.ini";
    std::string mine = "; mine\n[Item]\nStep=3\n[Mine]\nX=";
    mine += std::string(kSettingsFileBytes - mine.size() - 1, 'x') + "\n";
    ASSERT_EQ(mine.size(), kSettingsFileBytes);
    WriteBytes(file, mine);
    SettingsFiles files(scratch.path().string());
    EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3");
    EXPECT_EQ(files.TakeWarning(), "");
    // (A key of the program's: the start-up marker alone would be kept beside the file.)
    files.Save("Orvendal", "Prog", "Name", "Orvendal");
    EXPECT_EQ(files.Flush(Retell::No), "The preferences could not be saved to\n" + file.string() +
                                          "\n(with the changes it would be larger than 1088 KB, the most Orvendal "
                                          "reads, so it is kept as it is).");
    EXPECT_EQ(ReadBytes(file), mine);
    EXPECT_EQ(files.Flush(Retell::No), "");  // said once
    EXPECT_EQ(ReadBytes(file), mine);
    SettingsFiles next(scratch.path().string());
    EXPECT_EQ(next.Get("Orvendal", "Item", "Step", "-"), "3");
    EXPECT_EQ(next.TakeWarning(), "");
    next.Save("Orvendal", "Item", "Step", "4");
    EXPECT_EQ(next.Flush(Retell::No), "");
    mine[mine.find("Step=3") + 5] = '4';
    EXPECT_EQ(ReadBytes(file), mine);
    WriteBytes(file, mine + "\n");
    SettingsFiles over(scratch.path().string());
    EXPECT_EQ(over.Get("Orvendal", "Item", "Step", "-"), "-");
    EXPECT_NE(over.TakeWarning().find(file.string() + "\nis larger than 1088 KB, the most Orvendal reads, so it was not read"),
              std::string::npos);
}

// A save in place killed half-way leaves the file half written and its whole new text beside it.
// The next read finishes it (every name then holds the new text) when no copy of the program
// holds the settings lock; while one reads the file (a shared lock), it reads the new text and
// leaves the file to be finished later.
TEST(SettingsFiles, ASaveInPlaceCutOffHalfWayIsFinishedByTheNextRead) {
    const orv::testing::ScratchFolder scratch("orv_settings_in_place_");
    for (const bool anotherReads : {false, true}) {
        const std::string what = anotherReads ? "while another copy reads" : "alone";
        fs::remove_all(scratch.path());
        fs::create_directories(scratch.path());
        const fs::path file = scratch / "Orvendal.ini", other = scratch / "other.ini";
        WriteBytes(file, "[Item]\nStep=3\nGone=1\n");
        fs::create_hard_link(file, other);
        // Killed after it wrote its shorter text, before it cut the file to its length.
        ASSERT_TRUE(SaveKilledAt(scratch.path().string(), FileCall::Truncate, [](SettingsFiles& files) {
            files.Save("Orvendal", "Item", "Step", "5");
            files.Delete("Orvendal", "Item", "Gone");
        })) << what;
        ASSERT_EQ(ReadBytes(file), "[Item]\nStep=5\nGone=1\n") << what;
        const fs::path kept = scratch / KeptSaveName("Orvendal.ini");
        int ready[2], done[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(done), 0);
        pid_t reader = -1;
        if (anotherReads) {
            reader = ::fork();
            ASSERT_NE(reader, -1);
            if (reader == 0) {
                SettingsLock lock(scratch.path().string(), "Orvendal.ini", SettingsLock::Kind::Shared, 0);
                char c = lock.held() ? 'y' : 'n';
                if (::write(ready[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1) ::_exit(2);
                ::_exit(0);
            }
            char c = 0;
            ASSERT_EQ(::read(ready[0], &c, 1), 1);
            ASSERT_EQ(c, 'y');
        }
        SettingsFiles files(scratch.path().string());
        EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "5") << what;
        EXPECT_EQ(files.Get("Orvendal", "Item", "Gone", "-"), "-") << what;
        if (anotherReads) {
            EXPECT_TRUE(fs::exists(kept)) << what;
            EXPECT_EQ(ReadBytes(file), "[Item]\nStep=5\nGone=1\n") << what;
            char c = 'x';
            ASSERT_EQ(::write(done[1], &c, 1), 1);
            ::waitpid(reader, nullptr, 0);
        } else {
            EXPECT_FALSE(fs::exists(kept)) << what;
            EXPECT_EQ(ReadBytes(file), "[Item]\nStep=5\n") << what;
            EXPECT_EQ(ReadBytes(other), "[Item]\nStep=5\n") << what;
        }
        for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    }
}

// A start removes beside the settings files only what a ledger of the program names, by name and
// identity: a save's new file a kill left, whose ledger's writer is gone. Every other file stays byte
// for byte, whatever its name: a user's backups and notes, names that carry a date or a number and a
// word, the names earlier builds gave their files (no earlier build reached a user), files of the
// program's own hidden form, a name that only ends like a save's kept text, a file of the name of the
// settings lock that holds a line (it locks as well, and stays); and so in the folder a linked
// settings file leads to. Ten starts, each with a save, change none of them.
TEST(SettingsFiles, AStartRemovesBesideTheFilesOnlyWhatALedgerNames) {
    const orv::testing::ScratchFolder scratch("orv_settings_earlier_");
    const pid_t ended = EndedProcess();
    const std::string dead = std::to_string(ended);
    const auto users = [&](const std::string& file) {
        const std::string udls = file == "Orvendal.ini" ? "Orvendal-UDLs.ini" : file;
        return std::vector<std::string>{
            "." + file + ".20250101.UPDATE", "." + file + ".6.UPDATE", "." + file + ".20240227.BEFORE",
            "." + udls + ".20240708.SECURE", "." + file + ".2024.read1.backup", "." + file + ".1.read2.before",
            ".orvendal-1-1.part", ".orvendal-4-4.set", ".orvendal-5-5.commit", ".orvendal-3-3.del-notes.txt",
            ".orvendal-6-6.record", ".orvendal-7-7.note", ".orvendal-8-8.del", ".orvendal-9-9.old",
            "." + file + ".20241217.bak", "." + file + ".1.orig", "." + file + ".2.my notes.txt",
            "." + file + "." + dead + ".Ab12Cd", "." + file + "." + dead + ".read2.Ab12Cd",
            "." + file + ".0" + dead + ".in-place", "." + file + "." + dead + ".in-place.bak",
            "." + file + ".in-place-save", EarlierSaveName(file, ended, 1), EarlierSaveName(file, ::getpid(), 5),
            EarlierSaveName(udls, 1, 2), "." + file + ".lock",
        };
    };
    const struct Case {
        const char* what;
        bool linked;  // Orvendal.ini a link to dots/orvendal.ini
    } cases[] = {{"beside the settings", false}, {"in the folder a linked file leads to", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path config = scratch / c.what / "config", dots = scratch / c.what / "dots";
        fs::create_directories(config);
        fs::create_directories(dots);
        const fs::path folder = c.linked ? dots : config;
        const std::string name = c.linked ? "orvendal.ini" : "Orvendal.ini";
        WriteBytes(folder / name, "[Item]\nStep=2\n");
        if (c.linked) fs::create_symlink(dots / name, config / "Orvendal.ini");
        const std::vector<std::string> mine = users(name);
        for (const std::string& n : mine) WriteBytes(folder / n, "mine: " + n + "\n");
        // What a save a kill cut off left: its new file, named in its ledger.
        WriteBytes(folder / ".orvendal-12-1.part", "[Item]\nStep=9\n");
        testing::WriteRecord(folder / ".orvendal-12-2.record", testing::PartEntry(folder, ".orvendal-12-1.part"));
        for (int start = 1; start <= 10; ++start) {
            SettingsFiles files(config.string());
            EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), std::to_string(start + 1)) << start;
            files.Get("Orvendal-UDLs", "User 1", "Name", "-");
            EXPECT_EQ(files.TakeWarning(), "") << start;
            EXPECT_FALSE(fs::exists(folder / ".orvendal-12-1.part")) << start;
            EXPECT_FALSE(fs::exists(folder / ".orvendal-12-2.record")) << start;
            for (const std::string& n : mine) EXPECT_EQ(ReadBytes(folder / n), "mine: " + n + "\n") << n;
            EXPECT_FALSE(fs::exists(folder / "notes.txt"));
            files.Save("Orvendal", "Item", "Step", std::to_string(start + 2));
            EXPECT_EQ(files.Flush(Retell::Yes), "") << start;
        }
        std::set<std::string> left = Names(folder);
        for (const std::string& n : mine) left.erase(n);
        EXPECT_EQ(left, (std::set<std::string>{name})) << "nothing else beside it";
    }
}

// A save in place (Orvendal.ini with a second name) killed after it kept its text beside the file,
// before it wrote into it; the user then changes the file (a section added in place, or an editor's
// file renamed in, even with the same bytes) or removes it. The next start leaves the user's file as it
// is, keeps the text that save was writing beside it under a name the user sees, and says where; a
// copy that only reads meanwhile reads the user's file, never the kept text. A file left as the save
// found it is finished.
TEST(SettingsFiles, ASaveInPlaceCutOffIsFinishedOnlyWhileTheFileIsAsItFoundIt) {
    const orv::testing::ScratchFolder scratch("orv_settings_cut_off_");
    const std::string before = "[Item]\nStep=3\n; mine\n";
    const std::string theirs = "[Item]\nStep=5\n; mine\n";
    enum class After { Nothing, SectionAdded, RenamedIn, Removed };
    struct Case {
        const char* what;
        After after;
        bool anotherReads;  // another copy holds the settings lock, shared, at the first read
        const char* said;   // what became of the file, as the start says it ("" when finished)
    };
    const Case cases[] = {
        {"left as it was", After::Nothing, false, ""},
        {"a section added", After::SectionAdded, false, "the file was changed since, so it is kept as it is"},
        {"a section added, another copy reading", After::SectionAdded, true,
         "the file was changed since, so it is kept as it is"},
        {"the same bytes renamed in", After::RenamedIn, false, "the file was changed since, so it is kept as it is"},
        {"removed", After::Removed, false, "the file was removed since, so it is not made again"},
    };
    for (const Case& c : cases) {
        fs::remove_all(scratch.path());
        fs::create_directories(scratch.path());
        const fs::path file = scratch / "Orvendal.ini", other = scratch / "other.ini";
        const fs::path aside = scratch / "Orvendal.ini.unfinished-save";
        WriteBytes(file, before);
        fs::create_hard_link(file, other);
        std::string users = before + "[Mine]\nnote=typed\n";
        ASSERT_TRUE(SaveKilledAt(scratch.path().string(), FileCall::Write, [](SettingsFiles& files) {
            files.Save("Orvendal", "Item", "Step", "5");
        })) << c.what;
        ASSERT_TRUE(fs::exists(scratch / KeptSaveName("Orvendal.ini"))) << c.what;
        ASSERT_EQ(ReadBytes(file), before) << c.what;
        if (c.after == After::Nothing) users = theirs;
        if (c.after == After::SectionAdded) WriteBytes(file, users);
        if (c.after == After::RenamedIn) {
            users = before;
            WriteBytes(scratch / "editor~", users);
            fs::rename(scratch / "editor~", file);
        }
        if (c.after == After::Removed) fs::remove(file);
        std::optional<orv::testing::LockHolder> reader;
        if (c.anotherReads) WriteBytes(scratch / SettingsLockName("Orvendal.ini"), "");
        if (c.anotherReads) reader.emplace(std::vector<fs::path>{scratch / SettingsLockName("Orvendal.ini")}, false);
        std::string warning;
        {
            SettingsFiles files(scratch.path().string());
            EXPECT_EQ(files.Get("Orvendal", "Mine", "note", "-"), c.after == After::SectionAdded ? "typed" : "-")
                << c.what;
            EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"),
                      c.after == After::Nothing ? "5" : c.after == After::Removed ? "-" : "3")
                << c.what;
            warning = files.TakeWarning();
            if (reader) {
                // The text is not the copy's that reads to move: it stays until the lock is had alone.
                EXPECT_EQ(warning, "") << c.what;
                EXPECT_FALSE(fs::exists(aside)) << c.what;
                reader.reset();
                SettingsFiles alone(scratch.path().string());
                alone.Get("Orvendal", "Item", "Step", "-");
                warning = alone.TakeWarning();
            }
        }
        if (c.after == After::Removed) {
            EXPECT_FALSE(fs::exists(file)) << c.what;
        } else {
            EXPECT_EQ(ReadBytes(file), users) << c.what;
        }
        if (std::string(c.said).empty()) {
            EXPECT_EQ(warning, "") << c.what;
            EXPECT_FALSE(fs::exists(aside)) << c.what;
            EXPECT_EQ(ReadBytes(other), theirs) << c.what;
        } else {
            EXPECT_EQ(ReadBytes(aside), theirs) << c.what;
            EXPECT_EQ(warning, "A save of the preferences to\n" + file.string() + "\nwas cut off, and " + c.said +
                                   ". The text that save was writing is kept in\n" + aside.string())
                << c.what;
        }
        // Nothing hidden is left, and the next start has nothing to say.
        for (const std::string& name : Names(scratch.path()))
            EXPECT_TRUE(name.front() != '.' || name.ends_with(".lock")) << c.what << ": " << name;
        SettingsFiles next(scratch.path().string());
        next.Get("Orvendal", "Item", "Step", "-");
        EXPECT_EQ(next.TakeWarning(), "") << c.what;
    }
}

// A save in place killed at each of its steps (before it wrote, after it wrote its shorter text and
// before it cut the file, once it was written and cut); then one byte changes and the size stays: in
// the file (the user's hand edit), or in what the save kept beside it (the new text, or the file's
// bytes as they were). The next start writes nothing of that save over the file: the file stays as it
// is, the text that save was writing goes beside it under a name the user sees, and the start says
// why and where.
TEST(SettingsFiles, ASaveInPlaceCutOffIsNeverFinishedOverAByteChangedSince) {
    const orv::testing::ScratchFolder scratch("orv_settings_changed_byte_");
    const std::string before = "[Item]\nStep=3\nGone=1\n; mine\n";
    const std::string theirs = "[Item]\nStep=5\n; mine\n";
    const struct {
        const char* what;
        FileCall at;
        int nth;
    } kills[] = {{"killed before it wrote", FileCall::Write, 1},
                 {"killed before it cut", FileCall::Truncate, 1},
                 {"killed once written", FileCall::Sync, 2}};
    enum class Changed { File, NewText, OldText };
    const struct {
        const char* what;
        Changed changed;
    } changes[] = {{"the file", Changed::File}, {"the kept new text", Changed::NewText},
                   {"the kept old bytes", Changed::OldText}};
    for (const auto& kill : kills) {
        for (const auto& change : changes) {
            const std::string what = std::string(kill.what) + ", a byte of " + change.what + " changed";
            fs::remove_all(scratch.path());
            fs::create_directories(scratch.path());
            const fs::path file = scratch / "Orvendal.ini", other = scratch / "other.ini";
            const fs::path kept = scratch / KeptSaveName("Orvendal.ini");
            const fs::path aside = scratch / "Orvendal.ini.unfinished-save";
            WriteBytes(file, before);
            fs::create_hard_link(file, other);
            ASSERT_TRUE(SaveKilledAt(
                scratch.path().string(), kill.at,
                [](SettingsFiles& files) {
                    files.Save("Orvendal", "Item", "Step", "5");
                    files.Delete("Orvendal", "Item", "Gone");
                },
                kill.nth))
                << what;
            ASSERT_TRUE(fs::exists(kept)) << what;
            std::string left = ReadBytes(file);
            std::string text = theirs;
            if (change.changed == Changed::File) {
                left.replace(left.rfind("mine"), 4, "MINE");
                WriteBytes(file, left);
            } else {
                std::string record = ReadBytes(kept);
                if (change.changed == Changed::NewText) {
                    record.replace(record.rfind("mine"), 4, "MINE");
                    text.replace(text.rfind("mine"), 4, "MINE");
                } else {
                    record.replace(record.find("Gone=1"), 6, "Gone=2");
                }
                WriteBytes(kept, record);
            }
            std::string warning;
            {
                SettingsFiles files(scratch.path().string());
                EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), left.find("Step=5") != std::string::npos ? "5" : "3")
                    << what;
                warning = files.TakeWarning();
            }
            EXPECT_EQ(ReadBytes(file), left) << what;
            EXPECT_EQ(ReadBytes(other), left) << what;
            EXPECT_EQ(ReadBytes(aside), text) << what;
            EXPECT_EQ(warning, "A save of the preferences to\n" + file.string() + "\nwas cut off, and " +
                                   (change.changed == Changed::File
                                        ? "the file was changed since, so it is kept as it is. The text that save "
                                          "was writing"
                                        : "the text it kept beside the file is no longer as that save wrote it (it "
                                          "was changed or damaged since), so it is not written in and the "
                                          "preferences are read from the file as it is. That text") +
                                   " is kept in\n" + aside.string())
                << what;
            for (const std::string& name : Names(scratch.path()))
                EXPECT_TRUE(name.front() != '.' || name.ends_with(".lock")) << what << ": " << name;
        }
    }
}

// The record a save in place kept beside the file, while it cannot be read (a read of it failing), is
// never taken for the preferences: the file's own are read as they are, the record stays where it is
// and the start says so; the next save or start that reads it deals with it as with any other. A file
// at the record's name too large to be one is not the program's: it stays as it is, untold, and a save
// in place that meets it says that it stands in the way.
TEST(SettingsFiles, AKeptRecordThatCannotBeReadIsNeverTakenForThePreferences) {
    const orv::testing::ScratchFolder scratch("orv_settings_kept_record_");
    const std::string mine = "[Item]\nStep=3\n; mine\n\n[Persian]\nTop=6540\nLeft=10980\n";
    const fs::path file = scratch / "Orvendal.ini";
    const fs::path kept = scratch / KeptSaveName("Orvendal.ini");
    for (const bool tooLarge : {false, true}) {
        const std::string what = tooLarge ? "2 MB at its name" : "its reads failing";
        fs::remove_all(scratch.path());
        fs::create_directories(scratch.path());
        WriteBytes(file, mine);
        fs::create_hard_link(file, scratch / "other.ini");
        const std::string large = "[Item]\nStep=9\nX=" + std::string(2 << 20, '7') + "\n";
        if (tooLarge) {
            WriteBytes(kept, large);
        } else {
            ASSERT_TRUE(SaveKilledAt(scratch.path().string(), FileCall::Write, [](SettingsFiles& files) {
                files.Save("Orvendal", "Item", "Step", "9");
            })) << what;
        }
        // Every read of the record fails.
        std::optional<testing::ScopedFileCallHook> failing;
        if (!tooLarge)
            failing.emplace([](const FileCallAsked& asked) {
                char path[4096] = {};
                const std::string link = "/proc/self/fd/" + std::to_string(asked.fd);
                const bool record = ::readlink(link.c_str(), path, sizeof path - 1) > 0 &&
                                    std::string_view(path).ends_with(".in-place-save");
                return asked.call == FileCall::Read && record ? EIO : 0;
            });
        SettingsFiles files(scratch.path().string());
        EXPECT_EQ(files.Get("Orvendal", "Persian", "Top", "-"), "6540") << what;
        EXPECT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3") << what;
        failing.reset();
        EXPECT_EQ(files.TakeWarning(),
                  tooLarge ? ""
                           : "A save of the preferences to\n" + file.string() +
                                 "\nwas cut off, and the text it kept beside the file could not be read (Input/output "
                                 "error), so the preferences are read from the file as it is. That text stays in\n" +
                                 kept.string() + "\nand the next start of Orvendal tries again to read it")
            << what;
        EXPECT_TRUE(fs::exists(kept)) << what;
        files.Save("Orvendal", "Persian", "Top", "7000");
        if (tooLarge) {
            EXPECT_EQ(files.Flush(Retell::Yes),
                      kNotSavedOpening + file.string() + "\n(its new text cannot be kept beside it: " + kept.string() +
                          " stands in the way (what an earlier save kept that could not be read, or a file Orvendal "
                          "did not write), and it is left as it is).")
                << what;
            EXPECT_EQ(ReadBytes(kept), large) << what;
            EXPECT_EQ(ReadBytes(file), mine) << what;
        } else {
            // Read now, the record is of a save the file is still as it found: finished, and this
            // session's change put onto it.
            EXPECT_EQ(files.Flush(Retell::Yes), "") << what;
            EXPECT_FALSE(fs::exists(kept)) << what;
            EXPECT_EQ(ReadBytes(file), "[Item]\nStep=9\n; mine\n\n[Persian]\nTop=7000\nLeft=10980\n") << what;
        }
        SettingsFiles again(scratch.path().string());
        EXPECT_EQ(again.Get("Orvendal", "Persian", "Left", "-"), "10980") << what;
        EXPECT_EQ(again.TakeWarning(), "") << what;
    }
}

// A copy kept beside the settings file at a name that is taken (the user's file, or an earlier copy)
// takes the next free name and never replaces the file there: the copy of an unfinished start goes
// to "-2", then "-3". A file another program puts at the start-up marker's name at the instant the
// marker takes it stays as it is, and the save says so.
int userFilesPut = 0;
fs::path putAtMarker;
int PutAFileAtTheMarkersName(const FileCallAsked& asked) {
    if (asked.call == FileCall::Rename && asked.to == putAtMarker.filename().string() && userFilesPut++ == 0)
        WriteBytes(putAtMarker, "the user's\n");
    return 0;
}

TEST(SettingsFiles, AKeptCopyNeverReplacesAFileAtItsName) {
    const orv::testing::ScratchFolder scratch("orv_settings_taken_");
    const fs::path file = scratch / "Orvendal.ini";
    WriteBytes(file, "[Item]\nStep=3\n");
    WriteBytes(file.string() + ".unfinished-start", "the user's\n");
    for (const char* to : {".unfinished-start-2", ".unfinished-start-3"}) {
        SettingsFiles files(scratch.path().string());
        ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), "3");
        const SettingsAside aside = files.SetAside("Orvendal", AsideReason::UnfinishedStart);
        EXPECT_EQ(aside.problem, "");
        EXPECT_EQ(aside.to, file.string() + to);
        EXPECT_EQ(ReadBytes(aside.to), "[Item]\nStep=3\n");
    }
    EXPECT_EQ(ReadBytes(file.string() + ".unfinished-start"), "the user's\n");

    putAtMarker = scratch / StartMarkerName("Orvendal.ini");
    userFilesPut = 0;
    int err = 0;
    const OwnedFd dirFd = OpenFolder(scratch.path().string(), err);
    std::string said;
    {
        const orv::testing::ScopedFileCallHook hook(PutAFileAtTheMarkersName);
        said = KeepStartMarkerBeside(dirFd.get(), scratch.path().string(), "Orvendal.ini", true);
    }
    EXPECT_EQ(userFilesPut, 1);
    EXPECT_EQ(said, "the start-up marker cannot be kept beside it: a file was put at " + putAtMarker.string() +
                        " meanwhile");
    EXPECT_EQ(ReadBytes(putAtMarker), "the user's\n");
}

// A settings folder that may be written but not listed (a drop box, mode 0333) keeps the preferences
// as any other: a first save makes the file, a later one replaces it, and one of a file with a second
// name writes it in place, each with nothing left beside it. Through the file-call door, as the system
// answers its user, and as that user.
TEST(SettingsFiles, AFolderThatMayBeWrittenButNotListedKeepsThePreferences) {
    const orv::testing::ScratchFolder scratch("orv_settings_drop_box_");
    const fs::path file = scratch / "Orvendal.ini", second = scratch / "second.ini";
    // The saves, one session each: "" when each is made and read back as made, else the first fault.
    const auto saves = [&]() -> std::string {
        for (int step = 1; step <= 3; ++step) {
            if (step == 3) fs::create_hard_link(file, second);
            SettingsFiles files(scratch.path().string());
            files.Save("Orvendal", "Item", "Step", std::to_string(step));
            if (const std::string told = files.Flush(Retell::Yes); !told.empty()) return told;
            const std::string expected = "[Item]\nStep=" + std::to_string(step) + "\n";
            if (ReadBytes(file) != expected || (step == 3 && ReadBytes(second) != expected))
                return "save " + std::to_string(step) + " left " + ReadBytes(file);
        }
        return {};
    };
    {
        const orv::testing::DropBoxCalls dropBox(scratch.path());
        EXPECT_EQ(saves(), "");
    }
    EXPECT_EQ(Names(scratch.path()), (std::set<std::string>{"Orvendal.ini", "second.ini"}));
    fs::remove(file);
    fs::remove(second);

    const orv::testing::AsOrdinaryUser ran = orv::testing::InDropBoxAsOrdinaryUser(scratch.path(), {scratch.path()}, [&] {
        const std::string fault = saves();
        std::fprintf(stderr, "%s\n", fault.c_str());
        return fault.empty() ? 0 : 1;
    });
    if (!ran.skipped.empty()) GTEST_SKIP() << ran.skipped;
    EXPECT_EQ(ran.code, 0) << "the preferences were not saved (the child printed why)";
    EXPECT_EQ(Names(scratch.path()), (std::set<std::string>{"Orvendal.ini", "second.ini"}));
}

}  // namespace
}  // namespace orv
