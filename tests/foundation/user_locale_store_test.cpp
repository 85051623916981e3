// A user-defined locale read back from the store as a hand-edited or damaged file leaves it.
#include "foundation/user_locale_store.h"

#include <gtest/gtest.h>

#include <string>

#include "almanac/startup_state.h"
#include "foundation/locale_entry.h"
#include "foundation/preferences_store.h"
#include "platform/testing/scripted_platform.h"

namespace orv {
namespace {

TEST(UserLocaleStoreTest, EveryStoredValueIsTakenOnlyWithinItsRange) {
    // Both the reset before and the one at the end keep the shared state of other tests apart from
    // this one.
    ResetSharedState();
    ScopedScriptedPlatform platform;
    auto& udls = platform->settings[kLocalesApp];
    udls["User 1"] = {{"Name", "Haifa, Israel"}, {"Lat", "32.8"}, {"Long", "34.98"}, {"Elev", "30"}, {"Zone", "2"},
                      {"NoDST", "True"}};
    // Every numeric value of User 2 is out of range or not finite, and UseLMT is not a boolean
    // word. Each is expected to fall back to 0 or false.
    udls["User 2"] = {{"Name", std::string(32767, 'W')}, {"Lat", "91"}, {"Long", "inf"}, {"Elev", "1e309"},
                      {"Zone", "-25"}, {"UseLMT", "maybe"}};
    const Location haifa = ReadUserLocale(1);
    EXPECT_EQ(haifa.ShortName, "User 1");
    EXPECT_EQ(haifa.FullName, "Haifa, Israel");
    EXPECT_FALSE(haifa.OutsideIsrael);
    EXPECT_DOUBLE_EQ(haifa.Latitude, 32.8);
    EXPECT_DOUBLE_EQ(haifa.Longitude, 34.98);
    EXPECT_TRUE(haifa.NoDST);
    const Location odd = ReadUserLocale(2);
    EXPECT_EQ(odd.FullName, std::string(32767, 'W'));  // whole: the longest name bounds typing only
    EXPECT_EQ(odd.Latitude, 0);
    EXPECT_EQ(odd.Longitude, 0);
    EXPECT_EQ(odd.Elevation, 0);
    EXPECT_EQ(odd.Zone, 0);
    EXPECT_FALSE(odd.UseLMT);
    // A locale number with no stored section is expected to give its short name as its full name.
    EXPECT_EQ(ReadUserLocale(3).FullName, "User 3");  // never stored
    ResetSharedState();
}

}  // namespace
}  // namespace orv
