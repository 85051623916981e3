// Keys typed while the day-number box has the focus: the main window's menu shortcuts win over the
// box's own editing keys (and over every other box's, in every window), the keypad's + and - step
// without typing, and every key steps exactly once, even when it arrives while the previous key's
// refresh runs. At a start the arrow keys step the day whichever window the last session left on
// top: no box of that window has the focus the user did not give it.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "sessions_support.h"
#include "shell/application.h"
#include "shell/frame_placement.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

class KeysTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 3, 1);
        panel_ = Windows().timeAstro;
        QApplication::setActiveWindow(mdi_);
        box_ = panel_->fixedDayNum();
        box_->setFocus();
        platform_->messages.clear();
    }
    TimeAstro* panel_ = nullptr;
    QLineEdit* box_ = nullptr;
};

TEST_F(KeysTest, MenuShortcutsWinOverTheDayNumberBox) {
    // A jump and a colour change first, so that Again and the colour undo are enabled.
    mdi_->Item("JumpAgain")->setEnabled(true);
    mdi_->Item("UndoLastColorChange")->setEnabled(true);
    struct Case {
        Qt::Key key;
        const char* item;
    };
    for (const Case& c : {Case{Qt::Key_U, "SetUserLoc"}, Case{Qt::Key_A, "JumpAgain"},
                          Case{Qt::Key_E, "ShowEvents"}, Case{Qt::Key_Z, "UndoLastColorChange"}}) {
        QAction* item = mdi_->Item(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        int fired = 0;
        const auto connection = QObject::connect(item, &QAction::triggered, [&fired] { ++fired; });
        box_->setFocus();
        box_->setText("12345");
        box_->setCursorPosition(5);
        const QString before = box_->text();
        QTest::keyClick(box_, c.key, Qt::ControlModifier);
        QObject::disconnect(connection);
        EXPECT_EQ(fired, 1) << c.item;
        EXPECT_EQ(box_->text(), before) << c.item;  // neither cleared, selected away nor undone
        platform_->messages.clear();
    }
}

TEST_F(KeysTest, KeypadPlusAndMinusStepWithoutTyping) {
    const double start = CurrentMoment;
    QTest::keyClick(box_, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(CurrentMoment, start + 1);
    QTest::keyClick(box_, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(box_, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(CurrentMoment, start - 1);
    EXPECT_FALSE(box_->text().contains('+'));
    EXPECT_FALSE(box_->text().endsWith('-'));
}

TEST_F(KeysTest, EveryPressStepsOnceEvenWhenItArrivesDuringARefresh) {
    const double start = CurrentMoment;
    for (int i = 0; i < 20; ++i) QTest::keyClick(box_, Qt::Key_Up);
    EXPECT_EQ(CurrentMoment, start + 20);

    // Held down: each press arrives while the previous press's refresh pumps events.
    int nested = 0;
    panel_->onPassPump = [&] {
        if (nested < 10) {
            ++nested;
            QTest::keyClick(box_, Qt::Key_Down);
        }
    };
    QTest::keyClick(box_, Qt::Key_Down);
    panel_->onPassPump = nullptr;
    EXPECT_EQ(nested, 10);
    EXPECT_EQ(CurrentMoment, start + 20 - 11);
}

TEST_F(KeysTest, AKeyThatArrivesDuringAnotherKeysRefreshMovesItsOwnStep) {
    // The outer key is pressed once; the nested key arrives `times` times from inside the outer
    // key's refresh, as keys held down or typed fast do. Each moves exactly its own step.
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key pageUp{Qt::Key_PageUp, Qt::NoModifier}, pageDown{Qt::Key_PageDown, Qt::NoModifier},
        up{Qt::Key_Up, Qt::NoModifier}, down{Qt::Key_Down, Qt::NoModifier}, space{Qt::Key_Space, Qt::NoModifier},
        backSpace{Qt::Key_Space, Qt::ShiftModifier}, plus{Qt::Key_Plus, Qt::KeypadModifier},
        minus{Qt::Key_Minus, Qt::KeypadModifier};
    struct Case {
        const char* what;
        int step;  // Step-menu item: 1 Days, 2 Weeks
        Key outer;
        Key nested;
        int times;
        double days;  // the whole move
    };
    const Case cases[] = {
        {"PageUp in PageUp, Days", 1, pageUp, pageUp, 49, 7 * 50},
        {"PageDown in PageDown, Days", 1, pageDown, pageDown, 3, -7 * 4},
        {"Up in PageUp, Days", 1, pageUp, up, 2, 7 + 2},
        {"keypad + then Up, Weeks", 2, plus, up, 1, 1 + 7},
        {"keypad - then Down, Weeks", 2, minus, down, 1, -1 - 7},
        {"Space then Up, Weeks", 2, space, up, 3, 1 + 21},
        {"Shift+Space then PageUp, Weeks", 2, backSpace, pageUp, 1, -1 + 28},
        {"PageUp then Space, Days", 1, pageUp, space, 2, 7 + 2},
        {"PageUp then keypad -, Weeks", 2, pageUp, minus, 2, 28 - 2},
    };
    for (const Case& c : cases) {
        mdi_->StepMenu_Click(c.step);
        const double stepSize = StepSize;
        const double start = CurrentMoment;
        int nested = 0;
        panel_->onPassPump = [&] {
            if (nested < c.times) {
                ++nested;
                QTest::keyClick(box_, c.nested.key, c.nested.modifiers);
            }
        };
        QTest::keyClick(box_, c.outer.key, c.outer.modifiers);
        panel_->onPassPump = nullptr;
        EXPECT_EQ(nested, c.times) << c.what;
        EXPECT_EQ(CurrentMoment - start, c.days) << c.what;
        EXPECT_EQ(StepSize, stepSize) << c.what;
    }
}

TEST_F(KeysTest, AStepChosenDuringAPageUpsRefreshHolds) {
    mdi_->StepMenu_Click(1);
    const double start = CurrentMoment;
    bool chosen = false;
    panel_->onPassPump = [&] {
        if (!chosen) {
            chosen = true;
            mdi_->StepMenu_Click(2);  // F2, Weeks, while Page Up's 7-day move refreshes
        }
    };
    QTest::keyClick(box_, Qt::Key_PageUp);
    panel_->onPassPump = nullptr;
    EXPECT_EQ(CurrentMoment, start + 7);
    EXPECT_EQ(StepSize, 7);
    EXPECT_EQ(StepIndex, 2);
    EXPECT_TRUE(mdi_->StepMenuItem(2)->isChecked());
    EXPECT_FALSE(mdi_->StepMenuItem(1)->isChecked());
    QTest::keyClick(box_, Qt::Key_Up);
    EXPECT_EQ(CurrentMoment, start + 14);
}

// Every box of every window: a Ctrl key that is a menu shortcut runs its menu item, and no box
// answers it with a message of its own.
TEST_F(KeysTest, MenuShortcutsWinOverEveryBoxOfEveryWindow) {
    for (const char* item : {"CalendarMonth", "SetUserLoc"}) mdi_->ClickWindowItem(item);
    mdi_->Item("JumpAgain")->setEnabled(true);
    mdi_->Item("UndoLastColorChange")->setEnabled(true);
    QApplication::processEvents();
    const char* boxes[] = {"FixedDayNum", "UDLnum",    "LocName",  "LatDeg",     "LongSec",
                           "LatHemi",     "TimeZone", "Calendars", "ThisYear", "EventsGrid", "SymStatusGrid"};
    struct Shortcut {
        Qt::Key key;
        const char* item;
    };
    const Shortcut shortcuts[] = {{Qt::Key_E, "ShowEvents"}, {Qt::Key_A, "JumpAgain"}, {Qt::Key_Z, "UndoLastColorChange"},
                                  {Qt::Key_H, "HebrewCal"}};
    for (const char* name : boxes) {
        auto* box = testing::FindWidget<QWidget>(name);
        ASSERT_NE(box, nullptr) << name;
        for (const Shortcut& s : shortcuts) {
            // The events list stays open, so that its grid can take the focus.
            if (!mdi_->WindowItemChecked("ShowEvents")) mdi_->ClickWindowItem("ShowEvents");
            QApplication::processEvents();
            QAction* item = mdi_->Item(s.item);
            int fired = 0;
            const auto connection = QObject::connect(item, &QAction::triggered, [&fired] { ++fired; });
            box->setFocus();
            ASSERT_TRUE(box->hasFocus()) << name;
            platform_->messages.clear();
            QTest::keyClick(box, s.key, Qt::ControlModifier);
            QApplication::processEvents();
            QObject::disconnect(connection);
            EXPECT_EQ(fired, 1) << name << ", " << s.item;
            EXPECT_TRUE(platform_->messages.empty())
                << name << ", " << s.item << ": " << (platform_->messages.empty() ? "" : platform_->messages[0].text);
        }
    }
}

// The last session left a window on top; the next start's first Down steps the day back (as the
// day-number box would), the window stays on top and no box of it changes. The month grid on top
// has the focus in the displayed day's cell, whose Down is the next day (the Down layout).
class StartKeysTest : public testing::SessionsFixture {
protected:
    void Quit() {
        mdi_->MenuExit_Click();
        app_.reset();
    }
    void Press(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(mdi_), key);
        QApplication::processEvents();
    }
};

TEST_F(StartKeysTest, AtAStartTheArrowKeysStepTheDayWhicheverWindowIsOnTop) {
    struct Case {
        const char* window;
        const char* item;  // its Window-menu item; none for the time panel
    };
    for (const Case& c : {Case{"Monthly", "CalendarMonth"}, Case{"User", "SetUserLoc"}, Case{"Events", "ShowEvents"},
                          Case{"Gregorian", "GregCal"}, Case{"Symmetry", "SymCal"}, Case{"TimeAstro", nullptr}}) {
        platform_->settings.clear();
        Start(QSize(1280, 800));
        if (c.item && !mdi_->WindowItemChecked(c.item)) mdi_->ClickWindowItem(c.item);
        if (!mdi_->WindowItemChecked("CalendarMonth")) mdi_->ClickWindowItem("CalendarMonth");
        mdi_->area()->setActiveSubWindow(Frame(c.window));
        QApplication::processEvents();
        ASSERT_EQ(mdi_->placement().Active(), c.window);
        Quit();

        Start(QSize(1280, 800));
        ASSERT_EQ(mdi_->placement().Active(), c.window);
        auto* calendars = testing::FindWidget<QComboBox>("Calendars");
        auto* udl = testing::FindWidget<QLineEdit>("UDLnum");
        const int calendar = calendars->currentIndex();
        const QString locale = udl->text();
        const double start = CurrentMoment;
        const int down = std::string(c.window) == "Monthly" ? 1 : -1;
        Press(Qt::Key_Down);
        EXPECT_EQ(CurrentMoment, start + down) << c.window << " on top; the focus in "
                                               << (QApplication::focusWidget()
                                                       ? QApplication::focusWidget()->objectName().toStdString()
                                                       : std::string("nothing"));
        Press(Qt::Key_Up);
        Press(Qt::Key_Up);
        EXPECT_EQ(CurrentMoment, start - down) << c.window;
        EXPECT_EQ(calendars->currentIndex(), calendar) << c.window;
        EXPECT_EQ(udl->text(), locale) << c.window;
        EXPECT_EQ(mdi_->placement().Active(), c.window);
        Quit();
        EXPECT_EQ(platform_->settings["Orvendal"]["Item"]["MC"], std::to_string(calendar)) << c.window;
    }
}

}  // namespace
}  // namespace orv
