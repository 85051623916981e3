// The Quit key (Ctrl+Q) typed at any instant of a start that shows boxes as it loads ends the
// program with the Quit that saves, once the start can end, and no later box of that start comes:
// typed at a box, at the main window a box blocks, as a box is answered (by its letter, plain or
// with Alt) or once its call has returned, at the main window just after a box is answered, and
// just after the wait for the preferences another program holds. Typed at that wait, before the
// preferences were read, it ends the program at once and saves nothing. The Quit is the one the
// user asked for: its save says when it fails, once, the key typed again during it being that same
// Quit. The desktop's own platform, so that the boxes, the wait and their keys are the real ones;
// the keys come where the window system puts typed keys.
// Where the fault is not in the keys (what the Quit's save says), the scripted platform.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>  // keys and the focus put where the window system puts them

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/state.h"
#include "platform/platform.h"
#include "platform/qt/qt_platform.h"
#include "platform/settings_files.h"
#include "platform/testing/scoped_seams.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/window_registry.h"
#include "support/lock_holder.h"
#include "support/scratch_folder.h"
#include "ui_test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
const Key kQuit{Qt::Key_Q, Qt::ControlModifier};

// Where the keys of a case are aimed, once the modal window titled At is up.
enum class Aim {
    TheWindow,         // the box or the wait itself
    TheMainWindow,     // the main window, which the box blocks (typed just before the box came)
    AfterTheCall,      // the box's window, in a pass of events after its call has returned
    MainAfterTheCall,  // the keys typed now at the box; the later ones at the main window, in a
                       // pass of events after the box's call has returned
    OnceTheStartGoesOn,  // the keys typed now at the window; the later ones at it too, once the
                         // start went on to show its main window
    AtTheStartsEnd,  // as OnceTheStartGoesOn, the later ones read at the start's end, its own watch
                     // over: the window system puts them in its queue, and the start reads no input
                     // before; the window system has not yet put the main window on the screen
};

// Watches the start's modal windows: notes each as it comes, types a case's keys at the one titled
// At in the pass of events after it came, answers those before it at once, and answers any other
// that is still up a few passes after it came (noted as having stayed).
class StartWatcher : public QObject {
public:
    StartWatcher(QString at, std::vector<Key> keys, std::vector<Key> later, Aim aim)
        : at_(std::move(at)), keys_(std::move(keys)), later_(std::move(later)), aim_(aim) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~StartWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
    StartWatcher(const StartWatcher&) = delete;
    StartWatcher& operator=(const StartWatcher&) = delete;

