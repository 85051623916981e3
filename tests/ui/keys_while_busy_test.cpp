// Keys typed while the program is busy: the window system holds them until a pump lets them
// through. A pump that repaints lets none through, so they arrive after the handler that pumped,
// in their order, and do what they do when typed slowly; nothing runs in the middle of Qt's own
// work (a focus change, a menu opening), and nothing crashes.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>  // a key put where the window system puts the keys typed

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "platform/qt/qt_platform.h"
#include "platform/testing/scoped_seams.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "support/scratch_folder.h"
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
    size_t waiting() const { return keys_.size(); }
    int pumps() const { return pumps_; }
    // Called before and after each key is delivered (the key no longer waiting).
    std::function<void()> beforeKey, afterKey;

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
        // window above all others have them; the program idle takes them all.
        const Platform::Pump pump = platform_.lastPump;
        if (pump == Platform::Pump::Repaint) return;
        if (pump == Platform::Pump::Cancel && !QApplication::activeModalWidget()) return;
        while (!keys_.empty()) DeliverNext();
    }
    void DeliverNext() {
        const Key k = keys_.front();
        keys_.pop_front();
        if (beforeKey) beforeKey();
        Deliver(k);
        QCoreApplication::processEvents();
        if (afterKey) afterKey();
    }

    ScriptedPlatform& platform_;
    std::deque<Key> keys_;
    int pumps_ = 0;
};

QLineEdit* Box() { return Windows().timeAstro->fixedDayNum(); }
OrvendalMDI* mdi() { return Windows().mdi; }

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

// Keys typed while a handler pumps events, for each pump a refresh or a focus change reaches:
// the keys (a menu's Alt key, its arrows and Escapes, the day keys) wait until the handler is
// done, then do in their order what they do typed slowly; the handler's own work is not changed
// by them.
TEST_F(KeysWhileBusyTest, KeysTypedDuringAPumpWaitForTheHandlerAndKeepTheirOrder) {
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    ASSERT_NE(grid, nullptr);
    const auto focusCell = [grid] {
        if (!mdi()->WindowItemChecked("CalendarMonth")) mdi()->ClickWindowItem("CalendarMonth");
        QApplication::setActiveWindow(mdi());
        mdi()->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(grid->parentWidget()));
        grid->SetFocusOnActiveCell();
    };
    struct Case {
        const char* what;
        double start;
        std::function<void()> prepare;  // where the focus is, what was typed before
        std::function<void()> handler;  // what makes the program busy
    };
    const double march = GregorianToFixed(2024, 3, 1) + 0.5;
    const Case cases[] = {
        {"Up in the day-number box: the step's refresh", march, GiveBoxFocus, [] { Deliver({Qt::Key_Up}); }},
        {"a day typed and the box left by Tab: the refresh of the typed day", march,
         [] {
             GiveBoxFocus();
             Box()->selectAll();
             QTest::keyClicks(Box(), "739000");
         },
         [] { Deliver({Qt::Key_Tab}); }},
        {"Page Down in the grid's December: the year's change and the refresh", GregorianToFixed(2024, 12, 10) + 0.5,
         focusCell, [] { Deliver({Qt::Key_PageDown}); }},
        {"a click on the Sun's longitude: the copy after the focus moved", march, focusCell,
         [] { testing::Click(testing::FindWidget<QLabel>("SunLong")); }},
    };
    const std::initializer_list<Key> typed = {{Qt::Key_F, Qt::AltModifier}, {Qt::Key_Down}, {Qt::Key_Escape},
                                              {Qt::Key_Escape}, {Qt::Key_Up}, {Qt::Key_Down}, {Qt::Key_Down}};
    struct Run {
        double afterHandler = 0;
        std::vector<double> moments;  // after each key
        QWidget* focus = nullptr;
    };
    for (const Case& c : cases) {
        const auto begin = [&] {
            Show(c.start);
            c.prepare();
            QCoreApplication::processEvents();
        };
        // Typed slowly.
        Run slow;
        begin();
        c.handler();
        QCoreApplication::processEvents();
        slow.afterHandler = CurrentMoment;
        for (const Key& k : typed) {
            Deliver(k);
            QCoreApplication::processEvents();
            slow.moments.push_back(CurrentMoment);
        }
        slow.focus = QApplication::focusWidget();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << c.what;

        // Typed while the handler works: they wait in the window system's queue.
        Run fast;
        begin();
        {
            PendingKeys pending(*platform_);
            pending.Type(typed);
            bool handled = false;
            pending.beforeKey = [&] {
                if (!std::exchange(handled, true)) fast.afterHandler = CurrentMoment;
            };
            pending.afterKey = [&] { fast.moments.push_back(CurrentMoment); };
            c.handler();
            EXPECT_EQ(pending.waiting(), typed.size()) << c.what << ": the keys ran inside the handler";
            pending.ArriveWhileIdle();
            EXPECT_GE(pending.pumps(), 1) << c.what;
        }
        fast.focus = QApplication::focusWidget();
        EXPECT_EQ(fast.afterHandler, slow.afterHandler) << c.what;
        EXPECT_EQ(fast.moments, slow.moments) << c.what;
        EXPECT_EQ(fast.focus, slow.focus) << c.what;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.what;
    }
}

