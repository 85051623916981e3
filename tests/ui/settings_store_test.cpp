// The per-user settings store on the desktop: read once, written once when the preferences are
// saved, and safe against whatever sits in place of its files (a pipe, a huge file, a folder that
// cannot be written). And the program around it: a start and a quit with saving write the store a
// few times, not once per key; a store that cannot be used or written is reported.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "almanac/startup_state.h"
#include "foundation/preferences_store.h"
#include "platform/testing/scoped_seams.h"
#include "platform/qt/qt_platform.h"
#include "support/cut_off_saves.h"
#include "support/ledgers.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class QtSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("orv_settings_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path File(const char* app) const { return folder_ / (std::string(app) + ".ini"); }
    fs::path folder_;
};

TEST_F(QtSettingsStoreTest, ValuesAreWrittenOncePerApplicationAndReadBack) {
    struct Case {
        const char* app;
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Orvendal", "Item", "RD", "739058.123456789"},
        {"Orvendal", "Prog", "Launch", ""},
        {"Orvendal-UDLs", "User 7", "Name", "Paris, France = \"home\""},
        {"Orvendal-UDLs", "YLC", "YP", "/home/me/yerm eras.txt"},
        {"Orvendal", "Links", "Map/Host", "maps.example.org"},
    };
    {
        QtPlatform p(folder_.string());
        for (int i = 0; i < 300; ++i) p.SaveSetting("Orvendal", "Item", "Step", std::to_string(i % 6 + 1));
        for (const Case& c : cases) p.SaveSetting(c.app, c.section, c.key, c.value);
        EXPECT_FALSE(fs::exists(File("Orvendal")));  // nothing written key by key
        EXPECT_EQ(p.FlushSettings(Retell::Yes), "");
        EXPECT_EQ(p.settingsFileWrites(), 2);
        EXPECT_EQ(p.FlushSettings(Retell::Yes), "");  // nothing changed since
        EXPECT_EQ(p.settingsFileWrites(), 2);
    }
    QtPlatform again(folder_.string());
    for (const Case& c : cases) EXPECT_EQ(again.GetSetting(c.app, c.section, c.key, "-"), c.value) << c.key;
    EXPECT_EQ(again.GetSetting("Orvendal", "Item", "Step", "-"), "6");
    EXPECT_EQ(again.TakeSettingsWarning(), "");
}

// Whatever stands in place of either settings file and cannot be read is said at the start and
// never saved over: it may hold the user's settings (thirty locales) all the same. Every save the
// user asks for says so again, with the way out: Reset All Preferences moves it aside, and the
// defaults are written in its place.
TEST_F(QtSettingsStoreTest, APipeAHugeFileOrAFolderIsToldAtEverySaveAndMovedAsideOnlyByReset) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"2 MB", [](const fs::path& p) {
             std::ofstream out(p);
             out << "[User 1]\nName=" << std::string(2 << 20, '7') << "\n";
         }, "larger than 1088 KB, the most Orvendal reads"},
        {"folder", [](const fs::path& p) { fs::create_directories(p / "x"); }, "not a regular file"},
    };
    for (const char* app : {"Orvendal", "Orvendal-UDLs"}) {
        for (const Case& c : cases) {
            const std::string what = std::string(app) + ", " + c.what;
            const fs::path aside = File(app).string() + ".unreadable";
            fs::remove_all(File(app));
            fs::remove_all(aside);
            c.make(File(app));
            const auto before = fs::status(File(app)).type();
            const auto size = fs::is_regular_file(File(app)) ? fs::file_size(File(app)) : 0;
            QtPlatform p(folder_.string());
            // The way out is named as the shell's menus name it (a wording of its own here).
            p.SetResetAllItem("Menu, Way, but Out");
            EXPECT_EQ(p.GetSetting(app, "User 1", "Name", "default"), "default") << what;
            const std::string warning = p.TakeSettingsWarning();
            EXPECT_NE(warning.find("Menu, Way, but Out moves it aside"), std::string::npos) << what;
            EXPECT_NE(warning.find(File(app).string()), std::string::npos) << what;
            EXPECT_NE(warning.find(c.said), std::string::npos) << what;
            EXPECT_NE(warning.find("cannot be saved"), std::string::npos) << what;
            EXPECT_EQ(p.TakeSettingsWarning(), "") << what;  // said once
            p.SaveSetting(app, "User 1", "Name", "Paris");
            p.DeleteSetting(app, "User 1", "Name");  // a key erased, as the resets erase theirs: the file stays
            EXPECT_EQ(p.FlushSettings(Retell::No), "") << what;  // the start-up marker: said at the start
            const std::string said = p.FlushSettings(Retell::Yes);
            EXPECT_NE(said.find("could not be saved"), std::string::npos) << what;
            EXPECT_NE(said.find(File(app).string()), std::string::npos) << what;
            EXPECT_NE(said.find(c.said), std::string::npos) << what;
            EXPECT_NE(said.find("Menu, Way, but Out moves it aside"), std::string::npos) << what;
            EXPECT_EQ(p.FlushSettings(Retell::Yes), said) << what;  // at every save
            EXPECT_EQ(fs::status(File(app)).type(), before) << what;
            if (size > 0) {
                EXPECT_EQ(fs::file_size(File(app)), size) << what;
            }
            // Only a file that was not read is moved aside, and only by the reset of such a file.
            const char* other = std::string(app) == "Orvendal" ? "Orvendal-UDLs" : "Orvendal";
            EXPECT_EQ(p.SetSettingsFileAside(other, AsideReason::Unreadable).from, "") << what;
            EXPECT_EQ(p.SetSettingsFileAside(app, AsideReason::UnfinishedStart).from, "") << what;
            const SettingsAside moved = p.SetSettingsFileAside(app, AsideReason::Unreadable);
            EXPECT_EQ(moved.from, File(app).string()) << what;
            EXPECT_EQ(moved.to, aside.string()) << what;
            EXPECT_EQ(moved.problem, "") << what;
            EXPECT_EQ(fs::status(aside).type(), before) << what;
            if (size > 0) {
                EXPECT_EQ(fs::file_size(aside), size) << what;
            }
            EXPECT_EQ(p.FlushSettings(Retell::Yes), "") << what;
            EXPECT_TRUE(fs::is_regular_file(File(app))) << what;
            QtPlatform again(folder_.string());
            EXPECT_EQ(again.GetSetting(app, "User 1", "Name", "default"), "default") << what;
            EXPECT_EQ(again.TakeSettingsWarning(), "") << what;
        }
    }
}

TEST_F(QtSettingsStoreTest, AStoreThatCannotBeWrittenSaysSo) {
    const fs::path blocked = folder_ / "blocked";
    std::ofstream(blocked) << "a file where the settings folder should be";
    QtPlatform p(blocked.string());
    p.SaveSetting("Orvendal", "Item", "Step", "2");
    const std::string problem = p.FlushSettings(Retell::Yes);
    EXPECT_NE(problem.find("could not be saved"), std::string::npos);
    EXPECT_EQ(p.GetSetting("Orvendal", "Item", "Step", "-"), "2");  // kept for another try
}

