// A save of a settings file, and the start's read of one, with their file calls made to fail one at a
// time, before they act or after, as a failing disk (EIO), a full one (ENOSPC), a signal (EINTR) or a
// network file system would: the file then holds its old text or its new one, whole; the message
// says which; a read that failed is never taken for the settings; a signal costs nothing; no
// descriptor is left open; and nothing the save made is left beside the file once the next save or
// the next start has run. The new file is on the disk before it takes the old one's place, and the
// folder after.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "platform/settings_files.h"
#include "platform/settings_save.h"
#include "platform/testing/scoped_seams.h"
#include "support/cut_off_saves.h"
#include "support/ledgers.h"
#include "support/folder_files.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace orv::testing;

// The calls made since arming, and the one made to fail.
std::vector<FileCallAsked> made;
std::vector<std::string> madeNames;  // the names the calls acted on (the hook's views do not last)
size_t failAt = 0;                   // 1-based; 0: none fails
int failWith = 0;

int FailChosen(const FileCallAsked& asked) {
    made.push_back(asked);
    madeNames.emplace_back(asked.name);
    return made.size() == failAt ? failWith : 0;
}

class Armed {
public:
    Armed(size_t at, int err) {
        made.clear();
        madeNames.clear();
        failAt = at;
        failWith = err;
    }

private:
    const testing::ScopedFileCallHook hook_{FailChosen};
};

size_t OpenDescriptors() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

constexpr const char* kOld = "[Item]\nStep=3\n; mine\n";
constexpr const char* kNew = "[Item]\nStep=4\n; mine\n";
// What Reset All saves in place of a file it could not read.
constexpr const char* kReset = "[Item]\nStep=4\n";

enum class Kind { Plain, Link, HardLink, ResetAll };
struct Case {
    const char* what;
    Kind kind;
};
constexpr Case kCases[] = {
    {"plain file", Kind::Plain},
    {"link to a file in another folder", Kind::Link},
    {"file with a second name, saved in place", Kind::HardLink},
    {"Reset All moving an unreadable file aside", Kind::ResetAll},
};

class SettingsFileCallsTest : public ::testing::Test {
protected:
    fs::path Config() const { return scratch_ / "config"; }
    fs::path Dotfiles() const { return scratch_ / "dotfiles"; }
    fs::path Link() const { return Config() / "Orvendal.ini"; }
    // The file that holds the text.
    fs::path File(const Case& c) const { return c.kind == Kind::Link ? Dotfiles() / "orvendal.ini" : Link(); }
    std::string Old(const Case& c) const { return c.kind == Kind::ResetAll ? unreadable_ : kOld; }
    std::string New(const Case& c) const { return c.kind == Kind::ResetAll ? kReset : kNew; }

    void Make(const Case& c) {
        fs::remove_all(scratch_.path());
        fs::create_directories(Config());
        fs::create_directories(Dotfiles());
        WriteBytes(File(c), Old(c));
        fs::permissions(File(c), fs::perms(0640));
        if (c.kind == Kind::Link) fs::create_symlink("../dotfiles/orvendal.ini", Link());
        if (c.kind == Kind::HardLink) fs::create_hard_link(File(c), Dotfiles() / "other.ini");
    }
    // The save: for Reset All, the file moved aside and the defaults saved in its place.
    std::string Save(const Case& c, SettingsFiles& files, SettingsAside& aside) {
        if (c.kind == Kind::ResetAll) {
            aside = files.SetAside("Orvendal", AsideReason::Unreadable);
        }
        files.Save("Orvendal", "Item", "Step", "4");
        return files.Flush(Retell::Yes);
    }
    // Only the files the case made, and the one Reset All moved aside, are in the two folders.
    void ExpectNothingElse(const Case& c, const std::string& what) {
        std::set<std::string> names = Names(Config());
        names.merge(Names(Dotfiles()));
        std::set<std::string> expected = {"Orvendal.ini"};
        if (c.kind == Kind::Link) expected.insert("orvendal.ini");
        if (c.kind == Kind::HardLink) expected.insert("other.ini");
        if (c.kind == Kind::ResetAll && fs::exists(Link().string() + ".unreadable"))
            expected.insert("Orvendal.ini.unreadable");
        if (!fs::exists(fs::symlink_status(Link()))) expected.erase("Orvendal.ini");
        EXPECT_EQ(names, expected) << what;
    }
    // The file holds Text as one file: a link stays a link, a second name sees the same text.
    void ExpectHolds(const Case& c, const std::string& text, const std::string& what) {
        EXPECT_EQ(ReadBytes(File(c)), text) << what;
        EXPECT_EQ(fs::is_symlink(Link()), c.kind == Kind::Link) << what;
        if (c.kind == Kind::HardLink) {
            EXPECT_EQ(StatOf(File(c)).st_nlink, 2u) << what;
            EXPECT_EQ(ReadBytes(Dotfiles() / "other.ini"), text) << what;
        }
        if (c.kind != Kind::ResetAll) {
            EXPECT_EQ(fs::status(File(c)).permissions(), fs::perms(0640)) << what;
        }
    }

