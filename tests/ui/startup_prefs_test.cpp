#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <functional>
#include <random>

#include "foundation/colors.h"
#include "foundation/gregorian.h"
#include "foundation/preferences_store.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/events.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

using Store = std::map<std::string, std::map<std::string, std::map<std::string, std::string>>>;

class StartupPrefsTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform_->clock = {2024, 3, 1, 13, 30, 0, 0};
    }
    std::string& Setting(const std::string& app, const std::string& section, const std::string& key) {
        return platform_->settings[app][section][key];
    }
    bool Has(const std::string& app, const std::string& section, const std::string& key) {
        auto& s = platform_->settings;
        return s.count(app) && s[app].count(section) && s[app][section].count(key);
    }
    // One run of the program: a fresh process state, start-up, what the test does, and an end
    // through Quit and Save Preferences (unless the test ended it).
    template <typename During>
    void Run(During during) {
        Application app;
        app.Start();
        during();
        if (!Windows().mdi->programEnded()) Windows().mdi->MenuExit_Click();
    }
    void Run() {
        Run([] {});
    }
    // The frame of a child window, found by the window's name.
    QWidget* Frame(const char* name) {
        for (QWidget* w : Windows().mdi->findChildren<QWidget*>())
            if (w->objectName() == name) return w->parentWidget();
        return nullptr;
    }
    bool FrameVisible(const char* name) {
        const QWidget* f = Frame(name);
        return f && f->isVisible();
    }
};

TEST_F(StartupPrefsTest, FirstStartOnAnEmptyStore) {
    Run([&] {
        EXPECT_EQ(GregorianEpoch, -730484);
        EXPECT_EQ(GregorianToFixed(2001, 1, 1), 1);
        EXPECT_EQ(CurrentLocation.ShortName, "Greenwich");
        EXPECT_EQ(CurrentMoment, GregorianToFixed(2024, 3, 1));  // today at midnight
        EXPECT_EQ(StepSize, 1);
        EXPECT_EQ(StepIndex, 1);
        EXPECT_TRUE(Windows().mdi->StepMenuItem(1)->isChecked());
        EXPECT_EQ(KeptValue("Symmetry", "Chk", ""), "True");
        EXPECT_EQ(KeptValue("TimeAstro", "Chk", ""), "True");  // always start with today
        EXPECT_EQ(SuspendUpdates, 0);
        EXPECT_GE(Windows().timeAstro->completePassCount(), 1);
        EXPECT_EQ(Setting("Orvendal", "Prog", "Launch"), "OK");
        for (int n = 1; n <= 30; ++n) {
            EXPECT_EQ(UserLocales[static_cast<size_t>(n)].ShortName, "User " + std::to_string(n));
            EXPECT_EQ(UserLocales[static_cast<size_t>(n)].Latitude, 0);
        }
    });
    // The save writes every user-locale section, also those never set.
    EXPECT_EQ(Setting("Orvendal-UDLs", "User 30", "Name"), "User 30");
    EXPECT_EQ(Setting("Orvendal-UDLs", "User 30", "Lat"), "0");
    EXPECT_EQ(Setting("Orvendal", "Item", "GE"), "-730484");
    EXPECT_EQ(Setting("Orvendal", "Item", "LOC"), "Greenwich");
}

TEST_F(StartupPrefsTest, AnUnfinishedStartErasesThePreferencesButNotTheUserLocales) {
    Run([] { StepSize = 0; Windows().mdi->StepMenu_Click(2); });
    ASSERT_EQ(Setting("Orvendal", "Item", "Step"), "2");
    Setting("Orvendal", "Item", "GE") = "1";
    Setting("Orvendal-UDLs", "User 3", "Name") = "Haifa, israel";
    Setting("Orvendal-UDLs", "User 3", "Lat") = "32.8";
    Setting("Orvendal", "Prog", "Launch") = "";  // the last start never finished
    Application app;
    app.Start();
    EXPECT_EQ(GregorianEpoch, -730484);  // the stored numbering went with the rest
    EXPECT_EQ(StepIndex, 1);
    EXPECT_EQ(UserLocales[3].FullName, "Haifa, israel");
    EXPECT_EQ(UserLocales[3].Latitude, 32.8);
    EXPECT_FALSE(UserLocales[3].OutsideIsrael);
    EXPECT_EQ(Setting("Orvendal", "Prog", "Launch"), "OK");
    // The preferences as they were are kept aside, and the message says where.
    EXPECT_EQ(platform_->setAside["/scripted/Orvendal.ini.unfinished-start"]["Item"]["Step"], "2");
    bool told = false;
    for (const MessageRequest& m : platform_->messages)
        told = told || m.text.find("kept in\n/scripted/Orvendal.ini.unfinished-start") != std::string::npos;
    EXPECT_TRUE(told);
}

// The Quit key typed at the first box of a start (the scripted platform stands for the desktop's
// watch of it, which the start keeps on from before its first read to its end): no later box of the
// start comes, not even the About box, and the start ends with the Quit that saves, its marker
// written. The watch is over once the start is.
TEST_F(StartupPrefsTest, TheQuitKeyAtABoxOfTheStartEndsItWithNoLaterBox) {
    Setting("Orvendal", "Prog", "Launch") = "";  // the last start never finished: a box as it loads
    platform_->quitKeyAtBox = 0;
    Application app;
    app.Start();
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages[0].title, "Preferences");
    EXPECT_TRUE(Windows().mdi->programEnded());
    EXPECT_TRUE(Quitting);
    EXPECT_EQ(Setting("Orvendal", "Prog", "Launch"), "OK");
    EXPECT_EQ(platform_->watchedQuitKey, "");
    EXPECT_FALSE(platform_->QuitAsked());
}

