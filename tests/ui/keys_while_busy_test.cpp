// Keys typed while the program is busy: the window system holds them until a pump lets them
// through. A pump that repaints lets none through, so they arrive after the handler that pumped,
// in their order, and do what they do when typed slowly; nothing runs in the middle of Qt's own
// work (a focus change, a menu opening), and nothing crashes.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Where the window system delivers a key: the open menu, else the focus.
QWidget* KeyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return Windows().mdi;
}

void Deliver(const Key& k) { QTest::keyClick(KeyTarget(), k.key, k.modifiers); }

// The keys the user typed that the program has not taken yet, as the window system holds them.
class PendingKeys {
public:
    explicit PendingKeys(ScriptedPlatform& platform) : platform_(platform) {
        platform_.atPump = [this] { AtPump(); };
    }
    ~PendingKeys() { platform_.atPump = nullptr; }
    PendingKeys(const PendingKeys&) = delete;
    PendingKeys& operator=(const PendingKeys&) = delete;

    void Type(std::initializer_list<Key> keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
    bool empty() const { return keys_.empty(); }
    int pumps() const { return pumps_; }
    // Called before each key is delivered.
    std::function<void()> beforeKey;

    // The program is idle again: the keys arrive one by one, each once the program has done
    // what the one before asked (its queued work included).
    void ArriveWhileIdle() {
        QCoreApplication::processEvents();
        while (!keys_.empty()) DeliverNext();
        QCoreApplication::processEvents();
    }

private:
    void AtPump() {
        ++pumps_;
        // A pump that only repaints leaves the keys where they are; one for a Cancel lets the
        // window above all others have them.
        if (platform_.lastPump != Platform::Pump::Cancel) return;
        if (!QApplication::activeModalWidget()) return;
        while (!keys_.empty()) DeliverNext();
    }
    void DeliverNext() {
        const Key k = keys_.front();
        keys_.pop_front();
        if (beforeKey) beforeKey();
        Deliver(k);
        QCoreApplication::processEvents();
    }

    ScriptedPlatform& platform_;
    std::deque<Key> keys_;
    int pumps_ = 0;
};

QLineEdit* Box() { return Windows().timeAstro->fixedDayNum(); }

void GiveBoxFocus() {
    QApplication::setActiveWindow(Windows().mdi);
    Box()->setFocus(Qt::OtherFocusReason);
}

class KeysWhileBusyTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 3, 1);
        GiveBoxFocus();
    }
    void TearDown() override {
        QWidget* popup = nullptr;
        while ((popup = QApplication::activePopupWidget())) popup->close();
        platform_->atPump = nullptr;
        StartedUiTest::TearDown();
    }
    // The menu bar's top-level menus, left to right.
    std::vector<QMenu*> TopMenus() const {
        std::vector<QMenu*> menus;
        for (QAction* a : mdi_->menuBar()->actions())
            if (a->menu() && a->isVisible()) menus.push_back(a->menu());
        return menus;
    }
};

