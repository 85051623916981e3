// What users do next to a layout the program arranged or restored: restore the main window from
// maximised and maximise it again, Quit while it is restored; let another program take the focus
// and give it back, minimise and restore, open windows by their shortcuts; open windows over frames
// they nudged; start on a smaller screen; start with the main window stored beyond the screen; come


#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "sessions_support.h"
#include "shell/time_astro.h"

namespace orv {
namespace {

using testing::Drag;
using testing::NameOf;
using testing::SizeText;
using testing::Text;
using testing::TitleBar;

constexpr Qt::Key kOpened[] = {Qt::Key_J, Qt::Key_P, Qt::Key_O, Qt::Key_U};

std::vector<std::string> Names(const std::vector<std::pair<std::string, QRect>>& frames) {
    std::vector<std::string> names;
    for (const auto& [name, rect] : frames) names.push_back(name);
    return names;
}

class PlacementCasesTest : public testing::SessionsFixture {
protected:
    // The main window restored from maximised: back at its first size, 1024 x 720 pixels.
    void Restore() {
        mdi_->resize(1024, 720);
        QApplication::processEvents();
    }
    void Maximise(const QSize& screen) {
        mdi_->resize(screen);
        QApplication::processEvents();
    }
    void OpenAll() {
        for (const Qt::Key key : kOpened) Type(key);
    }
    // The user drags the frame by its title bar.
    void DragBy(const char* window, QPoint by) {
        QMdiSubWindow* f = Frame(window);
        ASSERT_NE(f, nullptr);
        const QPoint to = f->pos() + by;
        Drag(f, QPoint(f->width() / 2, TitleBar(f).height() / 2), by);
        ASSERT_EQ(f->pos(), to) << window;
    }
    // The frame the area activates when the main window is active.
    std::string Active() const {
        const QMdiSubWindow* active = mdi_->area()->currentSubWindow();
        return active ? NameOf(active) : std::string("none");
    }
};

// 1280 x 800, 1400 x 1000 and 1920 x 1080: the windows a first start shows and the Julian, Persian,
// oriental and User-Defined Locales windows, the main window restored to 1024 x 720: every title
// bar is in reach; maximised again, every frame stands where it stood; restored again and quit, the next
// start (maximised) shows every frame where it stood when maximised.
class RestoredAndMaximisedTest : public PlacementCasesTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(RestoredAndMaximisedTest, NoWindowIsHiddenAndEveryFrameComesBack) {
    const QSize screen = GetParam();
    Start(screen);
    OpenAll();
    const auto maximised = Frames();
    Restore();
    ExpectEveryTitleBarReachable("restored");
    Maximise(screen);
    EXPECT_EQ(Frames(), maximised) << "maximised again" << Layout();
    Restore();
    QuitAndSave();
    Start(screen);
    EXPECT_EQ(Frames(), maximised) << "started after a Quit while restored" << Layout();
}

INSTANTIATE_TEST_SUITE_P(Screens, RestoredAndMaximisedTest,
                         ::testing::Values(QSize(1280, 800), QSize(1400, 1000), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& s) { return "At" + SizeText(s.param); });

// 1280 x 800: the Julian, Persian and oriental windows opened, Quit, a start: the frames stacked as
// at Quit, the top one active. Another program taking the focus and giving it back, and the main
// window minimised and restored, re-stack nothing; a window closed and opened again by its shortcut
// goes on top and leaves the others in their order; a jump that hands the keyboard back to the time
// panel raises it no more than the rest do.
TEST_F(PlacementCasesTest, TheStackingIsTheUsersWhateverTakesAndGivesBackTheFocus) {
    const QSize screen(1280, 800);
    Start(screen);
    for (const Qt::Key key : {Qt::Key_J, Qt::Key_P, Qt::Key_O}) Type(key);
    const std::vector<std::string> atQuit = Names(Frames());
    QuitAndSave();
    Start(screen);
    ASSERT_EQ(Names(Frames()), atQuit);
    EXPECT_EQ(Active(), atQuit.back());

    QWidget other;
    other.setObjectName("AnotherProgram");
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    QApplication::setActiveWindow(mdi_);
    QApplication::processEvents();
    EXPECT_EQ(Names(Frames()), atQuit) << "the focus given back" << Layout();
    EXPECT_EQ(Active(), atQuit.back());

    // A jump from the Next menu hands the keyboard back to the time panel, under the others here.
    mdi_->NextItem(2)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Names(Frames()), atQuit) << "a jump" << Layout();
    EXPECT_EQ(Active(), atQuit.back());

    mdi_->showMinimized();
    QApplication::processEvents();
    mdi_->showNormal();
    Maximise(screen);
    QApplication::setActiveWindow(mdi_);
    QApplication::processEvents();
    EXPECT_EQ(Names(Frames()), atQuit) << "minimised and restored" << Layout();
    EXPECT_EQ(Active(), atQuit.back());

