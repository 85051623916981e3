// Faults of the main window, the time panel and the month grid found in use, each pinned down.
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "foundation/preferences_store.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "lunar/lunar_state.h"
#include "shell/application.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/progress.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

using testing::FindWidget;

// Builds a key event and delivers it synchronously with sendEvent, so the receiver's handlers have
// already run when this returns; focus and the event queue play no part.
void SendKey(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent e(type, key, modifiers);
    QCoreApplication::sendEvent(w, &e);
}

// The event always names the left button as both the one that acted and the one held down; only
// the keyboard modifiers vary, and the local point is mapped to global through the widget itself.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::KeyboardModifiers held = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton, held);
    QCoreApplication::sendEvent(w, &e);
}

// Each test owns an Application in app_ but starts it only through Start, so the scripted platform
// can be prepared first.
class ShellFaultsTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Pins the scripted platform's clock, so the "today" that start-up reads is the same on
        // every machine and run.
        platform_->clock = {2024, 2, 10, 12, 0, 0, 0};
    }
    // Must run before mdi_ is used. The messages are cleared so a test sees only the boxes raised
    // after start-up.
    void Start() {
        app_.Start();
        mdi_ = Windows().mdi;
        platform_->messages.clear();
    }
    Application app_;
    OrvendalMDI* mdi_ = nullptr;
};

TEST_F(ShellFaultsTest, TimePanelBackgroundCopiesTheLocaleWithItsDescription) {
    Start();
    Windows().timeAstro->Form_Click();
    // rfind from position 0 returns 0 only when the clipboard text begins with "Locale: ", so this
    // checks a prefix.
    EXPECT_EQ(platform_->clipboard.rfind("Locale: ", 0), 0u) << platform_->clipboard;
}

TEST_F(ShellFaultsTest, OrbitalYearStepsRelabelTheStepLabelAndJumpBy) {
    Start();
    mdi_->StepMenu_Click(4);
    mdi_->StepByOrbitalYear_Click();
    EXPECT_EQ(FindWidget<QLabel>("IncrementDisplay")->text(), "Step by Orbital Years");
    EXPECT_EQ(mdi_->Item("JumpBy")->text(), "Jump By Orbital &Years...");
    mdi_->StepBySolarYear_Click();
    EXPECT_EQ(FindWidget<QLabel>("IncrementDisplay")->text(), "Step by Solar Years");
    EXPECT_EQ(mdi_->Item("JumpBy")->text(), "Jump By Solar &Years...");
}

TEST_F(ShellFaultsTest, RevertingToTheFixedYermCycleForgetsTheEraFile) {
    // The era file's path is stored before start-up reads it; after the revert, the save must
    // write the key empty.
    platform_->settings["Orvendal-UDLs"]["YLC"]["YP"] = "/home/user/eras.txt";
    Start();
    mdi_->RevertYerm52_Click();
    Windows().timeAstro->SavePrefs();
    EXPECT_EQ(platform_->settings["Orvendal-UDLs"]["YLC"]["YP"], "");
}

TEST_F(ShellFaultsTest, MapLocaleHasItsShortcut) {
    Start();
    EXPECT_EQ(mdi_->Item("MapLocale")->shortcut(), QKeySequence("Ctrl+L"));
}

TEST_F(ShellFaultsTest, NewLocaleBoxAsksWithTheQuestionIcon) {
    Start();
    platform_->messageAnswers = {MsgAnswer::No};
    mdi_->LocaleItem("SetVatican")->trigger();
    ASSERT_EQ(platform_->messages.size(), 1u);
    EXPECT_EQ(platform_->messages[0].title, "New Locale");
    EXPECT_EQ(platform_->messages[0].icon, MsgIcon::Question);
}

TEST_F(ShellFaultsTest, LunationKeysAreSavedFromTheLiveNumbering) {
    platform_->settings["Orvendal"]["Item"]["LunOff"] = "0";
    platform_->settings["Orvendal"]["Item"]["LunCap"] = "stale";
    Start();
    Windows().timeAstro->SavePrefs();
    // The expected values come from the live globals, not from the stored "0" and "stale". After
    // option 3, the same check shows that the save follows a change of numbering.
    EXPECT_EQ(platform_->settings["Orvendal"]["Item"]["LunOff"], std::to_string(LunationOffset));
    EXPECT_EQ(platform_->settings["Orvendal"]["Item"]["LunCap"], LunationName);
    mdi_->SetLunationOption(3);
    Windows().timeAstro->SavePrefs();
    EXPECT_EQ(platform_->settings["Orvendal"]["Item"]["LunOff"], std::to_string(LunationOffset));
    EXPECT_EQ(platform_->settings["Orvendal"]["Item"]["LunCap"], LunationName);
    EXPECT_NE(LunationName, "stale");
}

TEST_F(ShellFaultsTest, AStartUpThatFailsIsNotMarkedFinished) {
    platform_->settings["Orvendal"]["Prog"]["Launch"] = "OK";
    // A window that cannot be built stands for anything that throws during start-up.
    const auto kept = WindowCreators().find("Hebrew") != WindowCreators().end()
                          ? std::optional<WindowCreator>(WindowCreators()["Hebrew"])
                          : std::nullopt;
    // The creator registry is shared by every test in the process, so the entry is swapped only
    // around Start and then restored below.
    WindowCreators()["Hebrew"] = [](OrvendalMDI*) { throw std::runtime_error("cannot build the window"); };
    Start();
    // When no entry existed before, it is erased rather than left holding the throwing creator.
    if (kept)
        WindowCreators()["Hebrew"] = *kept;
    else
        WindowCreators().erase("Hebrew");
    // The marker was "OK" before the start; a start that threw must leave it empty.
    EXPECT_EQ(platform_->settings["Orvendal"]["Prog"]["Launch"], "");
    EXPECT_EQ(SuspendUpdates, 0);  // the program still runs and refreshes
}