// A window opened by its shortcut right after a click in the month grid (on a day cell, on the
// Layout button, both leaving the focus in the highlighted cell), the keys typed while the click
// is still being handled: the window comes on top, takes the focus, and Down steps the day back.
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
    struct Click {
        const char* what;
        std::function<void()> click;
    };
    const Click clicks[] = {
        {"a day cell",
         [grid] {
             testing::SendMouse(grid->day(MonthlyActiveCell), QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton,
                                Qt::LeftButton);
         }},
        {"the Layout button", [grid] { QTest::mouseClick(grid->findChild<QPushButton*>("Layout"), Qt::LeftButton); }},
    };
    for (const Click& click : clicks) {
        for (const Opened& o : opened) {
            const std::string what = std::string(o.item) + " after a click on " + click.what;
            Show(GregorianToFixed(2024, 3, 1) + 0.5);
            if (mdi_->WindowItemChecked(o.item)) mdi_->ClickWindowItem(o.item);
            if (!mdi_->WindowItemChecked("CalendarMonth")) mdi_->ClickWindowItem("CalendarMonth");
            QApplication::setActiveWindow(mdi_);
            auto* monthFrame = qobject_cast<QMdiSubWindow*>(grid->parentWidget());
            mdi_->area()->setActiveSubWindow(monthFrame);
            QCoreApplication::processEvents();
            auto* window = dynamic_cast<QWidget*>(Windows().*(o.window));
            ASSERT_NE(window, nullptr) << what;
            auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());

            PendingKeys pending(*platform_);
            pending.Type({{o.key, Qt::ControlModifier}, {Qt::Key_Down}});
            // Before Down, the last key: the window the shortcut opened.
            QMdiSubWindow* active = nullptr;
            QMdiSubWindow* top = nullptr;
            QWidget* focus = nullptr;
            double before = 0;
            pending.beforeKey = [&] {
                if (pending.waiting() != 0) return;
                active = mdi_->area()->activeSubWindow();
                top = mdi_->area()->subWindowList(QMdiArea::StackingOrder).last();
                focus = QApplication::focusWidget();
                before = CurrentMoment;
            };
            click.click();
            pending.ArriveWhileIdle();
            ASSERT_TRUE(mdi_->WindowItemChecked(o.item)) << what;
            EXPECT_EQ(active, frame) << what;
            EXPECT_EQ(top, frame) << what;
            EXPECT_TRUE(focus && (focus == window || window->isAncestorOf(focus))) << what;
            EXPECT_EQ(CurrentMoment, Floor(before) - 1) << what;  // the start of the day before
        }
    }
}

// Ctrl+Q typed as the start ends: the key waits in the window system's queue, and the program
// ends once the start is over, whether the key came just before the start's About box (aimed at
// the main window, before the box was up), as the box came but read only once the box was up
// (aimed at the main window the box now blocks, where the main window's own shortcut cannot act),
// or once the box had the focus (aimed at the box). The desktop's own platform, so that the pumps
// and the box are the real ones.
class QuitAtTheAboutBoxTest : public testing::UiTest {};

