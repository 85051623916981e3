// One size rule for a frame: until the user resizes it, it is what its window asks for, the same
// whether the window was shown by a start or opened during the session; once the user resized it,
// the user's change to that size is kept, so that the frame has the user's size again whenever its
// window shows what it showed then; and a Quit and a start give every frame back.
#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <string>

#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "sessions_support.h"

namespace orv {
namespace {

using testing::FindWidget;
using testing::Text;

// A window and the Window-menu item that opens and closes it.
struct Window {
    const char* name;
    const char* item;
};
constexpr Window kWindows[] = {
    {"Monthly", "CalendarMonth"}, {"Gregorian", "GregCal"},  {"Lunar", "LunarWindow"},  {"Hebrew", "HebrewCal"},
    {"Symmetry", "SymCal"},       {"Persian", "PersianCal"}, {"Julian", "JulianCal"},   {"Chinese", "OrientCal"},
    {"Events", "ShowEvents"},     {"User", "SetUserLoc"},
};

class FrameSizesTest : public testing::SessionsFixture {
protected:
    // Quit and Save Preferences, and the end of the process; the window system had the main
    // window maximised.
    void Quit() {
        mdi_->MenuExit_Click();
        app_.reset();
        platform_->settings["Orvendal"]["OrvendalMDI"]["State"].assign(1, '2');
    }
    void Open(const Window& w) {
        if (!mdi_->WindowItemChecked(w.item)) mdi_->ClickWindowItem(w.item);
        QApplication::processEvents();
    }
    void Close(const Window& w) {
        if (mdi_->WindowItemChecked(w.item)) mdi_->ClickWindowItem(w.item);
        QApplication::processEvents();
    }
    // What changes the windows' content as a user works: the month grid's calendar box stepped with
    // Down and set to another calendar, its layout and its pages, day steps and jumps.
    void ChangeTheContent() {
        Open(kWindows[0]);
        auto* calendars = FindWidget<QComboBox>("Calendars");
        ASSERT_NE(calendars, nullptr);
        calendars->setFocus();
        QTest::keyClick(calendars, Qt::Key_Down);
        calendars->setCurrentIndex(Monthly::HebrewEntry);
        for (const char* button : {"Layout", "NextMonth", "NextMonth", "Layout", "PrevMonth"})
            FindWidget<QPushButton>(button)->click();
        calendars->setCurrentIndex(Monthly::SymmetryEntry);
        for (int i = 0; i < 12; ++i) FindWidget<QPushButton>("NextUp")->click();
        for (const int jump : {2, 24, 37}) mdi_->NextItem(jump)->trigger();
        QApplication::processEvents();
    }
};

// On a 2560 x 1440 screen: a start gives back no size larger than the largest screen leaves free.
TEST_F(FrameSizesTest, AFrameTheUserResizedKeepsTheirSizeWhateverItsWindowShows) {
    if (!testing::OnScreens(testing::OneScreen(2560, 1440).c_str())) return;
    struct Case {
        Window window;
        QPoint by;  // the drag of the lower-right corner
    };
    for (const Case& c : {Case{kWindows[0], {80, 120}}, Case{kWindows[1], {80, 40}}, Case{kWindows[3], {80, 40}},
                          Case{kWindows[4], {40, 40}}}) {
        const char* name = c.window.name;
        platform_->settings.clear();
        Start(QSize(2560, 1440));
        Open(c.window);
        QMdiSubWindow* frame = Frame(name);
        ASSERT_NE(frame, nullptr) << name;
        const QSize fitted = frame->size();
        testing::Drag(frame, QPoint(frame->width() - 2, frame->height() - 2), c.by);
        const QRect chosen = frame->geometry();
        ASSERT_EQ(chosen.size(), fitted + QSize(c.by.x(), c.by.y())) << name << ": the drag reached the frame";
        ChangeTheContent();
        EXPECT_EQ(Text(frame->geometry()), Text(chosen)) << name;
        Quit();
        Start(QSize(2560, 1440));
        EXPECT_EQ(Text(Frame(name)->geometry()), Text(chosen)) << name << " at the next start";
        Quit();
    }
}

// Each window closed in one session and opened in the next, after day steps and jumps while it
// was closed (the month grid lays itself out while closed, as the start's loading does too), then
// shown by the start after: the same frame both times.
TEST_F(FrameSizesTest, AWindowOpenedInASessionStandsAsTheNextStartShowsIt) {
    for (const Window& w : kWindows) {
        platform_->settings.clear();
        Start(QSize(1400, 1000));
        Close(w);
        Quit();
        Start(QSize(1400, 1000));
        for (int i = 0; i < 3; ++i) FindWidget<QPushButton>("NextUp")->click();
        mdi_->NextItem(2)->trigger();
        Open(w);
        const QRect opened = Frame(w.name)->geometry();
        Quit();
        Start(QSize(1400, 1000));
        EXPECT_EQ(Text(Frame(w.name)->geometry()), Text(opened)) << w.name << ", opened in the session before";
        Quit();
    }
}

}  // namespace
}  // namespace orv
