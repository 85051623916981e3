// Helpers for tests that run the program over several sessions on the store the scripted
// platform keeps: a start at a screen's size, Quit and Save Preferences, and the frames as the
// user sees them.
#pragma once

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegion>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_folder.h"
#include "ui_test_support.h"

namespace orv::testing {

// Whether this process has the screens Screens (the offscreen platform's configuration, JSON) make.
// The suite's platform has one screen of 800 x 600; a test that needs others runs itself again,
// alone, on a platform made from Screens, and is false here (the run's failures are this test's).
inline bool OnScreens(const char* screens) {
    constexpr const char* kVariable = "ORV_TEST_SCREENS";
    if (const char* made = std::getenv(kVariable)) {
        EXPECT_STREQ(made, screens) << "the test ran on another platform's screens";
        return std::string(made) == screens;
    }
    ScratchFolder folder("orv_screens_");
    const std::string config = (folder.path() / "screens.json").string();
    std::ofstream(config) << screens;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + config));
    env.insert(kVariable, screens);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    EXPECT_TRUE(child.waitForFinished(-1));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    return false;
}

// One screen of Width x Height at the origin, in the offscreen platform's configuration.
inline std::string OneScreen(int width, int height) {
    return R"({"screens": [{"name": "Only", "x": 0, "y": 0, "width": )" + std::to_string(width) +
           R"(, "height": )" + std::to_string(height) + R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
}

inline std::string NameOf(const QMdiSubWindow* frame) {
    return frame->widget() ? frame->widget()->objectName().toStdString() : std::string("?");
}

inline std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

inline std::string SizeText(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// The frame's strip above its window: its title bar and its top edge.
inline QRect TitleBar(const QMdiSubWindow* frame) {
    return QRect(frame->pos(), QSize(frame->width(), frame->widget()->geometry().top()));
}

class SessionsFixture : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform_->clock = {2026, 9, 21, 12, 0, 0, 0};
    }
    // A start of the program on the store the double keeps. A desktop's window system shows the
    // main window maximised once the program has started: here, at the screen's size.
    void Start(const QSize& screen) {
        app_.emplace();
        app_->Start();
        mdi_ = Windows().mdi;
        mdi_->setWindowState(Qt::WindowNoState);
        mdi_->resize(screen);
        QApplication::processEvents();
        QApplication::setActiveWindow(mdi_);
    }
    // Quit and Save Preferences, and the end of the process.
    void QuitAndSave() {
        mdi_->MenuExit_Click();
        app_.reset();
        // The window system had the main window maximised at Quit: so the store says, and the
        // next start shows it maximised (here at the offscreen screen's size) before it is given
        // the screen's size.
        platform_->settings["Orvendal"]["OrvendalMDI"]["State"] = "2";
    }
    QRect Room() const { return mdi_->area()->viewport()->rect(); }
    QMdiSubWindow* Frame(const char* window) const {
        auto* w = FindWidget<QWidget>(window);
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }
    // The shown frames, bottom first.
    std::vector<QMdiSubWindow*> Shown() const {
        std::vector<QMdiSubWindow*> shown;
        for (QMdiSubWindow* f : mdi_->area()->subWindowList(QMdiArea::StackingOrder))
            if (f->isVisible()) shown.push_back(f);
        return shown;
    }
    std::string Layout() const {
        std::string out;
        for (const QMdiSubWindow* f : Shown()) out += "\n  " + NameOf(f) + " " + Text(f->geometry());
        return out;
    }
    // Every title bar is in reach: its full height and at least a quarter of its width inside the
    // area, whatever lies over it.
    void ExpectEveryTitleBarReachable(const std::string& when) const {
        for (const QMdiSubWindow* f : Shown()) {
            const QRect title = TitleBar(f), inside = title & Room();
            EXPECT_TRUE(inside.height() == title.height() && 4 * inside.width() >= title.width())
                << when << ": the title bar of " << NameOf(f) << " at " << Text(f->geometry()) << " is out of reach in "
                << SizeText(Room().size()) << Layout();
        }
    }
    // A window-menu shortcut, typed wherever the focus is.
    void Type(Qt::Key key) {
        QWidget* focus = mdi_->focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(mdi_), key, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // The frames shown, bottom first, and where they stand.
    std::vector<std::pair<std::string, QRect>> Frames() const {
        std::vector<std::pair<std::string, QRect>> frames;
        for (const QMdiSubWindow* f : Shown()) frames.emplace_back(NameOf(f), f->geometry());
        return frames;
    }
    // No window covers the title bar of a window below it.
    void ExpectNoTitleBarCovered(const std::string& when) const {
        const std::vector<QMdiSubWindow*> stack = Shown();
        for (size_t i = 0; i < stack.size(); ++i)
            for (size_t j = i + 1; j < stack.size(); ++j)
                EXPECT_FALSE(TitleBar(stack[i]).intersects(stack[j]->geometry()))
                    << when << ": " << NameOf(stack[j]) << " covers the title bar of " << NameOf(stack[i]) << Layout();
    }

    std::optional<Application> app_;
    OrvendalMDI* mdi_ = nullptr;
};

}  // namespace orv::testing