// Has the window system queue the key when the moment comes; should the About box still be
// shown a few passes of its loop after it came, the user answers it.
class TypedAsTheStartEnds : public QObject {
public:
    enum class When { BeforeTheBox, AtTheBoxAtTheMainWindow, AtTheBox };
    explicit TypedAsTheStartEnds(When when) : when_(when) { QCoreApplication::instance()->installEventFilter(this); }
    ~TypedAsTheStartEnds() override { QCoreApplication::instance()->removeEventFilter(this); }
    TypedAsTheStartEnds(const TypedAsTheStartEnds&) = delete;
    TypedAsTheStartEnds& operator=(const TypedAsTheStartEnds&) = delete;
    bool typed = false;
    bool boxAnsweredByHand = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The main window is drawn once, as the start ends, just before the box.
        if (!typed && when_ == When::BeforeTheBox && event->type() == QEvent::Paint && watched == Windows().mdi)
            Type(Windows().mdi->windowHandle());
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() != QEvent::Show || !box || !box->windowTitle().startsWith("About")) return false;
        if (!typed && when_ == When::AtTheBoxAtTheMainWindow) Type(Windows().mdi->windowHandle());
        if (!typed && when_ == When::AtTheBox) Type(box->windowHandle());
        answer_ = [this, shown = QPointer<QMessageBox>(box)] {
            if (!shown || !shown->isVisible()) return;
            if (++passes_ < 4) {
                QMetaObject::invokeMethod(this, answer_, Qt::QueuedConnection);
                return;
            }
            boxAnsweredByHand = true;
            shown->reject();
        };
        QMetaObject::invokeMethod(this, answer_, Qt::QueuedConnection);
        return false;
    }

private:
    // The key arrives at the program's next pass of events that lets input through, as the
    // window system delivers it: to Into, its shortcuts tried first.
    void Type(QWindow* into) {
        if (!into) return;
        typed = true;
        QMetaObject::invokeMethod(this, [window = QPointer<QWindow>(into)] {
            if (window) QTest::keyClick(window.data(), Qt::Key_Q, Qt::ControlModifier);
        }, Qt::QueuedConnection);
    }
    When when_;
    std::function<void()> answer_;
    int passes_ = 0;
};

TEST_F(QuitAtTheAboutBoxTest, CtrlQTypedAsTheStartEndsEndsTheProgram) {
    using When = TypedAsTheStartEnds::When;
    const std::pair<When, const char*> instants[] = {
        {When::BeforeTheBox, "before the box"},
        {When::AtTheBoxAtTheMainWindow, "at the main window under the box"},
        {When::AtTheBox, "at the box"},
    };
    for (const auto& [when, what] : instants) {
        ResetSharedState();
        testing::ScratchFolder folder{"orv_quit_about_"};
        QtPlatform desktop(folder.path().string());
        const testing::ScopedPlatform installed(&desktop);
        TypedAsTheStartEnds typing(when);
        Application app;
        app.Start();
        QCoreApplication::processEvents();
        ASSERT_TRUE(typing.typed) << what;
        ASSERT_NE(Windows().mdi, nullptr) << what;
        EXPECT_FALSE(typing.boxAnsweredByHand) << what;
        EXPECT_TRUE(Windows().mdi->programEnded()) << what;
        EXPECT_TRUE(Quitting) << what;  // the Quit that saves the preferences
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "Orvendal.ini")) << what;
        if (!Windows().mdi->programEnded()) Windows().mdi->QuitWithoutSavePrefs_Click();
    }
}

// The desktop's pump for a report's Cancel: the input reaches the window above all others (the
// progress window) only; a key aimed at a window below it goes nowhere, as under a modal window.
class DesktopPumpTest : public testing::UiTest {};