    // Whatever failed, the old text is whole, where Reset All moved it or at its name, and the file
    // holds what the message says: the new text when it says nothing or that the new text stands,
    // else the old text (or nothing, once Reset All moved it aside).
    void ExpectToldTruly(const Case& c, const std::string& said, const SettingsAside& aside, const std::string& what) {
        const bool movedAside = c.kind == Kind::ResetAll && aside.problem.empty();
        if (movedAside) {
            EXPECT_EQ(aside.to, Link().string() + ".unreadable") << what;
            EXPECT_EQ(ReadBytes(aside.to), Old(c)) << what;
        }
        if (said.empty() || said.rfind("The preferences were saved to\n" + Link().string() + "\nbut ", 0) == 0) {
            ExpectHolds(c, New(c), what + ": " + said);
            return;
        }
        const std::string told = "The preferences could not be saved to\n" + Link().string() + "\n(";
        EXPECT_EQ(said.rfind(told, 0), 0u) << what << ": " << said;
        if (movedAside) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(Link()))) << what << ": " << said;
        } else {
            ExpectHolds(c, Old(c), what + ": " + said);
        }
    }

    testing::ScratchFolder scratch_{"orv_settings_calls_"};
    const std::string unreadable_ = "[Item]\nStep=3\nX=" + std::string(kSettingsFileBytes, '7') + "\n";  // larger than the store reads
};

TEST_F(SettingsFileCallsTest, AnyOneFailingCallOfASaveLeavesTheOldTextOrTheNewAndSaysWhich) {
    for (const Case& c : kCases) {
        // The calls the save makes when none fails.
        Make(c);
        size_t calls = 0;
        {
            SettingsFiles files(Config().string());
            ASSERT_EQ(files.Get("Orvendal", "Item", "Step", "-"), c.kind == Kind::ResetAll ? "-" : "3") << c.what;
            files.TakeWarning();
            SettingsAside aside;
            const Armed armed(0, 0);
            ASSERT_EQ(Save(c, files, aside), "") << c.what;
            calls = made.size();
            ASSERT_EQ(aside.problem, "") << c.what;
        }
        ExpectHolds(c, New(c), c.what);
        ExpectNothingElse(c, c.what);
        ASSERT_GT(calls, 8u) << c.what;
        const std::vector<FileCallAsked> calm = made;
        const std::vector<std::string> calmNames = madeNames;

        for (size_t at = 1; at <= calls; ++at) {
            for (const int err : {EIO, ENOSPC, EINTR, ActedThenFailed(EIO)}) {
                // The next save in the same process, or the next start, is what clears up.
                for (const bool thenStart : {false, true}) {
                    const std::string what = std::string(c.what) + ", " + FileCallName(calm[at - 1].call) + " " +
                                             calmNames[at - 1] + " (call " + std::to_string(at) + ")" +
                                             (err & kActedFlag ? " acting, then failing with " : " failing with ") +
                                             std::strerror(err & ~kActedFlag) +
                                             (thenStart ? ", then a start" : ", then a save");
                    Make(c);
                    SettingsFiles files(Config().string());
                    files.Get("Orvendal", "Item", "Step", "-");
                    files.TakeWarning();
                    const size_t descriptors = OpenDescriptors();
                    SettingsAside aside;
                    std::string said;
                    {
                        const Armed armed(at, err);
                        said = Save(c, files, aside);
                    }
                    EXPECT_EQ(OpenDescriptors(), descriptors) << what;
                    // A call a signal interrupted is made again.
                    if (err == EINTR) {
                        EXPECT_EQ(said, "") << what;
                        EXPECT_EQ(aside.problem, "") << what;
                    }
                    ExpectToldTruly(c, said, aside, what);
                    if (thenStart) {
                        // The start reads what the file holds (an unreadable file not at all).
                        const std::string step = ReadBytes(File(c)) == New(c) ? "4"
                                                 : c.kind == Kind::ResetAll   ? "-"
                                                                              : "3";
                        SettingsFiles next(Config().string());
                        EXPECT_EQ(next.Get("Orvendal", "Item", "Step", "-"), step) << what;
                    } else {
                        // The next save, of one more change, writes what the failed one kept (a
                        // Reset All that could not move the file aside is chosen again).
                        if (c.kind == Kind::ResetAll && !aside.problem.empty()) {
                            EXPECT_EQ(files.SetAside("Orvendal", AsideReason::Unreadable).problem, "") << what;
                        }
                        files.Save("Orvendal", "Item", "Step", "5");
                        EXPECT_EQ(files.Flush(Retell::Yes), "") << what;
                        std::string text = New(c);
                        text.replace(text.find("Step=4"), 6, "Step=5");
                        ExpectHolds(c, text, what);
                    }
                    ExpectNothingElse(c, what);
                }
            }
        }
    }
}

