// The frames on the screen are the user's: a frame the user resized keeps its size, and a window
// the user has not touched stays where start-up put it.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <map>
#include <string>

#include "foundation/gregorian.h"
#include "shell/calendar_window.h"
#include "ui_test_support.h"

namespace orv {
namespace {

using testing::FindWidget;

constexpr const char* kClosedAtStart[] = {"JulianCal", "PersianCal", "OrientCal"};
// Next-menu jumps: new moon, full moon, the next equinox or solstice, Rosh Hashanah, Passover.
constexpr int kJumps[] = {2, 5, 24, 37, 36};
const QSize kScreens[] = {QSize(1280, 800), QSize(1400, 1000)};

std::string NameOf(const QMdiSubWindow* frame) {
    return frame->widget() ? frame->widget()->objectName().toStdString() : std::string("?");
}

std::string SizeName(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// The user drags the frame's bottom-right corner by (Dx, Dy), as with the mouse.
void DragCorner(QMdiSubWindow* frame, int dx, int dy) {
    testing::Drag(frame, QPoint(frame->width() - 2, frame->height() - 2), QPoint(dx, dy));
}

class FramesTest : public testing::StartedUiTest {
protected:
    void SizeMainWindow(const QSize& size) {
        mdi_->setWindowState(Qt::WindowNoState);
        mdi_->resize(size);
        QApplication::processEvents();
    }
    std::vector<QMdiSubWindow*> Shown() const {
        std::vector<QMdiSubWindow*> shown;
        for (QMdiSubWindow* f : mdi_->area()->subWindowList())
            if (f->isVisible()) shown.push_back(f);
        return shown;
    }
    QMdiSubWindow* Frame(const char* window) const {
        auto* w = FindWidget<QWidget>(window);
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }
    std::map<std::string, QRect> Geometries() const {
        std::map<std::string, QRect> g;
        for (const QMdiSubWindow* f : Shown()) g[NameOf(f)] = f->geometry();
        return g;
    }
    // Twenty day steps and five jumps, as a user works.
    void Work() {
        auto* nextUp = FindWidget<QPushButton>("NextUp");
        ASSERT_NE(nextUp, nullptr);
        for (int i = 0; i < 20; ++i) nextUp->click();
        for (int j : kJumps) mdi_->NextItem(j)->trigger();
        QApplication::processEvents();
    }
};

// The same on each screen size.
class UserFramesTest : public FramesTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(UserFramesTest, AFrameTheUserResizedKeepsItsSizeAndNoOtherWindowMoves) {
    const QSize screen = GetParam();
    {
        StartOn(2026, 9, 21);
        SizeMainWindow(screen);
        QMdiSubWindow* greg = Frame("Gregorian");
        ASSERT_NE(greg, nullptr);
        const QSize fitted = greg->size();
        DragCorner(greg, 120, 40);
        const QSize chosen = greg->size();
        ASSERT_EQ(chosen, fitted + QSize(120, 40));  // the drag reached the frame
        const std::map<std::string, QRect> before = Geometries();
        Work();
        EXPECT_EQ(greg->size(), chosen);
        for (const auto& [name, rect] : Geometries())
            if (name != "Gregorian") {
                EXPECT_EQ(rect.topLeft(), before.at(name).topLeft()) << name;
            }
    }
}

TEST_P(UserFramesTest, WindowsTheUserHasNotTouchedStayWhereStartUpPutThem) {
    const QSize screen = GetParam();
    {
        StartOn(2026, 9, 21);
        SizeMainWindow(screen);
        std::map<std::string, QRect> placed = Geometries();
        Work();
        // A window opened later takes a place when it opens and keeps it; the others stay.
        for (const char* item : kClosedAtStart) {
            mdi_->findChild<QAction*>(item)->trigger();
            QApplication::processEvents();
            for (const auto& [name, rect] : Geometries()) {
                if (placed.count(name)) {
                    EXPECT_EQ(rect.topLeft(), placed.at(name).topLeft()) << name << " after opening " << item;
                } else {
                    placed[name] = rect;
                }
            }
            Work();
        }
        for (const auto& [name, rect] : Geometries()) EXPECT_EQ(rect.topLeft(), placed.at(name).topLeft()) << name;
    }
}

// On a desktop the window system maximises the main window while the first start still holds the
// refreshes (its About box is up): the windows take their places in the area the main window ends
// with, not in the one they were first arranged in.
TEST_F(FramesTest, AnAreaThatGrowsWhileRefreshesAreHeldIsArrangedWhenTheyResume) {
    StartOn(2026, 9, 21);
    SizeMainWindow(QSize(1024, 720));
    {
        const SuspendedUpdates held;
        mdi_->resize(1400, 1000);
        QApplication::processEvents();
    }
    Windows().timeAstro->UpdateStatus();
    QApplication::processEvents();
    const std::vector<QMdiSubWindow*> shown = Shown();
    ASSERT_GE(shown.size(), 7u);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << NameOf(shown[i]) << " and " << NameOf(shown[j]);
}

// The oriental window widens in 738 BC; standing by the area's right edge it keeps its place and
// reaches beyond the edge (its title bar stays in reach), and is back at its size once it narrows.
class ShiftedFrameTest : public FramesTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(ShiftedFrameTest, AFrameThatGrowsByTheAreasEdgeKeepsItsPlace) {
    StartOn(2026, 9, 21);
    SizeMainWindow(GetParam());
    for (const char* item : {"JulianCal", "OrientCal"}) mdi_->findChild<QAction*>(item)->trigger();
    QApplication::processEvents();
    QMdiSubWindow* chinese = Frame("Chinese");
    ASSERT_NE(chinese, nullptr);
    const QRect room = mdi_->area()->viewport()->rect();
    // Where it opened elsewhere, the user drags it to the right edge.
    if (chinese->geometry().right() != room.right()) {
        testing::Drag(chinese, QPoint(chinese->width() / 2, 8), QPoint(room.right() - chinese->geometry().right(), 0));
        ASSERT_EQ(chinese->geometry().right(), room.right());
    }
    const QRect placed = chinese->geometry();
    Show(GregorianToFixed(-737, 3, 1));
    QApplication::processEvents();
    ASSERT_GT(chinese->width(), placed.width());
    EXPECT_EQ(chinese->pos(), placed.topLeft());
    // The window lays out its narrower texts once the events of the step are handled; the
    // frame fits them at the next step.
    for (const int day : {21, 22}) {
        Show(GregorianToFixed(2026, 9, day));
        QApplication::processEvents();
    }
    EXPECT_EQ(chinese->pos(), placed.topLeft());
    EXPECT_EQ(chinese->size(), placed.size());
}

INSTANTIATE_TEST_SUITE_P(ByTheRightEdge, ShiftedFrameTest, ::testing::Values(QSize(1024, 720), QSize(1600, 900)),
                         [](const ::testing::TestParamInfo<QSize>& screen) { return "At" + SizeName(screen.param); });

INSTANTIATE_TEST_SUITE_P(Screens, UserFramesTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<QSize>& screen) { return "At" + SizeName(screen.param); });

}  // namespace
}  // namespace orv
