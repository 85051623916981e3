// A settings file that is a link (dotfile managers keep the settings so) stays a link: the file it
// leads to is read and saved over, by a new file made in that file's own folder. A link that leads
// to no file is told at the save, and nothing is lost: the link stays, the changes are kept.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/qt/qt_platform.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The names in Folder.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(QtSettingsFileLink, ALinkStaysALinkAndItsFileIsSavedOver) {
    const fs::path base = fs::temp_directory_path() / ("orv_settings_link_" + std::to_string(::getpid()));
    struct Case {
        const char* what;
        const char* link;    // what Orvendal.ini links to; nullptr: a plain file
        const char* target;  // the file that holds the settings, from the base folder; nullptr: none
    };
    const Case cases[] = {
        {"plain file", nullptr, "config/Orvendal.ini"},
        {"link to a file beside it", "mine.ini", "config/mine.ini"},
        {"link into another folder", "../dotfiles/orvendal.ini", "dotfiles/orvendal.ini"},
        {"dangling link", "../dotfiles/gone.ini", nullptr},
    };
    for (const Case& c : cases) {
        fs::remove_all(base);
        const fs::path config = base / "config", dotfiles = base / "dotfiles", file = config / "Orvendal.ini";
        fs::create_directories(config);
        fs::create_directories(dotfiles);
        if (c.target) std::ofstream(base / c.target) << "[Item]\nStep=3\n";
        if (c.link) fs::create_symlink(c.link, file);
        const std::set<std::string> configNames = Names(config), dotfileNames = Names(dotfiles);

        QtPlatform p(config.string());
        EXPECT_EQ(p.GetSetting("Orvendal", "Item", "Step", "-"), c.target ? "3" : "-") << c.what;
        EXPECT_EQ(p.TakeSettingsWarning(), "") << c.what;
        p.SaveSetting("Orvendal", "Item", "Step", "4");
        const std::string said = p.FlushSettings(Retell::Yes);
        if (c.target) {
            EXPECT_EQ(said, "") << c.what;
        } else {
            EXPECT_NE(said.find(file.string()), std::string::npos) << c.what << ": " << said;
            EXPECT_NE(said.find("it is a link to " + (dotfiles / "gone.ini").string() + ", which leads to no file"),
                      std::string::npos)
                << c.what << ": " << said;
            EXPECT_EQ(p.FlushSettings(Retell::No), "") << c.what;  // said once for the start-up marker
            EXPECT_EQ(p.FlushSettings(Retell::Yes), said) << c.what;  // and at every save
            EXPECT_EQ(p.GetSetting("Orvendal", "Item", "Step", "-"), "4") << c.what;  // kept for the next try
            EXPECT_FALSE(fs::exists(dotfiles / "gone.ini")) << c.what;
        }
        // The link is as it was; no file is left beside either file.
        EXPECT_EQ(fs::is_symlink(file), c.link != nullptr) << c.what;
        if (c.link) {
            EXPECT_EQ(fs::read_symlink(file), c.link) << c.what;
        }
        EXPECT_EQ(Names(config), configNames) << c.what;
        EXPECT_EQ(Names(dotfiles), dotfileNames) << c.what;
        if (c.target) {
            EXPECT_TRUE(fs::is_regular_file(base / c.target)) << c.what;
            QtPlatform again(config.string());
            EXPECT_EQ(again.GetSetting("Orvendal", "Item", "Step", "-"), "4") << c.what;
            // The file kept aside after a start that did not finish lies beside the file the link
            // leads to; the link stays, and leads to the new file.
            const std::string target = fs::canonical(base / c.target).string();
            const SettingsAside aside = again.SetSettingsFileAside("Orvendal", AsideReason::UnfinishedStart);
            EXPECT_EQ(aside.from, target) << c.what;
            EXPECT_EQ(aside.to, aside.from + ".unfinished-start") << c.what;
            again.DeleteSetting("Orvendal", "Item", "Step");
            again.SaveSetting("Orvendal", "Prog", "Launch", "");
            EXPECT_EQ(again.FlushSettings(Retell::Yes), "") << c.what;
            EXPECT_EQ(fs::is_symlink(file), c.link != nullptr) << c.what;
            EXPECT_TRUE(fs::is_regular_file(base / c.target)) << c.what;
            EXPECT_TRUE(fs::is_regular_file(aside.to)) << c.what;
            QtPlatform third(config.string());
            EXPECT_EQ(third.GetSetting("Orvendal", "Item", "Step", "-"), "-") << c.what;
            EXPECT_EQ(third.GetSetting("Orvendal", "Prog", "Launch", "-"), "") << c.what;
        }
    }
    std::error_code ec;
    fs::remove_all(base, ec);
}

}  // namespace
}  // namespace orv