// Files a user edited by hand that the settings reader takes (what it can of them) but would not
// write back, before the program started or while it runs: a save writes a whole new file in
// their place, so it succeeds, and the next start reads it.
TEST_F(QtSettingsStoreTest, AHandEditedFileThatCannotBeWrittenBackIsReplacedBySaving) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"broken section line", "[Item]\nStep=3\n[Color\nLBC=255\n"},
        {"control bytes without =", "[Item]\nStep=3\n\x01\x02\x7f\n"},
        {"line before every section", "\x01garbage\n[Item]\nStep=3\n"},
    };
    // A file with a NUL byte in it, at the start or put there while the program runs, is never
    // written over (AFileInUtf16OrWithANulIsNotReadAndNeverWrittenOver, and the settings files'
    // own AFileThatStopsBeingTextWhileTheProgramRunsIsNotSavedOver).
    for (const Case& c : cases) {
        for (const bool whileRunning : {false, true}) {
            const std::string what = std::string(c.what) + (whileRunning ? ", edited while running" : "");
            fs::remove_all(File("Orvendal"));
            std::ofstream(File("Orvendal"), std::ios::binary) << (whileRunning ? "[Item]\nStep=3\n" : c.text);
            for (int save = 1; save <= 2; ++save) {
                QtPlatform p(folder_.string());
                EXPECT_EQ(p.GetSetting("Orvendal", "Item", "Step", "-"), save == 1 ? "3" : "4") << what;
                if (whileRunning && save == 1) std::ofstream(File("Orvendal"), std::ios::binary) << c.text;
                // Each save a text of another length: the settings reader of this process knows a
                // file by its size and time, and two saves within one clock tick keep the time.
                p.SaveSetting("Orvendal", "Item", "RD", std::string(static_cast<size_t>(save), '9') + ".5");
                p.SaveSetting("Orvendal", "Item", "Step", "4");
                EXPECT_EQ(p.FlushSettings(Retell::Yes), "") << what << ", save " << save;
                EXPECT_EQ(p.TakeSettingsWarning(), "") << what;
            }
            QtPlatform again(folder_.string());
            EXPECT_EQ(again.GetSetting("Orvendal", "Item", "RD", "-"), "99.5") << what;
            EXPECT_EQ(again.GetSetting("Orvendal", "Item", "Step", "-"), "4") << what;
            // Nothing is left beside the file.
            size_t files = 0;
            for (const auto& entry : fs::directory_iterator(folder_)) files += entry.path() != File("Orvendal");
            EXPECT_EQ(files, 0u) << what;
        }
    }
}

// A settings file that cannot be read is said to be unread when the store is first read, at the
// start, before any save. (Run as another user than root, who reads every file.)
TEST_F(QtSettingsStoreTest, AnUnreadableFileIsSaidToBeUnreadAtTheStart) {
    std::ofstream(File("Orvendal")) << "[Item]\nStep=3\n";
    fs::permissions(File("Orvendal"), fs::perms::none);
    fs::permissions(folder_, fs::perms::all);
    const auto check = [this]() -> int {
        QtPlatform p(folder_.string());
        if (p.GetSetting("Orvendal", "Item", "Step", "-") != "-") return 1;
        const std::string warning = p.TakeSettingsWarning();
        if (warning.find(File("Orvendal").string()) == std::string::npos) return 2;
        if (warning.find("cannot be read") == std::string::npos) return 3;
        // The warning said that it cannot be saved either: the start-up marker does not say so
        // again, a save the user asks for does.
        p.SaveSetting("Orvendal", "Item", "Step", "5");
        if (p.FlushSettings(Retell::No) != "") return 4;
        // The system's own words for the cause, in the locale the test runs under.
        if (p.FlushSettings(Retell::Yes).find("cannot be read (" + std::string(std::strerror(EACCES)) +
                                              "), so it was not read") == std::string::npos)
            return 5;
        // Reset All moves it aside (its folder can be written) and writes the defaults.
        if (p.SetSettingsFileAside("Orvendal", AsideReason::Unreadable).to != File("Orvendal").string() + ".unreadable")
            return 6;
        if (p.FlushSettings(Retell::Yes) != "") return 7;
        QtPlatform again(folder_.string());
        if (again.GetSetting("Orvendal", "Item", "Step", "-") != "5" || !again.TakeSettingsWarning().empty()) return 8;
        return 0;
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(check(), 0);
        return;
    }
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The program with the desktop's store: the message boxes of a whole session (a start, which saves
// its start marker twice, and a quit with saving) whose title begins with "Preferences".
std::vector<std::string> PreferenceBoxesOfASession(const std::string& folder) {
    QtPlatform qt(folder);
    std::vector<std::string> boxes;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
            box->done(box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::Ok);
        }
    });
    poll.start(10);
    {
        const testing::ScopedPlatform installed(&qt);
        Application app;
        app.Start();
        Windows().mdi->MenuExit_Click();
    }
    ResetSharedState();
    std::vector<std::string> said;
    for (const std::string& b : boxes)
        if (b.rfind("Preferences", 0) == 0) said.push_back(b);
    return said;
}

// Said at the start (once, however often the start-up marker is stored) and at the save.
TEST_F(QtSettingsStoreTest, AFolderInPlaceOfTheSettingsFileIsSaidAtTheStartAndAtTheSave) {
    fs::create_directories(File("Orvendal") / "x");
    const auto boxes = PreferenceBoxesOfASession(folder_.string());
    ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0].rfind("Preferences: The preferences file\n" + File("Orvendal").string(), 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[1].rfind("Preferences Not Saved: The preferences could not be saved to\n" +
                                 File("Orvendal").string() + "\n(it is not a regular file but a folder",
                             0),
              0u)
        << boxes[1];
    EXPECT_TRUE(fs::is_directory(File("Orvendal")));
}

// The desktop's settings store with the message boxes answered by their default and recorded
// rather than shown.
class QtStoreRecordingBoxes final : public Platform {
public:
    explicit QtStoreRecordingBoxes(const std::string& folder) : qt_(folder) {}
    std::vector<MessageRequest> said;
    std::vector<bool> fileInPlace;  // at each message: whether a regular file stands in place of Orvendal.ini

