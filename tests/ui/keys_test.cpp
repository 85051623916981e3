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

}  // namespace
}  // namespace orv