// A reset writes the defaults over the preferences file at once, so with no copy of it kept aside
// it would leave none anywhere: the preferences stay as they are, and the message says why.
TEST_F(StartupPrefsTest, AnUnfinishedStartWhoseFileCannotBeKeptAsideKeepsThePreferences) {
    Run([] { StepSize = 0; Windows().mdi->StepMenu_Click(2); });
    ASSERT_EQ(Setting("Orvendal", "Item", "Step"), "2");
    Setting("Orvendal", "Prog", "Launch") = "";
    platform_->asideProblem = "No space left on device";
    Application app;
    app.Start();
    EXPECT_EQ(StepIndex, 2);
    EXPECT_EQ(Setting("Orvendal", "Item", "Step"), "2");
    EXPECT_EQ(Setting("Orvendal", "Prog", "Launch"), "OK");
    EXPECT_TRUE(platform_->setAside.empty());
    std::string said;
    for (const MessageRequest& m : platform_->messages)
        if (m.title == "Preferences") said += m.text;
    EXPECT_NE(said.find("The last start of Orvendal did not finish."), std::string::npos) << said;
    EXPECT_NE(said.find("could not be kept aside (No space left on device), so the preferences are kept as they are"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("reset to their defaults"), std::string::npos) << said;
}

// An empty start-up marker is a start that never finished only when no other copy of the program
// is in its start: one that is wrote the marker itself, and this copy runs with the preferences as
// they are. When that cannot be told (no lock to be had), the reset happens and says so. The
// marker written at the end reaches the file at once only while no other copy is in its start.
TEST_F(StartupPrefsTest, AnEmptyMarkerResetsThePreferencesOnlyWithoutAnotherCopyInItsStart) {
    Run([] { StepSize = 0; Windows().mdi->StepMenu_Click(2); });
    const Store saved = platform_->settings;
    ASSERT_EQ(Setting("Orvendal", "Item", "Step"), "2");
    struct Case {
        const char* what;
        OtherStart other;
        bool otherStillStarting;  // at the end of this copy's start
        bool reset;
    };
    const Case cases[] = {
        {"no other copy", OtherStart::No, false, true},
        {"another copy in its start", OtherStart::Yes, true, false},
        {"another copy that finished first", OtherStart::Yes, false, false},
        {"cannot be told", OtherStart::Unknown, false, true},
    };
    for (const Case& c : cases) {
        platform_->settings = saved;
        Setting("Orvendal", "Prog", "Launch") = "";
        platform_->messages.clear();
        platform_->setAside.clear();
        platform_->startCheck = {c.other, c.other == OtherStart::Unknown ? "its lock cannot be locked (No locks available)" : ""};
        platform_->otherStillStarting = c.otherStillStarting;
        const int before = platform_->settingsWrites;
        Application app;
        app.Start();
        EXPECT_FALSE(platform_->starting) << c.what;  // over before the About box
        // The reset preferences are written with the empty marker (which was there already), and the
        // finished marker too, unless another copy is in its start.
        EXPECT_EQ(platform_->settingsWrites - before, (c.reset ? 1 : 0) + (c.otherStillStarting ? 0 : 1)) << c.what;
        EXPECT_EQ(StepIndex, c.reset ? 1 : 2) << c.what;
        std::string said;
        for (const MessageRequest& m : platform_->messages)
            if (m.title == "Preferences") said += m.text;
        EXPECT_EQ(said.find("The last start of Orvendal did not finish") != std::string::npos, c.reset) << c.what;
        EXPECT_EQ(said.find("could not be told (its lock cannot be locked (No locks available))") != std::string::npos,
                  c.other == OtherStart::Unknown)
            << c.what;
        // The copy kept aside holds the preferences without the marker.
        if (c.reset) {
            const auto& kept = platform_->setAside["/scripted/Orvendal.ini.unfinished-start"];
            EXPECT_EQ(kept.at("Item").at("Step"), "2") << c.what;
            EXPECT_EQ(kept.at("Prog").count("Launch"), 0u) << c.what;
            EXPECT_EQ(kept.at("Prog").at("Ver"), saved.at("Orvendal").at("Prog").at("Ver")) << c.what;
        }
        // Written at once or not, the store says the start finished: no later save of this copy
        // writes the marker empty.
        EXPECT_EQ(Setting("Orvendal", "Prog", "Launch"), "OK") << c.what;
        Windows().mdi->MenuExit_Click();
        EXPECT_EQ(Setting("Orvendal", "Prog", "Launch"), "OK") << c.what;
    }
}

// A window whose creation throws: start-up names it in one message, opens with everything else,
// refreshes, leaves the marker empty, and the next start says why it resets the preferences.
TEST_F(StartupPrefsTest, AStartThatCannotBuildAWindowSaysSoAndTheNextStartSaysWhyItResets) {
    WindowCreator& persian = WindowCreators()["Persian"];
    const WindowCreator kept = persian;
    persian = [](OrvendalMDI*) { throw std::runtime_error("the disk is on fire"); };
    Setting("Orvendal", "Item", "Step") = "2";
    {
        Application app;
        app.Start();
        persian = kept;
        std::vector<std::string> startup;
        for (const MessageRequest& m : platform_->messages)
            if (m.title == "Start-up") startup.push_back(m.text);
        ASSERT_EQ(startup.size(), 1u);
        EXPECT_NE(startup[0].find("the window Persian: the disk is on fire"), std::string::npos) << startup[0];
        EXPECT_EQ(SuspendUpdates, 0);
        EXPECT_EQ(Setting("Orvendal", "Prog", "Launch"), "");
        // The other windows were built and the refresh runs: a step moves the panel.
        ASSERT_NE(Windows().gregorian, nullptr);
        auto* jd = testing::FindWidget<QLabel>("JD_MJD");
        ASSERT_NE(jd, nullptr);
        const QString before = jd->text();
        EXPECT_FALSE(before.isEmpty());
        Windows().mdi->StepMenu_Click(1);
        CurrentMoment += 1;
        Windows().timeAstro->UpdateStatus();
        EXPECT_NE(jd->text(), before);
        Windows().mdi->QuitWithoutSavePrefs_Click();
    }
    platform_->messages.clear();
    Application app;
    app.Start();
    bool told = false;
    for (const MessageRequest& m : platform_->messages)
        told = told || m.text.find("The last start of Orvendal did not finish") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(StepIndex, 1);  // the stored step went with the rest
    EXPECT_EQ(Setting("Orvendal", "Prog", "Launch"), "OK");
}

TEST_F(StartupPrefsTest, AStoreWithoutTheEventsWindowKeepsOnlyTheDayNumbering) {
    Setting("Orvendal", "Item", "GE") = "1";
    Setting("Orvendal", "Item", "FixNam") = "rata die";
    Setting("Orvendal", "Item", "Step") = "3";
    Run([] {
        EXPECT_EQ(GregorianEpoch, 1);
        EXPECT_EQ(FixedDayName, "rata die");
        EXPECT_EQ(StepIndex, 1);
    });
}

// The first-start reset takes every key the program writes, and nothing else: after a start on a
// store that the program saved, less the events window's "Top", only the start-up marker and the
// user's own keys are left (the links the user sets, a section of their own, a key of their own in a
// section of the program's).
TEST_F(StartupPrefsTest, TheFirstStartResetTakesEveryKeyTheProgramWritesAndNothingElse) {
    Run();
    auto& store = platform_->settings["Orvendal"];
    ASSERT_GT(store.size(), 10u);
    store["Events"].erase("Top");
    Setting("Orvendal", "Links", "HomePage") = "https://example.org/mine";
    Setting("Orvendal", "Mine", "note") = "keep this";
    Setting("Orvendal", "Item", "my own") = "1";
    Run([] { Windows().mdi->QuitWithoutSavePrefs_Click(); });
    const Store::mapped_type kept = {{"Prog", {{"Launch", "OK"}}},
                                     {"Links", {{"HomePage", "https://example.org/mine"}}},
                                     {"Mine", {{"note", "keep this"}}},
                                     {"Item", {{"my own", "1"}}}};
    EXPECT_EQ(platform_->settings["Orvendal"], kept);
}

// Reset All Preferences and the reset after a start that did not finish take every key the program
// writes, and nothing else: after either, on a store the program saved (with values not its
// defaults), only the start-up marker and the user's own keys are left (the links the user sets, a
// section of their own, a key of their own in a section of the program's). The copy kept aside after
// the unfinished start holds them all.
TEST_F(StartupPrefsTest, EveryResetTakesEveryKeyTheProgramWritesAndNothingElse) {
    struct Case {
        const char* what;
        bool unfinished;  // the last start never finished: the reset is the start's
    };
    const Case cases[] = {{"Quit but Reset All Preferences", false}, {"a start after one that did not finish", true}};
    for (const Case& c : cases) {
        platform_->settings.clear();
        platform_->setAside.clear();
        Run([] { StepSize = 0; Windows().mdi->StepMenu_Click(2); });
        ASSERT_GT(platform_->settings["Orvendal"].size(), 10u) << c.what;
        ASSERT_EQ(Setting("Orvendal", "Item", "Step"), "2") << c.what;
        Setting("Orvendal", "Links", "HomePage") = "https://example.org/mine";
        Setting("Orvendal", "Mine", "note") = "keep this";
        Setting("Orvendal", "Item", "my own") = "1";
        Setting("Orvendal", "Color", "my own") = "2";
        Setting("Orvendal-UDLs", "User 3", "Name") = "Haifa, israel";
        if (c.unfinished) {
            Setting("Orvendal", "Prog", "Launch") = "";
            Run([] { Windows().mdi->QuitWithoutSavePrefs_Click(); });
        } else {
            Run([] { Windows().mdi->ResetPrefsAndQuit_Click(); });
        }
        const Store::mapped_type kept = {{"Prog", {{"Launch", "OK"}}},
                                         {"Links", {{"HomePage", "https://example.org/mine"}}},
                                         {"Mine", {{"note", "keep this"}}},
                                         {"Item", {{"my own", "1"}}},
                                         {"Color", {{"my own", "2"}}}};
        EXPECT_EQ(platform_->settings["Orvendal"], kept) << c.what;
        EXPECT_EQ(Setting("Orvendal-UDLs", "User 3", "Name"), "Haifa, israel") << c.what;
        if (c.unfinished) {
            auto& copy = platform_->setAside["/scripted/Orvendal.ini.unfinished-start"];
            EXPECT_EQ(copy["Item"]["Step"], "2");
            EXPECT_EQ(copy["Mine"]["note"], "keep this");
            EXPECT_EQ(copy["Prog"].count("Launch"), 0u);
        }
    }
}

TEST_F(StartupPrefsTest, EverySavedKeyReadsBackAndSavesAgainUnchanged) {
    // A store of non-default values for the keys no window of the program shows yet. (The lunation
    // offset and name are saved from the live numbering, whatever was stored.)
    const std::map<std::string, std::string> kept = {
        {"Candles", "40"}, {"SymQS", "LSL"}, {"SymLeap", "71/389"}, {"Zur454", "False"}, {"UseZeb454", "True"},
        {"UseZeb010", "False"}, {"Even", "True"}, {"MTF", "5"}, {"UseAUC", "1"}, {"Rectify", "1"},
        {"YRF", "-752"}, {"OSY", "-775"}, {"LP", "True"}, {"WCC", "True"}, {"Mix", "True"}, {"MC", "3"},
        {"AD", "&Down"}, {"LunOpt", "4"}, {"Year", "False"},
        {"FixOpt", "7"}, {"CCM", "2"}, {"THC", "3"}, {"JCY1", "-2637"}, {"SymStart", "0"},
    };
    for (const auto& [key, value] : kept) Setting("Orvendal", "Item", key) = value;
    Setting("Orvendal", "Color", "GBC") = "255";
    Setting("Orvendal", "Color", "IBC") = "12345";
    Setting("Orvendal", "Events", "Top") = "0";
    Setting("Orvendal", "TimeAstro", "Chk") = "False";  // start with the saved moment
    Setting("Orvendal", "Lunar", "Top") = "1500";
    Setting("Orvendal", "Lunar", "Chk") = "False";
    Setting("Orvendal-UDLs", "YLC", "YP") = "/home/me/yerm.txt";
    Setting("Orvendal-UDLs", "UserNum", "Num") = "7";

    Run([&] {
        // Live changes.
        CurrentMoment = GregorianToFixed(2023, 7, 14) + 0.123456789012345;
        SavedMoment = GregorianToFixed(1999, 12, 31) + 0.5;
        Windows().mdi->StepMenu_Click(4);
        Windows().mdi->MapServer_Click(2);
        Windows().mdi->ClickLocaleItem("SetParis");
        Windows().timeAstro->JD_MJD_Toggle_Click();
        Windows().timeAstro->SetColor(4210752, true);
        Windows().timeAstro->useElevation()->setChecked(false);
        UserLocales[5] = MakeLocation("User 5", "Cabin", 61.5, -149.25, 120, -9, true, true, false);
    });
    const Store first = platform_->settings;
    for (const auto& [key, value] : kept) EXPECT_EQ(Setting("Orvendal", "Item", key), value) << key;
    EXPECT_EQ(Setting("Orvendal", "Item", "Step"), "4");
    EXPECT_EQ(Setting("Orvendal", "Item", "Map"), "2");
    EXPECT_EQ(Setting("Orvendal", "Item", "LOC"), "Paris");
    EXPECT_EQ(Setting("Orvendal", "Item", "Elev"), "0");
    EXPECT_NE(Setting("Orvendal", "Item", "JDMJD").find("Mod"), std::string::npos);
    EXPECT_EQ(Setting("Orvendal", "Color", "ABC"), "4210752");
    // The ISO date's colour is saved as shown (the Gregorian colour, darker), not as it was read.
    EXPECT_EQ(Setting("Orvendal", "Color", "IBC"), std::to_string(SaturateColor(255, 48)));
    EXPECT_EQ(Setting("Orvendal", "Lunar", "Top"), "1500");
    EXPECT_EQ(Setting("Orvendal", "Lunar", "Chk"), "False");
    EXPECT_EQ(Setting("Orvendal-UDLs", "User 5", "Name"), "Cabin");
    EXPECT_EQ(Setting("Orvendal-UDLs", "YLC", "YP"), "/home/me/yerm.txt");
    EXPECT_EQ(Setting("Orvendal-UDLs", "UserNum", "Num"), "7");

    Run([&] {
        // 15 significant digits.
        EXPECT_NEAR(CurrentMoment, GregorianToFixed(2023, 7, 14) + 0.123456789012345, 1e-10);
        EXPECT_EQ(SavedMoment, GregorianToFixed(1999, 12, 31) + 0.5);
        EXPECT_EQ(StepIndex, 4);
        EXPECT_EQ(MapServerIndex, 2);
        EXPECT_EQ(CurrentLocation.ShortName, "Paris");
        EXPECT_EQ(TemporalHourFormat, 3);
        EXPECT_EQ(CEyear, -2637);
        EXPECT_EQ(OrientVariant, 2);
        EXPECT_EQ(SymStartWeekday, 0);
        EXPECT_FALSE(Windows().timeAstro->useElevation()->isChecked());
        EXPECT_TRUE(Windows().timeAstro->jdMjdToggle()->text().contains("Mod"));
        EXPECT_EQ(Windows().timeAstro->sunLong()->BackColor(), 4210752);
        EXPECT_EQ(UserLocales[5].FullName, "Cabin");
        EXPECT_EQ(UserLocales[5].Longitude, -149.25);
        EXPECT_EQ(UserLocales[5].Zone, -9);
        EXPECT_TRUE(UserLocales[5].NoDST);
    });
    EXPECT_EQ(platform_->settings, first);
}

TEST_F(StartupPrefsTest, StoredItemValuesReadAsGiven) {
    struct Case {
        const char* key;
        const char* stored;
        const char* saved;
    };
    const Case cases[] = {
        {"EW", "9360.5", "9360"}, {"EW", "9361.5", "9362"}, {"MTF", "6", "7"}, {"MTF", "0", "7"},
        {"MTF", "5", "5"},        {"OrbRAY", "RAY Date", ""}, {"OrbRAY", "ray date", ""},
    };
    for (const Case& c : cases) {
        platform_->settings.clear();
        Setting("Orvendal", "Events", "Top") = "0";
        Setting("Orvendal", "Item", c.key) = c.stored;
        std::string caption, read;
        Run([&] {
            caption = Windows().timeAstro->orbitalRayToggle()->text().toStdString();
            read = KeptValue("Item", c.key, "");
        });
        if (std::string(c.key) == "OrbRAY") {
            // The toggle is clicked once only for the capital letters.
            EXPECT_EQ(caption != "Orbital Date", std::string(c.stored) == "RAY Date") << c.stored;
        } else {
            EXPECT_EQ(read, c.saved) << c.key << " = " << c.stored;
        }
    }
    // "RD" without digits: the moment 0, which start-up replaces with today.
    platform_->settings.clear();
    Setting("Orvendal", "Events", "Top") = "0";
    Setting("Orvendal", "TimeAstro", "Chk") = "False";
    Setting("Orvendal", "Item", "RD") = "none";
    Setting("Orvendal", "Item", "SD") = "12";
    Run([] {
        EXPECT_EQ(CurrentMoment, GregorianToFixed(2024, 3, 1));
        EXPECT_EQ(SavedMoment, CurrentMoment);
    });
}

TEST_F(StartupPrefsTest, SavedLocaleNames) {
    struct Case {
        const char* stored;
        const char* chosen;
    };
    const Case cases[] = {
        {"Paris", "Paris"}, {"Tokyo", "Greenwich"}, {"", "Greenwich"}, {"paris", "Greenwich"},
        {"User 2", "User 2"}, {"User 9", "Greenwich"},  // no user-defined locale marked: the default
    };
    for (const Case& c : cases) {
        platform_->settings.clear();
        Setting("Orvendal", "Events", "Top") = std::string("0");
        Setting("Orvendal", "Item", "LOC") = c.stored;
        Setting("Orvendal-UDLs", "User 2", "Chk") = std::string(c.stored) == "User 2" ? "True" : "False";
        Setting("Orvendal-UDLs", "User 2", "Name") = "Somewhere";
        Run([&] { EXPECT_EQ(CurrentLocation.ShortName, c.chosen) << c.stored; });
    }
}

// Random and hostile text in every key: start-up never fails, applies only sound values and
// always finishes with the marker set.
TEST_F(StartupPrefsTest, HostileStoresNeverBreakStartUp) {
    const std::vector<std::string> hostile = {
        "", "-", "nan", "inf", "-inf", "1e309", "-1e309", "9E+99", "2147483648", "-2147483649", "32768",
        "-1", "0", "1", "7", "13", "99999999999999999999", "True", "False", "\xff\xfe", "User 31", "0x10",
        "  5  ", "1.5", "-0", "&Down", "RAY Mod", std::string(5000, '9'), "1e-400", "3.4e38",
        "User 0 0 1440 1440 15360 10515 for 0 0 1440 1440", "Rules -1 2 3 4 5 6 for - - - -",
        "Program 288001 0 1440 1440 0 0 for 0 0 - -", "15360 10515 0 0 1440 1440; 1 2", "0 0 0 0 0 0;;",
    };
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto* table : {&NumberingKeys(), &ItemKeys(), &ColorKeys()})
        for (const PrefKey& k : *table) keys.emplace_back(k.section, k.key);
    for (const PlacedWindow& w : PlacedWindows())
        for (const char* key : {"Top", "Left", "Chk", "ProgramPlace", "Width", "Height", "Sized", "Stack", "Place", "Stood",
                                "Content"})
            keys.emplace_back(w.section, key);
    for (const char* key : {"State", "Top", "Left", "Width", "Height"}) keys.emplace_back("OrvendalMDI", key);

    std::mt19937 random(20240301);
    const auto pick = [&] {
        if (random() % 3 == 0) return std::to_string(static_cast<int64_t>(random()) - 2147483648LL);
        return hostile[random() % hostile.size()];
    };
    for (int round = 0; round < 12; ++round) {
        platform_->settings.clear();
        for (const auto& [section, key] : keys) Setting("Orvendal", section, key) = pick();
        Setting("Orvendal", "Events", "Top") = round % 2 ? "0" : pick();
        for (int n = 1; n <= 30; ++n)
            for (const char* key : {"Chk", "Name", "Lat", "Long", "Elev", "Zone", "NoDST", "UseLMT"})
                Setting("Orvendal-UDLs", "User " + std::to_string(n), key) = pick();
        Setting("Orvendal-UDLs", "UserNum", "Num") = pick();
        Setting("Orvendal", "Prog", "Launch") = round % 3 ? "OK" : pick();
        Run([&] {
            EXPECT_EQ(Setting("Orvendal", "Prog", "Launch"), "OK") << round;
            EXPECT_TRUE(std::isfinite(CurrentMoment));
            EXPECT_GE(CurrentMoment, MinFixedDay);
            EXPECT_LE(CurrentMoment, MaxFixedDay);
            EXPECT_GE(StepIndex, 1);
            EXPECT_LE(StepIndex, 6);
            EXPECT_FALSE(CurrentLocation.FullName.empty());
            EXPECT_EQ(SuspendUpdates, 0);
        });
        // What was saved reads back the same.
        const Store saved = platform_->settings;
        Run();
        EXPECT_EQ(platform_->settings, saved) << round;
    }
}