// An error of the writes that the system reports only as a file is closed (as a network file system
// may) is the save's failure, for every kind of save: told, the file holding its old text, and the next
// save made.
int FailEachClose(const FileCallAsked& asked) { return asked.call == FileCall::Close ? EIO : 0; }

TEST_F(SettingsFileCallsTest, AnErrorToldOnlyAtACloseIsTheSavesFailure) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Make(c);
        SettingsFiles files(Config().string());
        files.Get("Orvendal", "Item", "Step", "-");
        files.TakeWarning();
        SettingsAside aside;
        std::string said;
        {
            const testing::ScopedFileCallHook hook(FailEachClose);
            said = Save(c, files, aside);
        }
        EXPECT_EQ(said.rfind("The preferences could not be saved to\n" + Link().string() + "\n(", 0), 0u) << said;
        EXPECT_NE(said.find(std::strerror(EIO)), std::string::npos) << said;
        ExpectToldTruly(c, said, aside, c.what);
        files.Save("Orvendal", "Item", "Step", "4");
        EXPECT_EQ(files.Flush(Retell::Yes), "");
        ExpectHolds(c, New(c), c.what);
        ExpectNothingElse(c, c.what);
    }
}

// Each file the save writes is on the disk before a name of it changes (or the kept text of a
// save in place goes), and each rename is made durable by a sync of its folder before anything is
// written after it: a power cut at any moment finds the old text or the new one.
TEST_F(SettingsFileCallsTest, EachFileIsSyncedBeforeANameChangesAndTheFolderAfter) {
    for (const Case& c : kCases) {
        Make(c);
        SettingsFiles files(Config().string());
        files.Get("Orvendal", "Item", "Step", "-");
        SettingsAside aside;
        std::vector<FileCallAsked> calls;
        {
            const Armed armed(0, 0);
            ASSERT_EQ(Save(c, files, aside), "") << c.what;
            calls = made;
        }
        std::set<int> written;
        for (const FileCallAsked& call : calls)
            if (call.call == FileCall::Write) written.insert(call.fd);
        EXPECT_FALSE(written.empty()) << c.what;
        int renames = 0;
        for (size_t i = 0; i < calls.size(); ++i) {
            const std::string what = std::string(c.what) + ", call " + std::to_string(i + 1);
            if (calls[i].call == FileCall::Write) {
                // Synced before the next rename or removal.
                size_t j = i + 1;
                while (j < calls.size() && !(calls[j].call == FileCall::Sync && calls[j].fd == calls[i].fd) &&
                       calls[j].call != FileCall::Rename && calls[j].call != FileCall::Unlink)
                    ++j;
                EXPECT_TRUE(j < calls.size() && calls[j].call == FileCall::Sync) << what << ": a write not synced";
            }
            if (calls[i].call == FileCall::Rename) {
                ++renames;
                // The folder (a descriptor never written) synced before the next write.
                size_t j = i + 1;
                while (j < calls.size() && calls[j].call != FileCall::Sync && calls[j].call != FileCall::Write) ++j;
                EXPECT_TRUE(j < calls.size() && calls[j].call == FileCall::Sync && !written.count(calls[j].fd))
                    << what << ": a rename not synced";
            }
        }
        EXPECT_EQ(renames, c.kind == Kind::ResetAll ? 2 : 1) << c.what;
    }
}

