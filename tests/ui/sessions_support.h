// Helpers for tests that run the program over several sessions on the store the scripted
// platform keeps: a start at a screen's size, Quit and Save Preferences, and the frames as the
// user sees them.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/placement_sessions.h"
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

// A click at At, a point of W, as the user gives it: the mouse comes there from From (a frame sees
// what lies under the mouse once it has left the edge or title it last moved or sized the frame
// by), and the press gives W the focus where W takes it by a click, as the window system's press
// does.
inline void ClickAt(QWidget* w, QPoint at, QPoint from) {
    SendMouse(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    SendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    SendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
}

// The style's title bar of a frame in its present state (a minimised frame hides its window, which
// may still stand where a maximised frame, without a title bar, laid it out).
inline QStyleOptionTitleBar TitleBarOption(const QMdiSubWindow* frame) {
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = frame->windowFlags();
    option.titleBarState = frame->windowState();
    option.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
    return option;
}

// Where the style draws Button on the title bar of a frame in its present state.
inline QRect TitleBarButton(const QMdiSubWindow* frame, QStyle::SubControl button) {
    const QStyleOptionTitleBar option = TitleBarOption(frame);
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &option, button, frame);
}

// A click on the frame at At, the mouse coming from the frame's middle (its window), or its title
// where it is minimised.
inline void ClickFrame(QMdiSubWindow* frame, QPoint at) {
    ClickAt(frame, at, frame->isMinimized() ? TitleBarButton(frame, QStyle::SC_TitleBarLabel).center() : frame->rect().center());
}

// The main window's menu bar holds a maximised frame's buttons: where the style draws Button there.
inline std::pair<QWidget*, QRect> MenuBarButton(QMainWindow* window, QStyle::SubControl button) {
    QWidget* buttons = window->menuBar()->cornerWidget(Qt::TopRightCorner);
    if (!buttons) return {nullptr, QRect()};
    QStyleOptionComplex option;
    option.initFrom(buttons);
    option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    return {buttons, buttons->style()->subControlRect(QStyle::CC_MdiControls, &option, button, buttons)};
}

// The user puts the frame in State as Through says: a button of its title bar (of the menu bar,
// where the frame is maximised), its system menu's item, or a double-click on its title.
inline void GiveState(QMainWindow* window, QMdiSubWindow* frame, placement::FrameState state,
                      placement::Through through) {
    using placement::FrameState;
    // A frame finds its buttons and title where it draws them a fifth of a second after it was last
    // sized, as a user's mouse reaches them.
    if (through != placement::Through::SystemMenu) QTest::qWait(250);
    if (through == placement::Through::SystemMenu) {
        const char* item = state == FrameState::Minimised ? "Minimize" : state == FrameState::Maximised ? "Maximize" : "Restore";
        for (QAction* a : frame->systemMenu()->actions())
            if (a->text().remove('&') == item) {
                EXPECT_TRUE(a->isEnabled()) << item;
                a->trigger();
            }
    } else if (through == placement::Through::DoubleClick) {
        const QPoint title = TitleBarButton(frame, QStyle::SC_TitleBarLabel).center();
        ClickFrame(frame, title);
        SendMouse(frame, QEvent::MouseButtonDblClick, title, Qt::LeftButton, Qt::LeftButton);
        SendMouse(frame, QEvent::MouseButtonRelease, title, Qt::LeftButton, Qt::NoButton);
    } else if (frame->isMaximized()) {
        const auto [buttons, at] =
            MenuBarButton(window, state == FrameState::Minimised ? QStyle::SC_MdiMinButton : QStyle::SC_MdiNormalButton);
        EXPECT_NE(buttons, nullptr) << "no buttons in the menu bar";
        if (buttons) ClickAt(buttons, at.center(), at.center());
    } else {
        const QStyle::SubControl button = state == FrameState::Minimised   ? QStyle::SC_TitleBarMinButton
                                          : state == FrameState::Maximised ? QStyle::SC_TitleBarMaxButton
                                                                           : QStyle::SC_TitleBarNormalButton;
        ClickFrame(frame, TitleBarButton(frame, button).center());
    }
    QApplication::processEvents();
}

// What the area shows of the frame.
inline placement::FrameState StateOf(const QMdiSubWindow* frame) {
    return frame->isMinimized()   ? placement::FrameState::Minimised
           : frame->isMaximized() ? placement::FrameState::Maximised
                                  : placement::FrameState::Normal;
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