TEST_F(DesktopPumpTest, ACancelPumpLetsInputReachTheWindowAboveAllOthersOnly) {
    testing::ScratchFolder folder{"orv_cancel_pump_"};
    QtPlatform desktop(folder.path().string());
    QWidget below;
    auto* belowBox = new QLineEdit(&below);
    below.show();
    QDialog above;
    auto* aboveBox = new QLineEdit(&above);
    above.setWindowModality(Qt::ApplicationModal);
    above.show();
    const auto post = [](QWidget* to, Qt::Key key, const QString& text) {
        QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    };
    post(belowBox, Qt::Key_A, "a");
    post(aboveBox, Qt::Key_B, "b");
    desktop.PumpEvents(Platform::Pump::Cancel);
    EXPECT_EQ(aboveBox->text(), "b");
    EXPECT_EQ(belowBox->text(), "");
    // Once the pump is over, nothing is held back any more.
    post(belowBox, Qt::Key_C, "c");
    QCoreApplication::processEvents();
    EXPECT_EQ(belowBox->text(), "c");
}

// A key typed while a handler pumps to repaint: the pump leaves it waiting, untyped; once the
// handler is over it is typed, with nothing further arriving to wake the program (the program's
// loop passes over its queues and finds no other event).
TEST_F(DesktopPumpTest, AKeyHeldByARepaintPumpIsTypedOnceTheProgramIsIdle) {
    testing::ScratchFolder folder{"orv_repaint_pump_"};
    QtPlatform desktop(folder.path().string());
    QWidget window;
    auto* box = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    for (const char* letter : {"a", "b"}) {
        const QString before = box->text();
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window.windowHandle(), QEvent::KeyPress, Qt::Key_A + (letter[0] - 'a'), Qt::NoModifier, letter);
        desktop.PumpEvents(Platform::Pump::Repaint);
        EXPECT_EQ(box->text(), before) << letter << ": typed during the pump";
        // The program idle: a few passes of its loop, with no other event to come.
        for (int pass = 0; pass < 3 && box->text() == before; ++pass) QCoreApplication::processEvents();
        EXPECT_EQ(box->text(), before + letter) << letter << ": still waiting once the program is idle";
    }
}

// Keys typed in the instant a box is answered: the window system read them before it took the
// focus from the box, so they come aimed at the box, now hidden. They reach the window the box
// stood over in their order, as typed there: "n" answers the box, and each key after it does
// what it does at the main window, shortcuts included. The desktop's own platform, so that the
// boxes are the real ones. The keys after the answer come in the same pass of the box's loop as
// the answer, or in a pass after the box's call has returned (the window system hands the keys
// to a window only while it exists).
// Whether the child window Name is shown, as the user sees it.
bool FrameShown(const char* name) {
    for (QMdiSubWindow* frame : Windows().mdi->area()->subWindowList())
        if (frame->widget() && frame->widget()->objectName() == name) return frame->isVisible();
    return false;
}

class AnsweredAndTypedOn : public QObject {
public:
    // At the box of each About call in turn, "n" and then the keys of that box.
    AnsweredAndTypedOn(std::vector<std::vector<Key>> keysAtEachBox, bool afterTheBox)
        : keysAtEachBox_(std::move(keysAtEachBox)), afterTheBox_(afterTheBox) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~AnsweredAndTypedOn() override { QCoreApplication::instance()->removeEventFilter(this); }
    AnsweredAndTypedOn(const AnsweredAndTypedOn&) = delete;
    AnsweredAndTypedOn& operator=(const AnsweredAndTypedOn&) = delete;
    size_t boxes = 0;  // About boxes shown
    double momentAtTheBox = 0;
    bool gregorianAtTheBox = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() != QEvent::Show || !box || !box->windowTitle().startsWith("About")) return false;
        if (boxes == keysAtEachBox_.size()) return false;
        const std::vector<Key> keys = keysAtEachBox_[boxes++];
        momentAtTheBox = CurrentMoment;
        gregorianAtTheBox = FrameShown("Gregorian");
        // Every key is aimed at the box's window.
        QMetaObject::invokeMethod(this, [this, keys, window = QPointer<QWindow>(box->windowHandle())] {
            if (!window) return;
            QTest::keyClick(window.data(), Qt::Key_N);
            const auto typeOn = [window, keys] {
                for (const Key& k : keys)
                    if (window) QTest::keyClick(window.data(), k.key, k.modifiers);
            };
            if (afterTheBox_)
                QMetaObject::invokeMethod(this, typeOn, Qt::QueuedConnection);
            else
                typeOn();
        }, Qt::QueuedConnection);
        return false;
    }