TEST_F(StartupPrefsTest, AnEpochAndAMomentOutOfRangeTogetherStillStartWhole) {
    struct Case {
        const char* epoch;
        const char* moment;
        bool low;  // the moment lies below the range the epoch gives
    };
    for (const Case& c : {Case{"2143101103", "-2147483648", true}, Case{"-2144949844", "2147483647", false},
                          Case{"2000000000", "5", true}}) {
        platform_->settings.clear();
        Setting("Orvendal", "Item", "GE") = c.epoch;
        Setting("Orvendal", "Item", "RD") = c.moment;
        Setting("Orvendal", "Item", "LOC") = "Paris";
        Setting("Orvendal", "Events", "Top") = "0";
        Setting("Orvendal", "TimeAstro", "Chk") = "False";  // start with the saved moment
        Run([&] {
            EXPECT_EQ(CurrentMoment, c.low ? MinFixedDay : MaxFixedDay) << c.epoch;
            EXPECT_EQ(CurrentLocation.ShortName, "Paris") << c.epoch;
            EXPECT_TRUE(FrameVisible("Events")) << c.epoch;  // the child windows are shown
            EXPECT_EQ(SuspendUpdates, 0);
        });
        EXPECT_EQ(Setting("Orvendal", "Item", "LOC"), "Paris") << c.epoch;
        EXPECT_EQ(Setting("Orvendal", "Prog", "Launch"), "OK") << c.epoch;
    }
}

