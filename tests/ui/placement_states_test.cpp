// A child window minimised, maximised and restored by its title bar's buttons (the menu bar's, for a
// maximised one), its system menu or a double-click on its title, as in any program with a
// multiple-document area: minimised, a title bar at the area's bottom that covers nothing and takes
// no other window's clicks; maximised, the whole area, and a window opened then comes maximised,
// whole; restored, every frame back at its place and size. A Quit stores the normal places and
// sizes, and the next start shows every frame normal there.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sessions_support.h"

namespace orv {
namespace {

using testing::NameOf;
using testing::SizeText;
using testing::Text;
using testing::TitleBar;
using testing::placement::FrameState;
using testing::placement::Through;

struct Way {
    const char* name;
    Through through;
};
constexpr Way kWays[] = {{"its button", Through::Button},
                         {"its system menu", Through::SystemMenu},
                         {"a double-click on its title", Through::DoubleClick}};

class PlacementStatesTest : public testing::SessionsFixture {
protected:
    void Give(const char* window, FrameState state, Through through) {
        testing::GiveState(mdi_, Frame(window), state, through);
    }
    // The frame the user's mouse meets at At, a point of the area.
    std::string FrameAt(QPoint at) const {
        for (QWidget* w = mdi_->area()->viewport()->childAt(at); w; w = w->parentWidget())
            if (const auto* frame = qobject_cast<const QMdiSubWindow*>(w)) return NameOf(frame);
        return "none";
    }
    std::string Active() const {
        const QMdiSubWindow* active = mdi_->area()->activeSubWindow();
        return active ? NameOf(active) : std::string("none");
    }
};

// 1280 x 800: the month grid dragged over part of the lunar window, then minimised. It is a title
// bar at the area's bottom, its window hidden; the lunar window shows where the grid stood and
// takes the click there; restored, the grid stands where it stood, as large.
TEST_F(PlacementStatesTest, AMinimisedWindowIsATitleBarAtTheAreasBottomThatCoversNothing) {
    for (const Way& way : kWays) {
        if (way.through == Through::DoubleClick) continue;  // a double-click maximises a normal frame
        platform_->settings.clear();
        Start(QSize(1280, 800));
        QMdiSubWindow* grid = Frame("Monthly");
        QMdiSubWindow* lunar = Frame("Lunar");
        ASSERT_TRUE(grid && lunar);
        const QPoint over = lunar->geometry().center() - QPoint(grid->width() / 2, grid->height() / 2);
        testing::Drag(grid, QPoint(grid->width() / 2, TitleBar(grid).height() / 2), over - grid->pos());
        const QRect stood = grid->geometry();
        const QPoint shared = (stood & lunar->geometry()).center();
        ASSERT_EQ(FrameAt(shared), "Monthly") << way.name << Layout();

        Give("Monthly", FrameState::Minimised, way.through);
        ASSERT_TRUE(grid->isMinimized()) << way.name;
        const QRect bar = grid->geometry();
        EXPECT_LE(bar.height(), TitleBar(lunar).height()) << way.name << ": " << Text(bar);
        EXPECT_EQ(bar.bottom(), Room().bottom()) << way.name << ": " << Text(bar) << " in " << SizeText(Room().size());
        EXPECT_TRUE(Room().contains(bar)) << way.name << ": " << Text(bar);
        EXPECT_FALSE(grid->widget()->isVisible()) << way.name;
        EXPECT_TRUE(QApplication::focusWidget()->isVisible())
            << way.name << ": the focus is on " << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_EQ(FrameAt(shared), "Lunar") << way.name << ": where the grid stood" << Layout();
        testing::ClickAt(lunar, lunar->mapFromParent(shared), lunar->mapFromParent(shared));
        EXPECT_EQ(Active(), "Lunar") << way.name;
        EXPECT_TRUE(lunar->isAncestorOf(QApplication::focusWidget())) << way.name;

        Give("Monthly", FrameState::Normal, way.through);
        EXPECT_FALSE(grid->isMinimized()) << way.name;
        EXPECT_EQ(Text(grid->geometry()), Text(stood)) << way.name << ": restored" << Layout();
        // Its window has the keys again (the area leaves them with the frame itself).
        EXPECT_TRUE(grid->widget()->isAncestorOf(QApplication::focusWidget()))
            << way.name << ": the focus is on " << QApplication::focusWidget()->objectName().toStdString();
        // A calendar window, which takes the focus itself, minimised: the focus is on no box of it.
        Give("Gregorian", FrameState::Minimised, way.through);
        EXPECT_TRUE(QApplication::focusWidget()->isVisible())
            << way.name << ": the focus is on " << QApplication::focusWidget()->objectName().toStdString();
        QuitAndSave();
    }
}

// 1280 x 800 and 1920 x 1080: the month grid maximised fills the area; Ctrl+J then opens the Julian
// window maximised, filling the area with its whole window, and the grid is back where it stood;
// Ctrl+O opens the oriental window so in turn. That one restored, every frame stands where it stood
// before, the Julian and oriental windows where they opened, each as large as it opens when no
// frame is maximised; so does every one at the next start.
TEST_F(PlacementStatesTest, AMaximisedWindowFillsTheAreaAndAWindowOpenedThenComesMaximisedWhole) {
    const std::pair<Qt::Key, const char*> opened[] = {{Qt::Key_J, "Julian"}, {Qt::Key_O, "Chinese"}};
    for (const QSize screen : {QSize(1280, 800), QSize(1920, 1080)}) {
        // The windows' sizes opened while no frame is maximised.
        platform_->settings.clear();
        Start(screen);
        std::map<std::string, QSize> asks;
        for (const auto& [key, window] : opened) {
            Type(key);
            asks[window] = Frame(window)->size();
        }
        QuitAndSave();
        for (const Way& way : kWays) {
            const std::string when = SizeText(screen) + ", " + way.name;
            platform_->settings.clear();
            Start(screen);
            auto all = Frames();
            Give("Monthly", FrameState::Maximised, way.through);
            ASSERT_TRUE(Frame("Monthly")->isMaximized()) << when;
            EXPECT_EQ(Text(Frame("Monthly")->geometry()), Text(Room())) << when;

            // The frame maximised before goes back to normal once, as the one opened comes maximised.
            const char* before = "Monthly";
            for (const auto& [key, window] : opened) {
                std::vector<bool> beforeMaximised;
                QObject::connect(Frame(before), &QMdiSubWindow::windowStateChanged, mdi_,
                                 [&](Qt::WindowStates was, Qt::WindowStates is) {
                                     if ((was ^ is) & Qt::WindowMaximized) beforeMaximised.push_back(is & Qt::WindowMaximized);
                                 });
                Type(key);
                QObject::disconnect(Frame(before), &QMdiSubWindow::windowStateChanged, mdi_, nullptr);
                EXPECT_EQ(beforeMaximised, std::vector<bool>{false}) << when << ": " << before << " between maximised and not";
                const QMdiSubWindow* frame = Frame(window);
                ASSERT_TRUE(frame->isVisible() && frame->isMaximized()) << when << ": " << window << Layout();
                EXPECT_EQ(Text(frame->geometry()), Text(Room())) << when << ": " << window;
                EXPECT_EQ(SizeText(frame->widget()->size()), SizeText(Room().size())) << when << ": " << window << "'s window";
                EXPECT_EQ(Active(), window) << when;
                for (const auto& [name, rect] : all) {
                    EXPECT_EQ(Text(Frame(name.c_str())->geometry()), Text(rect)) << when << ": " << window << " opened: " << name;
                }
                if (before != std::string("Monthly")) all.emplace_back(before, Frame(before)->geometry());
                before = window;
            }

            // Restored by the menu bar's button (its title bar's where it shows one).
            Give(before, FrameState::Normal, way.through == Through::DoubleClick ? Through::Button : way.through);
            ASSERT_FALSE(Frame(before)->isMaximized()) << when;
            all.emplace_back(before, Frame(before)->geometry());
            for (const auto& [key, window] : opened) {
                const QRect at = Frame(window)->geometry();
                EXPECT_TRUE(Room().contains(at)) << when << ": " << window << " at " << Text(at);
                EXPECT_EQ(SizeText(at.size()), SizeText(asks[window])) << when << ": " << window << ", as large as it opens";
            }
            for (const auto& [name, rect] : all) {
                EXPECT_EQ(Text(Frame(name.c_str())->geometry()), Text(rect)) << when << ": " << name << Layout();
            }
            QuitAndSave();
            Start(screen);
            for (const auto& [name, rect] : all) {
                EXPECT_EQ(Text(Frame(name.c_str())->geometry()), Text(rect)) << when << ", the next start: " << name;
            }
            QuitAndSave();
        }
    }
}

// A window closed maximised, opened again once the area has grown and shrunk back: it fills the
// area as it is now, its whole window showing.
TEST_F(PlacementStatesTest, AWindowClosedMaximisedOpensOverTheAreaAsItIsNow) {
    Start(QSize(1280, 800));
    Give("Gregorian", FrameState::Maximised, Through::SystemMenu);
    Type(Qt::Key_G);
    ASSERT_FALSE(Frame("Gregorian")->isVisible());
    mdi_->resize(QSize(1600, 1000));
    QApplication::processEvents();
    mdi_->resize(QSize(1280, 800));
    QApplication::processEvents();
    Type(Qt::Key_G);
    ASSERT_TRUE(Frame("Gregorian")->isMaximized()) << Layout();
    EXPECT_EQ(Text(Frame("Gregorian")->geometry()), Text(Room()));
}

// 1280 x 800: the Gregorian window maximised and closed (by its shortcut or by the menu bar's
// close box), then another window maximised and a third opened. The closed window stays closed,
// whatever the area does with the others: its frame hidden, its Window-menu item unchecked; the
// next Ctrl+G opens it whole, its window showing.
TEST_F(PlacementStatesTest, AWindowClosedMaximisedStaysClosedAsTheAreaMaximisesAndOpensOthers) {
    enum class Close { Shortcut, MenuBarCloseBox };
    struct Case {
        Close close;
        const char* maximised;  // the window maximised after the close
        Qt::Key open;
        const char* opened;
    };
    const Case cases[] = {
        {Close::Shortcut, "TimeAstro", Qt::Key_J, "Julian"},  {Close::MenuBarCloseBox, "TimeAstro", Qt::Key_J, "Julian"},
        {Close::Shortcut, "Lunar", Qt::Key_J, "Julian"},      {Close::MenuBarCloseBox, "Lunar", Qt::Key_O, "Chinese"},
        {Close::Shortcut, "TimeAstro", Qt::Key_O, "Chinese"}, {Close::Shortcut, "TimeAstro", Qt::Key_P, "Persian"},
        {Close::MenuBarCloseBox, "Lunar", Qt::Key_P, "Persian"}, {Close::Shortcut, "Lunar", Qt::Key_U, "User"},
        {Close::MenuBarCloseBox, "TimeAstro", Qt::Key_U, "User"},
    };
    for (const Case& c : cases) {
        const std::string when = std::string(c.close == Close::Shortcut ? "Ctrl+G" : "the close box") + ", " +
                                 c.maximised + " maximised, " + c.opened + " opened";
        platform_->settings.clear();
        Start(QSize(1280, 800));
        QMdiSubWindow* gregorian = Frame("Gregorian");
        Give("Gregorian", FrameState::Maximised, Through::DoubleClick);
        ASSERT_TRUE(gregorian->isMaximized()) << when;
        if (c.close == Close::Shortcut) {
            Type(Qt::Key_G);
        } else {
            QTest::qWait(250);
            const auto [buttons, at] = testing::MenuBarButton(mdi_, QStyle::SC_MdiCloseButton);
            ASSERT_NE(buttons, nullptr) << when;
            testing::ClickAt(buttons, at.center(), at.center());
        }
        ASSERT_FALSE(gregorian->isVisible()) << when;
        Give(c.maximised, FrameState::Maximised, Through::DoubleClick);
        ASSERT_TRUE(Frame(c.maximised)->isMaximized()) << when << Layout();
        Type(c.open);
        ASSERT_TRUE(Frame(c.opened)->isVisible()) << when;
        EXPECT_FALSE(gregorian->isVisible()) << when << ": the closed window stands again" << Layout();
        EXPECT_FALSE(mdi_->WindowItemChecked("GregCal")) << when;
        // Restored, and the active window closed and opened again: the area shows every frame
        // again its own way, and the closed one stays closed all the same.
        Give(c.opened, FrameState::Normal, Through::Button);
        Type(c.open);
        Type(c.open);
        EXPECT_FALSE(gregorian->isVisible()) << when << ", then restored" << Layout();

        Type(Qt::Key_G);
        EXPECT_TRUE(gregorian->isVisible() && gregorian->widget()->isVisible()) << when << ": opened again";
        EXPECT_TRUE(mdi_->WindowItemChecked("GregCal")) << when;
        QuitAndSave();
    }
}

// 1400 x 1000: a window maximised and closed, another maximised, then the first opened again (by
// its Window-menu item). It comes maximised, on top and active, its window showing; the other is
// normal again at its place. A calendar window gives its keys to the time panel: the focus it had
// as it closed must not bring the time panel's frame back on top as it opens.
TEST_F(PlacementStatesTest, AWindowClosedMaximisedOpensMaximisedOnTopWhileAnotherIsMaximised) {
    const struct {
        const char* closed;
        const char* item;
        const char* maximised;
    } cases[] = {{"Lunar", "LunarWindow", "TimeAstro"},
                 {"Gregorian", "GregCal", "TimeAstro"},
                 {"Lunar", "LunarWindow", "Gregorian"},
                 {"Julian", "JulianCal", "Lunar"}};
    for (const auto& c : cases) {
        const std::string when = std::string(c.closed) + " closed, " + c.maximised + " maximised";
        platform_->settings.clear();
        Start(QSize(1400, 1000));
        const auto toggle = [&] {
            mdi_->findChild<QAction*>(c.item)->trigger();
            QApplication::processEvents();
        };
        if (!Frame(c.closed)->isVisible()) toggle();
        QMdiSubWindow* closed = Frame(c.closed);
        QMdiSubWindow* other = Frame(c.maximised);
        ASSERT_TRUE(closed->isVisible() && other->isVisible()) << when;
        const QRect otherNormal = other->geometry();
        Give(c.closed, FrameState::Maximised, Through::DoubleClick);
        toggle();
        ASSERT_FALSE(closed->isVisible()) << when;
        Give(c.maximised, FrameState::Maximised, Through::DoubleClick);
        ASSERT_TRUE(other->isMaximized()) << when;
        toggle();
        EXPECT_TRUE(closed->isVisible() && closed->widget()->isVisible()) << when;
        EXPECT_TRUE(closed->isMaximized()) << when << Layout();
        EXPECT_EQ(Active(), NameOf(closed)) << when;
        EXPECT_EQ(Shown().back(), closed) << when << Layout();
        EXPECT_FALSE(other->isMaximized()) << when;
        EXPECT_EQ(Text(other->geometry()), Text(otherNormal)) << when;
        QuitAndSave();
    }
}

// 1920 x 1080: the Gregorian window minimised, maximised or normal, the time panel minimised,
// maximised or normal (the one maximised given its state last: the area shows one frame maximised
// at a time), the Hebrew window minimised besides, its title bar in the row after the Gregorian
// window's; then the Gregorian window closed by Ctrl+G or by its close box (the menu bar's where it
// is maximised). Every other window keeps its state, place and size, then and once the area has had
// time to line its minimised frames up again; the closed one stays closed, and opens again as any
// window opens. Under a maximised frame the close box of another is out of the user's reach: Ctrl+G
// alone closes it there.
TEST_F(PlacementStatesTest, ClosingAWindowLeavesEveryOtherInItsStatePlaceAndSize) {
    enum class Route { Shortcut, CloseBox };
    constexpr FrameState kStates[] = {FrameState::Minimised, FrameState::Maximised, FrameState::Normal};
    const char* names[] = {"normal", "minimised", "maximised"};
    const auto name = [&](FrameState state) { return std::string(names[static_cast<int>(state)]); };
    for (const FrameState closing : kStates)
        for (const FrameState other : kStates)
            for (const Route route : {Route::Shortcut, Route::CloseBox}) {
                if (closing == FrameState::Maximised && other == FrameState::Maximised) continue;
                if (route == Route::CloseBox && closing != FrameState::Maximised && other == FrameState::Maximised) continue;
                const std::string when = "Gregorian " + name(closing) + ", the time panel " + name(other) + ", closed by " +
                                         (route == Route::Shortcut ? "Ctrl+G" : "its close box");
                platform_->settings.clear();
                Start(QSize(1920, 1080));
                QMdiSubWindow* gregorian = Frame("Gregorian");
                ASSERT_TRUE(gregorian && gregorian->isVisible()) << when << Layout();
                const std::pair<const char*, FrameState> given[] = {
                    {"Hebrew", FrameState::Minimised}, {"Gregorian", closing}, {"TimeAstro", other}};
                for (const bool maximised : {false, true})
                    for (const auto& [window, state] : given)
                        if (state != FrameState::Normal && (state == FrameState::Maximised) == maximised)
                            Give(window, state, Through::Button);
                for (const auto& [window, state] : given)
                    ASSERT_EQ(name(testing::StateOf(Frame(window))), name(state)) << when << ": " << window << Layout();
                struct Kept {
                    QMdiSubWindow* frame;
                    FrameState state;
                    QRect at;
                };
                std::vector<Kept> kept;
                for (QMdiSubWindow* f : Shown())
                    if (f != gregorian) kept.push_back({f, testing::StateOf(f), f->geometry()});
                if (route == Route::Shortcut) {
                    Type(Qt::Key_G);
                } else if (closing == FrameState::Maximised) {
                    QTest::qWait(250);
                    const auto [buttons, at] = testing::MenuBarButton(mdi_, QStyle::SC_MdiCloseButton);
                    ASSERT_NE(buttons, nullptr) << when;
                    testing::ClickAt(buttons, at.center(), at.center());
                } else {
                    QTest::qWait(250);
                    const QPoint box = testing::TitleBarButton(gregorian, QStyle::SC_TitleBarCloseButton).center();
                    ASSERT_EQ(FrameAt(gregorian->mapToParent(box)), "Gregorian") << when << ": the close box covered" << Layout();
                    testing::ClickFrame(gregorian, box);
                }
                for (const char* moment : {"", ", a while later"}) {
                    if (*moment) QTest::qWait(300);
                    EXPECT_FALSE(gregorian->isVisible()) << when << moment;
                    EXPECT_FALSE(mdi_->WindowItemChecked("GregCal")) << when << moment;
                    for (const Kept& k : kept) {
                        EXPECT_EQ(name(testing::StateOf(k.frame)), name(k.state)) << when << moment << ": " << NameOf(k.frame) << Layout();
                        EXPECT_EQ(Text(k.frame->geometry()), Text(k.at)) << when << moment << ": " << NameOf(k.frame);
                    }
                }
                // Opened again, it comes on top and active, whole: maximised where it closed so or
                // where the active frame is maximised, else normal.
                Type(Qt::Key_G);
                const bool maximised = closing == FrameState::Maximised || other == FrameState::Maximised;
                EXPECT_TRUE(gregorian->isVisible() && gregorian->widget()->isVisible()) << when << ", opened again";
                EXPECT_EQ(name(testing::StateOf(gregorian)), maximised ? "maximised" : "normal") << when << ", opened again";
                EXPECT_EQ(Active(), "Gregorian") << when << ", opened again";
                EXPECT_EQ(Shown().back(), gregorian) << when << ", opened again" << Layout();
                QuitAndSave();
            }
}

// The events list and the Hebrew window minimised, the Gregorian window maximised, the user's size
// given to the events list before: Quit. The next start shows every frame normal where it stood
// before the states, as large.
TEST_F(PlacementStatesTest, AQuitStoresTheNormalPlacesAndSizes) {
    Start(QSize(1280, 800));
    QMdiSubWindow* events = Frame("Events");
    testing::Drag(events, QPoint(events->width() - 2, events->height() - 2), QPoint(40, -30));
    const auto normal = Frames();
    Give("Events", FrameState::Minimised, Through::Button);
    Give("Hebrew", FrameState::Minimised, Through::SystemMenu);
    Give("Gregorian", FrameState::Maximised, Through::DoubleClick);
    ASSERT_TRUE(Frame("Events")->isMinimized() && Frame("Hebrew")->isMinimized() && Frame("Gregorian")->isMaximized())
        << Layout();
    QuitAndSave();
    Start(QSize(1280, 800));
    for (const auto& [name, rect] : normal) {
        const QMdiSubWindow* frame = Frame(name.c_str());
        EXPECT_FALSE(frame->isMinimized() || frame->isMaximized()) << name;
        EXPECT_EQ(Text(frame->geometry()), Text(rect)) << name << Layout();
    }
}

}  // namespace
}  // namespace orv