    std::vector<std::string> shown;      // the titles of the modal windows, in their order
    std::vector<std::string> afterKeys;  // of them, those that came after the keys were typed
    std::vector<std::string> stayed;
    bool typed = false;
    std::function<void()> whenTyped;  // runs as the keys are typed
    bool answersAt = true;  // the window the keys are typed at is answered too, should it stay
    // The window system has not said the main window is active when the start's first box comes
    // (on X, the window manager has not given it the focus yet).
    bool mainWindowNotYetActive = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && aim_ == Aim::AtTheStartsEnd && Windows().mdi &&
            watched == Windows().mdi->windowHandle())
            return true;  // not yet on the screen
        if (event->type() != QEvent::Show) return false;
        if (watched == Windows().mdi) {
            if (mainWindowNotYetActive) {
                QWindowSystemInterface::flushWindowSystemEvents();
                QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(nullptr);
            }
            if (typed && (aim_ == Aim::OnceTheStartGoesOn || aim_ == Aim::AtTheStartsEnd)) TypeLater();
            return false;
        }
        auto* modal = qobject_cast<QDialog*>(watched);
        if (!modal || !(qobject_cast<QMessageBox*>(modal) || qobject_cast<QProgressDialog*>(modal))) return false;
        const QString title = modal->windowTitle();
        shown.push_back(title.toStdString());
        if (typed) afterKeys.push_back(title.toStdString());
        QPointer<QDialog> window(modal);
        if (!typed && title == at_) {
            typed = true;
            QMetaObject::invokeMethod(this, [this, window] { TypeAt(window); }, Qt::QueuedConnection);
            if (answersAt) Answer(window, 0);
        } else if (typed) {
            Answer(window, 0);
        } else {
            // A window before the one the keys are typed at is answered at once.
            QMetaObject::invokeMethod(this, [window] {
                if (window) window->reject();
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void TypeAt(const QPointer<QDialog>& window) {
        if (!window) return;
        QWindow* into = aim_ == Aim::TheMainWindow ? Windows().mdi->windowHandle() : window->windowHandle();
        laterInto_ = aim_ == Aim::MainAfterTheCall ? Windows().mdi->windowHandle() : into;
        if (whenTyped) whenTyped();
        for (const Key& k : keys_) QTest::keyClick(into, k.key, k.modifiers);
        if (aim_ != Aim::OnceTheStartGoesOn && aim_ != Aim::AtTheStartsEnd)
            QMetaObject::invokeMethod(this, [this] { TypeLater(); }, Qt::QueuedConnection);
    }
    // The later keys, at the window they are aimed at if it still exists (the window system hands
    // keys to no other).
    void TypeLater() {
        for (const Key& k : later_) {
            if (!laterInto_) continue;
            if (aim_ != Aim::AtTheStartsEnd) {
                QTest::keyClick(laterInto_.data(), k.key, k.modifiers);
                continue;
            }
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    laterInto_.data(), type, k.key, k.modifiers);
        }
        later_.clear();
    }
    // Passes, not time: a window the keys should have taken is gone in the pass after them.
    void Answer(const QPointer<QDialog>& window, int passes) {
        QMetaObject::invokeMethod(this, [this, window, passes] {
            if (!window || !window->isVisible()) return;
            if (passes < kPatience) {
                Answer(window, passes + 1);
                return;
            }
            stayed.push_back(window->windowTitle().toStdString());
            window->reject();
        }, Qt::QueuedConnection);
    }

    static constexpr int kPatience = 6;
    QString at_;
    std::vector<Key> keys_, later_;
    Aim aim_;
    QPointer<QWindow> laterInto_;
};

class StartQuitKeyTest : public testing::UiTest {
protected:
    // A start after one that never finished, with an era file of two lines chosen: the start shows
    // "Preferences" (the reset), then "Yerm Eras" (the file cannot be used), then the About box.
    void UnfinishedStartWithABadEraFile() {
        const fs::path era = folder_.path() / "eras.txt";
        std::ofstream(era) << "two\nlines\n";
        std::ofstream(folder_.path() / "Orvendal.ini") << "[Prog]\nLaunch=\n";
        std::ofstream(folder_.path() / "Orvendal-UDLs.ini") << "[YLC]\nYP=" << era.string() << "\n";
    }
    // How a start on the desktop's platform ended.
    struct Ending {
        bool ended = false;   // the start ended the program
        bool quitting = false;  // with one of the Quits that save the windows' preferences
        bool saved = false;   // and the file holds them, the start marked finished
    };
    Ending Start(QtPlatform& desktop) {
        const testing::ScopedPlatform installed(&desktop);
        Application app;
        app.Start();
        QCoreApplication::processEvents();
        Ending e{Windows().mdi->programEnded(), Quitting, Saved()};
        if (!e.ended) Windows().mdi->QuitWithoutSavePrefs_Click();
        return e;
    }
    static std::string ReadAll(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    // The folder of preferences a finished start left, with the lock file of the preferences (its
    // path returned), which another program may hold.
    fs::path AfterAFinishedStart() const {
        ResetSharedState();
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        std::ofstream(folder_.path() / "Orvendal.ini") << "[Prog]\nLaunch=OK\n";
        const fs::path lock = folder_.path() / ".Orvendal.ini.lock";
        std::ofstream(lock) << "";
        return lock;
    }
    bool Saved() const {
        std::ifstream file(folder_.path() / "Orvendal.ini");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return text.find("\nVer=") != std::string::npos && text.find("Launch=OK") != std::string::npos;
    }

    testing::ScratchFolder folder_{"orv_start_quit_key_"};
};

// Typed at the start's first box, at the main window under it, or as it is answered by its letter
// (plain or with Alt, with the answer or once its call has returned), or at the second box: the
// program ends, and no box of the start comes after the key.
TEST_F(StartQuitKeyTest, CtrlQAtAnyBoxOfTheStartEndsItAndNoLaterBoxComes) {
    struct Case {
        const char* what;
        const char* at;
        std::vector<Key> keys;
        std::vector<Key> later;
        Aim aim;
        bool mainWindowNotYetActive = false;
    };
    const Case cases[] = {
        {"at the first box", "Preferences", {kQuit}, {}, Aim::TheWindow},
        {"at the main window under the first box", "Preferences", {kQuit}, {}, Aim::TheMainWindow},
        {"with Return, in the same breath", "Preferences", {{Qt::Key_Return}, kQuit}, {}, Aim::TheWindow},
        {"with its letter", "Preferences", {{Qt::Key_O}, kQuit}, {}, Aim::TheWindow},
        {"with its letter and Alt", "Preferences", {{Qt::Key_O, Qt::AltModifier}, kQuit}, {}, Aim::TheWindow},
        {"once its call has returned", "Preferences", {{Qt::Key_Return}}, {kQuit}, Aim::AfterTheCall},
        {"at the second box", "Yerm Eras", {kQuit}, {}, Aim::TheWindow},
        // The first box came before the window system said the main window is active; the focus
        // goes to the main window as the box is answered, and the key typed on reaches it there.
        {"at the main window after Return, before it was active", "Preferences", {{Qt::Key_Return}}, {kQuit},
         Aim::MainAfterTheCall, true},
        {"at the main window after Escape, before it was active", "Preferences", {{Qt::Key_Escape}}, {kQuit},
         Aim::MainAfterTheCall, true},
        {"at the main window after its letter, before it was active", "Preferences", {{Qt::Key_O}}, {kQuit},
         Aim::MainAfterTheCall, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSharedState();
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        UnfinishedStartWithABadEraFile();
        QtPlatform desktop(folder_.path().string());
        StartWatcher watcher(c.at, c.keys, c.later, c.aim);
        watcher.mainWindowNotYetActive = c.mainWindowNotYetActive;
        const Ending e = Start(desktop);
        EXPECT_TRUE(e.ended);
        EXPECT_TRUE(e.quitting);
        EXPECT_TRUE(e.saved);
        ASSERT_TRUE(watcher.typed) << "the box " << c.at << " never came";
        EXPECT_EQ(watcher.afterKeys, std::vector<std::string>{});
        EXPECT_EQ(watcher.stayed, std::vector<std::string>{});
        EXPECT_EQ(watcher.shown.front(), "Preferences");
    }
}

// Ctrl+Q at the wait for the preferences that another program holds, before any was read: the
// wait stops at once, and the program ends there, saving nothing (it read nothing to save) and
// showing no window after it. The wait's clock is the test's: each pause of the wait moves it on,
// and a wait the key did not stop runs its whole length.
TEST_F(StartQuitKeyTest, CtrlQAtTheWaitForThePreferencesEndsTheProgramAtOnceAndSavesNothing) {
    const std::string stored = "[Prog]\nLaunch=OK\n";
    std::ofstream(folder_.path() / "Orvendal.ini") << stored;
    std::ofstream(folder_.path() / ".Orvendal.ini.lock") << "";
    testing::ScopedWaitClock clock(testing::ScopedWaitClock::Kind::Advancing);
    testing::LockHolder holder({folder_.path() / ".Orvendal.ini.lock"});
    QtPlatform desktop(folder_.path().string());
    StartWatcher watcher("Waiting for the Preferences", {kQuit}, {}, Aim::TheWindow);
    long long msAtTheKey = -1;
    watcher.whenTyped = [&] { msAtTheKey = clock.now(); };
    const Ending e = Start(desktop);
    ASSERT_TRUE(watcher.typed) << "the wait was never shown";
    EXPECT_TRUE(e.ended);
    EXPECT_FALSE(e.quitting);
    EXPECT_EQ(watcher.shown, std::vector<std::string>{"Waiting for the Preferences"});
    EXPECT_EQ(watcher.stayed, std::vector<std::string>{});
    EXPECT_EQ(desktop.settingsFileWrites(), 0);
    EXPECT_EQ(ReadAll(folder_.path() / "Orvendal.ini"), stored);
    // No wait ran its length after the key.
    EXPECT_LT(clock.now() - msAtTheKey, SettingsFiles::kLockWaitMs / 2);
}

// Each Go On of the wait for the preferences another program holds stops the wait at once, the
// holder still holding them: its button, Return, Escape and its close box. The start goes on to its
// About box rather than wait the wait's length. The wait's clock is the test's: each pause of the
// wait moves it on, and a wait no Go On stopped runs its whole length.
TEST_F(StartQuitKeyTest, EachGoOnOfTheWaitForThePreferencesStopsItAtOnce) {
    enum class GoOn { Button, Return, Escape, CloseBox };
    const struct {
        const char* what;
        GoOn goOn;
    } cases[] = {{"its button", GoOn::Button}, {"Return", GoOn::Return}, {"Escape", GoOn::Escape},
                 {"its close box", GoOn::CloseBox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path lock = AfterAFinishedStart();
        testing::ScopedWaitClock clock(testing::ScopedWaitClock::Kind::Advancing);
        testing::LockHolder holder({lock});
        QtPlatform desktop(folder_.path().string());
        std::vector<Key> keys;
        if (c.goOn == GoOn::Return) keys = {{Qt::Key_Return}};
        if (c.goOn == GoOn::Escape) keys = {{Qt::Key_Escape}};
        StartWatcher watcher("Waiting for the Preferences", keys, {}, Aim::TheWindow);
        watcher.answersAt = false;
        long long msAtTheKey = -1;
        watcher.whenTyped = [&] {
            msAtTheKey = clock.now();
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* wait = qobject_cast<QProgressDialog*>(top);
                if (!wait || !wait->isVisible()) continue;
                // The window manager gave the wait the focus, as it does a window that comes.
                QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
                    wait->windowHandle());
                if (c.goOn == GoOn::Button)
                    if (auto* goOn = wait->findChild<QPushButton*>()) QTest::mouseClick(goOn, Qt::LeftButton);
                if (c.goOn == GoOn::CloseBox)
                    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                        wait->windowHandle());
            }
        };
        const Ending e = Start(desktop);
        ASSERT_TRUE(watcher.typed) << "the wait was never shown";
        EXPECT_LT(clock.now() - msAtTheKey, SettingsFiles::kLockWaitMs / 2);
        ASSERT_GE(watcher.shown.size(), 2u);
        EXPECT_EQ(watcher.shown[1].rfind("About", 0), 0u) << watcher.shown[1];
        EXPECT_FALSE(e.ended);
    }
}

// Ctrl+Q typed just after the wait's Go On (by Return, or by a click on it), aimed at the wait's
// window, which the window system hands keys to only while it exists: read once the start went on
// to show its main window, or only at the start's end, its watch for the key over, the wait still
// up since the main window is not yet on the screen (a loaded machine). The start ends with the
// Quit that saves (the holder let the file go meanwhile), and its About box never comes.
TEST_F(StartQuitKeyTest, CtrlQJustAfterGoOnAtTheWaitEndsTheStartWithNoLaterBox) {
    const struct {
        bool click;
        Aim read;
    } cases[] = {{false, Aim::OnceTheStartGoesOn}, {true, Aim::OnceTheStartGoesOn},
                 {false, Aim::AtTheStartsEnd},     {true, Aim::AtTheStartsEnd}};
    for (const auto& c : cases) {
        const bool click = c.click;
        SCOPED_TRACE(click ? "Go On by a click" : "Go On by Return");
        SCOPED_TRACE(c.read == Aim::AtTheStartsEnd ? "read at the start's end" : "read as the start goes on");
        const fs::path lock = AfterAFinishedStart();
        testing::ScopedWaitClock clock(testing::ScopedWaitClock::Kind::Advancing);
        testing::LockHolder holder({lock});
        QtPlatform desktop(folder_.path().string());
        StartWatcher watcher("Waiting for the Preferences", click ? std::vector<Key>{} : std::vector<Key>{{Qt::Key_Return}},
                             {kQuit}, c.read);
        watcher.whenTyped = [&] {
            holder.Release();
            if (!click) return;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* wait = qobject_cast<QProgressDialog*>(top); wait && wait->isVisible())
                    if (auto* goOn = wait->findChild<QPushButton*>()) QTest::mouseClick(goOn, Qt::LeftButton);
        };
        const Ending e = Start(desktop);
        ASSERT_TRUE(watcher.typed) << "the wait was never shown";
        EXPECT_TRUE(e.ended);
        EXPECT_TRUE(e.quitting);
        EXPECT_TRUE(e.saved);
        EXPECT_EQ(watcher.afterKeys, std::vector<std::string>{});
        // The wait itself stays up after its Go On until the main window is on the screen.
        for (const std::string& title : watcher.stayed) EXPECT_EQ(title, "Waiting for the Preferences");
    }
}