    for (const auto& [key, window] : {std::pair{Qt::Key_H, "Hebrew"}, std::pair{Qt::Key_E, "Events"}}) {
        std::vector<std::string> expected = Names(Frames());
        std::erase(expected, std::string(window));
        Type(key);  // closed
        EXPECT_EQ(Names(Frames()), expected) << window << Layout();
        expected.push_back(window);
        Type(key);  // opened again
        EXPECT_EQ(Names(Frames()), expected) << window << Layout();
        EXPECT_EQ(Active(), window);
    }
}

// The user nudges two windows by their title bars, then opens the Julian, Persian, oriental and
// User-Defined Locales windows: every title bar is in reach after each, and the two frames stay
// where the user put them.
struct Nudges {
    const char* name;
    QSize screen;
    const char* first;
    QPoint firstBy;
    const char* second;
    QPoint secondBy;
};

void PrintTo(const Nudges& n, std::ostream* out) { *out << n.name; }

class NudgedThenOpenedTest : public PlacementCasesTest, public ::testing::WithParamInterface<Nudges> {};

TEST_P(NudgedThenOpenedTest, WindowsOpenedBesideFramesTheUserNudgedMoveNone) {
    const Nudges& n = GetParam();
    Start(n.screen);
    DragBy(n.first, n.firstBy);
    DragBy(n.second, n.secondBy);
    if (HasFatalFailure()) return;
    const std::map<std::string, QPoint> users = {{n.first, Frame(n.first)->pos()}, {n.second, Frame(n.second)->pos()}};
    for (const Qt::Key key : kOpened) {
        Type(key);
        const std::string when = "after Ctrl+" + QKeySequence(key).toString().toStdString();
        ExpectEveryTitleBarReachable(when);
        for (const auto& [name, at] : users) EXPECT_EQ(Frame(name.c_str())->pos(), at) << when << ": " << name;
    }
}

const Nudges kNudges[] = {
    {"GregorianAndSymmetryAt1280x800", QSize(1280, 800), "Gregorian", QPoint(-12, 14), "Symmetry", QPoint(10, 6)},
    {"EventsAndHebrewAt1280x800", QSize(1280, 800), "Events", QPoint(-30, 25), "Hebrew", QPoint(25, -30)},
    {"GregorianAndLunarAt1024x768", QSize(1024, 768), "Gregorian", QPoint(-12, 14), "Lunar", QPoint(14, 12)},
};

INSTANTIATE_TEST_SUITE_P(Nudged, NudgedThenOpenedTest, ::testing::ValuesIn(kNudges),
                         [](const ::testing::TestParamInfo<Nudges>& n) { return std::string(n.param.name); });

// The layout of 1920 x 1080 with the Julian, Persian, oriental and User-Defined Locales windows
// open, started at 1024 x 768: every title bar in reach.
TEST_F(PlacementCasesTest, ALargeScreensLayoutOnASmallOneLeavesEveryTitleBarInReach) {
    Start(QSize(1920, 1080));
    OpenAll();
    QuitAndSave();
    Start(QSize(1024, 768));
    ExpectEveryTitleBarReachable("started at 1024x768");
}

// The main window stored restored at 1400,800 pixels (Left 21000, Top 12000 twips), as a larger
// screen left it: on this screen it stands wholly on the screen, no larger than it.
TEST_F(PlacementCasesTest, TheMainWindowStoredBeyondTheScreenStartsOnIt) {
    auto& store = platform_->settings["Orvendal"];
    store["Events"]["Top"] = "0";  // not a first start
    for (const auto& [key, value] : std::map<std::string, std::string>{
             {"State", "0"}, {"Left", "21000"}, {"Top", "12000"}, {"Width", "15360"}, {"Height", "10800"}})
        store["OrvendalMDI"][key] = value;
    app_.emplace();
    app_->Start();
    mdi_ = Windows().mdi;
    QApplication::processEvents();
    const QRect screen = mdi_->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(mdi_->frameGeometry()))
        << testing::Text(mdi_->frameGeometry()) << " on " << testing::Text(screen);
    EXPECT_TRUE(screen.contains(mdi_->geometry().topLeft() - QPoint(0, mdi_->style()->pixelMetric(QStyle::PM_TitleBarHeight))))
        << "its title bar";
}

// 1920 x 1080: the user drags the Persian window to 60 pixels from the area's lower right corner;
// a session at 1280 x 800 keeps its title bar in reach; back at 1920 x 1080 it stands where the
// user put it.
TEST_F(PlacementCasesTest, TheUsersPlaceOutlastsASessionOnASmallerScreen) {
    const QSize large(1920, 1080);
    Start(large);
    Type(Qt::Key_P);
    QMdiSubWindow* persian = Frame("Persian");
    ASSERT_NE(persian, nullptr);
    const QPoint users = QPoint(Room().width(), Room().height()) - QPoint(persian->width(), persian->height()) -
                         QPoint(60, 60);
    DragBy("Persian", users - persian->pos());
    if (HasFatalFailure()) return;
    QuitAndSave();
    Start(QSize(1280, 800));
    ExpectEveryTitleBarReachable("at 1280x800");
    QuitAndSave();
    Start(large);
    EXPECT_EQ(Frame("Persian")->pos(), users) << Layout();
}

