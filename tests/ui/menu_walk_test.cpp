// Every enabled item of the menu bar does something the user can see: it moves the displayed
// moment, changes a check mark, shows or hides a window, writes the clipboard or the preferences,
// or opens a dialog or a document. No item is enabled and inert: not at start-up, and not after
// every Window-menu item has been toggled.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <optional>

#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

class MenuWalkTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 2, 10);
    }

    struct Snapshot {
        double moment = 0, saved = 0;
        std::map<QString, bool> checks;
        std::map<QString, bool> windows;
        std::string clipboard;
        int clipboardAttempts = 0;
        size_t dialogs = 0, opened = 0;
        std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> settings;
        bool operator==(const Snapshot&) const = default;
    };

    Snapshot Take() {
        Snapshot s;
        s.moment = CurrentMoment;
        s.saved = SavedMoment;
        for (const QAction* a : mdi_->findChildren<QAction*>())
            if (a->isCheckable()) s.checks[a->objectName() + "|" + a->text()] = a->isChecked();
        for (const QMdiSubWindow* w : mdi_->area()->subWindowList()) s.windows[w->objectName()] = w->isVisible();
        for (const QWidget* w : QApplication::topLevelWidgets()) s.windows[w->objectName()] = w->isVisible();
        s.clipboard = platform_->clipboard;
        s.clipboardAttempts = platform_->clipboardAttempts;
        s.dialogs = platform_->messages.size() + platform_->inputs.size() + platform_->saveAsRequests.size() +
                    (kColorAnswers - platform_->colorAnswers.size());
        s.opened = platform_->opened.size() + platform_->shownInFileManager.size();
        s.settings = platform_->settings;
        return s;
    }

    // Every dialog the walk opens is cancelled.
    void ScriptCancels() {
        platform_->inputAnswers.assign(kAnswers, std::nullopt);
        platform_->saveAsAnswers.assign(kAnswers, std::nullopt);
        platform_->colorAnswers.assign(kColorAnswers, std::nullopt);
        platform_->messageBoxesAnswerDefault = true;
    }

    // Whether the user can reach the item: it and every menu above it visible and enabled.
    static bool Reachable(const QAction* a) {
        if (!a->isVisible() || !a->isEnabled()) return false;
        for (const QObject* o = a->parent(); o; o = o->parent()) {
            const auto* menu = qobject_cast<const QMenu*>(o);
            if (!menu) break;
            if (!menu->isEnabled() || !menu->menuAction()->isEnabled() || !menu->menuAction()->isVisible())
                return false;
        }
        return true;
    }

    // An item whose menu holds other checkable items: a choice among them.
    static bool OneOfMany(const QAction* a) {
        const auto* menu = qobject_cast<const QMenu*>(a->parent());
        if (!menu || !a->isCheckable()) return false;
        int checkable = 0;
        for (const QAction* sibling : menu->actions()) checkable += sibling->isCheckable() ? 1 : 0;
        return checkable > 1;
    }

    // The leaf items of a menu, depth first.
    static void Leaves(QMenu* menu, std::vector<QAction*>& out) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            if (a->menu())
                Leaves(a->menu(), out);
            else
                out.push_back(a);
        }
    }

    void Walk(const char* when) {
        std::vector<QAction*> items;
        for (QAction* top : mdi_->menuBar()->actions())
            if (top->menu()) Leaves(top->menu(), items);
        int walked = 0;
        for (QAction* a : items) {
            // The Quit items end the program: they are tested where quitting is.
            if (a->parent() && a->parent()->objectName() == "QuitSubMenu") continue;
            if (!Reachable(a)) continue;
            // A search may rightly find nothing from one moment (no crescent is seen from Greenwich
            // in a bright summer twilight), so an item gets a second moment before it counts as inert.
            bool acted = false;
            for (const double start : {GregorianToFixed(2021, 7, 3) + 0.625, GregorianToFixed(2022, 1, 15) + 0.625}) {
                ScriptCancels();
                CurrentMoment = start;  // neither today nor the saved moment
                SavedMoment = GregorianToFixed(2019, 5, 1);
                Windows().timeAstro->UpdateStatus();
                // "Save Preferences" shows itself by writing what is not stored yet.
                platform_->settings["Orvendal"]["Prog"]["Ver"] = "stale";
                const Snapshot before = Take();
                const bool wasChecked = a->isChecked();
                a->trigger();
                // Choosing the chosen item of a one-of-many group again changes nothing, as it should.
                const bool unchangedChoice = wasChecked && a->isChecked() && OneOfMany(a);
                acted = unchangedChoice || !(Take() == before);
                if (acted || mdi_->programEnded()) break;
            }
            ++walked;
            EXPECT_TRUE(acted) << when << ": \"" << a->text().toStdString() << "\" ("
                               << a->objectName().toStdString() << ") is enabled and does nothing";
            ASSERT_FALSE(mdi_->programEnded()) << a->objectName().toStdString();
        }
        EXPECT_GT(walked, 100) << when;
    }

    static constexpr size_t kAnswers = 8;
    static constexpr size_t kColorAnswers = 8;
};

TEST_F(MenuWalkTest, NoEnabledItemIsInert) {
    Walk("at start-up");
    for (const char* item : {"ShowEvents", "GregCal", "CalendarMonth", "HebrewCal", "JulianCal", "LunarWindow",
                             "OrientCal", "PersianCal", "SymCal", "SetUserLoc"})
        if (QAction* a = mdi_->Item(item); a && a->isEnabled()) {
            ScriptCancels();
            a->trigger();
        }
    Walk("after every Window item was toggled");
}

}  // namespace
}  // namespace orv
