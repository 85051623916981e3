// Where the windows stand from one session to the next: a window the user moved or resized keeps
// that place (and the events list its size) at every later start; every other window the program
// places again, where it is covered least; and no title bar lies under another window while a
// place exists that leaves every title bar clear.
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace orv {
namespace {

using testing::Drag;

// The windows a first start leaves closed, opened as with Ctrl+J, Ctrl+O, Ctrl+P and Ctrl+U.
constexpr const char* kOpenedLater[] = {"JulianCal", "OrientCal", "PersianCal", "SetUserLoc"};

enum class Before { Nothing, QuitAndSave, UserPlacedAndSaved };

struct Case {
    QSize screen;
    Before before;
};

std::string CaseName(const Case& c);
void PrintTo(const Case& c, std::ostream* out) { *out << CaseName(c); }

std::string CaseName(const Case& c) {
    const char* before[] = {"FreshStart", "AfterQuitAndSave", "AfterUserPlaced"};
    return before[static_cast<int>(c.before)] + std::string("At") + std::to_string(c.screen.width()) + "x" +
           std::to_string(c.screen.height());
}

std::string NameOf(const QMdiSubWindow* frame) {
    return frame->widget() ? frame->widget()->objectName().toStdString() : std::string("?");
}

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The frame's strip above its window: its title bar and its top edge.
QRect TitleBar(const QMdiSubWindow* frame) {
    return QRect(frame->pos(), QSize(frame->width(), frame->widget()->geometry().top()));
}

class PlacementSessionsTest : public testing::UiTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform_->clock = {2026, 9, 21, 12, 0, 0, 0};
    }
    // A start of the program on the store the double keeps, its main window as large as the
    // screen (the window system maximises it once it is shown).
    void Start() {
        app_.emplace();
        app_->Start();
        mdi_ = Windows().mdi;
        mdi_->setWindowState(Qt::WindowNoState);
        mdi_->resize(GetParam().screen);
        QApplication::processEvents();
    }
    // Quit and Save Preferences, and the end of the process.
    void QuitAndSave() {
        mdi_->MenuExit_Click();
        app_.reset();
    }
    QRect Room() const { return mdi_->area()->viewport()->rect(); }
    QMdiSubWindow* Frame(const char* window) const {
        auto* w = testing::FindWidget<QWidget>(window);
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
        std::ostringstream out;
        for (const QMdiSubWindow* f : Shown()) out << "\n  " << NameOf(f) << " " << Text(f->geometry());
        return out.str();
    }
    // Whether Frame has a place inside the area where it covers no title bar of the windows
    // below it and those above it cover none of its own, the others standing where they are.
    bool ClearPlaceExists(const QMdiSubWindow* frame) const {
        const QSize size = frame->size();
        const int title = frame->widget()->geometry().top();
        const QRect room = Room();
        if (size.width() > room.width() || size.height() > room.height()) return false;
        // The top-left corners that keep the frame inside the area, less those that would bury
        // a title bar.
        QRegion corners(QRect(room.topLeft(), room.size() - size + QSize(1, 1)));
        bool above = false;
        for (const QMdiSubWindow* other : Shown()) {
            if (other == frame) {
                above = true;
                continue;
            }
            if (!above) {
                const QRect t = TitleBar(other);
                corners -= QRegion(t.left() - size.width() + 1, t.top() - size.height() + 1,
                                   t.width() + size.width() - 1, t.height() + size.height() - 1);
            } else {
                const QRect o = other->geometry();
                corners -= QRegion(o.left() - size.width() + 1, o.top() - title + 1, o.width() + size.width() - 1,
                                   o.height() + title - 1);
            }
        }
        return !corners.isEmpty();
    }
    // No title bar lies under a window above it, unless neither window has a place that would
    // leave every title bar clear (or both stand where the user put them); with Strict, none at
    // all.
    void ExpectTitleBarsClear(const std::string& when, bool strict) const {
        const std::vector<QMdiSubWindow*> stack = Shown();
        for (size_t i = 0; i < stack.size(); ++i)
            for (size_t j = i + 1; j < stack.size(); ++j) {
                const QMdiSubWindow *a = stack[i], *b = stack[j];
                if (!TitleBar(a).intersects(b->geometry())) continue;
                const bool avoidable = strict || ((!userPlaced_.count(NameOf(a)) && ClearPlaceExists(a)) ||
                                                  (!userPlaced_.count(NameOf(b)) && ClearPlaceExists(b)));
                EXPECT_FALSE(avoidable) << when << ": " << NameOf(b) << " covers the title bar of " << NameOf(a)
                                        << Layout();
            }
    }
    // Every window the user placed stands where the user put it, with the size the user gave.
    void ExpectUserPlacesKept(const std::string& when) const {
        for (const auto& [name, rect] : userPlaced_) {
            const QMdiSubWindow* f = Frame(name.c_str());
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->pos(), rect.topLeft()) << when << ": " << name << Layout();
            if (name == "Events") {
                EXPECT_EQ(f->size(), rect.size()) << when << ": " << name << Layout();
            }
        }
    }

    std::optional<Application> app_;
    OrvendalMDI* mdi_ = nullptr;
    std::map<std::string, QRect> userPlaced_;
};

