// Where the program's windows come up on a new user's screen: at a first start, every frame inside
// the document area with its title bar whole, most of each one showing from 1024 x 768 up; the
// Julian, oriental, Persian and User-Defined Locales windows, opened one by one after it, wholly
// inside the area where they fit, with nothing else moved; and a window opened at a place kept from
// a larger screen, inside the area too.
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QRegion>

#include <map>
#include <string>

#include "sessions_support.h"

namespace orv {
namespace {

using testing::NameOf;
using testing::SizeText;
using testing::Text;

std::string ScreenName(const ::testing::TestParamInfo<QSize>& s) { return "At" + SizeText(s.param); }

// The pixels of a region, counted over its rectangles.
int64_t PixelsOf(const QRegion& region) {
    int64_t pixels = 0;
    for (const QRect& r : region) pixels += int64_t{r.width()} * r.height();
    return pixels;
}

class PlacementOpeningsTest : public testing::SessionsFixture, public ::testing::WithParamInterface<QSize> {
protected:
    bool Fits(const QMdiSubWindow* f) const {
        return f->width() <= Room().width() && f->height() <= Room().height();
    }
};

class OpenedAfterAFirstStartTest : public PlacementOpeningsTest {};

TEST_P(OpenedAfterAFirstStartTest, EachWindowOpenedComesWhollyInsideAndMovesNoOther) {
    Start(GetParam());
    for (const Qt::Key key : {Qt::Key_J, Qt::Key_O, Qt::Key_P, Qt::Key_U}) {
        std::map<std::string, QRect> before;
        for (const QMdiSubWindow* f : Shown()) before[NameOf(f)] = f->geometry();
        Type(key);
        const std::string when = "after Ctrl+" + QKeySequence(key).toString().toStdString();
        const std::vector<QMdiSubWindow*> shown = Shown();
        ASSERT_EQ(shown.size(), before.size() + 1) << when << Layout();
        const QMdiSubWindow* opened = shown.back();
        ASSERT_EQ(before.count(NameOf(opened)), 0u) << when << ": the opened window is not on top" << Layout();
        if (Fits(opened)) {
            EXPECT_TRUE(Room().contains(opened->geometry()))
                << when << ": " << NameOf(opened) << " at " << Text(opened->geometry()) << " in "
                << SizeText(Room().size()) << Layout();
        }
        for (const QMdiSubWindow* f : shown) {
            if (f == opened) continue;
            EXPECT_EQ(f->geometry(), before[NameOf(f)]) << when << ": " << NameOf(f) << " moved" << Layout();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, OpenedAfterAFirstStartTest,
                         ::testing::Values(QSize(640, 480), QSize(800, 600), QSize(1280, 800), QSize(1366, 768)),
                         ScreenName);

class FirstStartLayoutTest : public PlacementOpeningsTest {};

TEST_P(FirstStartLayoutTest, EveryFrameInsideEveryTitleBarWholeAndFromMidSizedScreensUpMostOfEachShowing) {
    const QSize screen = GetParam();
    Start(screen);
    const std::vector<QMdiSubWindow*> stack = Shown();
    ASSERT_EQ(stack.size(), 7u) << Layout();
    const bool roomy = screen.width() >= 1024 && screen.height() >= 768;
    for (size_t k = 0; k < stack.size(); ++k) {
        const QMdiSubWindow* f = stack[k];
        if (Fits(f)) {
            EXPECT_TRUE(Room().contains(f->geometry())) << NameOf(f) << " partly outside " << SizeText(Room().size())
                                                        << Layout();
        }
        QRegion above;
        for (size_t j = k + 1; j < stack.size(); ++j) above += stack[j]->geometry();
        const QRegion shows = QRegion(f->geometry() & Room()) - above;
        if (roomy) {
            EXPECT_GT(2 * PixelsOf(shows), int64_t{f->width()} * f->height())
                << NameOf(f) << " is mostly hidden" << Layout();
        }
    }
    ExpectNoTitleBarCovered("a first start at " + SizeText(screen));
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstStartLayoutTest,
                         ::testing::Values(QSize(640, 480), QSize(800, 600), QSize(1024, 768), QSize(1280, 800),
                                           QSize(1366, 768), QSize(1920, 1080)),
                         ScreenName);

// A 1920 x 1080 screen, the main window maximised under a panel and its title bar: the Hebrew
// window's default place lies below the area, the events list's inside it. The events list, placed
// before the Hebrew window, stands at its default place (where a screen that holds every default
// place shows it), and the Hebrew window goes where it covers neither it nor its title bar.
TEST_F(PlacementOpeningsTest, OnAFullHdScreenTheEventsListStandsAtItsDefaultPlace) {
    Start(QSize(2560, 1440));
    const QPoint events = Frame("Events")->pos();
    const QRect hebrewThere = Frame("Hebrew")->geometry();
    Start(QSize(1920, 1036));  // a first start again: nothing was stored
    ASSERT_GT(hebrewThere.bottom(), Room().bottom()) << "the Hebrew window's default place lies inside" << Layout();
    EXPECT_EQ(Frame("Events")->pos(), events) << Layout();
    EXPECT_FALSE(Frame("Hebrew")->geometry().intersects(Frame("Events")->geometry())) << Layout();
}

// A window closed at a place on a large screen (1366 x 768), opened by its shortcut at the next
// start on a small one (640 x 480): it comes wholly inside the area where it fits (Gregorian), or
// where the area shows as much of it as it can (Hebrew, wider than the area), nearest its place;
// no other frame moves, and that is its place from then on, on the large screen again too.
TEST_F(PlacementOpeningsTest, AWindowOpenedWhereItWouldStandPartlyOutsideComesInside) {
    const struct {
        const char* window;
        Qt::Key key;
        QPoint place;  // where the user leaves it on the large screen
    } cases[] = {{"Gregorian", Qt::Key_G, QPoint(697, 236)}, {"Hebrew", Qt::Key_H, QPoint(520, 470)}};
    for (const auto& c : cases) {
        platform_->settings.clear();
        Start(QSize(1366, 768));
        QMdiSubWindow* frame = Frame(c.window);
        ASSERT_TRUE(frame && frame->isVisible()) << c.window;
        testing::Drag(frame, QPoint(frame->width() / 2, testing::TitleBar(frame).height() / 2), c.place - frame->pos());
        ASSERT_EQ(frame->pos(), c.place) << c.window;
        Type(c.key);  // closed there
        QuitAndSave();

        Start(QSize(640, 480));
        std::map<std::string, QRect> before;
        for (const QMdiSubWindow* f : Shown()) before[NameOf(f)] = f->geometry();
        Type(c.key);
        frame = Frame(c.window);
        ASSERT_TRUE(frame->isVisible()) << c.window;
        const QRect at = frame->geometry(), room = Room();
        if (at.width() <= room.width()) {
            EXPECT_TRUE(room.contains(at)) << c.window << " at " << Text(at) << " in " << SizeText(room.size()) << Layout();
        } else {
            EXPECT_TRUE(at.left() <= room.left() && at.right() >= room.right()) << c.window << " at " << Text(at) << Layout();
            EXPECT_TRUE(at.top() >= room.top() && at.bottom() <= room.bottom()) << c.window << " at " << Text(at) << Layout();
        }
        for (const QMdiSubWindow* f : Shown())
            if (f != frame) {
                EXPECT_EQ(f->geometry(), before[NameOf(f)]) << c.window << " opened: " << NameOf(f) << " moved" << Layout();
            }
        const QPoint opened = frame->pos();
        QuitAndSave();
        Start(QSize(1366, 768));
        EXPECT_EQ(Frame(c.window)->pos(), opened) << c.window << ": its place, at the next start" << Layout();
        QuitAndSave();
    }
}

}  // namespace
}  // namespace orv
