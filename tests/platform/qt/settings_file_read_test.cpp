// The desktop store reads a settings file as it stands on disk, whatever this process read of the
// same file before. Several stores over one folder in one process (Reset All, the tests) meet a
// file that was rewritten within one tick of the file system's clock, with the same size.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/qt/qt_platform.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

TEST(QtSettingsFileRead, AFileRewrittenWithTheSameSizeAndTimeReadsAsItIsNow) {
    const fs::path base = fs::temp_directory_path() / ("orv_settings_read_" + std::to_string(::getpid()));
    for (const bool byTheStore : {true, false}) {
        const std::string what = byTheStore ? "saved by a store" : "written by another program";
        const fs::path folder = base / (byTheStore ? "store" : "other");
        const fs::path file = folder / "Orvendal.ini";
        fs::remove_all(folder);
        {
            QtPlatform first(folder.string());
            first.SaveSetting("Orvendal", "Prog", "Launch", "OK");
            ASSERT_EQ(first.FlushSettings(Retell::Yes), "") << what;
        }
        {
            QtPlatform reader(folder.string());
            EXPECT_EQ(reader.GetSetting("Orvendal", "Prog", "Launch", "-"), "OK") << what;
        }
        const auto size = fs::file_size(file);
        const auto time = fs::last_write_time(file);
        if (byTheStore) {
            QtPlatform writer(folder.string());
            writer.SaveSetting("Orvendal", "Prog", "Launch", "NO");
            ASSERT_EQ(writer.FlushSettings(Retell::Yes), "") << what;
        } else {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << "[Prog]\nLaunch=NO\n";
        }
        ASSERT_EQ(fs::file_size(file), size) << what;
        fs::last_write_time(file, time);  // both writes within one tick of the clock
        QtPlatform again(folder.string());
        EXPECT_EQ(again.GetSetting("Orvendal", "Prog", "Launch", "-"), "NO") << what;
        EXPECT_EQ(again.TakeSettingsWarning(), "") << what;
    }
    std::error_code ec;
    fs::remove_all(base, ec);
}

}  // namespace
}  // namespace orv