TEST_P(PlacementSessionsTest, EveryTitleBarClearAndTheUsersPlacesKept) {
    const Case c = GetParam();
    const bool large = c.screen.width() >= 1400;
    Start();
    if (c.before != Before::Nothing) {
        if (c.before == Before::UserPlacedAndSaved) {
            // The user drags the lunar window by its title bar to the area's bottom-right corner,
            // and makes the events list shorter by its bottom edge.
            QMdiSubWindow* lunar = Frame("Lunar");
            QMdiSubWindow* events = Frame("Events");
            ASSERT_NE(lunar, nullptr);
            ASSERT_NE(events, nullptr);
            const QPoint corner = Room().bottomRight() - QPoint(lunar->width(), lunar->height()) + QPoint(1, 1);
            Drag(lunar, QPoint(lunar->width() / 2, TitleBar(lunar).height() / 2), corner - lunar->pos());
            ASSERT_EQ(lunar->pos(), corner);  // the drag reached the frame
            const QPoint edge(events->width() / 2, events->height() - 2);
            const QSize before = events->size();
            Drag(events, edge, QPoint(0, -30));
            ASSERT_EQ(events->size(), before - QSize(0, 30));
            userPlaced_["Lunar"] = lunar->geometry();
            userPlaced_["Events"] = events->geometry();
        }
        QuitAndSave();
        Start();
    }
    ExpectUserPlacesKept("at start");
    ExpectTitleBarsClear("at start", false);
    std::vector<QMdiSubWindow*> earlier = Shown();
    for (const char* item : kOpenedLater) {
        mdi_->findChild<QAction*>(item)->trigger();
        QApplication::processEvents();
        const std::string when = std::string("after ") + item;
        ExpectUserPlacesKept(when);
        ExpectTitleBarsClear(when, false);
        // The window opened lies above the others; with room enough, it covers no title bar.
        QMdiSubWindow* opened = Shown().back();
        EXPECT_EQ(std::find(earlier.begin(), earlier.end(), opened), earlier.end()) << when << Layout();
        if (large) {
            for (const QMdiSubWindow* e : earlier) {
                EXPECT_FALSE(TitleBar(e).intersects(opened->geometry()))
                    << when << ": " << NameOf(opened) << " covers the title bar of " << NameOf(e) << Layout();
            }
        }
        earlier = Shown();
    }
    for (const QMdiSubWindow* f : Shown()) EXPECT_TRUE(Room().contains(f->geometry())) << NameOf(f) << Layout();
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const QSize screen : {QSize(1280, 800), QSize(1400, 1000), QSize(1920, 1080)})
        for (const Before before : {Before::Nothing, Before::QuitAndSave, Before::UserPlacedAndSaved})
            cases.push_back({screen, before});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sessions, PlacementSessionsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& c) { return CaseName(c.param); });

// What the user left at Quit is what the next starts show. Each case is a first session (windows
// opened with their shortcuts, frames dragged and resized by the user), then Quit and Save
// Preferences, then two more starts, each with a day step. At the end of the first session and at
// every later start no window covers another's title bar; the second and third starts show every
// frame of the first session's end at the same place and size, stacked in the same order; and a
// day step moves no frame.
enum class Act { Key, DragTo, Stretch };
// Where the user drags a frame: to the empty place nearest a corner of the area.
enum class Corner { None, BottomRight, BottomLeft };
struct Step {
    Act act;
    Qt::Key key = Qt::Key_unknown;  // Act::Key: with Ctrl, as typed in the day-number box
    const char* window = nullptr;   // the frame dragged or stretched
    Corner corner = Corner::None;   // Act::DragTo
    QPoint by;                      // Act::DragTo: the room left to stretch it by; Act::Stretch: the
                                    // bottom-right corner moved by this
};
Step Key(Qt::Key key) { return {Act::Key, key, nullptr, Corner::None, QPoint()}; }
Step DragTo(const char* window, Corner corner, QPoint spare = QPoint()) {
    return {Act::DragTo, Qt::Key_unknown, window, corner, spare};
}
Step Stretch(const char* window, QPoint by) { return {Act::Stretch, Qt::Key_unknown, window, Corner::None, by}; }

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