// The start's read, every call of it failing in turn (the folder opened and listed, the locks, what
// a killed save left removed, the file read, and the whole new text a save in place cut off kept
// beside it): what the start takes is the file's text, or that kept text read whole, or nothing (the
// file said not to be read); never a part of either. Once the next start has run, it reads the newest
// text, and nothing hidden is left.
TEST_F(SettingsFileCallsTest, AnyOneFailingCallOfAStartsReadTakesAWholeTextOrNone) {
    const std::string pad = "Pad=" + std::string(1000, 'x') + "\n";
    const std::string oldText = "[Item]\nFirst=old\n" + pad + "Step=3\n";
    const std::string newText = "[Item]\nFirst=new\n" + pad + "Step=4\n";
    for (const bool cutOff : {false, true}) {
        for (const Case& c : kCases) {
            if (c.kind == Kind::ResetAll) continue;
            // The file as a save left it, with what a save killed before it wrote in place left:
            // its whole new text, and a new file of a killed save, named in its ledger; and a file
            // of the user's of a name like a save's.
            const auto make = [&] {
                Make(c);
                WriteBytes(File(c), oldText);
                const fs::path folder = File(c).parent_path();
                const std::string name = File(c).filename().string();
                if (cutOff) {
                    // A save in place killed before it wrote into the file (a second name for it
                    // while it runs, where the case has none).
                    const fs::path second = folder / "second.ini";
                    if (c.kind != Kind::HardLink) fs::create_hard_link(File(c), second);
                    ASSERT_TRUE(SaveKilledAt(Config().string(), FileCall::Write, [](SettingsFiles& files) {
                        files.Save("Orvendal", "Item", "First", "new");
                        files.Save("Orvendal", "Item", "Step", "4");
                    }));
                    if (c.kind != Kind::HardLink) fs::remove(second);
                    ASSERT_TRUE(fs::exists(folder / KeptSaveName(name)));
                }
                WriteBytes(folder / ("." + name + ".20250101.UPDATE"), "[Item]\nStep=9\n");
                WriteBytes(folder / ".orvendal-999999-1.part", "[Item]\nStep=9\n");
                testing::WriteRecord(folder / ".orvendal-999999-2.record",
                                     testing::PartEntry(folder, ".orvendal-999999-1.part"));
            };
            // What a read took: the values of First and Step.
            const auto took = [](SettingsFiles& files) {
                return files.Get("Orvendal", "Item", "First", "-") + files.Get("Orvendal", "Item", "Step", "-");
            };
            const std::string newest = cutOff ? "new4" : "old3";
            make();
            size_t calls = 0;
            {
                const Armed armed(0, 0);
                SettingsFiles files(Config().string());
                ASSERT_EQ(took(files), newest) << c.what;
                calls = made.size();
            }
            const std::vector<FileCallAsked> calm = made;
            const std::vector<std::string> calmNames = madeNames;
            for (size_t at = 1; at <= calls; ++at) {
                for (const int err : {EIO, EINTR, ActedThenFailed(EIO)}) {
                    const std::string what = std::string(c.what) + (cutOff ? ", a save cut off" : "") + ", " +
                                             FileCallName(calm[at - 1].call) + " " + calmNames[at - 1] + " (call " +
                                             std::to_string(at) + ")" +
                                             (err & kActedFlag ? " acting, then failing with " : " failing with ") +
                                             std::strerror(err & ~kActedFlag);
                    make();
                    const size_t descriptors = OpenDescriptors();
                    std::string read, warning;
                    {
                        SettingsFiles files(Config().string());
                        const Armed armed(at, err);
                        read = took(files);
                        warning = files.TakeWarning();
                    }
                    EXPECT_EQ(OpenDescriptors(), descriptors) << what;
                    if (err == EINTR) {
                        EXPECT_EQ(read, newest) << what;
                        EXPECT_EQ(warning, "") << what;
                    }
                    // A whole text, or none, and none only with a word.
                    EXPECT_TRUE(read == newest || read == "old3" || read == "--") << what << ": " << read;
                    if (read == "--") {
                        EXPECT_EQ(warning.rfind("The preferences file\n" + Link().string() + "\n", 0), 0u) << what;
                        // With the cause the system gave.
                        EXPECT_NE(warning.find("cannot be read ("), std::string::npos) << what;
                        EXPECT_NE(warning.find("), so it was not read"), std::string::npos) << what;
                    }
                    // The kept text not taken is still there, or aside, and then told.
                    std::string aside;
                    for (const std::string& name : Names(File(c).parent_path()))
                        if (name.find(".unfinished-save") != std::string::npos) aside = name;
                    if (!aside.empty()) {
                        EXPECT_EQ(ReadBytes(File(c).parent_path() / aside), newText) << what;
                        EXPECT_NE(warning.find(aside), std::string::npos) << what << ": " << warning;
                    }
                    // The next start reads the newest text left, and leaves nothing hidden.
                    SettingsFiles next(Config().string());
                    EXPECT_EQ(took(next), aside.empty() ? newest : "old3") << what;
                    EXPECT_EQ(next.TakeWarning(), "") << what;
                    EXPECT_EQ(ReadBytes(File(c)), aside.empty() ? newest == "new4" ? newText : oldText : oldText)
                        << what;
                    for (const fs::path& folder : {Config(), Dotfiles()})
                        for (const std::string& name : Names(folder)) {
                            if (!name.ends_with(".20250101.UPDATE")) {
                                EXPECT_NE(name.front(), '.') << what << ": " << name;
                            }
                        }
                }
            }
        }
    }
}