private:
    std::vector<std::vector<Key>> keysAtEachBox_;
    bool afterTheBox_;
};

// A quit that ended the program inside a box's loop asks every loop to end, later ones too (the
// program ends there); the tests after it need loops that run.
void ForgetTheQuit() {
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST_F(QuitAtTheAboutBoxTest, KeysTypedAsTheAboutBoxIsAnsweredReachTheMainWindow) {
    for (const bool upsAfterTheBox : {false, true}) {
        SCOPED_TRACE(upsAfterTheBox ? "the Ups after the box's call" : "the Ups with the answer");
        ResetSharedState();
        testing::ScratchFolder folder{"orv_after_about_"};
        QtPlatform desktop(folder.path().string());
        const testing::ScopedPlatform installed(&desktop);
        AnsweredAndTypedOn typing({{{Qt::Key_Up}, {Qt::Key_Up}, {Qt::Key_Up}}}, upsAfterTheBox);
        Application app;
        app.Start();
        QCoreApplication::processEvents();
        ASSERT_EQ(typing.boxes, 1u);
        ASSERT_NE(Windows().mdi, nullptr);
        EXPECT_FALSE(Windows().mdi->programEnded());
        EXPECT_EQ(CurrentMoment, Floor(typing.momentAtTheBox) + 3);
        if (!Windows().mdi->programEnded()) Windows().mdi->QuitWithoutSavePrefs_Click();
    }
}

// A shortcut typed as a box is answered acts as at the main window: at the start's About box,
// Ctrl+G closes the Gregorian window, Ctrl+U opens the User-Defined Locales dialog and Ctrl+Q ends
// the program with the Quit that saves; at the About box of the Links menu, once the program
// runs, Ctrl+Q ends it.
TEST_F(QuitAtTheAboutBoxTest, AShortcutTypedAsABoxIsAnsweredActs) {
    const auto ended = [](const testing::ScratchFolder& folder) {
        return Windows().mdi->programEnded() && Quitting && std::filesystem::exists(folder.path() / "Orvendal.ini");
    };
    struct Case {
        const char* what;
        Key key;
        bool atTheLinksBox;  // typed at the second box, the Links menu's, not at the start's
        std::function<bool(const testing::ScratchFolder&)> done;
    };
    const Case cases[] = {
        {"Ctrl+G at the start's box", {Qt::Key_G, Qt::ControlModifier}, false,
         [](const testing::ScratchFolder&) { return !FrameShown("Gregorian"); }},
        {"Ctrl+U at the start's box", {Qt::Key_U, Qt::ControlModifier}, false,
         [](const testing::ScratchFolder&) { return FrameShown("User"); }},
        {"Ctrl+Q at the start's box", {Qt::Key_Q, Qt::ControlModifier}, false, ended},
        {"Ctrl+Q at the Links menu's box", {Qt::Key_Q, Qt::ControlModifier}, true, ended},
    };
    for (const Case& c : cases) {
        for (const bool afterTheBox : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (afterTheBox ? ", after the box's call" : ", with the answer"));
            ResetSharedState();
            testing::ScratchFolder folder{"orv_shortcut_after_about_"};
            QtPlatform desktop(folder.path().string());
            const testing::ScopedPlatform installed(&desktop);
            std::vector<std::vector<Key>> keys{{c.key}};
            if (c.atTheLinksBox) keys.insert(keys.begin(), std::vector<Key>{});
            AnsweredAndTypedOn typing(keys, afterTheBox);
            Application app;
            app.Start();
            QCoreApplication::processEvents();
            ASSERT_NE(Windows().mdi, nullptr);
            if (c.atTheLinksBox) {
                ASSERT_FALSE(Windows().mdi->programEnded());
                Windows().mdi->Item("MenuAbout")->trigger();
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(typing.boxes, keys.size());
            EXPECT_TRUE(typing.gregorianAtTheBox);
            EXPECT_TRUE(c.done(folder));
            if (Windows().mdi->programEnded())
                ForgetTheQuit();
            else
                Windows().mdi->QuitWithoutSavePrefs_Click();
        }
    }
}

}  // namespace
}  // namespace orv