const std::vector<Sequence>& Sequences() {
    static const std::vector<Sequence> sequences = {
        {"NothingDone", {}},
        {"JulianPersianOriental", {Key(Qt::Key_J), Key(Qt::Key_P), Key(Qt::Key_O)}},
        {"UserLocales", {Key(Qt::Key_U)}},
        {"JulianPersianOrientalUserLocales", {Key(Qt::Key_J), Key(Qt::Key_P), Key(Qt::Key_O), Key(Qt::Key_U)}},
        {"OpenedAndClosed", {Key(Qt::Key_H), Key(Qt::Key_J), Key(Qt::Key_O), Key(Qt::Key_J), Key(Qt::Key_U)}},
        {"UserMovesAndResizes",
         {Stretch("Events", QPoint(0, -30)), Key(Qt::Key_J), DragTo("Julian", Corner::BottomLeft),
          DragTo("Lunar", Corner::BottomRight, QPoint(30, 40)), Stretch("Lunar", QPoint(30, 40)), Key(Qt::Key_P)}},
    };
    return sequences;
}

struct SessionCase {
    QSize screen;
    size_t sequence;
};

std::string SessionCaseName(const SessionCase& c) {
    return std::string(Sequences()[c.sequence].name) + "At" + std::to_string(c.screen.width()) + "x" +
           std::to_string(c.screen.height());
}
void PrintTo(const SessionCase& c, std::ostream* out) { *out << SessionCaseName(c); }

// One frame as the user sees it: its window's name and the frame's rectangle.
struct FrameSeen {
    std::string name;
    QRect rect;
};
using Seen = std::vector<FrameSeen>;  // bottom first

std::string Text(const Seen& seen) {
    std::string out;
    for (const FrameSeen& f : seen) out += "\n  " + f.name + " " + Text(f.rect);
    return out;
}