// A file at the size the store reads at most, holding no start-up marker, keeps the marker beside
// it: with any one call of the save failing, the file keeps every byte, and the marker reads at the
// next start as the message says (the one set when nothing is said).
TEST_F(SettingsFileCallsTest, TheStartMarkerBesideAFileAtTheLimitReadsAsTheMessageSays) {
    std::string text = "; mine\n[Item]\nStep=3\n[Mine]\nX=";
    text += std::string(kSettingsFileBytes - text.size() - 1, '7') + "\n";
    const fs::path file = Config() / "Orvendal.ini", marker = Config() / ".Orvendal.ini.launch";
    const auto make = [&](bool begun) {
        fs::remove_all(scratch_.path());
        fs::create_directories(Config());
        WriteBytes(file, text);
        if (!begun) return;
        SettingsFiles files(Config().string());
        files.Save("Orvendal", "Prog", "Launch", "");
        ASSERT_EQ(files.Flush(Retell::Yes), "");
        ASSERT_TRUE(fs::exists(marker));
    };
    for (const std::string mark : {"", "OK"}) {
        make(mark == "OK");
        size_t calls = 0;
        {
            SettingsFiles files(Config().string());
            ASSERT_EQ(files.Get("Orvendal", "Prog", "Launch", "OK"), mark == "OK" ? "" : "OK");
            files.Save("Orvendal", "Prog", "Launch", mark);
            const Armed armed(0, 0);
            ASSERT_EQ(files.Flush(Retell::Yes), "") << mark;
            calls = made.size();
        }
        EXPECT_EQ(ReadBytes(file), text);
        EXPECT_EQ(fs::exists(marker), mark.empty());
        for (size_t at = 1; at <= calls; ++at) {
            for (const int err : {EIO, ActedThenFailed(EIO)}) {
                const std::string what = "\"" + mark + "\", call " + std::to_string(at) + (err & kActedFlag ? ", acted" : "");
                make(mark == "OK");
                std::string said;
                {
                    SettingsFiles files(Config().string());
                    files.Get("Orvendal", "Prog", "Launch", "OK");
                    files.Save("Orvendal", "Prog", "Launch", mark);
                    const Armed armed(at, err);
                    said = files.Flush(Retell::Yes);
                }
                EXPECT_EQ(ReadBytes(file), text) << what;
                SettingsFiles again(Config().string());
                const std::string read = again.Get("Orvendal", "Prog", "Launch", "OK");
                if (said.empty()) {
                    EXPECT_EQ(read, mark) << what;
                } else if (said.find("start-up marker") != std::string::npos && mark == "OK") {
                    EXPECT_EQ(said.rfind("The preferences were saved to\n", 0), 0u) << what << ": " << said;
                    EXPECT_EQ(read, "") << what << ": " << said;
                } else {
                    EXPECT_EQ(said.rfind("The preferences could not be saved to\n", 0), 0u) << what << ": " << said;
                    EXPECT_EQ(read, mark == "OK" ? "" : "OK") << what << ": " << said;
                }
            }
        }
    }
}

