// The layout the user left is the layout the user finds: a start that shows the Symmetry window
// again moves no other frame; a window that opens moves the frames the program placed only as far
// as their title bars need, and none where it has a place that keeps every title bar visible; a
// window closed and opened again comes back where it stood; and the layouts kept for the area's
// sizes stay few however often the main window is resized.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sessions_support.h"

namespace orv {
namespace {

using testing::NameOf;
using testing::Text;

// The windows a first start leaves closed, as Ctrl+J, Ctrl+P, Ctrl+O and Ctrl+U open them.
constexpr const char* kOpenedLater[] = {"JulianCal", "PersianCal", "OrientCal", "SetUserLoc"};

class KeptLayoutTest : public testing::SessionsFixture {
protected:
    void Trigger(const char* item) {
        auto* action = mdi_->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
        QApplication::processEvents();
    }
    std::map<std::string, std::string> Where() const {
        std::map<std::string, std::string> where;
        for (const QMdiSubWindow* f : Shown()) where[NameOf(f)] = Text(f->geometry());
        return where;
    }
    // Whether a frame at On, on top of the others shown, would leave a title bar below it less than
    // a quarter visible that is not so without it.
    bool HidesATitleBar(const QRect& on) const {
        const std::vector<QMdiSubWindow*> stack = Shown();
        const auto quarter = [&](size_t i, bool withOn) {
            const QRect title = testing::TitleBar(stack[i]);
            QRegion seen = QRegion(title) & QRegion(Room());
            for (size_t j = i + 1; j < stack.size(); ++j) seen -= QRegion(stack[j]->geometry());
            if (withOn) seen -= QRegion(on);
            int64_t area = 0;
            for (const QRect& r : seen) area += int64_t{r.width()} * r.height();
            return 4 * area >= int64_t{title.width()} * title.height();
        };
        for (size_t i = 0; i < stack.size(); ++i)
            if (quarter(i, false) && !quarter(i, true)) return true;
        return false;
    }
    // The main window sized so that its document area is Area.
    void SizeArea(QSize area) {
        mdi_->resize(area + (mdi_->size() - mdi_->area()->viewport()->size()));
        QApplication::processEvents();
    }
};

// The user closed the Symmetry window, after filling its place with other windows or after
// dragging it under the time panel; the next start shows it again, below the others, and every
// other frame stands where the Quit left it.
TEST_F(KeptLayoutTest, AStartShowsTheSymmetryWindowAgainAndMovesNoOtherFrame) {
    const struct {
        QSize screen;
        bool underThePanel;  // dragged so that the time panel, raised, covers its title bar
    } cases[] = {{QSize(1024, 768), false}, {QSize(1280, 800), false}, {QSize(1366, 768), false},
                 {QSize(1920, 1080), false}, {QSize(1280, 800), true}, {QSize(1920, 1080), true}};
    for (const auto& c : cases) {
        platform_->settings.clear();
        const std::string when = "at " + testing::SizeText(c.screen) + (c.underThePanel ? ", under the panel" : "");
        Start(c.screen);
        if (c.underThePanel) {
            QMdiSubWindow* symmetry = Frame("Symmetry");
            testing::Drag(symmetry, QPoint(symmetry->width() / 2, 8), QPoint(40, 120) - symmetry->pos());
            ASSERT_EQ(symmetry->pos(), QPoint(40, 120)) << when;
            mdi_->area()->setActiveSubWindow(Frame("TimeAstro"));
            QApplication::processEvents();
        }
        Trigger("SymCal");
        ASSERT_EQ(Frame("Symmetry")->isVisible(), false) << when;
        if (!c.underThePanel)
            for (const char* item : kOpenedLater) Trigger(item);
        if (HasFatalFailure()) return;
        const std::map<std::string, std::string> quit = Where();
        QuitAndSave();
        Start(c.screen);
        ASSERT_TRUE(Frame("Symmetry")->isVisible()) << when;
        EXPECT_EQ(Shown().front(), Frame("Symmetry")) << when << Layout();
        std::map<std::string, std::string> now = Where();
        now.erase("Symmetry");
        EXPECT_EQ(now, quit) << when << ": frames moved as the start showed Symmetry" << Layout();
        // Where the others leave room for its title bar (not at 1024 by 768 with every window
        // open), and the user did not put it under another.
        if (c.screen.width() > 1024 && !c.underThePanel) ExpectEveryTitleBarSeen(when);
        app_.reset();
    }
}

// The user drags the Symmetry window up and right, quits, starts on another screen, moves the
// events list a little, closes the Symmetry window by its close box and quits: the next start shows
// it again below the layout the user left, whose frames would bury its title bar at the user's
// place. It stands at the nearest place where a quarter of its title bar shows, and no other frame
// moves.
TEST_F(KeptLayoutTest, AStartShowsTheSymmetryWindowAgainWithItsTitleBarInSight) {
    const auto dragBy = [&](const char* window, QPoint by) {
        QMdiSubWindow* f = Frame(window);
        ASSERT_NE(f, nullptr) << window;
        const QPoint to = f->pos() + by;
        testing::Drag(f, QPoint(f->width() / 2, testing::TitleBar(f).height() / 2), by);
        ASSERT_EQ(f->pos(), to) << window;
    };
    Start(QSize(1280, 800));
    dragBy("Symmetry", QPoint(155, -112));
    if (HasFatalFailure()) return;
    const QPoint usersPlace = Frame("Symmetry")->pos();
    QuitAndSave();
    Start(QSize(1366, 768));
    dragBy("Events", QPoint(-5, 44));
    if (HasFatalFailure()) return;
    Frame("Symmetry")->close();
    QApplication::processEvents();
    ASSERT_FALSE(Frame("Symmetry")->isVisible());
    const std::map<std::string, std::string> quit = Where();
    QuitAndSave();
    Start(QSize(1366, 768));
    ASSERT_TRUE(Frame("Symmetry")->isVisible());
    EXPECT_EQ(Shown().front(), Frame("Symmetry")) << Layout();
    std::map<std::string, std::string> now = Where();
    now.erase("Symmetry");
    EXPECT_EQ(now, quit) << "frames moved as the start showed Symmetry" << Layout();
    ExpectEveryTitleBarSeen("the start");
    // Near the user's place, not across the area.
    const QPoint by = Frame("Symmetry")->pos() - usersPlace;
    EXPECT_LE(by.manhattanLength(), 120) << "from the user's place " << usersPlace.x() << "," << usersPlace.y() << Layout();
}

// Small areas, from a 640 x 480 main window up: a first start, or a window opened at 1280 x 800 and
// the main window narrowed, arranged by the program alone; every title bar shows a quarter.
TEST_F(KeptLayoutTest, TheProgramsArrangementInASmallAreaLeavesEveryTitleBarInSight) {
    const struct {
        const char* opened;  // a Window-menu item, or none
        QSize area;
    } cases[] = {
        {nullptr, QSize(640, 461)}, {nullptr, QSize(700, 520)}, {nullptr, QSize(711, 699)},
        {"JulianCal", QSize(711, 699)}, {"PersianCal", QSize(711, 699)}, {"OrientCal", QSize(711, 699)},
        {"SetUserLoc", QSize(711, 699)}, {"JulianCal", QSize(640, 461)}, {"OrientCal", QSize(640, 461)},
    };
    for (const auto& c : cases) {
        platform_->settings.clear();
        const std::string when = std::string(c.opened ? c.opened : "a first start") + " at " + testing::SizeText(c.area);
        Start(QSize(1280, 800));
        if (c.opened) Trigger(c.opened);
        SizeArea(c.area);
        if (HasFatalFailure()) return;
        ASSERT_EQ(Room().size(), c.area) << when;
        ExpectEveryTitleBarSeen(when);
        app_.reset();
    }
}

// Ctrl+J, Ctrl+P, Ctrl+O and Ctrl+U in turn on a first start: each window takes a place among the
// others as they stand where one keeps every title bar visible; a frame that has to make way moves
// little, and every title bar stays in sight.
TEST_F(KeptLayoutTest, AWindowOpeningMovesTheOtherFramesLittle) {
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 800), QSize(1366, 768)}) {
        platform_->settings.clear();
        Start(screen);
        for (const char* item : kOpenedLater) {
            const std::string when = "at " + testing::SizeText(screen) + ", " + item;
            std::map<std::string, QRect> before;
            for (const QMdiSubWindow* f : Shown()) before[NameOf(f)] = f->geometry();
            Trigger(item);
            if (HasFatalFailure()) return;
            for (const QMdiSubWindow* f : Shown()) {
                const auto was = before.find(NameOf(f));
                if (was == before.end()) continue;
                const QPoint by = f->pos() - was->second.topLeft();
                // As far as a title bar needs: out from under the window that opened, at most its
                // height or its width and a title bar's height.
                const QMdiSubWindow* opened = Shown().back();
                const double most = std::max(opened->height(), opened->width()) + 24.0;
                EXPECT_LE(std::hypot(by.x(), by.y()), most) << when << ": " << NameOf(f) << " moved from "
                                                             << Text(was->second) << Layout();
            }
            ExpectEveryTitleBarSeen(when);
        }
        app_.reset();
    }
}

