// Now, Today and Always Start With Today read the system clock's instant, whatever time zone the
// computer is set to: Now is that instant in universal time, Today the current locale's date at
// it. The computer's zone is set through TZ (POSIX rules, so no zone database is needed) and the
// scripted clock holds fixed instants.
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>

#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "support/scoped_zone.h"
#include "ui_test_support.h"

namespace orv {
namespace {

// The computer's zones: universal time, Israel's and New York's rules of 2024.
const struct Zone {
    const char* name;
    const char* tz;
} kZones[] = {{"UTC", "UTC0"}, {"Jerusalem", "IST-2IDT,M3.4.4/26,M10.5.0"}, {"New York", "EST5EDT,M3.2.0,M11.1.0"}};

// Instants of 2024 in universal time, and what each zone's clock and each locale's calendar read.
const struct Instant {
    int month, day, hour, minute, second;
    int zoneHour[3];    // the hour on the computer's clock in each of kZones
    int localeDay[3];   // the date (day of the month) at Greenwich, Jerusalem and New York
} kInstants[] = {
    {7, 15, 13, 57, 30, {13, 16, 9}, {15, 15, 15}},   // the afternoon of the same date everywhere
    {1, 15, 22, 30, 45, {22, 0, 17}, {15, 16, 15}},   // already the next date in Jerusalem
    {7, 16, 2, 15, 0, {2, 5, 22}, {16, 16, 15}},      // still the date before in New York
};

// The locales' menu items and short names, in the order of Instant's columns.
const struct Locale {
    const char* item;
    const char* shortName;
} kLocales[] = {{"SetGreenwich", "Greenwich"}, {"SetJerusalem", "Jerusalem"}, {"SetTimesSquare", "Times Square"}};

using testing::ScopedZone;

// Milliseconds since 1970 of an instant of 2024.
int64_t Milliseconds(const Instant& i) {
    return InstantOfUniversalReading({2024, i.month, i.day, i.hour, i.minute, i.second, 0});
}

// The universal-time moment of an instant of 2024.
double UniversalMoment(const Instant& i) {
    return GregorianToFixed(2024, static_cast<int16_t>(i.month), static_cast<int16_t>(i.day)) +
           (i.hour * 3600 + i.minute * 60 + i.second) / 86400.0;
}

double LocaleDate(const Instant& i, int locale) {
    return GregorianToFixed(2024, static_cast<int16_t>(i.month), static_cast<int16_t>(i.localeDay[locale]));
}

void PressKey(int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(Windows().timeAstro->fixedDayNum(), &e);
}

class NowInAnyZoneTest : public testing::StartedUiTest {
protected:
    QAction* Item(const char* name) { return mdi_->findChild<QAction*>(name); }
};

TEST_F(NowInAnyZoneTest, NowAndTodayAreTheSameInstantInEveryZone) {
    StartOn(2024, 3, 1);
    for (int z = 0; z < 3; ++z) {
        const ScopedZone zone(kZones[z].tz);
        for (const Instant& instant : kInstants) {
            platform_->instant = Milliseconds(instant);
            SCOPED_TRACE(std::string(kZones[z].name) + " computer, 2024-" + std::to_string(instant.month) + "-" +
                         std::to_string(instant.day) + " " + std::to_string(instant.hour) + "h UT");
            // The computer's own clock reads the zone's time: the zone is in force.
            ASSERT_EQ(platform_->Now().hour, instant.zoneHour[z]);
            for (int l = 0; l < 3; ++l) {
                SCOPED_TRACE(kLocales[l].shortName);
                mdi_->LocaleItem(kLocales[l].item)->trigger();
                ASSERT_TRUE(mdi_->LocaleItem(kLocales[l].item)->isChecked());

                Item("MenuJumpToNow")->trigger();
                EXPECT_NEAR(CurrentMoment, UniversalMoment(instant), 1e-8);

                Item("MenuJumpToToday")->trigger();
                EXPECT_EQ(CurrentMoment, LocaleDate(instant, l));
                for (int key : {Qt::Key_Home, Qt::Key_Escape, Qt::Key_Pause}) {
                    Item("MenuJumpToNow")->trigger();
                    PressKey(key);
                    EXPECT_EQ(CurrentMoment, LocaleDate(instant, l)) << "key " << key;
                }
            }
        }
    }
}

// Always Start With Today (checked by default) starts on the saved locale's date at the instant.
TEST(NowInAnyZoneStartTest, AlwaysStartWithTodayTakesTheLocalesDate) {
    for (const Zone& zone : kZones) {
        const ScopedZone inForce(zone.tz);
        for (int l = 0; l < 3; ++l) {
            // The instant on which the locale's date differs from universal time's, if any.
            const Instant& instant = kInstants[l == 2 ? 2 : 1];
            SCOPED_TRACE(std::string(zone.name) + " computer, locale " + kLocales[l].shortName);
            ResetSharedState();
            {
                ScopedScriptedPlatform platform;
                platform->instant = Milliseconds(instant);
                // A store of an earlier session: its windows, the locale, a displayed moment far
                // from today, and the option checked.
                platform->settings["Orvendal"] = {
                    {"Events", {{"Top", "0"}}},
                    {"Item", {{"LOC", kLocales[l].shortName}, {"AdjDST", "1"}, {"RD", "100.5"}}},
                    {"TimeAstro", {{"Chk", "True"}}},
                };
                Application app;
                app.Start();
                EXPECT_TRUE(Windows().mdi->LocaleItem(kLocales[l].item)->isChecked());
                EXPECT_EQ(CurrentMoment, LocaleDate(instant, l));
            }
            ResetSharedState();
        }
    }
}

}  // namespace
}  // namespace orv
