// The day-number box takes a day the user typed, on leaving the box or on Return; the text the
// program itself put there is never taken back as a typed day. A refresh pumps events after it
// moved the moment and before it shows it, so at that pump the box still shows the day before
// (or, early in a start, nothing or day 0): a menu opened or a window clicked there must leave
// the moment where the program put it.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/preferences_store.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

QLineEdit* Box() { return Windows().timeAstro->fixedDayNum(); }

// The ways the box loses the user's attention while the program is busy, each as the window
// system delivers it.
struct Leave {
    const char* what;
    std::function<void()> deliver;
};

void GiveBoxFocus() {
    QApplication::setActiveWindow(Windows().mdi);
    if (QApplication::focusWidget() != Box()) Box()->setFocus(Qt::OtherFocusReason);
}

// The File menu opened (Alt+F) and closed again: the box loses the focus to the popup.
void OpenFileMenu() {
    GiveBoxFocus();
    QMenu* file = Windows().mdi->menu("FileMenu");
    file->popup(Windows().mdi->mapToGlobal(QPoint(4, 4)));
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(Box(), &out);
    file->hide();
}

// A click on another control: the focus moves there for real.
void FocusElsewhere() {
    GiveBoxFocus();
    Windows().timeAstro->findChild<QPushButton*>("JD_MJD_Toggle")->setFocus(Qt::MouseFocusReason);
    Box()->setFocus(Qt::OtherFocusReason);
}

// Return typed into the box.
void PressReturn() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(Box(), &press);
}

const Leave kLeaves[] = {
    {"the File menu opened", OpenFileMenu},
    {"another control clicked", FocusElsewhere},
    {"Return pressed", PressReturn},
};

class DayNumberBoxTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 3, 1);
        panel_ = Windows().timeAstro;
        GiveBoxFocus();
        platform_->beeps = 0;
    }
    void TearDown() override {
        platform_->atPump = nullptr;
        StartedUiTest::TearDown();
    }
    // Types Text into the box as the user does: everything selected, then the keys.
    static void TypeIntoBox(const QString& text) {
        GiveBoxFocus();
        Box()->selectAll();
        QTest::keyClicks(Box(), text);
    }
    TimeAstro* panel_ = nullptr;
};

// A step of the moment, and a focus change delivered at the pump of the step's refresh: the
// step holds, and the box shows the day the step reached.
TEST_F(DayNumberBoxTest, ALeaveDuringAStepsRefreshKeepsTheStep) {
    struct Step {
        const char* what;
        double days;
        std::function<void()> take;
    };
    const Step steps[] = {
        {"Up", 1, [] { QTest::keyClick(Box(), Qt::Key_Up); }},
        {"Page Down", -7, [] { QTest::keyClick(Box(), Qt::Key_PageDown); }},
        {"keypad +", 1, [] { QTest::keyClick(Box(), Qt::Key_Plus, Qt::KeypadModifier); }},
        {"a jump by the panel's button", -1, [] { Windows().timeAstro->DayDown_Click(); }},
    };
    for (const Leave& leave : kLeaves) {
        for (const Step& step : steps) {
            GiveBoxFocus();
            const double start = CurrentMoment;
            int delivered = 0;
            platform_->atPump = [&] {
                if (delivered++ == 0) leave.deliver();
            };
            step.take();
            platform_->atPump = nullptr;
            const std::string what = std::string(step.what) + ", " + leave.what;
            EXPECT_GE(delivered, 1) << what;
            EXPECT_EQ(CurrentMoment, start + step.days) << what;
            EXPECT_EQ(Box()->text().toStdString(), DayNumberText(CurrentMoment)) << what;
            EXPECT_EQ(platform_->beeps, 0) << what;
        }
    }
}

// A day the user typed and the program already took is not taken again when a later step's
// refresh pumps: the step holds.
TEST_F(DayNumberBoxTest, ATakenEntryIsNotTakenAgainByALaterLeave) {
    for (const Leave& leave : kLeaves) {
        // Typed the day already shown: taken, nothing to refresh.
        TypeIntoBox(QString::fromStdString(DayNumberText(CurrentMoment)));
        PressReturn();
        const double start = CurrentMoment;
        int delivered = 0;
        platform_->atPump = [&] {
            if (delivered++ == 0) leave.deliver();
        };
        QTest::keyClick(Box(), Qt::Key_Up);
        platform_->atPump = nullptr;
        EXPECT_EQ(CurrentMoment, start + 1) << leave.what;
        EXPECT_EQ(platform_->beeps, 0) << leave.what;
    }
}

