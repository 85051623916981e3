// What the user sets is what the next start shows: colours chosen in a window, the saved moment
// under either time scale and every map service the menu offers, through Quit and Save
// Preferences and a fresh start on the same store.
#include <QAction>
#include <QCheckBox>
#include <QPalette>
#include <cmath>

#include "foundation/colors.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"
#include "ui_test_support.h"
#include "windows/hebrew_window.h"

namespace orv {
namespace {

class KeptSettingsTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform_->clock = {2026, 2, 10, 9, 15, 0, 0};
    }
    std::string& Setting(const std::string& section, const std::string& key) {
        return platform_->settings["Orvendal"][section][key];
    }
    // One run of the program on the store the double keeps: start-up, what the test does, Quit
    // and Save Preferences.
    template <typename During>
    void Run(During during) {
        Application app;
        app.Start();
        during();
        Windows().mdi->MenuExit_Click();
    }
    static ValueLabel* Label(const char* name) { return testing::FindWidget<ValueLabel>(name); }
    static Hebrew* HebrewWindow() { return dynamic_cast<Hebrew*>(Windows().hebrew); }
};

TEST_F(KeptSettingsTest, TheHebrewDateShowsItsColoursAndKeepsAChosenOne) {
    Run([] {
        // The stored defaults are applied, and drawn.
        ValueLabel* date = HebrewWindow()->hebrewDate();
        EXPECT_EQ(date->BackColor(), 16777152);
        EXPECT_EQ(date->ForeColor(), 0);
        EXPECT_EQ(date->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xFF));
    });
    EXPECT_EQ(Setting("Color", "HBC"), "16777152");
    EXPECT_EQ(Setting("Color", "HFC"), "0");

    platform_->colorAnswers = {0x336699, 0x0000C0};
    Run([] {
        HebrewWindow()->PickBackgroundColor();
        HebrewWindow()->PickForegroundColor();
    });
    EXPECT_EQ(Setting("Color", "HBC"), std::to_string(0x336699));
    EXPECT_EQ(Setting("Color", "HFC"), std::to_string(0x0000C0));

    Run([] {
        ValueLabel* date = HebrewWindow()->hebrewDate();
        EXPECT_EQ(date->BackColor(), 0x336699);
        EXPECT_EQ(date->ForeColor(), 0x0000C0);
        EXPECT_EQ(date->palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
        EXPECT_EQ(date->palette().color(QPalette::WindowText), QColor(0xC0, 0, 0));
    });
}

TEST_F(KeptSettingsTest, AFreshStoreSavesEveryColourAsShown) {
    // The ISO and Roman dates are shown in the darker shade of their windows' colours, the
    // oriental date in the Chinese variant's text colour.
    struct Case {
        const char* key;
        const char* label;
        bool background;
        int32_t shown;
    };
    const Case cases[] = {
        {"IBC", "TheISOdate", true, SaturateColor(12642289, 48)},
        {"IFC", "TheISOdate", false, SaturateColor(0, 48)},
        {"RBC", "TheRomanDate", true, SaturateColor(14671871, 48)},
        {"RFC", "TheRomanDate", false, SaturateColor(0, 48)},
        {"CFC", "TheOrientDate", false, 65535},
    };
    std::map<std::string, int32_t> drawn;
    Run([&] {
        for (const Case& c : cases) drawn[c.key] = Label(c.label)->Color(c.background);
    });
    for (const Case& c : cases) {
        EXPECT_EQ(drawn[c.key], c.shown) << c.key;
        EXPECT_EQ(Setting("Color", c.key), std::to_string(c.shown)) << c.key;
    }

    // A chosen Gregorian colour reaches the ISO key at the next save.
    platform_->colorAnswers = {0x4080C0};
    Run([] { dynamic_cast<PanelColors*>(Windows().gregorian)->PickBackgroundColor(); });
    EXPECT_EQ(Setting("Color", "IBC"), std::to_string(SaturateColor(0x4080C0, 48)));
}

TEST_F(KeptSettingsTest, TheMomentSurvivesRestartsUnderEitherTimeScale) {
    const double moment = GregorianToFixed(2026, 2, 10) + 0.3779166666666667;  // 09:04:12 UT
    for (const bool deltaT : {false, true}) {
        SCOPED_TRACE(deltaT ? "Delta T on" : "Delta T off");
        platform_->settings.clear();
        platform_->messages.clear();
        Setting("Events", "Top") = std::string("0");
        Setting("TimeAstro", "Chk") = "False";  // start with the saved moment
        double shown = 0;
        Run([&] {
            CurrentMoment = moment;
            if (Windows().timeAstro->useDeltaT()->isChecked() != deltaT) {
                platform_->messageAnswers.push_back(MsgAnswer::OK);
                Windows().timeAstro->useDeltaT()->click();
            }
            // The user's switch keeps the instant; what is shown from here on is kept.
            shown = CurrentMoment;
        });
        platform_->messages.clear();
        for (int round = 0; round < 10; ++round) {
            Run([&] {
                EXPECT_NEAR(CurrentMoment, shown, 0.001 / 86400) << "round " << round;
                EXPECT_EQ(Windows().timeAstro->useDeltaT()->isChecked(), deltaT);
                EXPECT_EQ(DeltaTDisabled, !deltaT);
            });
        }
        // The warning comes with the switch, not with every start.
        for (const MessageRequest& m : platform_->messages) EXPECT_NE(m.title, "Delta T Disabled");
    }
}

TEST_F(KeptSettingsTest, EveryMapServiceTheMenuOffersIsKept) {
    for (int index = 0; index <= 7; ++index) {
        platform_->settings.clear();
        Setting("Events", "Top") = std::string("0");
        Setting("Item", "Map") = std::to_string(index);
        Run([&] {
            EXPECT_EQ(MapServerIndex, index);
            EXPECT_TRUE(Windows().mdi->findChild<QAction*>(QString("MapServer_%1").arg(index))->isChecked());
        });
        EXPECT_EQ(Setting("Item", "Map"), std::to_string(index));
    }
    // Beyond the menu: the default service.
    platform_->settings.clear();
    Setting("Events", "Top") = "0";
    Setting("Item", "Map") = "8";
    Run([] { EXPECT_EQ(MapServerIndex, 1); });
}

}  // namespace
}  // namespace orv