// 1600 x 900, a first start: the month grid's corner dragged by (+86, +89), the time panel raised,
// the dawn-to-dusk bars hidden, the main window restored, the bars shown again (with the oriental
// and Persian windows opened after the start, or not): the time panel grows by the bars with its
// top-left corner where it was, and no frame moves.
TEST_F(PlacementCasesTest, ContentThatGrowsMovesNoFrame) {
    for (const bool opened : {false, true}) {
        const std::string name = opened ? "with Ctrl+O and Ctrl+P" : "without";
        platform_->settings.clear();
        Start(QSize(1600, 900));
        if (opened) {
            Type(Qt::Key_O);
            Type(Qt::Key_P);
        }
        QMdiSubWindow* grid = Frame("Monthly");
        QMdiSubWindow* panel = Frame("TimeAstro");
        ASSERT_TRUE(grid && panel) << name;
        Drag(grid, QPoint(grid->width() - 2, grid->height() - 2), QPoint(86, 89));
        mdi_->area()->setActiveSubWindow(panel);
        QApplication::processEvents();
        QCheckBox* bars = Windows().timeAstro->showDawnDusk();
        bars->click();
        QApplication::processEvents();
        Restore();
        const auto before = Frames();
        const QRect was = panel->geometry();
        bars->click();
        QApplication::processEvents();
        EXPECT_EQ(panel->pos(), was.topLeft()) << name << Layout();
        EXPECT_GT(panel->height(), was.height()) << name;
        for (const auto& [window, rect] : before)
            if (window != "TimeAstro") {
                EXPECT_EQ(Frame(window.c_str())->pos(), rect.topLeft()) << name << ": " << window << Layout();
            }
        QuitAndSave();
    }
}

// 640 x 480, maximised: the user drags the lunar window to (285, 84) and the Persian window to
// (294, 208); the main window restored and maximised again: every frame stands where it stood.
// And a start in the area of the Quit gives back every frame, stacked as they were.
TEST_F(PlacementCasesTest, ASmallAreaRoundTripAndAStartInTheQuitsAreaGiveBackEveryFrame) {
    const QSize screen(640, 480);
    Start(screen);
    Type(Qt::Key_P);
    DragBy("Lunar", QPoint(285, 84) - Frame("Lunar")->pos());
    DragBy("Persian", QPoint(294, 208) - Frame("Persian")->pos());
    if (HasFatalFailure()) return;
    const auto maximised = Frames();
    for (const QSize restored : {QSize(600, 400), QSize(320, 240), QSize(1024, 720)}) {
        mdi_->resize(restored);
        QApplication::processEvents();
        ExpectEveryTitleBarReachable("restored to " + SizeText(restored));
        Maximise(screen);
        EXPECT_EQ(Frames(), maximised) << "maximised again after " << SizeText(restored) << Layout();
    }
    // Quit in a small area; the next start in that area, then maximised.
    mdi_->resize(QSize(500, 400));
    QApplication::processEvents();
    const auto atQuit = Frames();
    mdi_->MenuExit_Click();
    app_.reset();
    Start(QSize(500, 400));
    QApplication::processEvents();
    EXPECT_EQ(Frames(), atQuit) << "started in the Quit's area" << Layout();
    Maximise(screen);
    EXPECT_EQ(Frames(), maximised) << "started and maximised" << Layout();
}

// A first start on a small screen: no frame covers any part of a title bar, and every title bar is
// in reach; so are those of the windows opened afterwards.
class FirstStartScreensTest : public PlacementCasesTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(FirstStartScreensTest, AFirstStartShowsEveryTitleBar) {
    const QSize screen = GetParam();
    Start(screen);
    ExpectNoTitleBarCovered("a first start at " + SizeText(screen));
    ExpectEveryTitleBarReachable("a first start at " + SizeText(screen));
    OpenAll();
    ExpectEveryTitleBarReachable("the other windows opened at " + SizeText(screen));
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstStartScreensTest,
                         ::testing::Values(QSize(640, 480), QSize(800, 600), QSize(1024, 768), QSize(1366, 768),
                                           QSize(1280, 800), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& s) { return "At" + SizeText(s.param); });

// The main window maximised on a screen smaller than its first size: restored, it fits the screen's
// free area, and so it starts again after a Quit while restored.
TEST_F(PlacementCasesTest, TheMainWindowRestoredFitsTheScreen) {
    app_.emplace();
    app_->Start();
    mdi_ = Windows().mdi;
    QApplication::processEvents();
    const QRect screen = mdi_->screen()->availableGeometry();
    ASSERT_LT(screen.width(), 1024) << "the case needs a screen smaller than the main window's first size";
    ASSERT_TRUE(mdi_->isMaximized());
    mdi_->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(mdi_->frameGeometry())) << Text(mdi_->frameGeometry()) << " on " << Text(screen);
    mdi_->MenuExit_Click();
    app_.reset();
    app_.emplace();
    app_->Start();
    mdi_ = Windows().mdi;
    QApplication::processEvents();
    EXPECT_FALSE(mdi_->isMaximized());
    EXPECT_TRUE(screen.contains(mdi_->frameGeometry())) << Text(mdi_->frameGeometry()) << " on " << Text(screen);
}

}  // namespace
}  // namespace orv
