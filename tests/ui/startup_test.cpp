/*
 * Starts the application and checks its main window: the menu bar captions in order, the time
 * panel as the first sub-window, and a screenshot saved to the build directory. The two calendar
 * tests walk kCalendarWindows, reading each window through a pointer-to-member into the registry
 * that Windows() returns. Hidden windows are opened with the Window-menu action whose object name
 * matches the item. Every frame must be at least as large as its size hint. Each test runs Start
 * and then processEvents before it looks up widgets.
 */
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>

#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

using testing::FindWidget;

class StartupTest : public testing::UiTest {};

// The calendar windows: their Window-menu items and their registry slots.
const std::pair<const char*, RefreshedWindow* WindowRegistry::*> kCalendarWindows[] = {
    {"GregCal", &WindowRegistry::gregorian}, {"SymCal", &WindowRegistry::symmetry},
    {"HebrewCal", &WindowRegistry::hebrew},  {"JulianCal", &WindowRegistry::julian},
    {"PersianCal", &WindowRegistry::persian}, {"OrientCal", &WindowRegistry::chinese},
    {"LunarWindow", &WindowRegistry::lunar}};

TEST_F(StartupTest, MainWindowShowsMenuBarAndTimePanel) {
    Application app;
    app.Start();
    // Lets queued show and layout events run, so visibility and geometry match the started state.
    QApplication::processEvents();

    OrvendalMDI* mdi = FindWidget<OrvendalMDI>("OrvendalMDI");
    ASSERT_NE(mdi, nullptr);
    EXPECT_EQ(Windows().mdi, mdi);
    EXPECT_TRUE(mdi->isVisible());

    QStringList captions;
    for (QAction* a : mdi->menuBar()->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"&File", "&Undo", "&Locale", "&Step", "&Previous", "&Next", "&Reports",
                                     "&Options", "&Window", "Lin&ks"}));

    TimeAstro* panel = FindWidget<TimeAstro>("TimeAstro");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(mdi->area()->subWindowList().isEmpty());
    // The time panel must come first in the area's list of sub-windows.
    EXPECT_EQ(mdi->area()->subWindowList().first()->widget(), panel);
    EXPECT_TRUE(panel->isVisible());

    const QString shot = QString(ORV_BINARY_DIR) + "/startup.png";
    // save returns false if the file cannot be written, so this check fails on a bad output path.
    EXPECT_TRUE(mdi->grab().toImage().save(shot));
}

// A frame is made before its window's controls exist; whether shown at start or opened later from
// the Window menu, every calendar window must show all of its controls.
TEST_F(StartupTest, CalendarWindowsShowAllTheirControls) {
    Application app;
    app.Start();
    QApplication::processEvents();
    OrvendalMDI* mdi = FindWidget<OrvendalMDI>("OrvendalMDI");
    ASSERT_NE(mdi, nullptr);
    // A frame smaller than its size hint in either dimension would cut off some of its controls.
    const auto fits = [](QMdiSubWindow* frame) {
        const QSize hint = frame->sizeHint();
        return frame->width() >= hint.width() && frame->height() >= hint.height();
    };
    int checked = 0;
    for (const auto& [item, slot] : kCalendarWindows) {
        auto* window = dynamic_cast<QWidget*>(Windows().*slot);
        // Registry slots that are null are skipped, so only calendar windows that were created get
        // checked.
        if (!window) continue;
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(frame, nullptr) << item;
        if (!window->isVisible()) {
            mdi->findChild<QAction*>(item)->trigger();
            QApplication::processEvents();
        }
        ASSERT_TRUE(window->isVisible()) << item;
        EXPECT_TRUE(fits(frame)) << item << " " << frame->width() << "x" << frame->height();
        ++checked;
    }
    // Requires at least four of the seven windows to exist, so the test cannot pass by skipping
    // every slot.
    EXPECT_GE(checked, 4);
}

// A step can bring a longer date text than the first start showed (day 10, day 100, a long month
// name): every calendar window's frame still shows all of its controls.
TEST_F(StartupTest, CalendarWindowsStillShowAllTheirControlsAfterSteps) {
    Application app;
    app.Start();
    QApplication::processEvents();
    // Each step is an offset from this saved moment, not a running total: the steps give start+2,
    // start+150 and start+5000.
    const double start = CurrentMoment;
    for (const auto& [item, slot] : kCalendarWindows) {
        auto* window = dynamic_cast<QWidget*>(Windows().*slot);
        // The events from these triggers run in the first step's processEvents call.
        if (window && !window->isVisible()) Windows().mdi->findChild<QAction*>(item)->trigger();
    }
    for (const double step : {2.0, 150.0, 5000.0}) {
        CurrentMoment = start + step;
        Windows().timeAstro->UpdateStatus();
        // Lets the refreshed texts resize their layouts before the frames are measured against
        // their hints.
        QApplication::processEvents();
        for (const auto& [item, slot] : kCalendarWindows) {
            auto* window = dynamic_cast<QWidget*>(Windows().*slot);
            if (!window) continue;
            ASSERT_TRUE(window->isVisible()) << item;
            auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
            ASSERT_NE(frame, nullptr) << item;
            EXPECT_GE(frame->width(), frame->sizeHint().width()) << item << " +" << step;
            EXPECT_GE(frame->height(), frame->sizeHint().height()) << item << " +" << step;
        }
    }
}

}  // namespace
}  // namespace orv