class SessionsTest : public testing::UiTest, public ::testing::WithParamInterface<SessionCase> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform_->clock = {2026, 9, 21, 12, 0, 0, 0};
    }
    // A start of the program on the store the double keeps. A desktop's window system shows the
    // main window maximised once the program has started: here, at the screen's size.
    void Start() {
        app_.emplace();
        app_->Start();
        mdi_ = Windows().mdi;
        mdi_->setWindowState(Qt::WindowNoState);
        mdi_->resize(GetParam().screen);
        QApplication::processEvents();
        QApplication::setActiveWindow(mdi_);
    }
    void QuitAndSave() {
        mdi_->MenuExit_Click();
        app_.reset();
        // The window system had the main window maximised at Quit: so the store says, and the
        // next start shows it maximised before it is given the screen's size.
        platform_->settings["Orvendal"]["OrvendalMDI"]["State"] = "2";
    }
    QRect Room() const { return mdi_->area()->viewport()->rect(); }
    QMdiSubWindow* Frame(const char* window) const {
        auto* w = testing::FindWidget<QWidget>(window);
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }
    Seen Now() const {
        Seen seen;
        for (const QMdiSubWindow* f : mdi_->area()->subWindowList(QMdiArea::StackingOrder))
            if (f->isVisible()) seen.push_back({NameOf(f), f->geometry()});
        return seen;
    }
    void Do(const Step& step) {
        QLineEdit* box = Windows().timeAstro->fixedDayNum();
        switch (step.act) {
            case Act::Key:
                box->setFocus();
                QTest::keyClick(box, step.key, Qt::ControlModifier);
                break;
            case Act::DragTo: {
                QMdiSubWindow* f = Frame(step.window);
                ASSERT_NE(f, nullptr);
                const std::optional<QPoint> free = EmptyPlaceNear(f, step.corner, QSize(step.by.x(), step.by.y()));
                ASSERT_TRUE(free.has_value()) << "no empty place for " << step.window << Text(Now());
                const QPoint to = *free;
                Drag(f, QPoint(f->width() / 2, TitleBar(f).height() / 2), to - f->pos());
                ASSERT_EQ(f->pos(), to) << step.window;  // the drag reached the frame
                break;
            }
            case Act::Stretch: {
                QMdiSubWindow* f = Frame(step.window);
                ASSERT_NE(f, nullptr);
                const QSize before = f->size();
                Drag(f, QPoint(f->width() - 2, f->height() - 2), step.by);
                ASSERT_EQ(f->size(), before + QSize(step.by.x(), step.by.y())) << step.window;
                break;
            }
        }
        QApplication::processEvents();
    }
    // The place inside the area nearest its Corner where the frame, grown by Spare, covers no other
    // shown window, lined up with the area's edges or the other windows' edges; where the area
    // has no such place, one where it covers no title bar and none covers its own.
    std::optional<QPoint> EmptyPlaceNear(const QMdiSubWindow* frame, Corner corner, QSize spare) const {
        const QSize size = frame->size() + spare;
        const QRect room = Room();
        const std::vector<QMdiSubWindow*> shown = Shown();
        std::vector<int> xs = {room.left(), room.right() + 1 - size.width()};
        std::vector<int> ys = {room.top(), room.bottom() + 1 - size.height()};
        for (const QMdiSubWindow* o : shown) {
            if (o == frame) continue;
            xs.insert(xs.end(), {o->geometry().right() + 1, o->geometry().left() - size.width()});
            ys.insert(ys.end(), {o->geometry().bottom() + 1, o->geometry().top() - size.height(),
                                 o->geometry().top() + TitleBar(o).height()});
        }
        const QPoint target = corner == Corner::BottomLeft ? QPoint(room.left(), room.bottom() + 1 - size.height())
                                                           : QPoint(room.right() + 1 - size.width(),
                                                                    room.bottom() + 1 - size.height());
        // How the frame at R meets the others: 0 covering none, 1 covering only content, 2 a title bar.
        const auto meets = [&](const QRect& r) {
            int worst = 0;
            bool above = false;
            for (const QMdiSubWindow* o : shown) {
                if (o == frame) {
                    above = true;
                    continue;
                }
                if (!o->geometry().intersects(r)) continue;
                const QRect title = above ? QRect(r.topLeft(), QSize(r.width(), TitleBar(frame).height())) : TitleBar(o);
                worst = std::max(worst, (above ? o->geometry() : r).intersects(title) ? 2 : 1);
            }
            return worst;
        };
        std::optional<QPoint> best;
        int bestMeets = 2;
        for (int x : xs)
            for (int y : ys) {
                const QRect r(QPoint(x, y), size);
                if (!room.contains(r)) continue;
                const int m = meets(r);
                if (m > bestMeets) continue;
                if (!best || m < bestMeets ||
                    (r.topLeft() - target).manhattanLength() < (*best - target).manhattanLength()) {
                    best = r.topLeft();
                    bestMeets = m;
                }
            }
        return best;
    }
    // A day step, as the Up key in the day-number box.
    void DayStep() {
        QLineEdit* box = Windows().timeAstro->fixedDayNum();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Up);
        QApplication::processEvents();
    }
    // No window covers the title bar of a window below it.
    void ExpectTitleBarsClear(const std::string& when) const {
        const std::vector<QMdiSubWindow*> stack = Shown();
        for (size_t i = 0; i < stack.size(); ++i)
            for (size_t j = i + 1; j < stack.size(); ++j)
                EXPECT_FALSE(TitleBar(stack[i]).intersects(stack[j]->geometry()))
                    << when << ": " << NameOf(stack[j]) << " covers the title bar of " << NameOf(stack[i])
                    << Text(Now());
    }
    std::vector<QMdiSubWindow*> Shown() const {
        std::vector<QMdiSubWindow*> shown;
        for (QMdiSubWindow* f : mdi_->area()->subWindowList(QMdiArea::StackingOrder))
            if (f->isVisible()) shown.push_back(f);
        return shown;
    }
    // The same frames, stacked in the same order, at the same places; a size that the content
    // decides may differ by Slack pixels.
    static void ExpectSame(const Seen& was, const Seen& is, const std::string& when, int slack) {
        std::vector<std::string> wasNames, isNames;
        for (const FrameSeen& f : was) wasNames.push_back(f.name);
        for (const FrameSeen& f : is) isNames.push_back(f.name);
        ASSERT_EQ(isNames, wasNames) << when << ": was" << Text(was) << "\nis" << Text(is);
        for (size_t i = 0; i < was.size(); ++i) {
            EXPECT_EQ(is[i].rect.topLeft(), was[i].rect.topLeft()) << when << ": " << was[i].name << "\nwas"
                                                                   << Text(was) << "\nis" << Text(is);
            EXPECT_LE(std::abs(is[i].rect.width() - was[i].rect.width()), slack) << when << ": " << was[i].name;
            EXPECT_LE(std::abs(is[i].rect.height() - was[i].rect.height()), slack) << when << ": " << was[i].name;
        }
    }

    std::optional<Application> app_;
    OrvendalMDI* mdi_ = nullptr;
};

