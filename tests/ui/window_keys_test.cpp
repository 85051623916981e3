// The arrow and page keys step the displayed day from every window, however that window came on
// top: left there by the last session's Quit, opened during a session by its shortcut, or opened
// again after its close box. The keys step the day and change no box of the window the user did
// not choose; in the month grid the displayed day's cell has the focus, and they are its keys. A click on the month grid's background chooses its highlighted day, whose keys move
// the day, and Escape there hands the focus to the time panel; from the grid's buttons the day
// keys go to the time panel. Ctrl+W closes no window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <map>
#include <string>

#include "foundation/state.h"
#include "sessions_support.h"
#include "shell/frame_placement.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/placement_model.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

struct WindowCase {
    const char* window;  // the window's object name
    const char* item;    // its Window-menu item; none for the time panel
    Qt::Key shortcut;    // with Ctrl; 0 where the item has no shortcut
};
constexpr WindowCase kWindows[] = {
    {"TimeAstro", nullptr, Qt::Key(0)},      {"Events", "ShowEvents", Qt::Key_E},
    {"Gregorian", "GregCal", Qt::Key_G},     {"Monthly", "CalendarMonth", Qt::Key_M},
    {"Hebrew", "HebrewCal", Qt::Key_H},      {"Julian", "JulianCal", Qt::Key_J},
    {"Lunar", "LunarWindow", Qt::Key(0)},    {"Chinese", "OrientCal", Qt::Key_O},
    {"Persian", "PersianCal", Qt::Key_P},    {"Symmetry", "SymCal", Qt::Key(0)},
    {"User", "SetUserLoc", Qt::Key_U},
};

enum class Way { AtAStart, DuringASession, ReopenedAfterItsCloseBox };
const char* WayText(Way w) {
    switch (w) {
        case Way::AtAStart: return "at a start with it on top";
        case Way::DuringASession: return "opened during a session";
        case Way::ReopenedAfterItsCloseBox: return "opened again after its close box";
    }
    return "?";
}

struct KeyCase {
    Qt::Key key;
    const char* name;
    double days;  // the move under the Days step
    // In the month grid, whose displayed day's cell has the focus as it comes on top: the move in
    // its Down layout, or (0) a page to the month before (-1) or after (1).
    double cellDays;
    int months;
};
constexpr KeyCase kKeys[] = {
    {Qt::Key_Down, "Down", -1, 1, 0},
    {Qt::Key_Up, "Up", 1, -1, 0},
    {Qt::Key_PageDown, "PageDown", -7, 0, 1},
    {Qt::Key_PageUp, "PageUp", 7, 0, -1},
};

class WindowKeysTest : public testing::SessionsFixture {
protected:
    void Quit() {
        mdi_->MenuExit_Click();
        app_.reset();
    }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    std::string FocusName() const {
        const QWidget* f = Focus();
        if (!f) return "nothing";
        std::string name = f->objectName().toStdString();
        for (const QWidget* p = f->parentWidget(); p; p = p->parentWidget())
            if (const auto* frame = qobject_cast<const QMdiSubWindow*>(p))
                return name + " in " + testing::NameOf(frame);
        return name;
    }
    void Press(Qt::Key key) {
        QWidget* focus = Focus();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(mdi_), key);
        QApplication::processEvents();
    }
    // The window's item through its shortcut, typed where the focus is; through the menu where it
    // has none.
    void Toggle(const WindowCase& w) {
        if (w.shortcut)
            Type(w.shortcut);
        else
            mdi_->ClickWindowItem(w.item);
        QApplication::processEvents();
    }
    void Open(const WindowCase& w) {
        if (!mdi_->WindowItemChecked(w.item)) Toggle(w);
    }
    // The choices of the window's lists (the month list follows the day) and the locale dialog's
    // boxes: what a key must not change.
    std::map<std::string, std::string> Boxes(const char* window) const {
        std::map<std::string, std::string> boxes;
        auto* w = testing::FindWidget<QWidget>(window);
        if (!w) return boxes;
        for (const QComboBox* c : w->findChildren<QComboBox*>())
            if (c->objectName() != "MonthNames") boxes[c->objectName().toStdString()] = c->currentText().toStdString();
        if (std::string(window) == "User")
            for (const QLineEdit* e : w->findChildren<QLineEdit*>())
                boxes[e->objectName().toStdString()] = e->text().toStdString();
        return boxes;
    }
    // A click of the mouse on the frame's close box, as the user closes it.
    static void ClickCloseBox(QMdiSubWindow* frame) {
        QStyleOptionTitleBar option;
        option.initFrom(frame);
        option.text = frame->windowTitle();
        option.titleBarFlags = frame->windowFlags();
        option.titleBarState = frame->windowState();
        option.subControls = QStyle::SC_All;
        option.rect =
            QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
        const QRect box =
            frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, frame);
        ASSERT_TRUE(box.isValid());
        // The frame knows the control under the mouse from the mouse's moves.
        testing::SendMouse(frame, QEvent::MouseMove, box.center(), Qt::NoButton, Qt::NoButton);
        testing::SendMouse(frame, QEvent::MouseButtonPress, box.center(), Qt::LeftButton, Qt::LeftButton);
        QApplication::processEvents();
        testing::SendMouse(frame, QEvent::MouseButtonRelease, box.center(), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }
    // Brings the window on top in the given way, on a fresh store.
    void Bring(const WindowCase& w, Way way) {
        platform_->settings.clear();
        Start(QSize(1280, 800));
        switch (way) {
            case Way::AtAStart:
                if (w.item) Open(w);
                mdi_->area()->setActiveSubWindow(Frame(w.window));
                QApplication::processEvents();
                Quit();
                Start(QSize(1280, 800));
                break;
            case Way::DuringASession:
                // Closed first where the start shows it, so that its item opens it.
                if (mdi_->WindowItemChecked(w.item)) mdi_->ClickWindowItem(w.item);
                QApplication::processEvents();
                Toggle(w);
                break;
            case Way::ReopenedAfterItsCloseBox:
                Open(w);
                ClickCloseBox(Frame(w.window));
                QApplication::processEvents();
                ASSERT_FALSE(mdi_->WindowItemChecked(w.item)) << w.window;
                Toggle(w);
                break;
        }
        ASSERT_TRUE(Frame(w.window)->isVisible()) << w.window << " " << WayText(way);
        ASSERT_EQ(mdi_->placement().Active(), w.window) << WayText(way);
    }
};