TEST_F(ShellFaultsTest, WhileAReportRunsOnlyItsProgressWindowTakesInput) {
    Start();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("orv_modal_report_" + std::to_string(::getpid()) + ".csv");
    platform_->saveAsAnswers.push_back(SaveAsAnswer{path.string(), 0});
    const std::string file = SaveAsDialog("", "", "Modal", true, "Modal");
    ASSERT_FALSE(file.empty());
    ReportFile report(file);
    ASSERT_TRUE(report.Open());
    // The range 1 to 3 matches the three ProgressStep calls below, so the last step reaches the
    // end of the range.
    report.ProgressSetup(1, 3, file);
    ASSERT_NE(Windows().progress, nullptr);
    EXPECT_TRUE(Windows().progress->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), Windows().progress);  // the main window is blocked
    for (int step = 1; step <= 3; ++step) {
        ASSERT_TRUE(report.ProgressStep(step));
        report.WriteRow({ReportCell::Number(std::to_string(step))});
    }
    report.FinishReport("Modal", false, "");
    EXPECT_FALSE(Windows().progress->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // input is back
    // Reached only when no ASSERT above stopped the test, so a failure can leave the file behind.
    std::filesystem::remove(path);
}

class MonthGridKeysTest : public ShellFaultsTest {
protected:
    void SetUp() override {
        ShellFaultsTest::SetUp();
        Start();
        // dynamic_cast yields null unless the registered month window is a Monthly; the ASSERT in
        // SetUp then stops the test.
        grid_ = dynamic_cast<Monthly*>(Windows().monthly);
        ASSERT_NE(grid_, nullptr);
        // The item is clicked only when it is not yet checked, and the Gregorian entry is chosen
        // so that every test starts from the same calendar.
        if (!mdi_->WindowItemChecked("CalendarMonth")) mdi_->CalendarMonth_Click();
        grid_->calendars()->setCurrentIndex(Monthly::GregorianEntry);
    }
    Monthly* grid_ = nullptr;
};

// Shift and Ctrl pressed in any control of the grid and held as the spinner's arrow is clicked
// give that click its step; let go, the next click steps one year: the step is the click's own.
TEST_F(MonthGridKeysTest, ShiftAndCtrlHeldFromEveryControlGiveTheSpinnersClickItsStep) {
    struct Case {
        Qt::KeyboardModifiers held;
        int key;
        int step;
    };
    const Case cases[] = {
        {Qt::ShiftModifier, Qt::Key_Shift, 10},
        {Qt::ControlModifier, Qt::Key_Control, 100},
        {Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Control, 1000},
    };
    QSpinBox* spinner = grid_->changeByYear();
    // Three pixels in from the top-right corner lands on the up arrow of the spinner.
    const QPoint up(spinner->width() - 3, 3);
    // Returns the change in value, so each case checks the step whatever year it started from.
    const auto click = [&](Qt::KeyboardModifiers held) {
        const int from = spinner->value();
        SendMouse(spinner, QEvent::MouseButtonPress, up, held);
        SendMouse(spinner, QEvent::MouseButtonRelease, up, held);
        return spinner->value() - from;
    };
    for (QWidget* w : {static_cast<QWidget*>(grid_->day(MonthlyActiveCell)), static_cast<QWidget*>(grid_->thisYear())})
        for (const Case& c : cases) {
            // Qt reports a modifier key's own modifier flipped: its press carries the state before.
            const Qt::KeyboardModifiers own = c.key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::ControlModifier;
            // For the Shift+Ctrl case the Ctrl press carries only Shift, while the click that
            // follows carries both modifiers, so 1000 is expected.
            SendKey(w, QEvent::KeyPress, c.key, c.held & ~own);
            EXPECT_EQ(click(c.held), c.step) << w->objectName().toStdString();
            // The release carries the key's own flag set, as the state before it is let go.
            SendKey(w, QEvent::KeyRelease, c.key, own);
            // What stays held after the release is the other modifier only. Shift alone then gives
            // 10 and nothing held gives 1. For Shift+Ctrl with Ctrl released, Shift remains, so 10
            // is expected.
            EXPECT_EQ(click(c.held & ~own), (c.held & ~own) == Qt::ShiftModifier ? 10 : 1)
                << w->objectName().toStdString();
        }
}

TEST_F(MonthGridKeysTest, SpinnerArrowAndFocusSelectTheYear) {
    QSpinBox* spinner = grid_->changeByYear();
    QLineEdit* year = grid_->thisYear();
    // With the selection cleared first, any selection seen afterwards must come from the click.
    year->deselect();
    const QPoint up(spinner->width() - 3, 3);
    SendMouse(spinner, QEvent::MouseButtonPress, up);
    SendMouse(spinner, QEvent::MouseButtonRelease, up);
    EXPECT_EQ(year->selectedText(), year->text());
    // Without this check, an empty year would pass the comparison above trivially.
    EXPECT_FALSE(year->text().isEmpty());
    year->deselect();
    // The focus event is sent straight to the field, so the test needs no real window focus.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(year, &focus);
    EXPECT_EQ(year->selectedText(), year->text());
}

}  // namespace
}  // namespace orv