TEST_P(SessionsTest, TheLayoutLeftAtQuitIsTheLayoutOfTheNextStarts) {
    const Sequence& sequence = Sequences()[GetParam().sequence];
    Start();
    ExpectTitleBarsClear("first start");
    for (const Step& step : sequence.steps) {
        Do(step);
        if (HasFatalFailure()) return;
        ExpectTitleBarsClear(std::string("first session, after a step of ") + sequence.name);
    }
    Seen left = Now();
    QuitAndSave();
    for (const char* start : {"second start", "third start"}) {
        Start();
        ExpectSame(left, Now(), start, 2);
        ExpectTitleBarsClear(start);
        const Seen before = Now();
        DayStep();
        ExpectSame(before, Now(), std::string(start) + ", a day step", 2);
        left = Now();
        QuitAndSave();
    }
}

std::vector<SessionCase> SessionCases() {
    std::vector<SessionCase> cases;
    for (const QSize screen : {QSize(1280, 800), QSize(1400, 1000), QSize(1920, 1080)})
        for (size_t i = 0; i < Sequences().size(); ++i) cases.push_back({screen, i});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ThreeSessions, SessionsTest, ::testing::ValuesIn(SessionCases()),
                         [](const ::testing::TestParamInfo<SessionCase>& c) { return SessionCaseName(c.param); });

// A stored place is the user's unless the key beside it, which earlier builds neither read nor
// write, names that very place. Either way the Gregorian window stored in the time panel's
// default place stays there, and the time panel, with no place stored, takes one clear of it; the
// key is saved again only where the program chose the place.
struct StoredCase {
    const char* what;
    std::optional<std::string> programPlace;
    bool users;
};

class StoredPlaceTest : public testing::StartedUiTest, public ::testing::WithParamInterface<StoredCase> {
protected:
    std::string& Setting(const char* section, const char* key) { return platform_->settings["Orvendal"][section][key]; }
    void BeforeStart() override {
        Setting("Events", "Top") = "9000";
        Setting("Events", "Left") = "0";
        Setting("Gregorian", "Top") = "0";
        Setting("Gregorian", "Left") = "0";
        Setting("Gregorian", "Chk") = "True";
        if (GetParam().programPlace) Setting("Gregorian", "ProgramPlace") = *GetParam().programPlace;
    }
};

TEST_P(StoredPlaceTest, AStoredPlaceIsKeptWhoeverChoseIt) {
    const StoredCase c = GetParam();
    StartOn(2026, 9, 21);
    mdi_->setWindowState(Qt::WindowNoState);
    mdi_->resize(1400, 1000);
    QApplication::processEvents();
    auto* greg = testing::FindWidget<QWidget>("Gregorian");
    auto* panel = testing::FindWidget<QWidget>("TimeAstro");
    ASSERT_NE(greg, nullptr);
    ASSERT_NE(panel, nullptr);
    const QWidget* frame = greg->parentWidget();
    EXPECT_EQ(frame->pos(), QPoint(0, 0)) << c.what;
    EXPECT_FALSE(frame->geometry().intersects(panel->parentWidget()->geometry())) << c.what;
    // Saved again: the key names the place saved only where the program chose it.
    mdi_->MenuExit_Click();
    const std::string expected = c.users ? "" : Setting("Gregorian", "Top") + " " + Setting("Gregorian", "Left");
    EXPECT_EQ(Setting("Gregorian", "ProgramPlace"), expected) << c.what;
}

const StoredCase kStoredCases[] = {
    {"an earlier build's store, without the key", std::nullopt, true},
    {"the key names the stored place", std::string("0 0"), false},
    {"moved under an earlier build after the program placed it", std::string("1500 900"), true},
    {"placed by the user", std::string(""), true},
};

std::string StoredCaseName(const ::testing::TestParamInfo<StoredCase>& c) {
    const char* names[] = {"WithoutTheKey", "ProgramsPlace", "MovedUnderAnEarlierBuild", "UsersPlace"};
    return names[c.index];
}

INSTANTIATE_TEST_SUITE_P(Stores, StoredPlaceTest, ::testing::ValuesIn(kStoredCases), StoredCaseName);

}  // namespace
}  // namespace orv