TEST_F(WindowKeysTest, TheArrowAndPageKeysStepTheDayFromEveryWindowHoweverItCameOnTop) {
    for (const WindowCase& w : kWindows) {
        for (const Way way : {Way::AtAStart, Way::DuringASession, Way::ReopenedAfterItsCloseBox}) {
            if (!w.item && way != Way::AtAStart) continue;
            for (const KeyCase& k : kKeys) {
                Bring(w, way);
                if (HasFatalFailure()) return;
                const std::map<std::string, std::string> boxes = Boxes(w.window);
                const double start = CurrentMoment;
                const std::string focus = FocusName();
                auto* grid = std::string(w.window) == "Monthly" ? testing::FindWidget<Monthly>(w.window) : nullptr;
                const int month = grid ? grid->monthNames()->currentIndex() : 0;
                if (grid) {
                    ASSERT_FALSE(grid->isAcross());
                    EXPECT_EQ(Focus(), grid->day(MonthlyActiveCell)) << WayText(way) << ": the focus in " << focus;
                }
                Press(k.key);
                if (!grid) {
                    EXPECT_EQ(CurrentMoment - start, k.days)
                        << w.window << " " << WayText(way) << ", " << k.name << "; the focus in " << focus;
                } else if (k.months == 0) {
                    EXPECT_EQ(CurrentMoment - start, k.cellDays) << WayText(way) << ", " << k.name;
                } else {
                    const int count = grid->monthNames()->count();
                    EXPECT_EQ(grid->monthNames()->currentIndex(), (month + k.months + count) % count)
                        << WayText(way) << ", " << k.name;
                    EXPECT_GT((CurrentMoment - start) * k.months, 0) << WayText(way) << ", " << k.name;
                }
                EXPECT_EQ(Boxes(w.window), boxes) << w.window << " " << WayText(way) << ", " << k.name;
                EXPECT_EQ(mdi_->placement().Active(), w.window) << WayText(way) << ", " << k.name;
                Quit();
            }
        }
    }
}

// A click on the month grid's background chooses the highlighted day: the day keys move the day
// at once, and Escape there only hands the focus to the time panel, the day kept.
TEST_F(WindowKeysTest, AClickOnTheMonthGridsBackgroundChoosesTheHighlightedDay) {
    struct Case {
        const char* key;
        Qt::Key code;
        bool across;
        double days;  // the move
    };
    const Case cases[] = {
        {"Left", Qt::Key_Left, true, -1},     {"Right", Qt::Key_Right, true, 1},  {"Escape", Qt::Key_Escape, true, 0},
        {"Left", Qt::Key_Left, false, -7},    {"Right", Qt::Key_Right, false, 7}, {"Escape", Qt::Key_Escape, false, 0},
        {"PageDown", Qt::Key_PageDown, true, 30},  // the next month: from 31 October to 30 November
    };
    for (const Case& c : cases) {
        platform_->settings.clear();
        Start(QSize(1280, 800));
        Open(kWindows[3]);
        auto* grid = testing::FindWidget<Monthly>("Monthly");
        ASSERT_NE(grid, nullptr);
        if (grid->isAcross() != c.across) grid->layoutButton()->click();
        ASSERT_EQ(grid->isAcross(), c.across);
        grid->calendars()->setCurrentIndex(Monthly::GregorianEntry);
        // Away from today, to 31 October (a month of 31 days), so that a jump to today would show.
        Windows().timeAstro->DayUpDown(1, 40);
        Windows().timeAstro->fixedDayNum()->setFocus();
        QApplication::processEvents();
        // A point of the window that no control covers.
        QPoint background(-1, -1);
        for (int y = grid->height() - 2; y > 0 && background.x() < 0; y -= 3)
            for (int x = 2; x < grid->width() - 2; x += 3)
                if (!grid->childAt(x, y)) {
                    background = QPoint(x, y);
                    break;
                }
        ASSERT_GE(background.x(), 0);
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, background);
        QApplication::processEvents();
        QLineEdit* highlighted = grid->day(MonthlyActiveCell);
        ASSERT_TRUE(grid->isHighlighted(MonthlyActiveCell));
        EXPECT_EQ(QApplication::focusWidget(), highlighted)
            << c.key << ": the focus in " << FocusName() << " after the click";
        EXPECT_EQ(mdi_->placement().Active(), "Monthly");
        const QString calendar = grid->calendars()->currentText();
        const double start = CurrentMoment;
        Press(c.code);
        EXPECT_EQ(CurrentMoment - start, c.days) << c.key << (c.across ? " across" : " down");
        EXPECT_EQ(grid->calendars()->currentText(), calendar) << c.key;
        if (c.code == Qt::Key_Escape) {
            EXPECT_EQ(QApplication::focusWidget(), Windows().timeAstro->fixedDayNum())
                << "the focus in " << FocusName();
            EXPECT_EQ(mdi_->placement().Active(), "TimeAstro");
        } else {
            EXPECT_EQ(QApplication::focusWidget(), grid->day(MonthlyActiveCell))
                << c.key << ": the focus in " << FocusName();
        }
        Quit();
    }
}