// After the program placed the windows (a first start and four windows opened), each window
// closed and opened again at once stands where it stood, and no other frame moves; on top now, it
// goes elsewhere only where it would hide a title bar there.
TEST_F(KeptLayoutTest, AWindowClosedAndOpenedAgainComesBackWhereItStood) {
    const struct {
        const char* window;
        const char* item;
    } windows[] = {{"Monthly", "CalendarMonth"}, {"Symmetry", "SymCal"}, {"Julian", "JulianCal"},
                   {"Events", "ShowEvents"},     {"Hebrew", "HebrewCal"}, {"User", "SetUserLoc"},
                   {"Gregorian", "GregCal"},     {"Lunar", "LunarWindow"}, {"Persian", "PersianCal"},
                   {"Chinese", "OrientCal"}};
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768), QSize(1400, 1000)}) {
        platform_->settings.clear();
        Start(screen);
        for (const char* item : kOpenedLater) Trigger(item);
        if (HasFatalFailure()) return;
        int back = 0;  // windows that have their place to come back to
        for (const auto& w : windows) {
            const std::string when = "at " + testing::SizeText(screen) + ", " + w.window;
            const std::map<std::string, std::string> before = Where();
            const QRect stood = Frame(w.window)->geometry();
            Trigger(w.item);
            ASSERT_FALSE(Frame(w.window)->isVisible()) << when;
            // Opened again it comes on top: back where it stood unless there it would hide a title
            // bar that it did not hide below the others.
            const bool hides = HidesATitleBar(stood);
            Trigger(w.item);
            if (HasFatalFailure()) return;
            if (!hides) {
                ++back;
                EXPECT_EQ(Where(), before) << when << Layout();
            }
            ExpectEveryTitleBarSeen(when);
        }
        EXPECT_GE(back, 5) << testing::SizeText(screen);
        app_.reset();
    }
}