    MsgAnswer MessageBox(const MessageRequest& r) override {
        said.push_back(r);
        fileInPlace.push_back(std::filesystem::is_regular_file(qt_.SettingsPath("Orvendal")));
        if (r.defaultButton) return *r.defaultButton;
        return r.buttons == MsgButtons::OK ? MsgAnswer::OK : r.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<int32_t> PickColor(int32_t) override { return std::nullopt; }
    std::optional<SaveAsAnswer> SaveAs(const SaveAsRequest&) override { return std::nullopt; }
    std::string GetSetting(const std::string& a, const std::string& s, const std::string& k,
                           const std::string& d) override {
        return qt_.GetSetting(a, s, k, d);
    }
    void SaveSetting(const std::string& a, const std::string& s, const std::string& k, const std::string& v) override {
        qt_.SaveSetting(a, s, k, v);
    }
    void DeleteSetting(const std::string& a, const std::string& s, const std::string& k) override {
        qt_.DeleteSetting(a, s, k);
    }
    std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& a,
                                                                   const std::string& s) override {
        return qt_.GetAllSettings(a, s);
    }
    std::string FlushSettings(Retell r) override { return qt_.FlushSettings(r); }
    SettingsAside SetSettingsFileAside(const std::string& a, AsideReason r) override {
        return qt_.SetSettingsFileAside(a, r);
    }
    std::string TakeSettingsWarning() override { return qt_.TakeSettingsWarning(); }
    StartCheck BeginStart(const std::string& a) override { return qt_.BeginStart(a); }
    bool AloneInStart(const std::string& a) override { return qt_.AloneInStart(a); }
    void EndStart(const std::string& a) override { qt_.EndStart(a); }
    void SetResetAllItem(const std::string& path) override { qt_.SetResetAllItem(path); }
    std::string ResetAllItem() override { return qt_.ResetAllItem(); }
    bool KeepWaiting(const FileWait&, int) override { return true; }
    void WaitOver() override {}
    void ClearClipboard() override {}
    bool SetClipboardText(const std::string&) override { return true; }
    bool OpenDocument(const std::string&) override { return true; }
    bool ShowInFileManager(const std::string&) override { return true; }
    std::string WorkingFolder() override { return qt_.WorkingFolder(); }
    void Beep() override {}
    LocalDateTime Now() override { return {2024, 3, 1, 12, 0, 0, 0}; }
    int64_t InstantNow() override { return InstantOfUniversalReading(Now()); }
    std::string ProgramFolder() override { return qt_.ProgramFolder(); }
    std::string RegionalDateText(int y, int m, int d) override { return qt_.RegionalDateText(y, m, d); }
    void PumpEvents(Pump what) override { qt_.PumpEvents(what); }

private:
    QtPlatform qt_;
};

// The messages whose title begins with "Preferences" of one session of the program over the
// desktop's store in Folder, from its start to Quit (one of the Quit items' handlers).
std::vector<std::string> PreferencesToldInASession(const std::string& folder, void (OrvendalMDI::*quit)(),
                                                   bool inPlaceAtTheLast = false) {
    QtStoreRecordingBoxes store(folder);
    {
        const testing::ScopedPlatform installed(&store);
        Application app;
        app.Start();
        (Windows().mdi->*quit)();
    }
    ResetSharedState();
    std::vector<std::string> told;
    for (size_t i = 0; i < store.said.size(); ++i)
        if (store.said[i].title.rfind("Preferences", 0) == 0)
            told.push_back(store.said[i].title + ": " + store.said[i].text +
                           (inPlaceAtTheLast && i + 1 == store.said.size() && store.fileInPlace[i] ? " [in place]" : ""));
    return told;
}

// The same, for a session whose start is followed by During (what the user does meanwhile) and then
// by the menu items named Items, chosen in turn (by their object names; the last ends the program).
std::vector<std::string> PreferencesToldInASession(const std::string& folder, const std::function<void()>& during,
                                                   const std::vector<std::string>& items) {
    QtStoreRecordingBoxes store(folder);
    {
        const testing::ScopedPlatform installed(&store);
        Application app;
        app.Start();
        during();
        for (const std::string& item : items) {
            QAction* action = Windows().mdi->findChild<QAction*>(QString::fromStdString(item));
            EXPECT_TRUE(action && action->isEnabled()) << item;
            if (action) action->trigger();
        }
    }
    ResetSharedState();
    std::vector<std::string> told;
    for (const MessageRequest& m : store.said)
        if (m.title.rfind("Preferences", 0) == 0) told.push_back(m.title + ": " + m.text);
    return told;
}

// The user-defined locales' file that cannot be read (here one too large to be read) is told at
// the start like the other file, and at the save, which leaves it as it was. (Each kind of file that is not read: APipeAHugeFileOrAFolderIsNotReadAndNotSavedOver.)
TEST_F(QtSettingsStoreTest, AnUnreadableLocalesFileIsToldAtTheStartAndKept) {
    {
        std::ofstream out(File("Orvendal-UDLs"));
        out << "[User%201]\nName=Home\n[Padding]\nX=" << std::string(2 << 20, 'x') << "\n";
    }
    const auto size = fs::file_size(File("Orvendal-UDLs"));
    const std::vector<std::string> told = PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click);
    ASSERT_EQ(told.size(), 2u) << ::testing::PrintToString(told);
    EXPECT_NE(told[0].find(File("Orvendal-UDLs").string()), std::string::npos) << told[0];
    EXPECT_EQ(told[1].rfind("Preferences Not Saved: The preferences could not be saved to\n" +
                                File("Orvendal-UDLs").string(),
                            0),
              0u)
        << told[1];
    EXPECT_EQ(fs::file_size(File("Orvendal-UDLs")), size);
    EXPECT_TRUE(fs::is_regular_file(File("Orvendal")));  // the other file is saved
}

// Quit, but Reset All Preferences is the way out of a settings file that cannot be read: it is
// moved aside under a name that says so, the message says where, and the defaults take its place;
// the next session starts without a word.
TEST_F(QtSettingsStoreTest, ResetAllMovesAnUnreadableFileAsideAndSaysWhere) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* said;  // as the start said it
    };
    const Case cases[] = {
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is not a regular file"},
        {"2 MB", [](const fs::path& p) { std::ofstream(p) << "[Item]\nStep=2\nX=" << std::string(2 << 20, '7') << "\n"; },
         "is larger than 1088 KB, the most Orvendal reads"},
        {"folder", [](const fs::path& p) { fs::create_directories(p / "x"); }, "is not a regular file but a folder"},
    };
    for (const char* app : {"Orvendal", "Orvendal-UDLs"}) {
        for (const Case& c : cases) {
            const std::string what = std::string(app) + ", " + c.what;
            for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
            c.make(File(app));
            const auto kind = fs::status(File(app)).type();
            const fs::path aside = File(app).string() + ".unreadable";
            const auto told = PreferencesToldInASession(folder_.string(), &OrvendalMDI::ResetPrefsAndQuit_Click, true);
            ASSERT_EQ(told.size(), 2u) << what << ::testing::PrintToString(told);
            EXPECT_EQ(told[0].rfind("Preferences: The preferences file\n" + File(app).string() + "\n" + c.said, 0), 0u)
                << told[0];
            EXPECT_EQ(told[1], "Preferences: The preferences file\n" + File(app).string() + "\n" + c.said +
                                   ", so it has been moved aside to\n" + aside.string() +
                                   "\nand the defaults are saved in its place. [in place]")  // saved before it is said
                << what;
            EXPECT_EQ(fs::status(aside).type(), kind) << what;
            EXPECT_TRUE(fs::is_regular_file(File(app))) << what;
            EXPECT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty()) << what;
            EXPECT_EQ(fs::status(aside).type(), kind) << what;
        }
    }
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reset All acts on the preferences file as it is when the user asks for it: a folder (or a text in
// UTF-16) at the start that the user has since replaced with a good file of their own is not moved
// aside as what the start found; the good file is reset where it is, the program's keys gone and the
// user's comment and keys kept, and nothing is said of a file set aside.
TEST_F(QtSettingsStoreTest, ResetAllResetsAFileThatReadsNowWhereItIs) {
    const std::function<void(const fs::path&)> atStart[] = {
        [](const fs::path& p) { fs::create_directories(p / "x"); },
        [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string("\xFF\xFE[\0I\0]\0\n\0", 10); },
    };
    for (const auto& make : atStart) {
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
        make(File("Orvendal"));
        const auto told = PreferencesToldInASession(
            folder_.string(),
            [&] {
                fs::remove_all(File("Orvendal"));
                std::ofstream(File("Orvendal"), std::ios::binary) << "; the user's comment\n[Item]\nStep=9\nMine=1\n";
            },
            {"ResetPrefsAndQuit"});
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);  // the start's word alone
        EXPECT_FALSE(fs::exists(File("Orvendal").string() + ".unreadable"));
        const std::string after = FileBytes(File("Orvendal"));
        EXPECT_EQ(after.rfind("; the user's comment\n[Item]\n", 0), 0u) << after;
        EXPECT_NE(after.find("\nMine=1\n"), std::string::npos) << after;
        EXPECT_EQ(after.find("Step=9"), std::string::npos) << after;
    }
}