TEST_F(StartupPrefsTest, StoredWindowSizesStayWithinTheScreen) {
    struct Case {
        const char* size;
        bool large;
    };
    for (const Case& c : {Case{"288000", true}, Case{"0", false}, Case{"1", false}}) {
        platform_->settings.clear();
        Setting("Orvendal", "Events", "Top") = "0";
        Setting("Orvendal", "OrvendalMDI", "State") = "0";
        for (const char* key : {"Width", "Height"}) Setting("Orvendal", "OrvendalMDI", key) = c.size;
        for (const char* key : {"EW", "EH"}) Setting("Orvendal", "Item", key) = c.size;
        Run([&] {
            const QSize screen = QGuiApplication::primaryScreen()->size();
            const QWidget* events = Frame("Events");
            for (const QWidget* w : {static_cast<const QWidget*>(Windows().mdi), events}) {
                ASSERT_NE(w, nullptr);
                EXPECT_LE(w->width(), screen.width()) << c.size;
                EXPECT_LE(w->height(), screen.height()) << c.size;
                EXPECT_GE(w->width(), c.large ? 96 : 90) << c.size;  // never an invisible window
                EXPECT_GE(w->height(), c.large ? 96 : 30) << c.size;
            }
        });
    }
}

TEST_F(StartupPrefsTest, EveryPlacementSavedIsAcceptedAtTheNextStart) {
    for (const char* size : {"", "288000"}) {
        platform_->settings.clear();
        if (*size) {
            Setting("Orvendal", "Events", "Top") = "287000";
            for (const char* key : {"EW", "EH"}) Setting("Orvendal", "Item", key) = size;
        }
        Run();
        for (const PlacedWindow& w : PlacedWindows())
            for (const char* key : {"Top", "Left"}) {
                const auto v = ParseLongSetting(Setting("Orvendal", w.section, key));
                ASSERT_TRUE(v.has_value()) << w.section << " " << key;
                EXPECT_TRUE(AcceptableWindowPosition(*v)) << size << " " << w.section << " " << key << " = " << *v;
            }
    }
}

