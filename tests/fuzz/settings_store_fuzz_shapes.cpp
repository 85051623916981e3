// Writes each shape of settings file (tests/support/settings_shapes.h) at the largest size the
// store reads into the folder named, one file per shape: the inputs the settings fuzz target is
// run on at full size under ctest, with the time and memory limits of every case.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings_save.h"
#include "tests/support/settings_shapes.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const orv::testing::SettingsShape& shape : orv::testing::kSettingsShapes) {
        std::ofstream file(folder / (std::string(shape.name) + ".ini"), std::ios::binary | std::ios::trunc);
        file << shape.make(orv::kSettingsFileBytes);
        if (!file.flush()) return 1;
    }
    return 0;
}