// A day typed into the box, then at once Alt+L and the arrows and Escapes that walk the menu bar:
// the keys arrive while the program takes the typed day. The day is taken, the keys walk the menus
// as they do typed slowly, in their order, the Escapes close the menu and leave the menu bar, and
// the focus is back in the box.
TEST_F(KeysWhileBusyTest, ADayTypedThenTheMenuBarWalkedAtOnce) {
    const std::initializer_list<Key> walk = {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Left},
                                             {Qt::Key_Right}, {Qt::Key_Left},  {Qt::Key_Escape}, {Qt::Key_Escape}};
    const double start = CurrentMoment;
    const auto typeDay = [&] {
        Show(start);
        GiveBoxFocus();
        Box()->selectAll();
        QTest::keyClicks(Box(), "5");
    };
    // The open menu as each key arrives.
    const auto walkSlowly = [&] {
        // Typed slowly: each key once the program has done what the one before asked.
        std::vector<QWidget*> open;
        typeDay();
        Deliver({Qt::Key_L, Qt::AltModifier});
        QCoreApplication::processEvents();
        for (const Key& k : walk) {
            open.push_back(QApplication::activePopupWidget());
            Deliver(k);
            QCoreApplication::processEvents();
        }
        return open;
    };
    // A menu remembers the item last chosen in it: the walk that counts is one made before.
    walkSlowly();
    const std::vector<QWidget*> slow = walkSlowly();
    ASSERT_EQ(slow.front(), mdi_->menu("LocaleMenu"));
    ASSERT_EQ(QApplication::focusWidget(), Box());

    // Typed at once: the walk waits in the window system's queue while Alt+L is handled.
    std::vector<QWidget*> fast;
    typeDay();
    PendingKeys pending(*platform_);
    pending.beforeKey = [&] { fast.push_back(QApplication::activePopupWidget()); };
    pending.Type(walk);
    Deliver({Qt::Key_L, Qt::AltModifier});
    pending.ArriveWhileIdle();

    EXPECT_EQ(fast, slow);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(CurrentMoment, 5);
    EXPECT_EQ(Box()->text().toStdString(), DayNumberText(5));
    EXPECT_EQ(QApplication::focusWidget(), Box());
}

// A window opened by its shortcut from the month grid, whatever had the focus there (a day cell,
// the Layout button): the window comes on top, takes the focus, and Down steps the day back.
TEST_F(KeysWhileBusyTest, AWindowOpenedFromTheMonthGridTakesTheFocus) {
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    ASSERT_NE(grid, nullptr);
    struct Opened {
        const char* item;
        Qt::Key key;
        RefreshedWindow* WindowRegistry::*window;
    };
    const Opened opened[] = {{"PersianCal", Qt::Key_P, &WindowRegistry::persian},
                             {"JulianCal", Qt::Key_J, &WindowRegistry::julian},
                             {"OrientCal", Qt::Key_O, &WindowRegistry::chinese}};
    struct From {
        const char* what;
        std::function<QWidget*()> choose;  // the control the user last clicked in the grid
    };
    const From froms[] = {
        {"a day cell",
         [&] {
             testing::SendMouse(grid->day(MonthlyActiveCell), QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton,
                                Qt::LeftButton);
             return static_cast<QWidget*>(grid->day(MonthlyActiveCell));
         }},
        {"the Layout button",
         [&] {
             auto* layout = grid->findChild<QPushButton*>("Layout");
             layout->setFocus(Qt::MouseFocusReason);
             return static_cast<QWidget*>(layout);
         }},
    };
    for (const From& from : froms) {
        for (const Opened& o : opened) {
            const std::string what = std::string(o.item) + " from " + from.what;
            Show(GregorianToFixed(2024, 3, 1) + 0.5);
            if (mdi_->WindowItemChecked(o.item)) mdi_->ClickWindowItem(o.item);
            if (!mdi_->WindowItemChecked("CalendarMonth")) mdi_->ClickWindowItem("CalendarMonth");
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(mdi_);
            auto* monthFrame = qobject_cast<QMdiSubWindow*>(grid->parentWidget());
            mdi_->area()->setActiveSubWindow(monthFrame);
            QWidget* chosen = from.choose();
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), chosen) << what;

            Deliver({o.key, Qt::ControlModifier});
            QCoreApplication::processEvents();
            ASSERT_TRUE(mdi_->WindowItemChecked(o.item)) << what;
            auto* window = dynamic_cast<QWidget*>(Windows().*(o.window));
            ASSERT_NE(window, nullptr) << what;
            auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
            EXPECT_EQ(mdi_->area()->activeSubWindow(), frame) << what;
            EXPECT_EQ(mdi_->area()->subWindowList(QMdiArea::StackingOrder).last(), frame) << what;
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && (focus == window || window->isAncestorOf(focus))) << what;

            const double before = CurrentMoment;
            Deliver({Qt::Key_Down});
            QCoreApplication::processEvents();
            EXPECT_EQ(CurrentMoment, Floor(before) - 1) << what;  // the start of the day before
        }
    }
}

}  // namespace
}  // namespace orv
