// The window tests' main: one application object for the whole run, on the offscreen platform.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/guarded_application.h"
#include "support/comma_locale.h"
#include "support/test_fonts.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no window system.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) return RUN_ALL_TESTS();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    orv::testing::UseTestFonts();
    // ORV_TEST_COMMA_LOCALE=1 runs every window test under a comma-decimal system locale, which
    // the application object takes from the environment as on a German desktop.
    const char* comma = std::getenv("ORV_TEST_COMMA_LOCALE");
    const bool underComma = comma && std::string(comma) == "1";
    if (underComma) {
        const std::string folder = orv::testing::CommaLocaleFolder();
        setenv("LOCPATH", folder.c_str(), 1);
        setenv("LC_ALL", orv::testing::kCommaLocale, 1);
    }
    orv::GuardedApplication app(argc, argv);
    if (underComma && std::string(std::localeconv()->decimal_point) != ",") {
        std::fprintf(stderr, "The comma-decimal locale %s could not be set up\n", orv::testing::kCommaLocale);
        return 1;
    }
    return RUN_ALL_TESTS();
}
