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

#include <algorithm>
#include <map>
#include <sstream>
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

// The window sections as the build before this one wrote them (Quit and Save Preferences at
// 1280 x 800 under a window manager, after the user dragged the Gregorian window and widened the
// Hebrew one), with the keys of its removed rules ("ProgramPlace", "Place", "Stood"): every frame
// starts at its place ("Top", "Left") and with its size, stacked as it was.
constexpr const char* kEarlierBuildsStore = R"([Chinese]
Chk=False
Content=5580 3495 5580 3495 for 11745 9375 5580 3495
Height=3495
Left=9375
Place=Rules 9375 11745 5580 3495 0 0 for 11745 9375 5580 3495
ProgramPlace=11745 9375
Sized=False
Stack=0
Stood=19200 11430 0 0 0 0
Top=11745
Width=5580
[Events]
Chk=True
Content=8040 5190 8040 5190 for 6240 11160 - -
Left=11160
Place=Program 11160 6240 8040 5190 19200 11430 for 6240 11160 - -
ProgramPlace=6240 11160
Sized=False
Stack=4
Stood=19200 11430 11160 6240 8040 5190
Top=6240
[Gregorian]
Chk=True
Content=5610 2445 5610 2445 for 6030 12030 5610 2445
Height=2445
Left=12030
Place=User 12030 6030 5610 2445 19200 11430 for 6030 12030 5610 2445
ProgramPlace=
Sized=False
Stack=6
Stood=19200 11430 12030 6030 5610 2445
Top=6030
Width=5610
[Hebrew]
Chk=True
Content=11145 2115 11745 2115 for 8850 0 11745 2115
Height=2115
Left=0
Place=User 0 8850 11745 2115 19200 11430 for 8850 0 11745 2115
ProgramPlace=
Sized=True
Stack=7
Stood=19200 11430 0 8850 11745 2115
Top=8850
Width=11745
[Julian]
Chk=False
Content=4530 2475 4530 2475 for 7800 0 4530 2475
Height=2475
Left=0
Place=Rules 0 7800 4530 2475 0 0 for 7800 0 4530 2475
ProgramPlace=7800 0
Sized=False
Stack=0
Stood=19200 11430 0 0 0 0
Top=7800
Width=4530
[Lunar]
Chk=True
Content=4020 3765 4020 3765 for 0 15180 4020 3765
Height=3765
Left=15180
Place=Program 15180 0 4020 3765 19200 11430 for 0 15180 4020 3765
ProgramPlace=0 15180
Sized=False
Stack=1
Stood=19200 11430 15180 0 4020 3765
Top=0
Width=4020
[Monthly]
Chk=True
Content=4650 3525 4650 3525 for 0 9510 4650 3525
Height=3525
Left=9510
Place=Program 9510 0 4650 3525 19200 11430 for 0 9510 4650 3525
ProgramPlace=0 9510
Sized=False
Stack=3
Stood=19200 11430 9510 0 4650 3525
Top=0
Width=4650
[OrvendalMDI]
Height=11715
Left=0
State=2
Top=285
Width=19200
[Persian]
Chk=False
Content=2490 1455 2490 1455 for 10290 9375 2490 1455
Height=1455
Left=9375
Place=Rules 9375 10290 2490 1455 0 0 for 10290 9375 2490 1455
ProgramPlace=10290 9375
Sized=False
Stack=0
Stood=19200 11430 0 0 0 0
Top=10290
Width=2490
[Symmetry]
Chk=True
Content=10515 3630 10515 3630 for 4155 0 10515 3630
Height=3630
Left=0
Place=Program 0 4155 10515 3630 19200 11430 for 4155 0 10515 3630
ProgramPlace=4155 0
Sized=False
Stack=2
Stood=19200 11430 0 4155 10515 3630
Top=4155
Width=10515
[TimeAstro]
Chk=True
Content=9495 4140 9495 4140 for 0 0 9495 4140
Height=4140
Left=0
Place=Program 0 0 9495 4140 19200 11430 for 0 0 9495 4140
ProgramPlace=0 0
Sized=False
Stack=5
Stood=19200 11430 0 0 9495 4140
Top=0
Width=9495
[User]
Chk=False
Content=6750 5040 6750 5040 for 10290 9375 6750 5040
Height=5040
Left=9375
Place=Rules 9375 10290 6750 5040 0 0 for 10290 9375 6750 5040
ProgramPlace=10290 9375
Sized=False
Stack=0
Stood=19200 11430 0 0 0 0
Top=10290
Width=6750

[Item]
EH=5190
EW=8040
RD=9481
)";

TEST_F(PlacementCasesTest, AStoreOfTheBuildBeforeStartsWithEveryFrameAtItsPlaceAndSize) {
    // The store as its text reads, and the day it was written on.
    std::string section;
    std::istringstream text(kEarlierBuildsStore);
    for (std::string line; std::getline(text, line);) {
        if (line.empty()) continue;
        if (line.front() == '[') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t eq = line.find('=');
        platform_->settings["Orvendal"][section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    const auto stored = platform_->settings["Orvendal"];
    platform_->clock = {2026, 12, 16, 12, 0, 0, 0};
    Start(QSize(1280, 800));
    QApplication::processEvents();
    const auto pixels = [&](const char* s, const char* key) { return std::stoi(stored.at(s).at(key)) / 15; };
    std::vector<std::pair<int, std::string>> turns;
    for (const char* name : {"TimeAstro", "Monthly", "Symmetry", "Events", "Hebrew", "Gregorian", "Lunar"}) {
        const QMdiSubWindow* f = Frame(name);
        ASSERT_TRUE(f && f->isVisible()) << name;
        EXPECT_EQ(f->pos(), QPoint(pixels(name, "Left"), pixels(name, "Top"))) << name << Layout();
        const QSize size = std::string(name) == "Events" ? QSize(pixels("Item", "EW"), pixels("Item", "EH"))
                                                          : QSize(pixels(name, "Width"), pixels(name, "Height"));
        EXPECT_EQ(SizeText(f->size()), SizeText(size)) << name;
        turns.emplace_back(std::stoi(stored.at(name).at("Stack")), name);
    }
    std::sort(turns.begin(), turns.end());
    std::vector<std::string> stacking;
    for (const auto& [turn, name] : turns) stacking.push_back(name);
    EXPECT_EQ(Names(Frames()), stacking) << Layout();
}

}  // namespace
}  // namespace orv
