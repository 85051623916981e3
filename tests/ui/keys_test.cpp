// Keys typed while the day-number box has the focus (it always has it): the main window's menu
// shortcuts win over the box's own editing keys, the keypad's + and - step without typing, and
// every key steps exactly once, even when it arrives while the previous key's refresh runs.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "shell/application.h"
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

}  // namespace
}  // namespace orv
