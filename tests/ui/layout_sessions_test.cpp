// What the user left at Quit is what the next starts show: every frame shown then, at the same
// place and size, stacked in the same order; a day step moves no frame; every title bar is in
// reach (a window opening may cover part of one rather than move the others). Only a frame whose
// title bar is out of reach in a smaller area moves, and only that frame.
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sessions_support.h"

namespace orv {
namespace {

using testing::Drag;
using testing::NameOf;
using testing::SizeText;
using testing::Text;
using testing::TitleBar;

// What the user does in a session.
enum class Act { Key, DragTo, DragBeside, Stretch };
// Where the user drags a frame: to the empty place nearest a corner of the area.
enum class Corner { None, BottomRight, BottomLeft };
struct Step {
    Act act;
    Qt::Key key = Qt::Key_unknown;  // Act::Key: with Ctrl, as typed in the window that has the focus
    const char* window = nullptr;   // the frame dragged or stretched
    Corner corner = Corner::None;   // Act::DragTo
    const char* other = nullptr;    // Act::DragBeside: the frame it is dragged beside, tops aligned
    QPoint by;                      // Act::DragTo: the room left to stretch it by; Act::Stretch: the
                                    // bottom-right corner moved by this
};
Step Key(Qt::Key key) { return {Act::Key, key, nullptr, Corner::None, nullptr, QPoint()}; }
Step DragTo(const char* window, Corner corner, QPoint spare = QPoint()) {
    return {Act::DragTo, Qt::Key_unknown, window, corner, nullptr, spare};
}
Step DragBeside(const char* window, const char* other) {
    return {Act::DragBeside, Qt::Key_unknown, window, Corner::None, other, QPoint()};
}
Step Stretch(const char* window, QPoint by) {
    return {Act::Stretch, Qt::Key_unknown, window, Corner::None, nullptr, by};
}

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

std::vector<std::string> Names(const Seen& seen) {
    std::vector<std::string> names;
    for (const FrameSeen& f : seen) names.push_back(f.name);
    return names;
}

class LayoutSessionsTest : public testing::SessionsFixture {
protected:
    Seen Now() const {
        Seen seen;
        for (const QMdiSubWindow* f : Shown()) seen.push_back({NameOf(f), f->geometry()});
        return seen;
    }
    void Do(const Step& step) {
        QLineEdit* box = Windows().timeAstro->fixedDayNum();
        QMdiSubWindow* f = step.window ? Frame(step.window) : nullptr;
        switch (step.act) {
            case Act::Key: {
                // Typed where the focus is: taking it to the time panel first would raise the panel.
                QWidget* focus = mdi_->focusWidget();
                QTest::keyClick(focus ? focus : box, step.key, Qt::ControlModifier);
                break;
            }
            case Act::DragTo:
            case Act::DragBeside: {
                ASSERT_NE(f, nullptr);
                std::optional<QPoint> to;
                if (step.act == Act::DragTo) {
                    to = EmptyPlaceNear(f, step.corner, QSize(step.by.x(), step.by.y()));
                } else if (const QMdiSubWindow* other = Frame(step.other)) {
                    to = QPoint(other->geometry().right() + 1, other->y());
                }
                ASSERT_TRUE(to.has_value()) << "no place for " << step.window << Layout();
                Drag(f, QPoint(f->width() / 2, TitleBar(f).height() / 2), *to - f->pos());
                ASSERT_EQ(f->pos(), *to) << step.window;  // the drag reached the frame
                break;
            }
            case Act::Stretch: {
                ASSERT_NE(f, nullptr);
                const QSize before = f->size();
                Drag(f, QPoint(f->width() - 2, f->height() - 2), step.by);
                ASSERT_EQ(f->size(), before + QSize(step.by.x(), step.by.y())) << step.window;
                break;
            }
        }
        QApplication::processEvents();
    }
    void DoAll(const std::vector<Step>& steps, const std::string& what) {
        for (const Step& step : steps) {
            Do(step);
            if (HasFatalFailure()) return;
            ExpectEveryTitleBarReachable("first session, after a step of " + what);
        }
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
        // How the frame at R, on top once the user has dragged it, meets the others: 0 covering
        // none, 1 covering only content, 2 a title bar.
        const auto meets = [&](const QRect& r) {
            int worst = 0;
            for (const QMdiSubWindow* o : shown) {
                if (o == frame || !o->geometry().intersects(r)) continue;
                worst = std::max(worst, r.intersects(TitleBar(o)) ? 2 : 1);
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
    // A day step, as the Up key in the day-number box, given without taking the focus there: a
    // click into the time panel would raise it, which is the user's to do.
    void DayStep() {
        QLineEdit* box = Windows().timeAstro->fixedDayNum();
        QTest::keyClick(box, Qt::Key_Up);
        QApplication::processEvents();
    }
    // The same frames, stacked in the same order, at the same places; a size that the content
    // decides may differ by Slack pixels.
    static void ExpectSame(const Seen& was, const Seen& is, const std::string& when, int slack) {
        ASSERT_EQ(Names(is), Names(was)) << when << ": was" << Text(was) << "\nis" << Text(is);
        for (size_t i = 0; i < was.size(); ++i) {
            EXPECT_EQ(is[i].rect.topLeft(), was[i].rect.topLeft())
                << when << ": " << was[i].name << "\nwas" << Text(was) << "\nis" << Text(is);
            EXPECT_LE(std::abs(is[i].rect.width() - was[i].rect.width()), slack) << when << ": " << was[i].name;
            EXPECT_LE(std::abs(is[i].rect.height() - was[i].rect.height()), slack) << when << ": " << was[i].name;
        }
    }
    // A day step moves no frame.
    void ExpectDayStepMovesNothing(const std::string& when) {
        const Seen before = Now();
        DayStep();
        ExpectSame(before, Now(), when + ", a day step", 2);
    }
};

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
    return std::string(Sequences()[c.sequence].name) + "At" + SizeText(c.screen);
}
void PrintTo(const SessionCase& c, std::ostream* out) { *out << SessionCaseName(c); }

class ThreeSessionsTest : public LayoutSessionsTest, public ::testing::WithParamInterface<SessionCase> {};

// A first session, Quit and Save Preferences, then two more starts, each with a day step and a
// Quit. At the end of the first session and at every later start no window covers another's
// title bar; the second and third starts show every frame of the first session's end at the
// same place and size, stacked in the same order.
TEST_P(ThreeSessionsTest, TheLayoutLeftAtQuitIsTheLayoutOfTheNextStarts) {
    const QSize screen = GetParam().screen;
    const Sequence& sequence = Sequences()[GetParam().sequence];
    Start(screen);
    ExpectNoTitleBarCovered("first start");  // a first start covers none
    DoAll(sequence.steps, sequence.name);
    if (HasFatalFailure()) return;
    Seen left = Now();
    QuitAndSave();
    for (const char* start : {"second start", "third start"}) {
        Start(screen);
        ExpectSame(left, Now(), start, 2);
        ExpectEveryTitleBarReachable(start);
        ExpectDayStepMovesNothing(start);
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

INSTANTIATE_TEST_SUITE_P(Screens, ThreeSessionsTest, ::testing::ValuesIn(SessionCases()),
                         [](const ::testing::TestParamInfo<SessionCase>& c) { return SessionCaseName(c.param); });

// What changed since Quit: a smaller screen, or a day whose texts are wider (the oriental
// window's, in 1900). A frame whose title bar is in reach where it was left stands there, whatever
// its new size covers; any other moves only as far as brings its title bar into reach; the
// stacking order is kept.
struct ChangeCase {
    const char* name;
    QSize first;
    QSize later;
    int laterYear;
    std::vector<Step> steps;
    const char* mustMove;  // a window that cannot stay where it was left, or nullptr
    const char* mustStay = nullptr;  // a window that stays where it was left
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

const std::vector<ChangeCase>& ChangeCases() {
    const std::vector<Step> allOpened = {Key(Qt::Key_J), Key(Qt::Key_P), Key(Qt::Key_O), Key(Qt::Key_U)};
    static const std::vector<ChangeCase> cases = {
        {"SmallerScreenFrom1920x1080", QSize(1920, 1080), QSize(1280, 800), 2026, allOpened, nullptr},
        {"SmallerScreenFrom1400x1000", QSize(1400, 1000), QSize(1280, 800), 2026, allOpened, nullptr},
        {"UserPlacedOnASmallerScreen", QSize(1920, 1080), QSize(1400, 1000), 2026,
         {Key(Qt::Key_O), DragTo("Chinese", Corner::BottomRight), DragTo("Lunar", Corner::BottomLeft)},
         nullptr, "Lunar"},
        {"WiderTextsAt1280x800", QSize(1280, 800), QSize(1280, 800), 1900, allOpened, nullptr},
        {"WiderTextsAt1920x1080", QSize(1920, 1080), QSize(1920, 1080), 1900, allOpened, nullptr},
        {"WiderTextsBesideATitleBar", QSize(1920, 1080), QSize(1920, 1080), 1900,
         {Key(Qt::Key_P), Key(Qt::Key_O), DragTo("Chinese", Corner::BottomLeft), DragBeside("Persian", "Chinese")},
         nullptr, "Chinese"},
    };
    return cases;
}

class ChangedSinceQuitTest : public LayoutSessionsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangedSinceQuitTest, OnlyTheFramesWhoseTitleBarsLeaveTheAreaMove) {
    const ChangeCase& c = GetParam();
    Start(c.first);
    DoAll(c.steps, c.name);
    if (HasFatalFailure()) return;
    const Seen left = Now();
    QuitAndSave();
    platform_->clock = {c.laterYear, 9, 21, 12, 0, 0, 0};
    Start(c.later);
    const Seen now = Now();
    ASSERT_EQ(Names(now), Names(left)) << "was" << Text(left) << "\nis" << Text(now);
    // Each frame stands where it was left, at its size now (its content decides it), wherever its
    // title bar is in reach there; only one whose title bar is not moves.
    std::vector<std::string> moved;
    for (size_t i = 0; i < now.size(); ++i) {
        const QRect& was = left[i].rect;
        const QRect& is = now[i].rect;
        const QRect title(was.topLeft(), QSize(is.width(), TitleBar(Frame(now[i].name.c_str())).height()));
        const QRect inside = title & Room();
        const bool reachable = inside.height() == title.height() && 4 * inside.width() >= title.width();
        if (reachable) {
            EXPECT_EQ(is.topLeft(), was.topLeft()) << now[i].name << "\nwas" << Text(left) << "\nis" << Text(now);
        }
        if (is.topLeft() != was.topLeft()) moved.push_back(now[i].name);
    }
    if (c.mustMove) {
        EXPECT_NE(std::find(moved.begin(), moved.end(), c.mustMove), moved.end()) << c.mustMove << Text(now);
    }
    if (c.mustStay) {
        EXPECT_EQ(std::find(moved.begin(), moved.end(), c.mustStay), moved.end()) << c.mustStay << Text(now);
    }
    ExpectEveryTitleBarReachable("after the change");
    ExpectDayStepMovesNothing("after the change");
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedSinceQuitTest, ::testing::ValuesIn(ChangeCases()),
                         [](const ::testing::TestParamInfo<ChangeCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace orv