// Ctrl+W is the Window menu's hidden item's: typed on any window it does nothing. The frame on
// top is not closed (from the time panel that would end the program), the window stays open,
// checked and on top, and the day stays.
TEST_F(WindowKeysTest, CtrlWClosesNothing) {
    for (const WindowCase& w : kWindows) {
        platform_->settings.clear();
        Start(QSize(1280, 800));
        if (w.item) Open(w);
        mdi_->area()->setActiveSubWindow(Frame(w.window));
        QApplication::processEvents();
        ASSERT_EQ(mdi_->placement().Active(), w.window);
        const double start = CurrentMoment;
        Type(Qt::Key_W);
        EXPECT_FALSE(mdi_->programEnded()) << w.window;
        EXPECT_FALSE(Quitting) << w.window;
        EXPECT_TRUE(Frame(w.window)->isVisible()) << w.window;
        if (w.item) {
            EXPECT_TRUE(mdi_->WindowItemChecked(w.item)) << w.window;
        }
        EXPECT_EQ(mdi_->placement().Active(), w.window);
        EXPECT_EQ(CurrentMoment, start) << w.window;
        // The frame's own Close is still there, in its menu and its close box.
        QAction* close = nullptr;
        for (QAction* a : Frame(w.window)->systemMenu()->actions())
            if (a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4))) close = a;
        EXPECT_NE(close, nullptr) << w.window;
        if (!mdi_->programEnded()) Quit();
    }
}

// With the focus in one of the month grid's buttons (after a click on "<" or ">"; the Layout
// button's click hands the focus to the highlighted cell, so it is reached as Tab reaches it), the
// day keys go to the time panel and step the day; the button keeps its Space (a click). The
// calendar list keeps its own arrows, as a list does: they choose another calendar and leave the
// day.
TEST_F(WindowKeysTest, TheMonthGridsButtonsPassTheDayKeysOn) {
    platform_->settings.clear();
    Start(QSize(1280, 800));
    Open(kWindows[3]);
    auto* grid = testing::FindWidget<Monthly>("Monthly");
    ASSERT_NE(grid, nullptr);
    grid->calendars()->setCurrentIndex(Monthly::GregorianEntry);
    for (const char* name : {"PrevMonth", "NextMonth", "Layout"}) {
        auto* button = grid->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        const auto focus = [&] {
            if (std::string(name) == "Layout")
                button->setFocus(Qt::TabFocusReason);
            else
                QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
        };
        for (const KeyCase& k : kKeys) {
            focus();
            ASSERT_EQ(Focus(), button) << name << ": the focus in " << FocusName();
            const double start = CurrentMoment;
            Press(k.key);
            EXPECT_EQ(CurrentMoment - start, k.days) << name << ", " << k.name;
        }
        // Space still clicks the button: "<" and ">" page the month, Layout turns the grid.
        focus();
        const bool across = grid->isAcross();
        const double start = CurrentMoment;
        Press(Qt::Key_Space);
        if (std::string(name) == "Layout") {
            EXPECT_NE(grid->isAcross(), across) << name;
        } else {
            EXPECT_NE(CurrentMoment, start) << name;
        }
    }
    grid->calendars()->setFocus(Qt::MouseFocusReason);
    const int calendar = grid->calendars()->currentIndex();
    const double start = CurrentMoment;
    Press(Qt::Key_Down);
    EXPECT_EQ(grid->calendars()->currentIndex(), calendar + 1);
    EXPECT_EQ(CurrentMoment, start);
    Quit();
}

}  // namespace
}  // namespace orv
