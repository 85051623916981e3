// Every test process begins from the program's start-up state, reached through the same call the
// program's start makes (ResetSharedState), before any test runs.
#include <gtest/gtest.h>

#include "almanac/startup_state.h"

namespace {

class StartupState : public ::testing::Environment {
public:
    void SetUp() override { orv::ResetSharedState(); }
};

[[maybe_unused]] ::testing::Environment* const kStartupState =
    ::testing::AddGlobalTestEnvironment(new StartupState);

}  // namespace