TEST_F(StartupPrefsTest, TheUserDialogOpensInsideTheMainWindow) {
    for (const QPoint far : {QPoint(5000, 4000), QPoint(-3000, -2000), QPoint(0, 3000)}) {
        platform_->settings.clear();  // the dialog starts closed
        Run([&] {
            QWidget* frame = Frame("User");
            ASSERT_NE(frame, nullptr);
            frame->move(far);
            Windows().mdi->SetUserLoc_Click();
            QApplication::processEvents();  // opened, the dialog takes its place once filled
            ASSERT_TRUE(frame->isVisible());
            const QRect room = Windows().mdi->area()->viewport()->rect();
            EXPECT_TRUE(room.contains(frame->geometry())) << far.x() << "," << far.y();
        });
    }
}

TEST_F(StartupPrefsTest, WaysToQuit) {
    // Closing the main window quits and saves.
    Run([] {
        Windows().mdi->StepMenu_Click(2);
        Windows().mdi->close();
        EXPECT_TRUE(Windows().mdi->programEnded());
        EXPECT_TRUE(Quitting);
    });
    EXPECT_EQ(Setting("Orvendal", "Item", "Step"), "2");

    // Without saving: nothing changes.
    Run([] {
        Windows().mdi->StepMenu_Click(3);
        Windows().mdi->QuitWithoutSavePrefs_Click();
    });
    EXPECT_EQ(Setting("Orvendal", "Item", "Step"), "2");

    // Reset All Colors saves everything and then drops only the program's colours: a key of the
    // user's own in their section stays.
    Setting("Orvendal", "Color", "my own") = "2";
    Run([] {
        Windows().mdi->StepMenu_Click(5);
        Windows().timeAstro->SetColor(255, true);
        Windows().mdi->ResetColorsAndQuit_Click();
    });
    EXPECT_EQ(Setting("Orvendal", "Item", "Step"), "5");
    EXPECT_EQ(platform_->settings["Orvendal"]["Color"], (std::map<std::string, std::string>{{"my own", "2"}}));

    // Reset All Preferences erases the program's keys of "Orvendal" only (the marker of the finished
    // start is the start's).
    Run([] { Windows().mdi->ResetPrefsAndQuit_Click(); });
    EXPECT_EQ(platform_->settings["Orvendal"],
              (Store::mapped_type{{"Prog", {{"Launch", "OK"}}}, {"Color", {{"my own", "2"}}}}));
    EXPECT_TRUE(Has("Orvendal-UDLs", "User 1", "Name"));
}

