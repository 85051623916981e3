// The Quit key (Ctrl+Q) typed at any instant of a start that shows boxes as it loads ends the
// program with the Quit that saves, once the start can end, and no later box of that start comes:
// typed at a box, at the main window a box blocks, as a box is answered (by its letter, plain or
// with Alt) or once its call has returned, and at the wait for the preferences another program
// holds. The desktop's own platform, so that the boxes, the wait and their keys are the real ones;
// the keys come where the window system puts typed keys.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/state.h"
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* modal = qobject_cast<QDialog*>(watched);
        if (!modal || !(qobject_cast<QMessageBox*>(modal) || qobject_cast<QProgressDialog*>(modal))) return false;
        const QString title = modal->windowTitle();
        shown.push_back(title.toStdString());
        if (typed) afterKeys.push_back(title.toStdString());
        QPointer<QDialog> window(modal);
        if (!typed && title == at_) {
            typed = true;
            QMetaObject::invokeMethod(this, [this, window] { TypeAt(window); }, Qt::QueuedConnection);
            Answer(window, 0);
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
        if (whenTyped) whenTyped();
        for (const Key& k : keys_) QTest::keyClick(into, k.key, k.modifiers);
        if (later_.empty()) return;
        QMetaObject::invokeMethod(this, [this, into = QPointer<QWindow>(into)] {
            for (const Key& k : later_)
                if (into) QTest::keyClick(into.data(), k.key, k.modifiers);
        }, Qt::QueuedConnection);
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
    };
    const Case cases[] = {
        {"at the first box", "Preferences", {kQuit}, {}, Aim::TheWindow},
        {"at the main window under the first box", "Preferences", {kQuit}, {}, Aim::TheMainWindow},
        {"with Return, in the same breath", "Preferences", {{Qt::Key_Return}, kQuit}, {}, Aim::TheWindow},
        {"with its letter", "Preferences", {{Qt::Key_O}, kQuit}, {}, Aim::TheWindow},
        {"with its letter and Alt", "Preferences", {{Qt::Key_O, Qt::AltModifier}, kQuit}, {}, Aim::TheWindow},
        {"once its call has returned", "Preferences", {{Qt::Key_Return}}, {kQuit}, Aim::AfterTheCall},
        {"at the second box", "Yerm Eras", {kQuit}, {}, Aim::TheWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSharedState();
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        UnfinishedStartWithABadEraFile();
        QtPlatform desktop(folder_.path().string());
        StartWatcher watcher(c.at, c.keys, c.later, c.aim);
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

// Ctrl+Q at the wait for the preferences that another program holds: the wait stops at once, as
// its Go On would stop it, and the start ends with the Quit, showing no box after it. The wait's
// clock is the test's: each pause of the wait moves it on, and a wait the key did not stop runs
// its whole length.
TEST_F(StartQuitKeyTest, CtrlQAtTheWaitForThePreferencesStopsItAndEndsTheProgram) {
    std::ofstream(folder_.path() / "Orvendal.ini") << "[Prog]\nLaunch=OK\n";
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
    EXPECT_TRUE(e.quitting);
    EXPECT_EQ(watcher.afterKeys, std::vector<std::string>{});
    EXPECT_EQ(watcher.stayed, std::vector<std::string>{});
    // No wait ran its length after the key (the reads that follow find the wait given up).
    EXPECT_LT(clock.now() - msAtTheKey, SettingsFiles::kLockWaitMs / 2);
}

}  // namespace
}  // namespace orv
