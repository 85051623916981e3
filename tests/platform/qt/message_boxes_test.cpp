// The desktop's message boxes: a box shown from a timer inside another leaves the other open and
// its call returns the user's answer; a box answered keeps its window, so that the keys typed on
// as it was answered reach the window below it the way typed keys do, shortcuts included, unless
// a modal dialog still blocks that window. The wait for a file stays up after its Go On until
// another window of the program can take the focus, then hands it the keys typed on. The keys come
// where the window system puts typed keys.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>  // a key or a close put where the window system puts them

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_platform.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

// The shown top-level message box titled Title, or nullptr.
QMessageBox* BoxTitled(const QString& title) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->windowTitle() == title) return box;
    return nullptr;
}

// A window of the program's kind: a box to type into, a Ctrl+G item and a menu bar whose File menu
// holds a Quit menu with "and Save Preferences" in it (Alt+F, Q, S), the active window.
class Below {
public:
    Below() {
        window_.setObjectName("Below");
        box_ = new QLineEdit(&window_);
        auto* item = new QAction("Toggle", &window_);
        item->setShortcut(QKeySequence("Ctrl+G"));
        window_.addAction(item);
        QObject::connect(item, &QAction::triggered, [this] { ++toggles; });
        auto* bar = new QMenuBar(&window_);
        QMenu* quit = bar->addMenu("&File")->addMenu("&Quit");
        QObject::connect(quit->addAction("and &Save Preferences"), &QAction::triggered, [this] { ++saves; });
        box_->move(0, bar->sizeHint().height());
        window_.show();
        QApplication::setActiveWindow(&window_);
        box_->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    QWidget& window() { return window_; }
    QString typed() const { return box_->text(); }
    int toggles = 0;
    int saves = 0;

private:
    QWidget window_;
    QLineEdit* box_ = nullptr;
};

// Runs Act once the box titled Title is the window above all others, at a pass of the events of
// the program's loops, while Owner lives; gives up after many passes, so that a box that never
// comes fails the test instead of holding it.
void WhenOnTop(QObject* owner, const QString& title, std::function<void(QMessageBox&)> act, int passes = 200) {
    QMetaObject::invokeMethod(owner, [owner, title, act = std::move(act), passes] {
        auto* box = BoxTitled(title);
        if (box && box->isVisible() && QApplication::activeModalWidget() == box) {
            act(*box);
        } else if (passes > 0) {
            WhenOnTop(owner, title, act, passes - 1);
        } else {
            ADD_FAILURE() << "the box " << title.toStdString() << " never came on top";
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
        }
    }, Qt::QueuedConnection);
}

// Runs Act once a modal dialog that is no message box is the window above all others, as WhenOnTop.
void WhenDialogOnTop(QObject* owner, std::function<void(QDialog&)> act, int passes = 200) {
    QMetaObject::invokeMethod(owner, [owner, act = std::move(act), passes] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && !qobject_cast<QMessageBox*>(dialog) && dialog->isVisible()) {
            act(*dialog);
        } else if (passes > 0) {
            WhenDialogOnTop(owner, act, passes - 1);
        } else {
            ADD_FAILURE() << "no dialog came on top";
        }
    }, Qt::QueuedConnection);
}

MessageRequest Question(const std::string& title) {
    return {title, "Go on?", MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No};
}

class MessageBoxesTest : public ::testing::Test {
protected:
    testing::ScratchFolder folder_{"orv_message_boxes_"};
    QtPlatform desktop_{folder_.path().string()};
    QObject user_;  // the answers still to give
};