// Every way to quit ends the event loop it is given from, and leaves no request standing that
// would end the next loop to start (a dialog's) at once.
TEST_F(StartupPrefsTest, QuittingEndsTheRunningLoopOnly) {
    const auto loopRunsToItsEnd = [] {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
        return loop.exec();
    };
    using Quit = void (OrvendalMDI::*)();
    for (const Quit quit : {&OrvendalMDI::MenuExit_Click, &OrvendalMDI::QuitWithoutSavePrefs_Click,
                            &OrvendalMDI::ResetPrefsAndQuit_Click, &OrvendalMDI::ResetColorsAndQuit_Click}) {
        // From outside any loop.
        Run([quit] { (Windows().mdi->*quit)(); });
        EXPECT_EQ(loopRunsToItsEnd(), 7);
        // From inside the program's loop, as a user quits: that loop ends with code 0, before it
        // runs anything posted after the quit (a loop that ran on would end with 9 there).
        Run([quit] {
            QObject afterQuit;
            QTimer::singleShot(0, Windows().mdi, [quit, &afterQuit] {
                (Windows().mdi->*quit)();
                QTimer::singleShot(0, &afterQuit, [] { QCoreApplication::exit(9); });
            });
            EXPECT_EQ(QApplication::exec(), 0);
        });
        EXPECT_EQ(loopRunsToItsEnd(), 7);
    }
}

TEST_F(StartupPrefsTest, ClosingAChildWindowHidesItAndUnchecksIt) {
    Run([] {
        auto* frame = qobject_cast<QMdiSubWindow*>(Windows().events->parentWidget());
        ASSERT_TRUE(frame->isVisible());
        frame->close();
        EXPECT_FALSE(frame->isVisible());
        EXPECT_NE(Windows().events, nullptr);
        EXPECT_FALSE(Windows().mdi->programEnded());
    });
    EXPECT_EQ(Setting("Orvendal", "Events", "Chk"), "False");
    Run([] {
        auto* frame = qobject_cast<QMdiSubWindow*>(Windows().events->parentWidget());
        EXPECT_FALSE(frame->isVisible());
    });
}

// ---------------------------------------------------------------------------------------------
// Commands asked for while the start is still loading.
// ---------------------------------------------------------------------------------------------

// A command that writes the preferences or ends the program, asked for while the start loads
// (delivered by the start's own pump of pending events, after the main window is shown and before
// the stored preferences are applied), waits for the start's end. Then a save writes the state
// the start applied, once; a Quit ends the program before its event loop would run on without a
// window; and no window goes away while the start loads.
class CommandsDuringStartTest : public StartupPrefsTest {
protected:
    // The user's last session: a day numbering, colours, a locale, a step and windows of their own.
    void SetUp() override {
        StartupPrefsTest::SetUp();
        Run([] {
            Windows().mdi->SetFixedDayNumberingOption(7);
            Windows().timeAstro->SetColor(255, true);
            Windows().mdi->ClickLocaleItem("SetParis");
            Windows().mdi->StepMenu_Click(4);
            Windows().mdi->ClickWindowItem("JulianCal");
        });
        ASSERT_EQ(Setting("Orvendal", "Color", "ABC"), "255");
        ASSERT_NE(Setting("Orvendal", "Item", "GE"), "1");
        ASSERT_NE(Setting("Orvendal", "Item", "FixNam"), "rata die");
        saved_ = platform_->settings;
        // Only a save writes this key back: what the session below saved shows.
        platform_->settings["Orvendal"]["Prog"].erase("Ver");
    }

    struct Session {
        int loopCode = -1;           // what the run's event loop ended with; 0 when it never ran
        bool loopRan = false;        // the event loop ran after the start
        bool asked = false;          // the command was asked for during the start
        bool shownAfterAsk = false;  // the main window was still shown right after it
        bool ended = false;
        Store store;                 // the preferences once the run is over
    };