// Text with its first From replaced by To; fails the test when there is none.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A start that did not finish resets the preferences; a copy of the file that held them is kept
// aside, as they were but without the start-up marker, and the message says where. Moved back by
// the user, it is read as it was: no second reset, no word of a start that did not finish.
TEST_F(QtSettingsStoreTest, AnUnfinishedStartKeepsThePreferencesAsideWithoutTheMarker) {
    ASSERT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty());
    const std::string before =
        "; kept by hand\n" + Replaced(Replaced(FileBytes(File("Orvendal")), "Launch=OK\n", "Launch=\n"), "\nStep=1\n", "\nStep=2\n");
    std::ofstream(File("Orvendal"), std::ios::binary | std::ios::trunc) << before;
    const fs::path aside = File("Orvendal").string() + ".unfinished-start";
    const auto told = PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click);
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_EQ(told[0].rfind("Preferences: The last start of Orvendal did not finish", 0), 0u) << told[0];
    EXPECT_NE(told[0].find("\n\nThe preferences as they were are kept in\n" + aside.string()), std::string::npos)
        << told[0];
    EXPECT_EQ(FileBytes(aside), Replaced(before, "Launch=\n", ""));
    {
        QtPlatform after(folder_.string());
        EXPECT_EQ(after.GetSetting("Orvendal", "Item", "Step", "-"), "1");
        EXPECT_EQ(after.GetSetting("Orvendal", "Prog", "Launch", "-"), "OK");
    }
    fs::rename(aside, File("Orvendal"));
    EXPECT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty());
    QtPlatform again(folder_.string());
    EXPECT_EQ(again.GetSetting("Orvendal", "Item", "Step", "-"), "2");
    EXPECT_EQ(again.GetSetting("Orvendal", "Prog", "Launch", "-"), "OK");
    EXPECT_EQ(FileBytes(File("Orvendal")).rfind("; kept by hand\n", 0), 0u);
}

// The first-start reset (a file whose events window has no stored place) resets the program's own
// keys and keeps every other byte as a save does: the user's comments, sections and keys, the
// byte-order mark. Through the start alone, whose marker is written twice, and through the start
// and Quit and Save Preferences.
TEST_F(QtSettingsStoreTest, AFirstStartResetKeepsTheUsersBytes) {
    ASSERT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty());
    std::string own = FileBytes(File("Orvendal"));
    // The events window's "Top" given another name: the file as it was, less that one key.
    const size_t events = own.find("\nTop=", own.find("[Events]\n"));
    ASSERT_NE(events, std::string::npos) << own;
    own.insert(events + 1, "X-");
    std::string grown = "; grown by hand\n[Mine]\n";
    for (int i = 0; grown.size() < (size_t{1} << 20) - 64; ++i) grown += "Note" + std::to_string(i) + "=a line of mine\n";
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> kept;  // what stays, byte for byte
    };
    const Case cases[] = {
        {"notes and a section of the user's",
         "; my own notes about colours\n[Color]\nABC=255\n[Mine]\nnote=keep this\n",
         {"; my own notes about colours\n[Color]\n", "[Mine]\nnote=keep this\n"}},
        {"the program's own file less the events window's top",
         "\xEF\xBB\xBF; mine\r\n" + Replaced(Replaced(own, "\nStep=1\n", "\nStep=2\n"), "[Color]\n", "[Color]\nmy own=1 ; kept\n"),
         {"\xEF\xBB\xBF; mine\r\n", "[Color]\nmy own=1 ; kept\n", "X-Top="}},
        {"a file of a megabyte grown by hand", grown, {grown}},
        {"a byte-order mark alone", "\xEF\xBB\xBF", {"\xEF\xBB\xBF["}},
    };
    for (const Case& c : cases) {
        for (const auto quit : {&OrvendalMDI::QuitWithoutSavePrefs_Click, &OrvendalMDI::MenuExit_Click}) {
            const std::string what =
                std::string(c.what) + (quit == &OrvendalMDI::MenuExit_Click ? ", saved" : ", not saved");
            std::ofstream(File("Orvendal"), std::ios::binary | std::ios::trunc) << c.text;
            EXPECT_TRUE(PreferencesToldInASession(folder_.string(), quit).empty()) << what;
            const std::string after = FileBytes(File("Orvendal"));
            for (const std::string& kept : c.kept)
                EXPECT_NE(after.find(kept), std::string::npos) << what << "\n" << after.substr(0, 2000);
            if (c.kept.front().rfind("\xEF\xBB\xBF", 0) == 0) {
                EXPECT_EQ(after.rfind("\xEF\xBB\xBF", 0), 0u) << what;
            }
            QtPlatform read(folder_.string());
            EXPECT_EQ(read.GetSetting("Orvendal", "Prog", "Launch", "-"), "OK") << what;
            // The program's own values take their defaults.
            EXPECT_EQ(read.GetSetting("Orvendal", "Color", "ABC", "65535"), "65535") << what;
            EXPECT_EQ(read.GetSetting("Orvendal", "Item", "Step", "1"), "1") << what;
            if (quit == &OrvendalMDI::MenuExit_Click) {
                EXPECT_NE(read.GetSetting("Orvendal", "Events", "Top", "-"), "-") << what;
            }
        }
    }
}

// The program's own file of a session, with lines of the user's in it: a byte-order mark and a
// comment before it, a note in the section of the start-up marker, a key of their own in the
// colours, a section of their own; and values of the program's that are not its defaults.
struct UsersOwnFile {
    std::string text;
    std::vector<std::string> kept;  // the user's lines, each byte for byte
};
UsersOwnFile WithTheUsersOwnLines(const std::string& own) {
    UsersOwnFile f;
    f.kept = {"\xEF\xBB\xBF; my own notes about colours\r\n", "[Prog]\n; a note in the program's section\n",
              "[Color]\nmy own=1 ; kept\n", "\n[Mine]\nnote=keep this\n"};
    f.text = f.kept[0] +
             Replaced(Replaced(Replaced(Replaced(own, "\nStep=1\n", "\nStep=2\n"), "\nABC=65535\n", "\nABC=255\n"),
                               "[Color]\n", f.kept[2]),
                      "[Prog]\n", f.kept[1]) +
             f.kept[3];
    return f;
}

