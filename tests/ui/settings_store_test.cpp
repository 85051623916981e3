// The per-user settings store on the desktop: read once, written once when the preferences are
// saved, and safe against whatever sits in place of its files (a pipe, a huge file, a folder that
// cannot be written). And the program around it: a start and a quit with saving write the store a
// few times, not once per key; a store that cannot be used or written is reported.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/preferences_store.h"
#include "foundation/state.h"
#include "platform/qt/qt_platform.h"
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
        EXPECT_EQ(p.FlushSettings(), "");
        EXPECT_EQ(p.settingsFileWrites(), 2);
        EXPECT_EQ(p.FlushSettings(), "");  // nothing changed since
        EXPECT_EQ(p.settingsFileWrites(), 2);
    }
    QtPlatform again(folder_.string());
    for (const Case& c : cases) EXPECT_EQ(again.GetSetting(c.app, c.section, c.key, "-"), c.value) << c.key;
    EXPECT_EQ(again.GetSetting("Orvendal", "Item", "Step", "-"), "6");
    EXPECT_EQ(again.TakeSettingsWarning(), "");
}

TEST_F(QtSettingsStoreTest, APipeOrAHugeFileIsNotReadAndIsReplacedBySaving) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"10 MB", [](const fs::path& p) {
             std::ofstream out(p);
             out << "[Item]\nRD=" << std::string(10 << 20, '7') << "\n";
         }, "larger than 1 MB"},
        {"folder", [](const fs::path& p) { fs::create_directories(p / "x"); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        fs::remove_all(File("Orvendal"));
        c.make(File("Orvendal"));
        QtPlatform p(folder_.string());
        EXPECT_EQ(p.GetSetting("Orvendal", "Item", "RD", "default"), "default") << c.what;
        const std::string warning = p.TakeSettingsWarning();
        EXPECT_NE(warning.find(File("Orvendal").string()), std::string::npos) << c.what;
        EXPECT_NE(warning.find(c.said), std::string::npos) << c.what;
        EXPECT_EQ(p.TakeSettingsWarning(), "") << c.what;  // said once
        p.SaveSetting("Orvendal", "Item", "RD", "12.5");
        const std::string problem = p.FlushSettings();
        if (std::string(c.what) == "folder") {
            // A folder is not removed: saving says it failed.
            EXPECT_NE(problem.find(File("Orvendal").string()), std::string::npos) << c.what;
            continue;
        }
        EXPECT_EQ(problem, "") << c.what;
        EXPECT_TRUE(fs::is_regular_file(File("Orvendal"))) << c.what;
        EXPECT_EQ(QtPlatform(folder_.string()).GetSetting("Orvendal", "Item", "RD", "-"), "12.5") << c.what;
    }
}

TEST_F(QtSettingsStoreTest, AStoreThatCannotBeWrittenSaysSo) {
    const fs::path blocked = folder_ / "blocked";
    std::ofstream(blocked) << "a file where the settings folder should be";
    QtPlatform p(blocked.string());
    p.SaveSetting("Orvendal", "Item", "Step", "2");
    const std::string problem = p.FlushSettings();
    EXPECT_NE(problem.find("could not be saved"), std::string::npos);
    EXPECT_EQ(p.GetSetting("Orvendal", "Item", "Step", "-"), "2");  // kept for another try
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
