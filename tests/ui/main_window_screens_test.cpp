// The main window comes back on its own screen: a stored rectangle goes onto the screen that holds
// most of it, whole, and only a rectangle on no screen goes to the primary one. The offscreen
// platform makes two screens side by side when told so by a file; the suite's platform has one,
// so the test runs itself again, alone, on a platform with two.
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>

#include <cmath>
#include <string>

#include "sessions_support.h"
#include "shell/frame_placement.h"
#include "shell/twips.h"

namespace orv {
namespace {

// The first screen, the primary, 1280x800 at the origin; the second, 1600x900, to its right.
constexpr const char* kTwoScreens = R"({"screens": [
  {"name": "First", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "Second", "x": 1280, "y": 0, "width": 1600, "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
]})";

using testing::Text;

class MainWindowScreensTest : public testing::UiTest {
protected:
    void Start() {
        app_.emplace();
        app_->Start();
        mdi_ = Windows().mdi;
        QApplication::processEvents();
    }
    // The end of the process, the preferences saved.
    void Quit() {
        mdi_->MenuExit_Click();
        app_.reset();
    }

    std::optional<Application> app_;
    OrvendalMDI* mdi_ = nullptr;
};

TEST_F(MainWindowScreensTest, TheMainWindowComesBackOnTheScreenThatHoldsMostOfIt) {
    if (!testing::OnScreens(kTwoScreens)) return;
    ASSERT_EQ(QGuiApplication::screens().size(), 2u);
    platform_->clock = {2026, 9, 21, 12, 0, 0, 0};
    struct Case {
        const char* what;
        QRect stored;        // the main window's rectangle at the last Quit, without its frame
        const char* screen;  // where it comes back
        bool kept;           // as stored
        int state = 0;       // 0 normal, 2 maximised
    };
    const Case cases[] = {
        {"on the second screen", QRect(1500, 100, 1000, 600), "Second", true},
        {"on the second screen, larger than the first", QRect(1300, 20, 1500, 850), "Second", true},
        {"mostly on the second screen", QRect(1180, 50, 900, 600), "Second", false},
        {"mostly on the first screen", QRect(580, 50, 900, 600), "First", false},
        {"on the first screen", QRect(100, 60, 800, 500), "First", true},
        {"larger than the second screen", QRect(1300, 0, 2000, 1200), "Second", false},
        {"on no screen", QRect(5000, 3000, 800, 600), "First", false},
        {"maximised on the second screen", QRect(1280, 0, 1600, 900), "Second", false, 2},
    };
    for (const Case& c : cases) {
        platform_->settings.clear();
        Start();
        Quit();
        auto& stored = platform_->settings["Orvendal"]["OrvendalMDI"];
        stored["State"] = std::to_string(c.state);
        const auto twips = [](int pixels) { return std::to_string(std::lround(PixelsToTwips(pixels))); };
        stored["Left"] = twips(c.stored.x());
        stored["Top"] = twips(c.stored.y());
        stored["Width"] = twips(c.stored.width());
        stored["Height"] = twips(c.stored.height());
        Start();
        const QScreen* screen = nullptr;
        for (const QScreen* s : QGuiApplication::screens())
            if (s->name() == c.screen) screen = s;
        ASSERT_NE(screen, nullptr) << c.screen;
        EXPECT_EQ(mdi_->screen(), screen) << c.what;
        EXPECT_TRUE(screen->availableGeometry().contains(mdi_->frameGeometry()))
            << c.what << ": " << Text(mdi_->frameGeometry()) << " on " << c.screen << " "
            << Text(screen->availableGeometry());
        if (c.kept) {
            EXPECT_EQ(Text(mdi_->geometry()), Text(c.stored)) << c.what;
        }
        // The next start finds it where this one left it.
        const QRect left = mdi_->geometry();
        Quit();
        Start();
        EXPECT_EQ(Text(mdi_->geometry()), Text(left)) << c.what << ", at the start after";
        app_.reset();
    }
}

// The main window's first normal size is chosen before the window system has framed it (on a
// desktop it draws the frame only once the window is shown): its borders are counted all the same,
// as wide as the style draws a frame's, and a window sized to the screen leaves room for them. Once
// framed, the frame is the window system's.
TEST_F(MainWindowScreensTest, AWindowNotYetFramedCountsItsBorders) {
    QMainWindow window;
    const QMargins guessed = WindowFrameOf(window);
    EXPECT_GE(guessed.left(), 1);
    EXPECT_GE(guessed.right(), 1);
    EXPECT_GE(guessed.bottom(), 1);
    EXPECT_GE(guessed.top(), window.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    window.show();
    QApplication::processEvents();
    const QMargins drawn(window.geometry().left() - window.frameGeometry().left(),
                         window.geometry().top() - window.frameGeometry().top(),
                         window.frameGeometry().right() - window.geometry().right(),
                         window.frameGeometry().bottom() - window.geometry().bottom());
    ASSERT_FALSE(drawn.isNull()) << "the platform draws no frame";
    EXPECT_EQ(WindowFrameOf(window), drawn);
}

// The main window's first normal size is chosen at the start, often before the window system has
// framed the window, from the frame the style would draw; the frame the window system then draws
// may be thicker (a window manager's bottom handle). The first restore from maximised, once the
// frame is drawn, shows the whole window on the screen all the same; where the user then puts the
// window is the user's.
TEST_F(MainWindowScreensTest, TheFirstRestoreFromMaximisedShowsTheWholeWindowOnTheScreen) {
    platform_->clock = {2026, 9, 21, 12, 0, 0, 0};
    Start();
    ASSERT_TRUE(mdi_->isMaximized());
    const QRect screen = mdi_->screen()->availableGeometry();
    // Chosen as for a window system that draws no frame at all.
    mdi_->SetChosenGeometry(screen);
    mdi_->showMaximized();
    QApplication::processEvents();
    mdi_->showNormal();
    QApplication::processEvents();
    ASSERT_NE(mdi_->frameGeometry(), mdi_->geometry()) << "the platform draws no frame";
    EXPECT_TRUE(screen.contains(mdi_->frameGeometry())) << Text(mdi_->frameGeometry()) << " on " << Text(screen);
    const QRect users = mdi_->geometry().translated(0, 40);
    mdi_->setGeometry(users);
    QApplication::processEvents();
    EXPECT_EQ(Text(mdi_->geometry()), Text(users)) << "moved by the user";
    Quit();
}

// The rectangle the start chose is followed only until the first restore from maximised has
// brought it onto the screen with the frame the window system drew: the window's later moves, the
// user's, are no longer followed.
TEST_F(MainWindowScreensTest, TheChosenRectangleIsLetGoOnceTheFirstRestoreHasUsedIt) {
    platform_->clock = {2026, 9, 21, 12, 0, 0, 0};
    Start();
    ASSERT_TRUE(mdi_->isMaximized());
    const QRect screen = mdi_->screen()->availableGeometry();
    mdi_->SetChosenGeometry(screen);
    mdi_->showMaximized();
    QApplication::processEvents();
    EXPECT_FALSE(mdi_->ChosenGeometry().isNull()) << "let go while the window is maximised";
    mdi_->showNormal();
    QApplication::processEvents();
    ASSERT_NE(mdi_->frameGeometry(), mdi_->geometry()) << "the platform draws no frame";
    EXPECT_TRUE(screen.contains(mdi_->frameGeometry())) << Text(mdi_->frameGeometry()) << " on " << Text(screen);
    EXPECT_TRUE(mdi_->ChosenGeometry().isNull()) << Text(mdi_->ChosenGeometry());
    Quit();
}

}  // namespace
}  // namespace orv