// Each of the user's lines in the file, byte for byte, the byte-order mark first; the program's own
// values at their defaults. What = the case, for the messages.
void ExpectTheUsersLinesAndTheDefaults(const fs::path& folder, const fs::path& file, const UsersOwnFile& f,
                                       const std::string& what) {
    const std::string after = FileBytes(file);
    for (const std::string& kept : f.kept)
        EXPECT_NE(after.find(kept), std::string::npos) << what << ": " << kept << "\n" << after.substr(0, 3000);
    EXPECT_EQ(after.rfind("\xEF\xBB\xBF", 0), 0u) << what;
    QtPlatform read(folder.string());
    EXPECT_EQ(read.GetSetting("Orvendal", "Item", "Step", "1"), "1") << what;
    EXPECT_EQ(read.GetSetting("Orvendal", "Color", "ABC", "65535"), "65535") << what;
    EXPECT_EQ(read.GetSetting("Orvendal", "Color", "my own", "-"), "1") << what;
    EXPECT_EQ(read.GetSetting("Orvendal", "Mine", "note", "-"), "keep this") << what;
}

// Quit but Reset All Preferences resets the program's own keys and keeps every other byte of the
// file: the user's comments, sections and keys, the byte-order mark; so does the next start, with
// or without a save at its end.
TEST_F(QtSettingsStoreTest, ResetAllPreferencesKeepsTheUsersOwnLines) {
    ASSERT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty());
    const std::string own = FileBytes(File("Orvendal"));
    const UsersOwnFile plain = {"; my own notes about colours\n[Color]\nABC=255\n[Mine]\nnote=keep this\n",
                                {"; my own notes about colours\n[Color]\n", "[Mine]\nnote=keep this\n"}};
    struct Case {
        const char* what;
        UsersOwnFile file;
    };
    const Case cases[] = {
        {"the program's file with the user's lines", WithTheUsersOwnLines(own)},
        {"the user's notes alone", plain},
    };
    for (const Case& c : cases) {
        for (const auto next : {&OrvendalMDI::QuitWithoutSavePrefs_Click, &OrvendalMDI::MenuExit_Click}) {
            const std::string what =
                std::string(c.what) + (next == &OrvendalMDI::MenuExit_Click ? ", saved next" : ", not saved next");
            std::ofstream(File("Orvendal"), std::ios::binary | std::ios::trunc) << c.file.text;
            EXPECT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::ResetPrefsAndQuit_Click).empty())
                << what;
            const std::string reset = FileBytes(File("Orvendal"));
            for (const std::string& kept : c.file.kept)
                EXPECT_NE(reset.find(kept), std::string::npos) << what << ": " << kept << "\n" << reset.substr(0, 3000);
            for (const char* gone : {"\nStep=", "\nABC=", "\nLOC=", "\nTop="})
                EXPECT_EQ(reset.find(gone), std::string::npos) << what << ": " << gone;
            EXPECT_TRUE(PreferencesToldInASession(folder_.string(), next).empty()) << what;
            if (c.file.kept.front().rfind("\xEF\xBB\xBF", 0) == 0) {
                ExpectTheUsersLinesAndTheDefaults(folder_, File("Orvendal"), c.file, what);
            } else {
                const std::string after = FileBytes(File("Orvendal"));
                for (const std::string& kept : c.file.kept)
                    EXPECT_NE(after.find(kept), std::string::npos) << what << ": " << kept;
                EXPECT_EQ(QtPlatform(folder_.string()).GetSetting("Orvendal", "Color", "ABC", "65535"), "65535");
            }
        }
    }
}

// The reset after a start that did not finish keeps the user's lines in the file as Reset All does;
// the copy kept aside still holds the whole file as it was, but for the start-up marker.
TEST_F(QtSettingsStoreTest, TheResetAfterAnUnfinishedStartKeepsTheUsersOwnLines) {
    ASSERT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty());
    const std::string own = FileBytes(File("Orvendal"));
    const fs::path aside = File("Orvendal").string() + ".unfinished-start";
    for (const auto quit : {&OrvendalMDI::QuitWithoutSavePrefs_Click, &OrvendalMDI::MenuExit_Click}) {
        const std::string what = quit == &OrvendalMDI::MenuExit_Click ? "saved" : "not saved";
        fs::remove(aside);
        const UsersOwnFile f = WithTheUsersOwnLines(Replaced(own, "\nLaunch=OK\n", "\nLaunch=\n"));
        std::ofstream(File("Orvendal"), std::ios::binary | std::ios::trunc) << f.text;
        const auto told = PreferencesToldInASession(folder_.string(), quit);
        ASSERT_EQ(told.size(), 1u) << what << ::testing::PrintToString(told);
        EXPECT_EQ(told[0].rfind("Preferences: The last start of Orvendal did not finish, so the saved preferences "
                                "have been reset",
                                0),
                  0u)
            << told[0];
        EXPECT_EQ(FileBytes(aside), Replaced(f.text, "\nLaunch=\n", "\n")) << what;
        ExpectTheUsersLinesAndTheDefaults(folder_, File("Orvendal"), f, what);
        EXPECT_EQ(QtPlatform(folder_.string()).GetSetting("Orvendal", "Prog", "Launch", "-"), "OK") << what;
    }
}