// A notice a timer queued, shown inside a question (as the lunar window's Yerm Eras notice is):
// the question stays open under it, and the user's Yes to the question is its call's answer.
// Answered one by one, or all typed ahead at the notice: Return answers the notice, "y" then goes
// to the question below it, and Ctrl+G, with both boxes gone, to the window below them.
TEST_F(MessageBoxesTest, ANoticeFromATimerInsideAQuestionLeavesTheQuestionOpen) {
    for (const bool typedAhead : {false, true}) {
        SCOPED_TRACE(typedAhead ? "typed ahead at the notice" : "one by one");
        Below below;
        std::optional<MsgAnswer> notice;
        bool questionShownAfterTheNotice = false;
        QTimer::singleShot(0, &user_, [&] {
            WhenOnTop(&user_, "Notice", [typedAhead](QMessageBox& box) {
                QTest::keyClick(box.windowHandle(), Qt::Key_Return);
                if (!typedAhead) return;
                QTest::keyClick(box.windowHandle(), Qt::Key_Y);
                QTest::keyClick(box.windowHandle(), Qt::Key_G, Qt::ControlModifier);
            });
            notice = desktop_.MessageBox({"Notice", "The era file could not be used.", MsgIcon::Exclamation,
                                          MsgButtons::OK, std::nullopt});
            const QMessageBox* question = BoxTitled("Question");
            questionShownAfterTheNotice = question && question->isVisible();
            if (!typedAhead)
                WhenOnTop(&user_, "Question", [](QMessageBox& box) { QTest::keyClick(box.windowHandle(), Qt::Key_Y); });
            // A "y" that went astray leaves the question up: it is closed, and its answer is not Yes.
            QMetaObject::invokeMethod(&user_, [typedAhead] {
                if (auto* open = BoxTitled("Question"); typedAhead && open && open->isVisible()) open->reject();
            }, Qt::QueuedConnection);
        });
        const MsgAnswer answer = desktop_.MessageBox(Question("Question"));
        EXPECT_EQ(notice, MsgAnswer::OK);
        EXPECT_EQ(questionShownAfterTheNotice, !typedAhead);
        EXPECT_EQ(answer, MsgAnswer::Yes);
        EXPECT_EQ(below.toggles, typedAhead ? 1 : 0);
    }
}

// Every way of answering a box (its letter, Escape, a click, the window manager's close) keeps the
// box's window with its window-system window, hidden, until the next box: the window system hands
// the keys it read as the box was answered to that window, and would drop them were it gone. Those
// keys, with the answer or after the box's call has returned, reach the window below as typed
// keys do: a letter goes to its focused box, Ctrl+G to its shortcut.
TEST_F(MessageBoxesTest, EveryAnswerKeepsTheBoxsWindowAndTheKeysTypedOnReachTheWindowBelow) {
    struct Answer {
        const char* how;
        std::function<void(QMessageBox&)> give;
    };
    const Answer answers[] = {
        {"its letter", [](QMessageBox& box) { QTest::keyClick(box.windowHandle(), Qt::Key_N); }},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(box.windowHandle(), Qt::Key_Escape); }},
        {"a click on No", [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton); }},
        {"the window manager's close",
         [](QMessageBox& box) {
             QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(box.windowHandle());
         }},
    };
    for (const Answer& a : answers) {
        for (const bool afterTheCall : {false, true}) {
            SCOPED_TRACE(std::string(a.how) + (afterTheCall ? ", the keys after the call" : ", the keys with it"));
            Below below;
            QPointer<QWindow> aimedAt;
            const auto typeOn = [&aimedAt] {
                if (!aimedAt) return;
                QTest::keyClick(aimedAt.data(), Qt::Key_X);
                QTest::keyClick(aimedAt.data(), Qt::Key_G, Qt::ControlModifier);
            };
            WhenOnTop(&user_, "Answered", [&](QMessageBox& box) {
                aimedAt = box.windowHandle();
                a.give(box);
                if (!afterTheCall) typeOn();
            });
            EXPECT_EQ(desktop_.MessageBox(Question("Answered")), MsgAnswer::No);
            const QMessageBox* box = BoxTitled("Answered");
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isVisible());
            ASSERT_TRUE(aimedAt);
            EXPECT_NE(aimedAt->handle(), nullptr) << "the box's window-system window is gone";
            if (afterTheCall) typeOn();
            QCoreApplication::processEvents();
            EXPECT_EQ(below.typed(), "x");
            EXPECT_EQ(below.toggles, 1);
            EXPECT_EQ(QApplication::activeWindow(), &below.window());
        }
    }
}

