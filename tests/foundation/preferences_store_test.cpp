/*
 * These tests check how preference text becomes typed values and how the program's settings are
 * reset. They run against a scripted platform whose settings map goes from app to section to key
 * to text. The fixture clears shared state around each test and plants raw text in that map. The
 * tests then call the parsers, the typed getters, the per-key reader, the text formatters,
 * DeleteAllPrefs and ResetAllPreferences. They compare the results with expected values or with
 * the messages the platform recorded.
 */
#include "almanac/startup_state.h"
#include "foundation/preferences_store.h"

#include <gtest/gtest.h>

#include "platform/testing/scripted_platform.h"

namespace orv {
namespace {

class PreferencesStoreTest : public ::testing::Test {
protected:
    // Resetting both before and after each test keeps a setting or message from one test out of
    // the next.
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
    // Writes straight into the map and skips the program's own writers, so a test can plant text
    // those writers would never produce.
    void Store(const std::string& section, const std::string& key, const std::string& value) {
        platform_->settings[kPrefsApp][section][key] = value;
    }
    ScopedScriptedPlatform platform_;
};

TEST_F(PreferencesStoreTest, TypedReadersConvertOrFallBack) {
    struct Case {
        const char* text;
        std::optional<bool> flag;
        std::optional<int16_t> int16;
        std::optional<int32_t> int32;
        double number;
    };
    // Each row gives one text and what all four parsers return for it; nullopt means the parser
    // rejects it. For example, "70000" fits in 32 bits but is over 32767, so only int16 is empty.
    // "1 2.5e3x" shows the double parser skipping blanks and taking the longest number prefix,
    // 12.5e3 = 12500.
    const Case cases[] = {
        {"9360.5", true, 9360, 9360, 9360.5},         // halves to even
        {"9361.5", true, 9362, 9362, 9361.5},
        {" -12 ", true, -12, -12, -12},
        {"True", true, std::nullopt, std::nullopt, 0},  // a flag is no number
        {"fALSE", false, std::nullopt, std::nullopt, 0},
        {"0", false, 0, 0, 0},
        {"maybe", std::nullopt, std::nullopt, std::nullopt, 0},  // no digits: 0, not the default
        {"", std::nullopt, std::nullopt, std::nullopt, 0},
        {"70000", true, std::nullopt, 70000, 70000},    // too big for 16 bits
        {"1E+15", true, std::nullopt, std::nullopt, 1E+15},
        {"12.5abc", std::nullopt, std::nullopt, std::nullopt, 12.5},  // the longest number prefix
        {"1 2.5e3x", std::nullopt, std::nullopt, std::nullopt, 12500},  // blanks skipped
        {"nan", std::nullopt, std::nullopt, std::nullopt, 0},
        {"-.5", true, 0, 0, -0.5},
    };
    for (const Case& c : cases) {
        // Flags accept "true"/"false" in any case or a whole number text, where any nonzero value,
        // even "-.5", reads as true.
        EXPECT_EQ(ParseFlagSetting(c.text), c.flag) << c.text;
        EXPECT_EQ(ParseIntSetting(c.text), c.int16) << c.text;
        EXPECT_EQ(ParseLongSetting(c.text), c.int32) << c.text;
        EXPECT_EQ(ParseDoubleSetting(c.text), c.number) << c.text;
    }
    // Overflow yields infinity, and underflow below the smallest double yields 0 rather than a
    // failure.
    EXPECT_EQ(ParseDoubleSetting("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDoubleSetting("1e-999"), 0);
}

// The typed getters return the caller's default when the key is missing or its text is rejected.
TEST_F(PreferencesStoreTest, ReadersUseTheDefaultForMissingOrUnreadableKeys) {
    Store("Item", "Chk", "1");
    Store("Item", "Bad", "perhaps");
    Store("Item", "RD", "no digits");
    EXPECT_TRUE(GetBoolSetting(kPrefsApp, "Item", "Chk", false));
    EXPECT_TRUE(GetBoolSetting(kPrefsApp, "Item", "Bad", true));
    EXPECT_EQ(GetIntSetting(kPrefsApp, "Item", "Bad", 18), 18);
    EXPECT_EQ(GetLongSetting(kPrefsApp, "Item", "Missing", -753), -753);
    EXPECT_EQ(GetDoubleSetting(kPrefsApp, "Item", "Missing", 2.5), 2.5);
    // The double getter uses the prefix parse, which gives 0 for "no digits", so the default 7 is
    // not used.
    EXPECT_EQ(GetDoubleSetting(kPrefsApp, "Item", "RD", 7), 0);
}

// ReadPrefKey checks a stored value against that key's allowed field and returns the key's own
// default as text when it falls outside. For example, Step keeps "4" but reads "0" and "7" as "1".
// Color ABC keeps "16777215" but reads "16777216" and "-1" as "65535".
TEST_F(PreferencesStoreTest, ValuesOutsideTheirFieldTakeTheKeysDefault) {
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        const char* read;
    };
    const Case cases[] = {
        {"Item", "Step", "4", "4"},           {"Item", "Step", "0", "1"},
        {"Item", "Step", "7", "1"},           {"Item", "Map", "3", "3"},
        {"Item", "Map", "4", "4"},            {"Item", "Map", "7", "7"},
        {"Item", "Map", "8", "1"},            {"Item", "FixOpt", "13", "4"},
        {"Item", "GE", "1", "1"},             {"Item", "GE", "-730484", "-730484"},
        {"Item", "GE", "0.5", "-730484"},     {"Item", "GE", "3e9", "-730484"},
        {"Item", "GE", "-2145000000", "-730484"},
        {"Item", "RD", "1e308", "0"},         {"Item", "RD", "1e999", "0"},
        {"Item", "RD", "738946.25", "738946.25"},
        {"Item", "RD", "x", "0"},
        {"Item", "EW", "9360.5", "9360"},     {"Item", "EW", "-5", "9360"},
        {"Item", "THC", "4", "1"},            {"Item", "CCM", "-1", "0"},
        {"Item", "Year", "banana", "True"},   {"Item", "Mix", "1", "True"},
        {"Item", "SymQS", "LSL", "LSL"},      {"Item", "AdjDST", "2", "1"},
        {"Color", "ABC", "16777215", "16777215"}, {"Color", "ABC", "16777216", "65535"},
        {"Color", "ABC", "-2147483633", "-2147483633"}, {"Color", "ABC", "-1", "65535"},
    };
    for (const Case& c : cases) {
        // The map is cleared first, so each case reads only the key it stored.
        platform_->settings.clear();
        Store(c.section, c.key, c.stored);
        const PrefKey* k = FindPrefKey(c.section, c.key);
        // ASSERT ends the test here, so a key missing from the table is never dereferenced.
        ASSERT_NE(k, nullptr) << c.key;
        EXPECT_EQ(ReadPrefKey(*k), c.read) << c.key << " = " << c.stored;
    }
}

TEST_F(PreferencesStoreTest, TextFormsReadBack) {
    EXPECT_EQ(CoordSettingText(9360.5), "9360.5");
    EXPECT_EQ(CoordSettingText(-300), "-300");
    EXPECT_EQ(NumberSettingText(738946.123456789), "738946.123456789");
    // Number text written at full precision parses back to the exact same double.
    EXPECT_EQ(ParseDoubleSetting(NumberSettingText(-730484.5)), -730484.5);
    EXPECT_EQ(FlagSettingText(true), "True");
    EXPECT_EQ(IntSettingText(-2697), "-2697");
}

// The reset erases the keys it is given, each in its own section, and nothing else: the user's
// own keys (in the program's sections too), the start-up marker and the user-defined locales stay.
TEST_F(PreferencesStoreTest, DeleteAllPrefsErasesTheProgramsKeysOnly) {
    Store("Item", "GE", "1");
    Store("Item", "my own", "1");
    Store("Color", "ABC", "255");
    Store("Events", "Top", "300");
    Store("Lunar", "Top", "600");
    Store("Prog", "Launch", "OK");
    Store("Mine", "note", "keep this");
    platform_->settings[kLocalesApp]["User 1"]["Name"] = "Home";
    // Events/Left is listed but never stored, so the delete must pass over a key that is not
    // there.
    const PrefKeyNames program = {{"Item", "GE"}, {"Color", "ABC"}, {"Events", "Top"}, {"Events", "Left"}};
    DeleteAllPrefs(program);
    // The Color and Events sections are absent once their only keys go, while the Item section
    // keeps the user's own key.
    const auto expected = decltype(platform_->settings)::mapped_type{{"Item", {{"my own", "1"}}},
                                                                    {"Lunar", {{"Top", "600"}}},
                                                                    {"Prog", {{"Launch", "OK"}}},
                                                                    {"Mine", {{"note", "keep this"}}}};
    EXPECT_EQ(platform_->settings[kPrefsApp], expected);
    EXPECT_EQ(platform_->settings[kLocalesApp]["User 1"]["Name"], "Home");
    DeleteAllPrefs(program);  // erasing keys that are not there is harmless
    EXPECT_EQ(platform_->settings[kPrefsApp], expected);
}

// Reset All Preferences moves a file that was not read aside and says so with the cause the start
// named (a text the program does not read, a folder), not merely that it could not be read; for both
// files, and with no cause given, as no start said one.
TEST_F(PreferencesStoreTest, ResetAllNamesTheCauseTheStartNamed) {
    struct Case {
        const char* app;
        const char* why;  // as the start said it ("" none)
        const char* said;
    };
    const Case cases[] = {
        {kPrefsApp, "is written in UTF-16, not in the UTF-8 text Orvendal reads",
         "is written in UTF-16, not in the UTF-8 text Orvendal reads"},
        {kLocalesApp, "is not the UTF-8 text Orvendal reads: it holds a NUL byte",
         "is not the UTF-8 text Orvendal reads: it holds a NUL byte"},
        {kPrefsApp, "is written in UTF-32, not in the UTF-8 text Orvendal reads",
         "is written in UTF-32, not in the UTF-8 text Orvendal reads"},
        {kLocalesApp, "is not a regular file but a folder", "is not a regular file but a folder"},
        {kPrefsApp, "", "could not be read"},
    };
    for (const Case& c : cases) {
        platform_->messages.clear();
        // Marks which file the start failed to read; unreadWhy optionally holds the cause it gave.
        platform_->unreadApps = {c.app};
        platform_->unreadWhy.clear();
        // An empty cause leaves no entry, and the message then falls back to "could not be read".
        if (*c.why) platform_->unreadWhy[c.app] = c.why;
        ResetAllPreferences({{"Item", "GE"}});
        ASSERT_EQ(platform_->messages.size(), 1u) << c.why;
        // The file named in the message is "/scripted/" + app + ".ini", and its moved-aside copy
        // adds ".unreadable".
        const std::string file = std::string("/scripted/") + c.app + ".ini";
        EXPECT_EQ(platform_->messages[0].text, "The preferences file\n" + file + "\n" + c.said +
                                                   ", so it has been moved aside to\n" + file +
                                                   ".unreadable\nand the defaults are saved in its place.")
            << c.why;
    }
}

}  // namespace
}  // namespace orv