// A file in an encoding wider than a byte (the program's own file saved as UTF-16 by an editor), or
// with a NUL byte anywhere, holds none of the program's keys as it reads them, and a save would write
// over all of it: it is not read, the start says so once with the way out, a quit with saving and a
// quit without say nothing more, and it is never written over; Reset All Preferences moves it aside
// whole. So for either file, however the text's characters fall into bytes.
TEST_F(QtSettingsStoreTest, AFileInUtf16OrWithANulIsNotReadAndNeverWrittenOver) {
    ASSERT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty());
    const std::map<std::string, std::string> own = {{"Orvendal", FileBytes(File("Orvendal"))},
                                                    {"Orvendal-UDLs", FileBytes(File("Orvendal-UDLs"))}};
    // Text (UTF-8) in UTF-16, after Mark.
    const auto utf16 = [](const std::string& utf8, bool bigEndian, const std::string& mark) {
        std::string out = mark;
        const std::u16string units = QString::fromStdString(utf8).toStdU16String();
        for (const char16_t u : units) {
            const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
            out += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return out;
    };
    const std::string written16 = "is written in UTF-16, not in the UTF-8 text Orvendal reads";
    const std::string nuls = "is not the UTF-8 text Orvendal reads: it holds NUL bytes, as a text saved in UTF-16 or UTF-32 does";
    const struct Shape {
        const char* what;
        std::function<std::string(const std::string&)> make;  // from the program's own text
        std::string said;
    } shapes[] = {
        {"UTF-16 LE with its mark", [&](const std::string& t) { return utf16(t, false, "\xFF\xFE"); }, written16},
        {"UTF-16 BE with its mark", [&](const std::string& t) { return utf16(t, true, "\xFE\xFF"); }, written16},
        {"UTF-16 LE", [&](const std::string& t) { return utf16(t, false, ""); }, nuls},
        {"UTF-16 BE", [&](const std::string& t) { return utf16(t, true, ""); }, nuls},
        // Units of two printable bytes: byte by byte, the last line reads as "Nwm=N" and "[fN`N".
        {"UTF-16 LE, a last line of Chinese",
         [&](const std::string& t) { return utf16(t + "; \u57CE\u5E02\uFF1A\u4E0A\u6D77\u4E3D", false, ""); }, nuls},
        {"UTF-16 BE, a last line of Chinese",
         [&](const std::string& t) { return utf16(t + "; \u4E66\u300A\u5B66\u4E60\u4E0A", true, ""); }, nuls},
        {"UTF-16 LE, a line end added", [&](const std::string& t) { return utf16(t, false, "") + "\n"; }, nuls},
        {"UTF-8, a U+0000 in a comment",
         [](const std::string& t) { return t + std::string("; mine\0 too\n", 12); },
         "is not the UTF-8 text Orvendal reads: it holds a NUL byte"},
    };
    for (const char* app : {"Orvendal", "Orvendal-UDLs"}) {
        for (const Shape& shape : shapes) {
            const std::string what = std::string(app) + ", " + shape.what;
            const std::string text = shape.make(own.at(app));
            for (const auto& [name, bytes] : own) std::ofstream(File(name.c_str()), std::ios::binary | std::ios::trunc) << bytes;
            std::ofstream(File(app), std::ios::binary | std::ios::trunc) << text;
            for (const auto quit : {&OrvendalMDI::QuitWithoutSavePrefs_Click, &OrvendalMDI::MenuExit_Click}) {
                const auto told = PreferencesToldInASession(folder_.string(), quit);
                ASSERT_EQ(told.size(), 1u) << what << ::testing::PrintToString(told);
                EXPECT_EQ(told[0].rfind("Preferences: The preferences file\n" + File(app).string() + "\n" + shape.said +
                                            ", so it was not read.",
                                        0),
                          0u)
                    << told[0];
                EXPECT_NE(told[0].find("File, Quit, but Reset All Preferences moves it aside"), std::string::npos)
                    << told[0];
                EXPECT_EQ(FileBytes(File(app)), text) << what;
            }
            // Quit but Reset All Colors saves, and erases the colours: not in this file, nor a word more.
            const auto colors = PreferencesToldInASession(folder_.string(), &OrvendalMDI::ResetColorsAndQuit_Click);
            ASSERT_EQ(colors.size(), 1u) << what << ::testing::PrintToString(colors);
            EXPECT_EQ(FileBytes(File(app)), text) << what;
            // Reset All Preferences names the cause the start named.
            const fs::path aside = File(app).string() + ".unreadable";
            const auto reset = PreferencesToldInASession(folder_.string(), &OrvendalMDI::ResetPrefsAndQuit_Click);
            ASSERT_EQ(reset.size(), 2u) << what << ::testing::PrintToString(reset);
            EXPECT_EQ(reset[1], "Preferences: The preferences file\n" + File(app).string() + "\n" + shape.said +
                                    ", so it has been moved aside to\n" + aside.string() +
                                    "\nand the defaults are saved in its place.")
                << what;
            EXPECT_EQ(FileBytes(File(app).string() + ".unreadable"), text) << what;
            fs::remove(File(app).string() + ".unreadable");
        }
    }
}

// What an editor does to a settings file: writes Text in place, or a new file that it renames over
// the file's name, as most editors save.
void EditorSaves(const fs::path& file, const std::string& text, bool renamedIn) {
    const fs::path to = renamedIn ? file.parent_path() / (file.filename().string() + "~") : file;
    std::ofstream(to, std::ios::binary | std::ios::trunc) << text;
    if (renamedIn) fs::rename(to, file);
}

// A section and a comment the user types into either file while the program runs (in place, or by
// an editor's rename) are kept by File, Save Preferences, Quit and Save Preferences, Quit but Reset
// All Colors and Quit but Reset All Preferences, byte for byte, without a word, and by the next
// start and its save. A key of the program's that the user changed meanwhile gets the program's
// value where the program writes it (Step, the user-defined locale's number), and goes where the
// program erases it (Reset All Preferences erases Step, and writes nothing of the locales' file).
// The session changes a preference (the map service), and each file lacks a key of the program's
// at the start, so that each save has something of its own to write.
TEST_F(QtSettingsStoreTest, WhatTheUserTypesWhileTheProgramRunsIsKept) {
    ASSERT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty());
    const std::map<std::string, std::string> own = {
        {"Orvendal", Replaced(FileBytes(File("Orvendal")), "\nCandles=18\n", "\n")},
        {"Orvendal-UDLs", Replaced(FileBytes(File("Orvendal-UDLs")), "\nYP=\n", "\n")}};
    const std::string typed = "\n; typed while Orvendal ran\n[Typed]\nnote=mine\n";
    struct ProgramsKey {
        const char* section;
        const char* key;
        const char* read;   // the value the program read and writes again
        const char* typed;  // the user's meanwhile
    };
    const std::map<std::string, ProgramsKey> programs = {{"Orvendal", {"Item", "Step", "1", "5"}},
                                                         {"Orvendal-UDLs", {"UserNum", "Num", "1", "7"}}};
    struct Action {
        const char* what;
        std::vector<std::string> items;
        bool resetsPreferences;
    };
    const Action actions[] = {
        {"File, Save Preferences", {"SavePreferences", "QuitWithoutSavePrefs"}, false},
        {"Quit and Save Preferences", {"MenuExit"}, false},
        {"Quit but Reset All Colors", {"ResetColorsAndQuit"}, false},
        {"Quit but Reset All Preferences", {"ResetPrefsAndQuit"}, true},
    };
    for (const char* app : {"Orvendal", "Orvendal-UDLs"}) {
        const ProgramsKey& k = programs.at(app);
        const std::string key = std::string("\n") + k.key + "=";
        for (const Action& action : actions) {
            for (const bool renamedIn : {false, true}) {
                const std::string what = std::string(app) + ", " + action.what + (renamedIn ? ", renamed in" : ", in place");
                for (const auto& [name, bytes] : own) std::ofstream(File(name.c_str()), std::ios::binary | std::ios::trunc) << bytes;
                const std::string edited = Replaced(own.at(app), key + k.read + "\n", key + k.typed + "\n") + typed;
                const auto told = PreferencesToldInASession(
                    folder_.string(),
                    [&] {
                        Windows().mdi->findChild<QAction*>("MapServer_3")->trigger();
                        EditorSaves(File(app), edited, renamedIn);
                    },
                    action.items);
                EXPECT_TRUE(told.empty()) << what << ::testing::PrintToString(told);
                EXPECT_NE(FileBytes(File(app)).find(typed), std::string::npos) << what << "\n" << FileBytes(File(app));
                const bool erased = action.resetsPreferences && std::string(app) == "Orvendal";
                const bool written = !action.resetsPreferences || erased;
                QtPlatform read(folder_.string());
                EXPECT_EQ(read.GetSetting(app, k.section, k.key, "-"), erased ? "-" : written ? k.read : k.typed) << what;
                EXPECT_EQ(read.GetSetting("Orvendal", "Item", "Map", "-"), action.resetsPreferences ? "-" : "3") << what;
                // The next start, and its save, keep them too.
                EXPECT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty()) << what;
                EXPECT_NE(FileBytes(File(app)).find(typed), std::string::npos) << what;
                EXPECT_EQ(QtPlatform(folder_.string()).GetSetting(app, "Typed", "note", "-"), "mine") << what;
            }
        }
    }
}

// Which file a descriptor is open on.
std::string PathOf(int fd) {
    std::error_code ec;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}

// An editor that saves a settings file while File, Save Preferences writes it: once the save has read
// the file (Path), at the sync of its new text, the editor's Text lands.
struct EditorDuringTheSave {
    std::string path;
    std::string text;
    bool read = false;
    int saved = 0;
};
EditorDuringTheSave* editorDuringTheSave = nullptr;

