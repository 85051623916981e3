// A key the time panel handles acts once, whichever route hands it to the panel: the day-number
// box, the month grid's buttons, the grid itself and its day cells, the calendar windows' focus
// boxes reached by Tab, a calendar window chosen by a click on its date, the events list, the
// Symmetry window's status grid and the locale dialog. The keys are typed as the window system
// types them (into the main window, where they go to the focus), and the step is read where the
// user reads it: the day number the time panel shows.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/state.h"
#include "sessions_support.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    double days;  // the step under the Days step; NaN for the keys that go to today
};
const double kToday = std::nan("");
const KeyCase kKeys[] = {
    {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, 1},
    {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, -1},
    {"Space", Qt::Key_Space, Qt::NoModifier, 1},
    {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier, -1},
    {"Home", Qt::Key_Home, Qt::NoModifier, kToday},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, kToday},
};

class KeyRoutesTest : public testing::SessionsFixture {
protected:
    void SetUp() override {
        SessionsFixture::SetUp();
        platform_->settings.clear();
    }
    void TearDown() override {
        if (app_ && mdi_ && !mdi_->programEnded()) mdi_->MenuExit_Click();
        app_.reset();
        SessionsFixture::TearDown();
    }
    // The day number the time panel shows.
    static double ShownDay() {
        return std::floor(Windows().timeAstro->fixedDayNum()->text().toDouble());
    }
    // A key typed on the keyboard: the window system hands it to the main window, whose focus
    // gets it.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(mdi_->windowHandle(), key, modifiers);
        QApplication::processEvents();
    }
    static std::string FocusName() {
        const QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : std::string("nothing");
    }
    void Open(const char* item) {
        if (!mdi_->WindowItemChecked(item)) mdi_->ClickWindowItem(item);
        QApplication::processEvents();
    }
    void Activate(const char* window) {
        mdi_->area()->setActiveSubWindow(Frame(window));
        QApplication::processEvents();
    }
    // K typed where the focus is acts once: its step, or today (away from it first, so that the
    // key shows), with one refresh as the key typed into the day-number box gives; none for a key
    // that does not step.
    void ExpectActsOnce(const KeyCase& k, double today, const std::string& where) {
        if (std::isnan(k.days)) {
            Windows().timeAstro->DayUpDown(1, 40);
            QApplication::processEvents();
        }
        const double start = ShownDay();
        const int passes = Windows().timeAstro->passCount();
        Key(k.key, k.modifiers);
        if (std::isnan(k.days)) {
            EXPECT_EQ(ShownDay(), today) << where << ", " << k.name;
        } else {
            EXPECT_EQ(ShownDay() - start, k.days) << where << ", " << k.name;
        }
        EXPECT_EQ(Windows().timeAstro->passCount() - passes, k.days == 0 ? 0 : 1) << where << ", " << k.name;
    }
    // Tab typed until the focus is in Target (a few presses at most).
    void TabTo(QWidget* target) {
        for (int i = 0; i < 20 && QApplication::focusWidget() != target; ++i) Key(Qt::Key_Tab);
    }
    // The month grid, shown and on top, in the Gregorian view.
    Monthly* MonthGrid() {
        Open("CalendarMonth");
        auto* grid = testing::FindWidget<Monthly>("Monthly");
        grid->calendars()->setCurrentIndex(Monthly::GregorianEntry);
        Activate("Monthly");
        return grid;
    }
    QPushButton* ClickedGridButton(const char* name) {
        auto* button = MonthGrid()->findChild<QPushButton*>(name);
        QTest::mouseClick(button, Qt::LeftButton);
        return button;
    }
    // A calendar window shown and on top, its focus box reached by Tab from the window.
    QWidget* FocusBoxOf(const char* item, const char* window) {
        Open(item);
        Activate(window);
        auto* w = testing::FindWidget<QWidget>(window);
        auto* box = w->findChild<QLineEdit*>("Dummy");
        w->setFocus(Qt::MouseFocusReason);
        TabTo(box);
        return box;
    }
};

struct Route {
    const char* name;
    // Opens the window and puts the focus where the route starts; the widget that then has it.
    std::function<QWidget*()> focus;
    // The keys the control with the focus keeps for itself: a button's Space clicks it, a day
    // cell's Home and Escape choose its month's first day and hand the focus on.
    std::vector<const char*> own = {};
};