// Only the program's own marker beside a file at the limit counts as one: anything else at the
// marker's name (a hard link to a file of the user's, a file of theirs, a link, a folder) is not taken
// for a start that did not finish, is never written over nor removed, and a save that would need the
// marker there keeps the settings file as it is and names the file in the way.
TEST_F(SettingsFileCallsTest, AFileAtTheMarkersNameThatIsNotTheMarkerIsLeftAlone) {
    std::string text = "; mine\n[Item]\nStep=3\n[Mine]\nX=";
    text += std::string(kSettingsFileBytes - text.size() - 1, '7') + "\n";
    const fs::path file = Config() / "Orvendal.ini", marker = Config() / ".Orvendal.ini.launch";
    const fs::path mine = scratch_ / "mine.txt";
    const std::string markerText =
        "A start of Orvendal is under way, or did not finish: Orvendal.ini is too large to say so.\n";
    const struct Case {
        const char* what;
        std::function<void()> put;
        std::string reads;  // the start-up marker as a start reads it
        bool inTheWay;      // the marker cannot be put beside the file
        const char* kind;   // what stands in the way, as the message names it
    } cases[] = {
        {"a hard link to a file of the user's", [&] { fs::create_hard_link(mine, marker); }, "OK", true, "a file"},
        {"a file of the user's", [&] { WriteBytes(marker, "my notes\n"); }, "OK", true, "a file"},
        {"a file of the user's that begins as the marker does",
         [&] { WriteBytes(marker, markerText + "and more"); }, "OK", true, "a file"},
        {"a file of the user's as long as the marker",
         [&] { WriteBytes(marker, std::string(markerText.size() - 1, 'm') + "\n"); }, "OK", true, "a file"},
        {"a link to the marker's text", [&] {
             WriteBytes(mine, markerText);
             fs::create_symlink(mine, marker);
         }, "OK", true, "a link"},
        {"a folder", [&] { fs::create_directory(marker); }, "OK", true, "a folder"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(marker.c_str(), 0600), 0); }, "OK", true, "a named pipe"},
        {"the marker", [&] { WriteBytes(marker, markerText); }, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(scratch_.path());
        fs::create_directories(Config());
        WriteBytes(file, text);
        WriteBytes(mine, "mine\n");
        c.put();
        const auto identity = [](const fs::path& p) {
            struct stat info {};
            ::lstat(p.c_str(), &info);
            return std::vector<long long>{static_cast<long long>(info.st_ino), static_cast<long long>(info.st_nlink),
                                          static_cast<long long>(info.st_mode), info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
        };
        const auto before = identity(marker);
        const std::string beside = fs::is_regular_file(fs::symlink_status(marker)) ? ReadBytes(marker) : "";
        {
            SettingsFiles files(Config().string());
            EXPECT_EQ(files.Get("Orvendal", "Prog", "Launch", "OK"), c.reads);
            EXPECT_EQ(files.TakeWarning(), "");
            // A start begins, then ends.
            files.Save("Orvendal", "Prog", "Launch", "");
            const std::string said = files.Flush(Retell::Yes);
            if (c.inTheWay) {
                EXPECT_EQ(said, "The preferences could not be saved to\n" + file.string() +
                                    "\n(the start-up marker cannot be kept beside it: " + marker.string() + " is " +
                                    c.kind + " that is not Orvendal's marker, and it is left as it is).");
            } else {
                EXPECT_EQ(said, "");
            }
            files.Save("Orvendal", "Prog", "Launch", "OK");
            EXPECT_EQ(files.Flush(Retell::Yes), "");
        }
        EXPECT_EQ(ReadBytes(file), text);
        EXPECT_EQ(ReadBytes(mine), c.what == std::string("a link to the marker's text") ? markerText : "mine\n");
        if (!c.inTheWay) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(marker)));
            continue;
        }
        EXPECT_EQ(identity(marker), before);
        if (!beside.empty()) {
            EXPECT_EQ(ReadBytes(marker), beside);
        }
        SettingsFiles next(Config().string());
        EXPECT_EQ(next.Get("Orvendal", "Prog", "Launch", "OK"), "OK");
    }
}

// The errors of a call into a folder that may not be written, and what a message says of each.
struct FolderError {
    int err;
    const char* why;
};
constexpr FolderError kFolderErrors[] = {{EROFS, "the file system is read-only"},
                                         {EACCES, "its folder is read-only"},
                                         {EPERM, "its folder is read-only"},
                                         {EIO, "Input/output error"}};