int EditorAtTheSync(const FileCallAsked& asked) {
    EditorDuringTheSave& e = *editorDuringTheSave;
    if (asked.call == FileCall::Read && PathOf(asked.fd) == e.path) e.read = true;
    if (asked.call == FileCall::Sync && e.read && e.saved == 0) {
        ++e.saved;
        EditorSaves(e.path, e.text, true);
    }
    return 0;
}

// An editor's save of either file that lands while File, Save Preferences writes it is not written
// over: the user's lines stay, with the program's keys put onto them; a text the program does not
// read (UTF-16) stays byte for byte, and the save says so, with why. (Each file lacks a key of the
// program's at the start, so that the save has something to write.)
TEST_F(QtSettingsStoreTest, AnEditorsSaveDuringSavePreferencesIsNotWrittenOver) {
    ASSERT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty());
    const std::map<std::string, std::string> own = {
        {"Orvendal", Replaced(FileBytes(File("Orvendal")), "\nCandles=18\n", "\n")},
        {"Orvendal-UDLs", Replaced(FileBytes(File("Orvendal-UDLs")), "\nNum=1\n", "\n")}};
    const std::string typed = "\n; typed in an editor\n[Typed]\nnote=mine\n";
    for (const char* app : {"Orvendal", "Orvendal-UDLs"}) {
        for (const bool utf16 : {false, true}) {
            const std::string what = std::string(app) + (utf16 ? ", UTF-16" : ", UTF-8");
            for (const auto& [name, bytes] : own) std::ofstream(File(name.c_str()), std::ios::binary | std::ios::trunc) << bytes;
            EditorDuringTheSave editor;
            editor.path = fs::canonical(File(app)).string();
            editor.text = own.at(app) + typed;
            if (utf16) {
                std::string wide = "\xFF\xFE";
                for (const char c : editor.text) wide += std::string{c, '\0'};
                editor.text = wide;
            }
            editorDuringTheSave = &editor;
            std::optional<testing::ScopedFileCallHook> hook;
            const auto told = PreferencesToldInASession(
                folder_.string(), [&] { hook.emplace(EditorAtTheSync); }, {"SavePreferences", "QuitWithoutSavePrefs"});
            hook.reset();
            editorDuringTheSave = nullptr;
            EXPECT_EQ(editor.saved, 1) << what;
            if (utf16) {
                EXPECT_EQ(told, std::vector<std::string>{"Preferences Not Saved: The preferences could not be saved to\n" +
                                                         File(app).string() +
                                                         "\n(it was changed since the start and now is written in UTF-16, "
                                                         "not in the UTF-8 text Orvendal reads, so it is kept as it is)."})
                    << what;
                EXPECT_EQ(FileBytes(File(app)), editor.text) << what;
            } else {
                EXPECT_TRUE(told.empty()) << what << ::testing::PrintToString(told);
                EXPECT_NE(FileBytes(File(app)).find(typed), std::string::npos) << what;
                QtPlatform read(folder_.string());
                EXPECT_EQ(read.GetSetting(app, "Typed", "note", "-"), "mine") << what;
                EXPECT_EQ(read.GetSetting("Orvendal", "Item", "Candles", "-"), "18") << what;
                EXPECT_EQ(read.GetSetting("Orvendal-UDLs", "UserNum", "Num", "-"), "1") << what;
            }
        }
    }
}

// A file at the size the store reads at most, holding no start-up marker: the start cannot add one
// without making the file too large to read, so it keeps the marker beside it while it runs. Start
// after start says nothing, and the file keeps every byte.
TEST_F(QtSettingsStoreTest, AFileAtTheSizeLimitWithoutTheMarkerStartsWithoutAWord) {
    ASSERT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty());
    std::string text = Replaced(FileBytes(File("Orvendal")), "Launch=OK\n", "") + "\n; mine\n[Mine]\n";
    for (int i = 0; text.size() < kSettingsFileBytes - 64; ++i) text += "Note" + std::to_string(i) + "=a line of mine\n";
    text += "Last=" + std::string(kSettingsFileBytes - text.size() - 6, 'x') + "\n";
    ASSERT_EQ(text.size(), kSettingsFileBytes);
    std::ofstream(File("Orvendal"), std::ios::binary | std::ios::trunc) << text;
    for (int start = 1; start <= 3; ++start) {
        EXPECT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty()) << start;
        EXPECT_EQ(FileBytes(File("Orvendal")), text) << start;
        EXPECT_FALSE(fs::exists(folder_ / ".Orvendal.ini.launch")) << start;
    }
    // A start that stops between its two marks leaves the marker beside the file, which the next
    // start reads as a start that did not finish.
    {
        QtPlatform p(folder_.string());
        p.BeginStart("Orvendal");
        EXPECT_EQ(p.GetSetting("Orvendal", "Prog", "Launch", "OK"), "OK");
        p.SaveSetting("Orvendal", "Prog", "Launch", "");
        EXPECT_EQ(p.FlushSettings(Retell::No), "");
        EXPECT_EQ(p.GetSetting("Orvendal", "Prog", "Launch", "OK"), "");
    }
    EXPECT_EQ(FileBytes(File("Orvendal")), text);
    EXPECT_TRUE(fs::is_regular_file(folder_ / ".Orvendal.ini.launch"));
    const auto told = PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click);
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_EQ(told[0].rfind("Preferences: The last start of Orvendal did not finish", 0), 0u) << told[0];
    EXPECT_EQ(FileBytes(File("Orvendal").string() + ".unfinished-start"), text);
    EXPECT_FALSE(fs::exists(folder_ / ".Orvendal.ini.launch"));
    EXPECT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty());
}

// A value edited by hand in two encodings (a user-defined locale's name in UTF-8, with a byte of
// Latin-1 added) reads as the earlier store read it: its UTF-8 as text, the byte that is not part
// of a UTF-8 character as U+FFFD; a session that saves without changing it keeps its bytes.
TEST_F(QtSettingsStoreTest, AValueEditedByHandInTwoEncodingsIsReadAndKeptByteForByte) {
    ASSERT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty());
    const std::string mixed = "Name=Z\xc3\xbcrich Caf\xe9\n";
    const std::string edited = Replaced(FileBytes(File("Orvendal-UDLs")), "Name=User 3\n", mixed);
    std::ofstream(File("Orvendal-UDLs"), std::ios::binary | std::ios::trunc) << edited;
    {
        QtPlatform read(folder_.string());
        EXPECT_EQ(read.GetSetting("Orvendal-UDLs", "User 3", "Name", "-"), "Z\u00fcrich Caf\ufffd");
    }
    EXPECT_TRUE(PreferencesToldInASession(folder_.string(), &OrvendalMDI::MenuExit_Click).empty());
    EXPECT_NE(FileBytes(File("Orvendal-UDLs")).find("\n" + mixed), std::string::npos);
}