// The main window resized to forty sizes, one after another: each window's section keeps the
// layouts of the last eight areas only, and a start gives those back.
TEST_F(KeptLayoutTest, TheStoredLayoutsStayFewHoweverOftenTheAreaChanges) {
    Start(QSize(1920, 1080));
    std::vector<QSize> areas;
    std::vector<std::map<std::string, std::string>> layouts;
    for (int k = 0; k < 40; ++k) {
        areas.push_back(QSize(1100 + 17 * k, 700 + 7 * (k % 9)));
        SizeArea(areas.back());
        layouts.push_back(Where());
    }
    QuitAndSave();
    size_t longest = 0;
    for (const auto& [section, keys] : platform_->settings["Orvendal"]) {
        const auto stood = keys.find("Stood");
        if (stood == keys.end()) continue;
        longest = std::max(longest, stood->second.size());
        EXPECT_LE(std::count(stood->second.begin(), stood->second.end(), ';') + 1, 8) << section;
    }
    // Eight groups of six numbers of at most six digits.
    EXPECT_LE(longest, 8u * 6 * 8) << "the longest Stood";
    // The last sizes give back their layouts at the next start.
    Start(QSize(1920, 1080));
    for (size_t k = areas.size() - 3; k < areas.size(); ++k) {
        SizeArea(areas[k]);
        EXPECT_EQ(Where(), layouts[k]) << "the area at " << testing::SizeText(areas[k]) << Layout();
    }
}

}  // namespace
}  // namespace orv