// The keys typed on as a box is answered reach the window below before the window system has
// said which window is active (as on X in the instant after an answer, while the focus is on its
// way): Qt's own shortcuts act only in the window it has for the active one, here none, so the
// window below's shortcut (Ctrl+G) and its menu bar's letters (Alt+F, then Q and S in the menus
// they open) act through the hand-on alone, aimed at the answered box or, once the focus went
// there, at the window below itself.
TEST_F(MessageBoxesTest, KeysTypedOnActAtTheWindowBelowAsAShortcutAndAsMenuLettersBeforeItIsActive) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    struct Case {
        const char* what;
        std::vector<Key> keys;
        bool atTheWindowBelow;
        int toggles, saves;
    };
    const Case cases[] = {
        {"a shortcut", {{Qt::Key_G, Qt::ControlModifier}}, false, 1, 0},
        {"menu letters", {{Qt::Key_F, Qt::AltModifier}, {Qt::Key_Q}, {Qt::Key_S}}, false, 0, 1},
        {"a shortcut at the window below", {{Qt::Key_G, Qt::ControlModifier}}, true, 1, 0},
        {"menu letters at the window below", {{Qt::Key_F, Qt::AltModifier}, {Qt::Key_Q}, {Qt::Key_S}}, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Below below;
        WhenOnTop(&user_, "Answered", [&c, &below](QMessageBox& box) {
            QWindow* window = c.atTheWindowBelow ? below.window().windowHandle() : box.windowHandle();
            QTest::keyClick(box.windowHandle(), Qt::Key_N);
            // What the window system told so far is read; then it says no window of the program is
            // active, and tells nothing more while the keys come.
            QWindowSystemInterface::flushWindowSystemEvents();
            QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(nullptr);
            ASSERT_EQ(QApplication::activeWindow(), nullptr);
            // Each key alone, with its modifiers held (as the window system sends a key: the
            // modifiers' own keys went before, and told the program nothing more).
            for (const Key& k : c.keys)
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                        window, type, k.key, k.modifiers, k.modifiers ? QString() : QString(QChar(k.key).toLower()));
        });
        EXPECT_EQ(desktop_.MessageBox(Question("Answered")), MsgAnswer::No);
        QCoreApplication::processEvents();
        EXPECT_EQ(below.toggles, c.toggles);
        EXPECT_EQ(below.saves, c.saves);
        EXPECT_EQ(below.typed(), "");
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    }
}