    // One run of the program in which Ask is done at the start's first pump after the main window
    // is shown. The run's event loop, should it run, ends at its first pass (with 1).
    template <typename Ask>
    Session RunAsking(Ask ask) {
        Session s;
        Application app;
        platform_->atPump = [&] {
            OrvendalMDI* mdi = Windows().mdi;
            if (s.asked || !mdi || !mdi->isVisible()) return;
            s.asked = true;
            ask();
            s.shownAfterAsk = mdi->isVisible();
        };
        QObject watch;
        std::function<void()> watchLoop = [&] {
            if (QThread::currentThread()->loopLevel() == 0) {
                QMetaObject::invokeMethod(&watch, watchLoop, Qt::QueuedConnection);
                return;
            }
            s.loopRan = true;
            QCoreApplication::exit(1);
        };
        QMetaObject::invokeMethod(&watch, watchLoop, Qt::QueuedConnection);
        s.loopCode = app.Run();
        platform_->atPump = nullptr;
        s.ended = Windows().mdi->programEnded();
        if (!s.ended) Windows().mdi->QuitWithoutSavePrefs_Click();
        s.store = platform_->settings;
        return s;
    }

    // The keys whose values differ between two stores, each with both values ("-" for none).
    static std::vector<std::string> Differences(const Store& got, const Store& expected) {
        std::map<std::string, std::pair<std::string, std::string>> values;
        for (const auto& [app, sections] : got)
            for (const auto& [section, keys] : sections)
                for (const auto& [key, value] : keys) values[app + "/" + section + "/" + key] = {value, "-"};
        for (const auto& [app, sections] : expected)
            for (const auto& [section, keys] : sections)
                for (const auto& [key, value] : keys) {
                    auto& v = values.try_emplace(app + "/" + section + "/" + key, "-", "-").first->second;
                    v.second = value;
                }
        std::vector<std::string> differences;
        for (const auto& [key, v] : values)
            if (v.first != v.second) differences.push_back(key + ": " + v.first + " instead of " + v.second);
        return differences;
    }

    Store saved_;
};

TEST_F(CommandsDuringStartTest, WaitForTheStartsEnd) {
    enum class Then { RunsOn, Ends };
    enum class Kept { AllSaved, NothingSaved, AllSavedButColors, NoPreferences };
    struct Case {
        const char* what;
        std::function<void()> ask;
        Then then;
        Kept kept;
    };
    const auto item = [](const char* name) { return [name] { Windows().mdi->Item(name)->trigger(); }; };
    const Case cases[] = {
        {"File, Save Preferences", item("SavePreferences"), Then::RunsOn, Kept::AllSaved},
        {"File, Save Preferences twice",
         [] {
             Windows().mdi->Item("SavePreferences")->trigger();
             Windows().mdi->Item("SavePreferences")->trigger();
         },
         Then::RunsOn, Kept::AllSaved},
        {"Quit and Save Preferences", item("MenuExit"), Then::Ends, Kept::AllSaved},
        {"Ctrl+Q",
         [] {
             Windows().mdi->activateWindow();
             QApplication::processEvents();
             QTest::keyClick(Windows().mdi, Qt::Key_Q, Qt::ControlModifier);
         },
         Then::Ends, Kept::AllSaved},
        {"the main window's close box", [] { Windows().mdi->close(); }, Then::Ends, Kept::AllSaved},
        {"the time panel's close box", [] { Windows().timeAstro->parentWidget()->close(); }, Then::Ends,
         Kept::AllSaved},
        {"Save Preferences, then Quit without Saving",
         [] {
             Windows().mdi->Item("SavePreferences")->trigger();
             Windows().mdi->Item("QuitWithoutSavePrefs")->trigger();
         },
         Then::Ends, Kept::AllSaved},
        {"Quit without Saving Preferences", item("QuitWithoutSavePrefs"), Then::Ends, Kept::NothingSaved},
        {"Quit but Reset All Colors", item("ResetColorsAndQuit"), Then::Ends, Kept::AllSavedButColors},
        {"Quit but Reset All Preferences", item("ResetPrefsAndQuit"), Then::Ends, Kept::NoPreferences},
        // A quit ends the program at once: what is asked after it never runs.
        {"Quit without Saving, then Save Preferences",
         [] {
             Windows().mdi->Item("QuitWithoutSavePrefs")->trigger();
             Windows().mdi->Item("SavePreferences")->trigger();
         },
         Then::Ends, Kept::NothingSaved},
    };
    const Store start = platform_->settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform_->settings = start;
        const Session s = RunAsking(c.ask);
        ASSERT_TRUE(s.asked);
        EXPECT_TRUE(s.shownAfterAsk);
        EXPECT_EQ(s.ended, c.then == Then::Ends);
        EXPECT_EQ(s.loopRan, c.then == Then::RunsOn);
        EXPECT_EQ(s.loopCode, c.then == Then::Ends ? 0 : 1);
        Store expected = saved_;
        if (c.kept == Kept::NothingSaved) expected["Orvendal"]["Prog"].erase("Ver");
        if (c.kept == Kept::AllSavedButColors) expected["Orvendal"].erase("Color");
        if (c.kept == Kept::NoPreferences) expected["Orvendal"] = {{"Prog", {{"Launch", "OK"}}}};
        EXPECT_EQ(Differences(s.store, expected), std::vector<std::string>{});
        // Said plainly, for the values a half-loaded start would have written.
        if (c.kept != Kept::NoPreferences) {
            EXPECT_EQ(s.store.at("Orvendal").at("Item").at("GE"), saved_["Orvendal"]["Item"]["GE"]);
            EXPECT_EQ(s.store.at("Orvendal").at("Item").at("FixNam"), saved_["Orvendal"]["Item"]["FixNam"]);
        }
        if (c.kept == Kept::AllSaved || c.kept == Kept::NothingSaved) {
            EXPECT_EQ(s.store.at("Orvendal").at("Color").at("ABC"), "255");
        }
    }
}