// Reset All with Orvendal.ini a link to a folder: the link itself goes aside, the messages say
// where it led, and the folder and what it holds stay as they were.
TEST_F(QtSettingsStoreTest, ResetAllSaysWhereALinkToAFolderLedAndLeavesTheFolder) {
    const fs::path documents = folder_ / "Documents";
    fs::create_directories(documents);
    std::ofstream(documents / "letter.txt") << "mine";
    fs::create_symlink(documents, File("Orvendal"));
    const auto told = PreferencesToldInASession(folder_.string(), &OrvendalMDI::ResetPrefsAndQuit_Click, true);
    ASSERT_EQ(told.size(), 2u) << ::testing::PrintToString(told);
    EXPECT_EQ(told[0].rfind("Preferences: The preferences file\n" + File("Orvendal").string() + "\nis a link to " +
                                documents.string() + ", which is not a regular file but a folder, so it was not read.",
                            0),
              0u)
        << told[0];
    EXPECT_EQ(told[1], "Preferences: The preferences file\n" + File("Orvendal").string() + "\nis a link to\n" +
                           documents.string() + "\nwhich is not a preferences file, so the link has been moved aside to\n" +
                           File("Orvendal").string() + ".unreadable\n(what it leads to is left as it is) and the "
                           "defaults are saved in its place. [in place]");
    EXPECT_TRUE(fs::is_regular_file(File("Orvendal")));
    EXPECT_EQ(fs::read_symlink(File("Orvendal").string() + ".unreadable"), documents);
    EXPECT_EQ(FileBytes(documents / "letter.txt"), "mine");
    size_t inDocuments = 0;
    for (const auto& entry : fs::directory_iterator(documents)) inDocuments += entry.exists();
    EXPECT_EQ(inDocuments, 1u);
}

// A save killed half-way left its new file beside the settings file, named in its ledger; the next
// start removes them while no copy of the program holds the settings lock, whatever process id their
// names carry (a live one too: ids repeat across sandboxes). Nothing else goes: not the names earlier
// builds gave their files (no earlier build reached a user), nor a link, a folder, nor a file of the
// user's however close its name (a backup with a date or a number, a note, six letters of its own).
TEST_F(QtSettingsStoreTest, TheNextStartRemovesWhatAKilledSaveLeft) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::vector<std::string> left = {".orvendal-" + dead + "-3.part", ".orvendal-" + std::to_string(::getpid()) + "-901.part"};
    const std::vector<std::string> kept = {".Orvendal.ini.backup", ".Orvendal.ini." + dead, "Orvendal.ini." + dead + ".x",
                                           ".Orvendal.ini.20241217.bak", ".Orvendal.ini.1.orig",
                                           ".Orvendal-UDLs.ini.2024.bak", ".Orvendal.ini.2.my notes.txt",
                                           ".Orvendal.ini.1.backup", ".Orvendal.ini." + dead + ".Ab12Cd",
                                           ".Orvendal.ini." + dead + ".read1.Ef78Gh",
                                           testing::EarlierSaveName("Orvendal.ini", child, 3),
                                           testing::EarlierSaveName("Orvendal-UDLs.ini", child, 1),
                                           ".Orvendal.ini." + dead + ".read1.EfghIj", ".Orvendal.ini.20250101.UPDATE",
                                           ".Orvendal.ini." + dead + ".link", ".Orvendal.ini." + dead + ".folder"};
    const size_t files = kept.size() - 2;
    std::string entries;
    for (const auto& name : left) {
        std::ofstream(folder_ / name) << "[Item]\nStep=2\n";
        entries += testing::PartEntry(folder_, name);
    }
    testing::WriteRecord(folder_ / (".orvendal-" + dead + "-4.record"), entries);
    for (size_t i = 0; i < files; ++i) std::ofstream(folder_ / kept[i]) << "[Item]\nStep=2\n";
    fs::create_symlink(folder_ / kept[0], folder_ / kept[files]);
    fs::create_directories(folder_ / kept[files + 1]);
    for (int start = 1; start <= 10; ++start) {
        QtPlatform p(folder_.string());
        p.GetSetting("Orvendal", "Item", "Step", "-");
        p.GetSetting("Orvendal-UDLs", "User 1", "Name", "-");
        for (const auto& name : left) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
        for (const auto& name : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(folder_ / name))) << name << ", start " << start;
        // A save's own files are gone once it is done.
        p.SaveSetting("Orvendal", "Item", "Step", std::to_string(start));
        EXPECT_EQ(p.FlushSettings(Retell::Yes), "");
    }
    size_t hidden = 0, keptHidden = 0;
    for (const auto& entry : fs::directory_iterator(folder_))
        hidden += entry.path().filename().string().front() == '.';
    for (const auto& name : kept) keptHidden += name.front() == '.';
    EXPECT_EQ(hidden, keptHidden);
    for (size_t i = 0; i < files; ++i) EXPECT_EQ(FileBytes(folder_ / kept[i]), "[Item]\nStep=2\n") << kept[i];
}

class SettingsStoreUseTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform_->clock = {2024, 3, 1, 13, 30, 0, 0};
    }
    void StartAndQuitSaving() {
        Application app;
        app.Start();
        Windows().mdi->MenuExit_Click();
    }
    size_t Said(const std::string& title) {
        size_t n = 0;
        for (const MessageRequest& m : platform_->messages) n += m.title == title;
        return n;
    }
};

TEST_F(SettingsStoreUseTest, AStartAndAQuitWriteTheStoreAFewTimes) {
    StartAndQuitSaving();
    const int firstRun = platform_->settingsWrites;
    StartAndQuitSaving();
    const int secondRun = platform_->settingsWrites - firstRun;
    // The start marks itself begun and finished (two writes); saving writes each application once.
    EXPECT_LE(firstRun, 4);
    EXPECT_LE(secondRun, 4);
    EXPECT_GT(platform_->settingsSaves, 100);  // the keys saved, which no longer mean writes
    ::testing::Test::RecordProperty("settingsWritesPerRun", secondRun);
}

// The messages below the shell name the way out of a preferences file that cannot be read as the
// menus name it: the captions of the menus and of the item itself, as they are.
TEST_F(SettingsStoreUseTest, TheWayOutIsNamedAsTheMenusNameIt) {
    Application app;
    app.Start();
    OrvendalMDI* mdi = Windows().mdi;
    const auto shown = [](QString caption) { return caption.remove('&').toStdString(); };
    const QMenu* file = mdi->findChild<QMenu*>("FileMenu");
    const QMenu* quit = mdi->findChild<QMenu*>("QuitSubMenu");
    const QAction* reset = mdi->findChild<QAction*>("ResetPrefsAndQuit");
    ASSERT_TRUE(file && quit && reset);
    EXPECT_EQ(platform_->resetAllItem, "File, Quit, but Reset All Preferences");
    EXPECT_EQ(platform_->resetAllItem,
              shown(file->title()) + ", " + shown(quit->title()) + ", " + shown(reset->text()));
}

TEST_F(SettingsStoreUseTest, AStoreNotReadAndAStoreNotWrittenAreReported) {
    platform_->settingsWarning = "The preferences file\n/x/Orvendal.ini\nis not a regular file";
    Application app;
    app.Start();
    EXPECT_EQ(Said("Preferences"), 1u);
    platform_->flushFailure = "The preferences could not be saved to\n/x/Orvendal.ini";
    Windows().mdi->MenuExit_Click();
    ASSERT_EQ(Said("Preferences Not Saved"), 1u);
    EXPECT_EQ(Said("Preferences"), 1u);
}

}  // namespace
}  // namespace orv