TEST_F(KeyRoutesTest, AKeyTheTimePanelHandlesActsOnceOnEveryRoute) {
    const Route routes[] = {
        {"the day-number box",
         [] {
             QLineEdit* box = Windows().timeAstro->fixedDayNum();
             box->setFocus(Qt::MouseFocusReason);
             return box;
         }},
        {"Month's \"<\" after a click", [this] { return ClickedGridButton("PrevMonth"); }, {"Space", "Shift+Space"}},
        {"Month's \">\" after a click", [this] { return ClickedGridButton("NextMonth"); }, {"Space", "Shift+Space"}},
        {"Month's Layout reached by Tab",
         [this] {
             auto* button = MonthGrid()->findChild<QPushButton*>("Layout");
             button->setFocus(Qt::TabFocusReason);
             return button;
         },
         {"Space", "Shift+Space"}},
        {"the month grid itself",
         [this] {
             Monthly* grid = MonthGrid();
             grid->setFocus(Qt::OtherFocusReason);
             return grid;
         }},
        {"a day cell after a click",
         [this] {
             Monthly* grid = MonthGrid();
             QTest::mouseClick(grid->day(MonthlyActiveCell), Qt::LeftButton);
             return grid->day(MonthlyActiveCell);
         },
         {"Home", "Escape"}},
        {"Gregorian's focus box", [this] { return FocusBoxOf("GregCal", "Gregorian"); }},
        {"Hebrew's focus box", [this] { return FocusBoxOf("HebrewCal", "Hebrew"); }},
        {"Lunar's focus box", [this] { return FocusBoxOf("LunarWindow", "Lunar"); }},
        {"Julian's focus box", [this] { return FocusBoxOf("JulianCal", "Julian"); }},
        {"Persian's focus box", [this] { return FocusBoxOf("PersianCal", "Persian"); }},
        {"Chinese's focus box", [this] { return FocusBoxOf("OrientCal", "Chinese"); }},
        {"Symmetry's focus box", [this] { return FocusBoxOf("SymCal", "Symmetry"); }},
        {"Hebrew after a click on its date",
         [this] {
             Open("HebrewCal");
             Activate("Hebrew");
             QTest::mouseClick(testing::FindWidget<QLabel>("HebrewDate"), Qt::LeftButton);
             return testing::FindWidget<QWidget>("Hebrew");
         }},
        {"the events list",
         [this] {
             Open("ShowEvents");
             Activate("Events");
             auto* grid = testing::FindWidget<QTableWidget>("EventsGrid");
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
             return static_cast<QWidget*>(grid);
         }},
        {"the locale dialog itself",
         [this] {
             Open("SetUserLoc");
             Activate("User");
             auto* user = testing::FindWidget<QWidget>("User");
             user->setFocus(Qt::MouseFocusReason);
             return user;
         }},
    };
    for (const Route& route : routes) {
        Start(QSize(1280, 800));
        const double today = ShownDay();
        for (const KeyCase& k : kKeys) {
            const auto named = [&](const char* own) { return std::string(own) == k.name; };
            if (std::any_of(route.own.begin(), route.own.end(), named)) continue;
            QWidget* focus = route.focus();
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), focus) << route.name << ": the focus in " << FocusName();
            ExpectActsOnce(k, today, route.name);
        }
        mdi_->MenuExit_Click();
        app_.reset();
    }
}

// The Symmetry window's status grid, with the focus (given as Tab gives it), hands the time panel
// every key the panel steps the day by, as the events list does: the arrows up and down, the page
// keys, the keypad's + and -, Space, Home and Escape act as in the day-number box, once; Left and
// Right stay the grid's and leave the day.
TEST_F(KeyRoutesTest, TheSymmetryStatusGridHandsTheDayKeysToTheTimePanel) {
    const KeyCase keys[] = {
        {"Up", Qt::Key_Up, Qt::NoModifier, 1},
        {"Down", Qt::Key_Down, Qt::NoModifier, -1},
        {"PageUp", Qt::Key_PageUp, Qt::NoModifier, 7},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, -7},
        {"Left", Qt::Key_Left, Qt::NoModifier, 0},
        {"Right", Qt::Key_Right, Qt::NoModifier, 0},
    };
    std::vector<KeyCase> all(std::begin(keys), std::end(keys));
    all.insert(all.end(), std::begin(kKeys), std::end(kKeys));
    Start(QSize(1280, 800));
    Open("SymCal");
    Activate("Symmetry");
    auto* grid = testing::FindWidget<QTableWidget>("SymStatusGrid");
    ASSERT_NE(grid, nullptr);
    const double today = ShownDay();
    for (const KeyCase& k : all) {
        grid->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), grid) << k.name << ": the focus in " << FocusName();
        ExpectActsOnce(k, today, "the status grid");
    }
}

// The keys the time panel leaves are the grid's own, in the Symmetry window's status grid and in
// the events list alike: Right and Left move the grid's current cell along its row, and the day
// stays.
TEST_F(KeyRoutesTest, TheGridsThatHandTheDayKeysOnKeepTheKeysThePanelLeaves) {
    const struct {
        const char* what;
        const char* item;
        const char* window;
        const char* grid;
    } grids[] = {{"the status grid", "SymCal", "Symmetry", "SymStatusGrid"},
                 {"the events list", "ShowEvents", "Events", "EventsGrid"}};
    Start(QSize(1280, 800));
    for (const auto& g : grids) {
        Open(g.item);
        Activate(g.window);
        auto* grid = testing::FindWidget<QTableWidget>(g.grid);
        ASSERT_NE(grid, nullptr) << g.what;
        ASSERT_GE(grid->rowCount(), 1) << g.what;
        ASSERT_GE(grid->columnCount(), 2) << g.what;
        grid->setCurrentCell(0, 0);
        grid->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), grid) << g.what << ": the focus in " << FocusName();
        const double day = ShownDay();
        Key(Qt::Key_Right);
        EXPECT_EQ(grid->currentColumn(), 1) << g.what << ", Right";
        Key(Qt::Key_Left);
        EXPECT_EQ(grid->currentColumn(), 0) << g.what << ", Left";
        EXPECT_EQ(grid->currentRow(), 0) << g.what;
        EXPECT_EQ(ShownDay(), day) << g.what;
    }
}

}  // namespace
}  // namespace orv