// Saves asked for again and again while the start loads are done once, after it: the run writes
// as much as a start followed by one save.
TEST_F(CommandsDuringStartTest, SavesAskedForDuringTheStartAreDoneOnce) {
    const Store start = platform_->settings;
    int before = platform_->settingsSaves;
    const Session asked = RunAsking([] {
        for (int i = 0; i < 3; ++i) Windows().mdi->Item("SavePreferences")->trigger();
    });
    ASSERT_TRUE(asked.asked);
    const int savedWhenAsked = platform_->settingsSaves - before;
    EXPECT_EQ(Differences(asked.store, saved_), std::vector<std::string>{});

    platform_->settings = start;
    before = platform_->settingsSaves;
    {
        Application app;
        app.Start();
        Windows().mdi->Item("SavePreferences")->trigger();
        Windows().mdi->QuitWithoutSavePrefs_Click();
    }
    EXPECT_EQ(savedWhenAsked, platform_->settingsSaves - before);
}

// ---------------------------------------------------------------------------------------------
// Stepping.
// ---------------------------------------------------------------------------------------------

class SteppingTest : public StartupPrefsTest {
protected:
    void SetUp() override {
        StartupPrefsTest::SetUp();
        app_.Start();
        panel_ = Windows().timeAstro;
        mdi_ = Windows().mdi;
    }
    Application app_;
    TimeAstro* panel_ = nullptr;
    OrvendalMDI* mdi_ = nullptr;
};

TEST_F(SteppingTest, KeysStepTheMoment) {
    const double d = GregorianToFixed(2024, 3, 1);
    struct Case {
        int step;
        int key;
        int shift;
        double from;
        double to;
    };
    const Case cases[] = {
        {1, 32, 0, d + 0.5, d + 1},            // Space: a day on, at midnight
        {1, 32, 1, d + 0.5, d - 1},            // Shift+Space: a day back
        {1, 32, 2, d, d - 1},                  // Ctrl+Space
        {1, 32, 4, d, d - 1},                  // Alt+Space
        {1, 33, 0, d + 0.75, d + 7},           // Page Up under Days: seven days, at midnight
        {1, 34, 0, d + 0.75, d - 7},
        {2, 33, 0, d, d + 28},                 // under Weeks: four weeks
        {1, 38, 0, d + 13.0 / 24, d + 1},      // Up from 13:00 lands on the next midnight
        {1, 40, 0, d + 13.0 / 24, d - 1},      // Down from 13:00: the midnight before, not today's
        {2, 38, 0, d + 0.25, d + 7},
        {1, 107, 0, d, d + 1},                 // keypad plus and minus
        {1, 109, 0, d, d - 1},
        {1, 36, 0, d - 100.5, d},              // Home, Escape, Pause: today at midnight
        {1, 27, 0, d + 5, d},
        {1, 19, 0, d + 5, d},
        {1, 65, 0, d + 0.5, d + 0.5},          // a letter does nothing
        {1, 16, 1, d + 0.5, d + 0.5},          // nor the Shift key itself
    };
    for (const Case& c : cases) {
        mdi_->StepMenu_Click(c.step);
        CurrentMoment = c.from;
        panel_->Form_KeyDown(c.key, c.shift);
        EXPECT_EQ(CurrentMoment, c.to) << "key " << c.key << " shift " << c.shift << " step " << c.step;
        EXPECT_EQ(StepIndex, c.step);
    }
}

TEST_F(SteppingTest, LongerStepsKeepTheTimeOfDay) {
    const double d = GregorianToFixed(2024, 3, 1) + 0.25;
    mdi_->StepMenu_Click(4);
    CurrentMoment = d;
    panel_->NextUp_Click();
    EXPECT_NEAR(CurrentMoment - d, 365.242189, 0.05);  // same solar longitude a year on
    EXPECT_NE(CurrentMoment, std::floor(CurrentMoment));
    mdi_->StepMenu_Click(3);
    CurrentMoment = d;
    panel_->JumpToFuture_Click();
    EXPECT_NEAR(CurrentMoment - d, 12 * 29.530588853, 1.5);
    mdi_->StepMenu_Click(6);
    CurrentMoment = d;
    panel_->JumpToPast_Click();
    EXPECT_NEAR(CurrentMoment - d, -365242.189, 2);
}

TEST_F(SteppingTest, StepHelpersLeaveTheStepAndSkipEmptySteps) {
    const double d = GregorianToFixed(2024, 3, 1);
    mdi_->StepMenu_Click(3);
    CurrentMoment = d + 0.5;
    panel_->DayUpDown(7, 1);
    EXPECT_EQ(CurrentMoment, d + 7);
    EXPECT_EQ(StepSize, 29.530588853);
    const int passes = panel_->passCount();
    panel_->JumpDate(0, true);
    EXPECT_EQ(CurrentMoment, d + 7);
    EXPECT_EQ(panel_->passCount(), passes);
}

TEST_F(SteppingTest, TheStepChoosesTheButtons) {
    auto* nextUp = testing::FindWidget<QPushButton>("NextUp");
    auto* dayUp = testing::FindWidget<QPushButton>("DayUp");
    auto* increment = testing::FindWidget<QLabel>("IncrementDisplay");
    mdi_->StepMenu_Click(2);
    EXPECT_FALSE(dayUp->isHidden());
    EXPECT_EQ(nextUp->text(), ">>");
    EXPECT_EQ(testing::FindWidget<QPushButton>("JumpToFuture")->text(), ">>>");
    EXPECT_EQ(increment->text(), "Step by Weeks");
    mdi_->StepMenu_Click(1);
    EXPECT_TRUE(dayUp->isHidden());
    EXPECT_EQ(nextUp->text(), ">");
    EXPECT_EQ(testing::FindWidget<QPushButton>("JumpToPast")->text(), "<<");
    EXPECT_TRUE(mdi_->StepMenuItem(1)->isChecked());
    EXPECT_FALSE(mdi_->StepMenuItem(2)->isChecked());
    // The step in force again: nothing moves.
    mdi_->StepMenuItem(1)->trigger();
    EXPECT_TRUE(mdi_->StepMenuItem(1)->isChecked());
    EXPECT_EQ(StepIndex, 1);
}

TEST_F(SteppingTest, KeysTypedIntoThePanelStepOnce) {
    const double d = GregorianToFixed(2024, 3, 1);
    mdi_->StepMenu_Click(1);
    CurrentMoment = d;
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(panel_->fixedDayNum(), &up);
    EXPECT_EQ(CurrentMoment, d + 1);
    // From the events list, passed on to the panel.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(Windows().events->grid(), &down);
    EXPECT_EQ(CurrentMoment, d - 6);
}

}  // namespace
}  // namespace orv
