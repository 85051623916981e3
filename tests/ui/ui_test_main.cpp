// The window tests' main: one application object for the whole run, on the offscreen platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "shell/guarded_application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no window system.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) return RUN_ALL_TESTS();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    orv::GuardedApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