// The Quit typed at a box of the start is the Quit the user asked for: when its save fails it says
// so ("Preferences Not Saved"), as the Quit does at any other time, and the program ends. Typed at
// the About box (the file cannot be written from the moment that box is up), or at the start's
// first box (the file could never be written: the start's own word of it is a box of the start,
// which the quit answers). So also where the user asked for a Quit as the start loaded (the main
// window's close box) besides the key typed at a box: that Quit runs once the start's own part is
// over, and the box its failed save shows is shown, not answered by the key typed at the start.
TEST_F(StartQuitKeyTest, AQuitTypedAtABoxOfTheStartWhoseSaveFailsSaysSoAndTheProgramEnds) {
    const std::string why = std::string(kNotSavedOpening) + "/scripted/Orvendal.ini\nbecause a folder is in its place.";
    enum class At { TheAboutBox, TheFirstBox, TheFirstBoxAndTheCloseBox };
    const struct {
        const char* what;
        At at;
    } cases[] = {{"at the About box", At::TheAboutBox},
                 {"at the first box of an unfinished start", At::TheFirstBox},
                 {"at the first box, the main window's close box clicked as the start loaded",
                  At::TheFirstBoxAndTheCloseBox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSharedState();
        platform_->settings.clear();
        platform_->messages.clear();
        platform_->flushFailure.clear();
        platform_->flushFailureSaid = false;
        bool closed = false;
        if (c.at == At::TheAboutBox) {
            platform_->atPump = [this, &why] {
                if (platform_->lastPump == Platform::Pump::Idle) platform_->flushFailure = why;
            };
        } else {
            platform_->atPump = nullptr;
            if (c.at == At::TheFirstBoxAndTheCloseBox)
                platform_->atPump = [&closed] {
                    OrvendalMDI* mdi = Windows().mdi;
                    if (closed || !mdi || !mdi->isVisible()) return;
                    closed = true;
                    mdi->close();
                };
            platform_->settings["Orvendal"]["Prog"]["Launch"] = "";
            platform_->flushFailure = why;
        }
        platform_->quitKeyAtBox = 0;  // the About box, or the box that tells of the unfinished start
        {
            Application app;
            app.Start();
            platform_->atPump = nullptr;
            EXPECT_EQ(closed, c.at == At::TheFirstBoxAndTheCloseBox);
            ASSERT_EQ(platform_->messages.size(), 2u);
            if (c.at == At::TheAboutBox)
                EXPECT_NE(platform_->messages[0].text.find("Copy to Clipboard?"), std::string::npos);
            else
                EXPECT_EQ(platform_->messages[0].title, "Preferences");
            EXPECT_EQ(platform_->messages[1].title, "Preferences Not Saved");
            EXPECT_EQ(platform_->messages[1].text, why);
            EXPECT_TRUE(Windows().mdi->programEnded());
            EXPECT_TRUE(Quitting);
        }
    }
}

// Runs Seen on every event of the application, as it comes.
class EveryEvent : public QObject {
public:
    explicit EveryEvent(std::function<void(QObject*, QEvent*)> seen) : seen_(std::move(seen)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EveryEvent() override { QCoreApplication::instance()->removeEventFilter(this); }
    EveryEvent(const EveryEvent&) = delete;
    EveryEvent& operator=(const EveryEvent&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        seen_(watched, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> seen_;
};

// A box still up a few passes after it came is answered as its Escape does.
void AnsweredAfterAFewPasses(const QPointer<QDialog>& box, int passes = 5) {
    QMetaObject::invokeMethod(qApp, [box, passes] {
        if (!box || !box->isVisible()) return;
        if (passes > 0) return AnsweredAfterAFewPasses(box, passes - 1);
        box->reject();
    }, Qt::QueuedConnection);
}

// One Quit, one save, one word of its failure: the Quit key typed again while the Quit waits for
// the preferences another program holds, or at its "Preferences Not Saved" box (as the box is
// answered the key goes on to the main window, before the box's call has returned; or in one
// breath with the Return that answers it) is that same Quit. The program ends once the box is
// answered, and no second box comes for the same failing save; so also for the Quits of the File
// menu that reset colours or preferences. A Quit asked for once the program ended does nothing.
// The keys come where the window system puts typed keys: at the window that has the focus.
TEST_F(StartQuitKeyTest, TheQuitKeyTypedAgainDuringAQuitWhoseSaveFailsIsThatQuitWithOneBox) {
    enum class Again { AtEveryPass, WithTheReturnThatAnswersTheBox };
    const struct {
        const char* what;
        const char* item;  // the Quit's menu item clicked, or nullptr: the Quit key typed
        Again again;
    } cases[] = {{"at every pass of its wait and its box", nullptr, Again::AtEveryPass},
                 {"with the Return that answers its box", nullptr, Again::WithTheReturnThatAnswersTheBox},
                 {"Reset All Colors, then the key at every pass", "ResetColorsAndQuit", Again::AtEveryPass},
                 {"Reset All Preferences, then the key at every pass", "ResetPrefsAndQuit", Again::AtEveryPass}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path lock = AfterAFinishedStart();
        testing::ScopedWaitClock clock(testing::ScopedWaitClock::Kind::Advancing);
        testing::LockHolder holder({lock});
        QtPlatform desktop(folder_.path().string());
        const testing::ScopedPlatform installed(&desktop);
        // The start: its wait is gone on from by its button, its About box answered.
        bool quitting = false;
        std::vector<std::string> shown;
        const auto typeAtTheFocus = [](const Key& k) {
            QWindow* into = QGuiApplication::focusWindow();
            if (!into && QApplication::activeModalWidget()) into = QApplication::activeModalWidget()->windowHandle();
            if (!into) into = Windows().mdi->windowHandle();
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(into, type, k.key,
                                                                                                    k.modifiers);
        };
        const EveryEvent watch([&](QObject* watched, QEvent* event) {
            auto* modal = qobject_cast<QDialog*>(watched);
            if (event->type() != QEvent::Show || !modal) return;
            if (!qobject_cast<QMessageBox*>(modal) && !qobject_cast<QProgressDialog*>(modal)) return;
            shown.push_back(modal->windowTitle().toStdString());
            QPointer<QDialog> window(modal);
            QMetaObject::invokeMethod(modal, [&, window] {
                if (!window || !window->isVisible()) return;
                QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
                    window->windowHandle());
                if (!quitting) {
                    if (auto* wait = qobject_cast<QProgressDialog*>(window.data()))
                        if (auto* goOn = wait->findChild<QPushButton*>()) QTest::mouseClick(goOn, Qt::LeftButton);
                    if (window && window->isVisible()) window->reject();
                } else if (qobject_cast<QMessageBox*>(window)) {
                    if (c.again == Again::WithTheReturnThatAnswersTheBox) {
                        typeAtTheFocus({Qt::Key_Return});
                        typeAtTheFocus(kQuit);
                    }
                    AnsweredAfterAFewPasses(window);
                }
            }, Qt::QueuedConnection);
        });
        Application app;
        app.Start();
        ASSERT_FALSE(Windows().mdi->programEnded());
        ASSERT_EQ(shown.size(), 2u);
        // The Quit; its wait runs its length (the holder keeps the file), its save fails.
        shown.clear();
        quitting = true;
        // The user types it on for a while (a second Quit each key, were it taken for one).
        int keysLeft = 2000;
        QTimer typing;
        QObject::connect(&typing, &QTimer::timeout, [&] {
            if (--keysLeft > 0) typeAtTheFocus(kQuit);
        });
        if (c.again == Again::AtEveryPass) typing.start(0);
        if (c.item)
            Windows().mdi->findChild<QAction*>(c.item)->trigger();
        else
            typeAtTheFocus(kQuit);
        for (int pass = 0; pass < 100 && !Windows().mdi->programEnded(); ++pass) QCoreApplication::processEvents();
        typing.stop();
        EXPECT_TRUE(Windows().mdi->programEnded());
        const auto boxes = [&] {
            return std::count_if(shown.begin(), shown.end(),
                                 [](const std::string& title) { return title.rfind("Preferences", 0) == 0; });
        };
        EXPECT_EQ(boxes(), 1) << ::testing::PrintToString(shown);
        Windows().mdi->findChild<QAction*>("MenuExit")->trigger();
        EXPECT_EQ(boxes(), 1) << ::testing::PrintToString(shown);
        if (!Windows().mdi->programEnded()) Windows().mdi->QuitWithoutSavePrefs_Click();
    }
}

}  // namespace
}  // namespace orv