// Only what the user typed or pasted is taken when the box is left, however it is left and
// whether the program is idle or busy refreshing a step (the entry then arrives at the refresh's
// pump): a number moves the moment there, a text that is not a number is refused with a beep,
// and the box left as the program filled it changes nothing. The box ends showing the moment.
TEST_F(DayNumberBoxTest, OnlyWhatTheUserTypedIsTakenWhenTheBoxIsLeft) {
    // Retyped: the user types again the day the box shows; while a step refreshes, that is still
    // the day the step left, and the user's choice.
    enum class Outcome { Unchanged, Taken, Retyped, Refused };
    struct Entry {
        const char* text;  // nullptr: nothing typed, the box as the program filled it (or retyped)
        bool pasted;       // pasted rather than typed key by key (blanks and dashes come that way:
                           // the space bar steps the day)
        Outcome outcome;
        double moment;     // when taken
    };
    const Entry entries[] = {
        {nullptr, false, Outcome::Unchanged, 0},
        {nullptr, false, Outcome::Retyped, 0},
        {"739000.5", false, Outcome::Taken, 739000.5},
        {"-5.25", false, Outcome::Taken, -5.25},
        {"  -5.25 ", true, Outcome::Taken, -5.25},
        {"\xe2\x80\x94" "12", true, Outcome::Taken, -12},  // an em dash, as a copied text writes minus
        {"1e3", false, Outcome::Taken, 1000},
        {"12x", false, Outcome::Refused, 0},
        {"", true, Outcome::Refused, 0},
        {"0x10", false, Outcome::Refused, 0},
        {"nan", false, Outcome::Refused, 0},
    };
    const auto put = [](const Entry& e) {
        if (e.outcome == Outcome::Retyped) return TypeIntoBox(Box()->text());
        if (!e.text) return;
        if (!e.pasted) return TypeIntoBox(QString::fromUtf8(e.text));
        GiveBoxFocus();
        Box()->selectAll();
        Box()->insert(QString::fromUtf8(e.text));
    };
    for (const bool busy : {false, true}) {
        for (const Leave& leave : kLeaves) {
            for (const Entry& e : entries) {
                const QString entry = e.text                         ? "'" + QString::fromUtf8(e.text) + "'"
                                      : e.outcome == Outcome::Retyped ? QString("the shown day retyped")
                                                                      : QString("nothing typed");
                const std::string what = QString("%1, %2, %3")
                                             .arg(busy ? "during a step's refresh" : "idle", entry, leave.what)
                                             .toStdString();
                Show(GregorianToFixed(2024, 3, 1));
                GiveBoxFocus();
                platform_->beeps = 0;
                const double start = CurrentMoment;
                if (busy) {
                    int delivered = 0;
                    platform_->atPump = [&] {
                        if (delivered++ > 0) return;
                        put(e);
                        leave.deliver();
                    };
                    QTest::keyClick(Box(), Qt::Key_Up);
                    platform_->atPump = nullptr;
                    ASSERT_GE(delivered, 1) << what;
                } else {
                    put(e);
                    leave.deliver();
                }
                const double unchanged = busy ? start + 1 : start;
                const double expected = e.outcome == Outcome::Taken     ? e.moment
                                        : e.outcome == Outcome::Retyped ? start
                                                                        : unchanged;
                EXPECT_EQ(CurrentMoment, expected) << what;
                EXPECT_EQ(platform_->beeps, e.outcome == Outcome::Refused ? 1 : 0) << what;
                EXPECT_EQ(Box()->text().toStdString(), DayNumberText(CurrentMoment)) << what;
                EXPECT_FALSE(Box()->isModified()) << what;
            }
        }
    }
}

// The box left while the program is idle, by a menu opened or another control clicked: the typed
// day is taken and shown at once, and the refresh runs once Qt has moved the focus, not inside the
// focus change, where its pumps would run repaints and the user's waiting keys in the middle of it.
TEST_F(DayNumberBoxTest, TheRefreshOfADayTakenAtALeaveRunsAfterTheFocusChange) {
    for (const Leave& leave : {kLeaves[0], kLeaves[1]}) {
        Show(GregorianToFixed(2024, 3, 1));
        TypeIntoBox("739000");
        int pumps = 0;
        platform_->atPump = [&] { ++pumps; };
        leave.deliver();
        EXPECT_EQ(CurrentMoment, 739000) << leave.what;
        EXPECT_EQ(Box()->text().toStdString(), DayNumberText(739000)) << leave.what;
        EXPECT_EQ(pumps, 0) << leave.what << ": the refresh ran inside the focus change";
        QCoreApplication::processEvents();
        EXPECT_GE(pumps, 1) << leave.what << ": no refresh followed";
        platform_->atPump = nullptr;
        EXPECT_EQ(CurrentMoment, 739000) << leave.what;
    }
}

// The start, with a stored moment: the File menu opened at every pump of the start (Alt+F typed
// as the program comes up) leaves the stored day shown, never day 0.
class DayNumberBoxStartTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform_->clock = {2024, 3, 1, 13, 30, 0, 0};
    }
    void TearDown() override {
        platform_->atPump = nullptr;
        UiTest::TearDown();
    }
};

TEST_F(DayNumberBoxStartTest, ALeaveDuringTheStartKeepsTheStoredDay) {
    const double stored = GregorianToFixed(2019, 7, 4) + 0.75;
    {
        Application app;
        app.Start();
        CurrentMoment = stored;
        Windows().timeAstro->UpdateStatus();
        // Not "always start with today": the stored moment is the one the next start shows.
        if (QAction* today = Windows().mdi->Item("AlwaysToday"); today && today->isChecked()) today->trigger();
        Windows().mdi->MenuExit_Click();
    }
    ASSERT_EQ(platform_->settings["Orvendal"]["TimeAstro"]["Chk"], "False");
    ASSERT_EQ(platform_->settings["Orvendal"]["Item"]["RD"], NumberSettingText(stored));

    for (const Leave& leave : kLeaves) {
        ResetSharedState();
        platform_->beeps = 0;
        int delivered = 0;
        platform_->atPump = [&] {
            OrvendalMDI* mdi = Windows().mdi;
            if (!mdi || !mdi->isVisible() || !Windows().timeAstro) return;
            ++delivered;
            leave.deliver();
        };
        Application app;
        app.Start();
        platform_->atPump = nullptr;
        EXPECT_GE(delivered, 1) << leave.what;
        EXPECT_EQ(CurrentMoment, stored) << leave.what;
        EXPECT_EQ(Box()->text().toStdString(), DayNumberText(stored)) << leave.what;
        EXPECT_EQ(platform_->beeps, 0) << leave.what;
        Windows().mdi->MenuExit_Click();
        EXPECT_EQ(platform_->settings["Orvendal"]["Item"]["RD"], NumberSettingText(stored)) << leave.what;
    }
}

}  // namespace
}  // namespace orv