// The platform's dialogs are modal windows as its boxes are: the input box, the Save As dialog and
// the colour dialog, answered (here by Escape), keep their windows until the next modal window, and
// the keys typed on in the same breath reach the window below (its Ctrl+G acts).
TEST_F(MessageBoxesTest, TheDialogsHandTheKeysTypedOnAsTheyAreAnsweredToTheWindowBelow) {
    struct Case {
        const char* what;
        std::function<void(QtPlatform&)> show;
    };
    const Case cases[] = {
        {"the input box", [](QtPlatform& p) { EXPECT_EQ(p.InputBox("Name?", "Input", "x"), std::nullopt); }},
        {"the Save As dialog",
         [](QtPlatform& p) { EXPECT_EQ(p.SaveAs({"Save As", {{"Web Page (*.htm)", "*.htm"}}, 0, "page.htm", {}}), std::nullopt); }},
        {"the colour dialog", [](QtPlatform& p) { EXPECT_EQ(p.PickColor(0x00FF00), std::nullopt); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Below below;
        QPointer<QWindow> answered;
        WhenDialogOnTop(&user_, [&answered](QDialog& dialog) {
            answered = dialog.windowHandle();
            QTest::keyClick(answered.data(), Qt::Key_Escape);
            QTest::keyClick(answered.data(), Qt::Key_G, Qt::ControlModifier);
        });
        c.show(desktop_);
        QCoreApplication::processEvents();
        EXPECT_TRUE(answered) << "the dialog's window is gone";
        EXPECT_EQ(below.toggles, 1);
    }
}

// Keys aimed at an answered box while a modal dialog blocks the window below go to neither: the
// window below types nothing, its shortcut does not act, and the dialog stays the active window.
// Once the dialog is gone, the keys reach the window below again.
TEST_F(MessageBoxesTest, AWindowAModalDialogStillBlocksGetsNoKeysTypedAtAnAnsweredBox) {
    Below below;
    QPointer<QWindow> answered;
    WhenOnTop(&user_, "Answered", [&answered](QMessageBox& box) {
        answered = box.windowHandle();
        QTest::keyClick(answered.data(), Qt::Key_N);
    });
    ASSERT_EQ(desktop_.MessageBox(Question("Answered")), MsgAnswer::No);
    ASSERT_TRUE(answered);
    {
        QDialog dialog(&below.window());
        auto* field = new QLineEdit(&dialog);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        field->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(answered.data(), Qt::Key_X);
        QTest::keyClick(answered.data(), Qt::Key_G, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(below.typed(), "");
        EXPECT_EQ(below.toggles, 0);
        EXPECT_EQ(field->text(), "");
        EXPECT_EQ(QApplication::activeWindow(), &dialog);
    }
    QCoreApplication::processEvents();
    QTest::keyClick(answered.data(), Qt::Key_Z);
    EXPECT_EQ(below.typed(), "z");
}

// A box's letter answers it at once, typed plain or with Alt; with Ctrl or Meta it is another
// command and answers nothing (Ctrl+Y is not Yes: the box stays, and Escape then gives No). Either
// way the keys typed on in the same breath reach the window below, shortcuts included, as after any
// answer: a letter with Alt that showed the button pressed first would leave them to the box.
TEST_F(MessageBoxesTest, ABoxsLetterPlainOrWithAltAnswersAtOnceAndWithCtrlOrMetaNot) {
    struct Case {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        bool answers;
    };
    const Case cases[] = {
        {"y", Qt::NoModifier, true},
        {"Alt+Y", Qt::AltModifier, true},
        {"Ctrl+Y", Qt::ControlModifier, false},
        {"Meta+Y", Qt::MetaModifier, false},
        {"Ctrl+Alt+Y", Qt::ControlModifier | Qt::AltModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Below below;
        bool stayed = false;
        WhenOnTop(&user_, "Letter", [&](QMessageBox& box) {
            QWindow* window = box.windowHandle();
            QTest::keyClick(window, Qt::Key_Y, c.modifiers);
            stayed = box.isVisible();
            if (stayed) QTest::keyClick(window, Qt::Key_Escape);
            QTest::keyClick(window, Qt::Key_X);
            QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
        });
        EXPECT_EQ(desktop_.MessageBox(Question("Letter")), c.answers ? MsgAnswer::Yes : MsgAnswer::No);
        EXPECT_EQ(stayed, !c.answers);
        QCoreApplication::processEvents();
        EXPECT_EQ(below.typed(), "x");
        EXPECT_EQ(below.toggles, 1);
    }
}

// An answered box is kept, hidden, only until the next box's call begins, and the platform frees
// whatever it keeps as it ends: a program that asks many questions holds one box, not all of them.
TEST_F(MessageBoxesTest, AnAnsweredBoxIsFreedWhenTheNextBoxComesAndTheLastWithThePlatform) {
    Below below;
    std::vector<QPointer<QMessageBox>> boxes;
    auto desktop = std::make_unique<QtPlatform>(folder_.path().string());
    for (const char* title : {"First", "Second", "Third"}) {
        WhenOnTop(&user_, title, [&boxes](QMessageBox& box) {
            boxes.emplace_back(&box);
            QTest::keyClick(box.windowHandle(), Qt::Key_N);
        });
        ASSERT_EQ(desktop->MessageBox(Question(title)), MsgAnswer::No);
        ASSERT_FALSE(boxes.empty());
        EXPECT_TRUE(boxes.back()) << title << ": the box answered last is kept";
        for (size_t i = 0; i + 1 < boxes.size(); ++i) EXPECT_FALSE(boxes[i]) << title << ": box " << i << " kept";
    }
    desktop.reset();
    EXPECT_FALSE(boxes.back()) << "the last box outlived the platform";
}

// The focus goes from an answered box to the window below as the box goes, with no key typed to
// take it there: the next key the window system aims by the focus reaches that window.
TEST_F(MessageBoxesTest, TheFocusGoesFromAnAnsweredBoxToTheWindowBelow) {
    QWidget elsewhere;  // another window of the program, which the focus must not go to instead
    elsewhere.show();
    QCoreApplication::processEvents();
    Below below;
    WhenOnTop(&user_, "Focus", [](QMessageBox& box) {
        QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
    });
    ASSERT_EQ(desktop_.MessageBox(Question("Focus")), MsgAnswer::No);
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), below.window().windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), &below.window());
}

// A box that comes while the window system has not yet said the program's window is active (the
// main window at the start, shown a moment before its first box) stands over that window all the
// same, and the focus goes to it as the box is answered: over no window, the keys typed on would
// go to none of the program's.
TEST_F(MessageBoxesTest, ABoxShownBeforeTheWindowIsActiveStandsOverItAndTheFocusGoesThere) {
    Below below;
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const QWidget* over = nullptr;
    WhenOnTop(&user_, "Focus", [&over](QMessageBox& box) {
        over = box.parentWidget();
        QTest::keyClick(box.windowHandle(), Qt::Key_N);
    });
    ASSERT_EQ(desktop_.MessageBox(Question("Focus")), MsgAnswer::No);
    QCoreApplication::processEvents();
    EXPECT_EQ(over, &below.window());
    EXPECT_EQ(QGuiApplication::focusWindow(), below.window().windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), &below.window());
}

