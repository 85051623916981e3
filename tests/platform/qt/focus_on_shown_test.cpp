// The keyboard focus is never left on a hidden window. A window of the program that goes while Qt
// has it for the window the keys go to (a report's progress window: modal, shown over the window
// the user sees without a loop of its own, taking the focus, hidden as the report ends) leaves
// Qt's focus and active window to the window the user sees: the main window, or the modal window
// still shown below. So does a hidden window the window system says is active (on X, Qt reads its
// own request to activate a window back, which may come after the window went). The next key the
// window system puts where Qt's focus is reaches the window the user sees.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>  // a key or an activation put where the window system puts them

#include <gtest/gtest.h>

#include <memory>

#include "platform/qt/qt_platform.h"
#include "support/scratch_folder.h"

namespace orv {
namespace {

// A window shown over Over as a report's progress window is.
std::unique_ptr<QDialog> ShownOver(QWidget& over) {
    auto window = std::make_unique<QDialog>(&over);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->activateWindow();
    QCoreApplication::processEvents();
    return window;
}

// A box to type into, the focus widget of Window.
QLineEdit* TypedInto(QWidget& window) {
    auto* box = new QLineEdit(&window);
    box->show();
    box->setFocus(Qt::OtherFocusReason);
    return box;
}

class FocusOnShownTest : public ::testing::Test {
protected:
    testing::ScratchFolder folder_{"orv_focus_on_shown_"};
    QtPlatform desktop_{folder_.path().string()};
};

TEST_F(FocusOnShownTest, AWindowThatGoesLeavesTheFocusAndTheKeysToTheWindowTheUserSees) {
    struct Case {
        const char* what;
        bool overADialog;     // it goes from over a modal dialog that stays shown, not the main window
        bool activatedAfter;  // the window system says it is active once it went
    };
    const Case cases[] = {
        {"over the main window", false, false},
        {"over a modal dialog still shown", true, false},
        {"said to be active after it went", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget main;
        QLineEdit* box = TypedInto(main);
        main.show();
        main.activateWindow();
        QCoreApplication::processEvents();
        std::unique_ptr<QDialog> below;
        if (c.overADialog) {
            below = ShownOver(main);
            box = TypedInto(*below);
        }
        QWidget& seen = below ? *below : main;
        const std::unique_ptr<QDialog> gone = ShownOver(seen);
        ASSERT_EQ(QGuiApplication::focusWindow(), gone->windowHandle());
        gone->hide();
        QCoreApplication::processEvents();
        if (c.activatedAfter) {
            QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
                gone->windowHandle());
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(QGuiApplication::focusWindow(), seen.windowHandle());
        EXPECT_EQ(QApplication::activeWindow(), &seen);
        QWindow* focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(focus, type, Qt::Key_X,
                                                                                              Qt::NoModifier, "x");
        EXPECT_EQ(box->text(), "x");
    }
}

}  // namespace
}  // namespace orv