// A marker that cannot be written or removed is named in the message, with why: a file system
// mounted read-only is told apart from a folder that may not be written.
TEST_F(SettingsFileCallsTest, AMarkerThatCannotBeWrittenIsNamedWithWhy) {
    std::string text = "; mine\n[Item]\nStep=3\n[Mine]\nX=";
    text += std::string(kSettingsFileBytes - text.size() - 1, '7') + "\n";
    const fs::path file = Config() / "Orvendal.ini", marker = Config() / ".Orvendal.ini.launch";
    for (const FolderError& c : kFolderErrors) {
        SCOPED_TRACE(c.why);
        for (const bool begin : {true, false}) {
            fs::remove_all(scratch_.path());
            fs::create_directories(Config());
            WriteBytes(file, text);
            if (!begin) {
                SettingsFiles files(Config().string());
                files.Save("Orvendal", "Prog", "Launch", "");
                ASSERT_EQ(files.Flush(Retell::Yes), "");
            }
            SettingsFiles files(Config().string());
            files.Get("Orvendal", "Prog", "Launch", "OK");
            files.Save("Orvendal", "Prog", "Launch", begin ? "" : "OK");
            // The marker's own calls fail: the first new file of its save (the folder's ledger, before
            // the hidden file the marker is written as first), or its removal.
            size_t at = 0;
            {
                const Armed armed(0, 0);
                ASSERT_EQ(files.Flush(Retell::Yes), "") << "(counted)";
                for (size_t i = 0; i < made.size() && at == 0; ++i)
                    if ((begin && made[i].call == FileCall::Open && (made[i].flags & O_TMPFILE) == O_TMPFILE) ||
                        (!begin && made[i].call == FileCall::Unlink && madeNames[i] == marker.filename().string()))
                        at = i + 1;
            }
            ASSERT_NE(at, 0u);
            // Once more from the same start, the marker failing this time.
            fs::remove_all(scratch_.path());
            fs::create_directories(Config());
            WriteBytes(file, text);
            if (!begin) {
                SettingsFiles first(Config().string());
                first.Save("Orvendal", "Prog", "Launch", "");
                ASSERT_EQ(first.Flush(Retell::Yes), "");
            }
            SettingsFiles again(Config().string());
            again.Get("Orvendal", "Prog", "Launch", "OK");
            again.Save("Orvendal", "Prog", "Launch", begin ? "" : "OK");
            std::string said;
            {
                const Armed armed(at, c.err);
                said = again.Flush(Retell::Yes);
            }
            const std::string expected = "the start-up marker " + marker.string() + " could not be " +
                                         (begin ? "written" : "removed") + " (" + c.why + ")";
            EXPECT_NE(said.find(expected), std::string::npos) << said;
            EXPECT_EQ(ReadBytes(file), text);
        }
    }
}

// A save into a folder that may not be written names the folder as the cause where its lock file
// cannot be made, as the marker's message does, and keeps the file as it was.
TEST_F(SettingsFileCallsTest, ALockFileThatCannotBeMadeSaysWhy) {
    const fs::path file = Config() / "Orvendal.ini";
    const fs::path lock = Config() / ".Orvendal.ini.lock";
    for (const FolderError& c : kFolderErrors) {
        SCOPED_TRACE(c.why);
        fs::remove_all(scratch_.path());
        fs::create_directories(Config());
        WriteBytes(file, kOld);
        SettingsFiles files(Config().string());
        files.Save("Orvendal", "Item", "Step", "4");
        size_t at = 0;
        {
            const Armed armed(0, 0);
            ASSERT_EQ(files.Flush(Retell::Yes), "") << "(counted)";
            for (size_t i = 0; i < made.size() && at == 0; ++i)
                if (made[i].call == FileCall::Open && (made[i].flags & O_CREAT) && madeNames[i] == lock.filename().string())
                    at = i + 1;
        }
        ASSERT_NE(at, 0u);
        WriteBytes(file, kOld);
        SettingsFiles again(Config().string());
        again.Save("Orvendal", "Item", "Step", "4");
        std::string said;
        {
            const Armed armed(at, c.err);
            said = again.Flush(Retell::Yes);
        }
        EXPECT_EQ(said, "The preferences could not be saved to\n" + file.string() + "\n(its lock file " + lock.string() +
                            " cannot be made (" + c.why + ")).");
        EXPECT_EQ(ReadBytes(file), kOld);
    }
}

}  // namespace
}  // namespace orv