// The wait for a file another holds: each of its Go Ons (its button, Return, Escape, the close box)
// stops the wait, which stays up while no other window of the program is on the screen (at the
// start none is yet, and a key typed on would reach no window of the program). Once one comes the
// wait goes, the focus goes straight there, and the keys the window system still aims at the wait
// reach that window as typed there, its shortcut included.
TEST_F(MessageBoxesTest, TheWaitStaysAfterItsGoOnUntilAWindowOfTheProgramComesThenHandsItTheKeys) {
    struct Case {
        const char* what;
        std::function<void(QProgressDialog&)> goOn;
    };
    const Case cases[] = {
        {"its button",
         [](QProgressDialog& wait) {
             auto* button = wait.findChild<QPushButton*>();
             ASSERT_NE(button, nullptr);
             QTest::mouseClick(button, Qt::LeftButton);
         }},
        {"Return", [](QProgressDialog& wait) { QTest::keyClick(wait.windowHandle(), Qt::Key_Return); }},
        {"Escape", [](QProgressDialog& wait) { QTest::keyClick(wait.windowHandle(), Qt::Key_Escape); }},
        {"the close box",
         [](QProgressDialog& wait) {
             QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(wait.windowHandle());
         }},
    };
    const FileWait file{"Waiting for the File", "Another program holds the file.", "Go On"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QWidget* top : QApplication::topLevelWidgets())
            ASSERT_FALSE(top->isVisible()) << "a window is up before the wait: " << top->objectName().toStdString();
        QtPlatform desktop(folder_.path().string());
        ASSERT_TRUE(desktop.KeepWaiting(file, 0));
        const QPointer<QProgressDialog> wait = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(wait && wait->isVisible()) << "the wait is not shown";
        const QPointer<QWindow> aimed = wait->windowHandle();
        c.goOn(*wait);
        EXPECT_FALSE(desktop.KeepWaiting(file, 10)) << "the wait goes on after its Go On";
        desktop.WaitOver();
        QCoreApplication::processEvents();
        ASSERT_TRUE(wait);
        EXPECT_TRUE(wait->isVisible()) << "the wait went with no window of the program to take the focus";
        {
            Below below;
            EXPECT_FALSE(wait && wait->isVisible()) << "the wait stays over the window that came";
            EXPECT_EQ(QGuiApplication::focusWindow(), below.window().windowHandle());
            ASSERT_TRUE(aimed) << "the wait's window is gone";
            QTest::keyClick(aimed.data(), Qt::Key_X);
            QTest::keyClick(aimed.data(), Qt::Key_G, Qt::ControlModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(below.typed(), "x");
            EXPECT_EQ(below.toggles, 1);
        }
    }
}

}  // namespace
}  // namespace orv
