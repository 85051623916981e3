// A keyboard user leaves every control: Tab and Shift+Tab typed in any control of any window the
// Window menu opens, the time panel's among them, take the focus to another control. The keys are
// typed as the window system types them, into the main window, where they go to the focus.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <string>
#include <vector>

#include "shell/orvendal_mdi.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

class TabLeavesTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 3, 1);
        platform_->messageBoxesAnswerDefault = true;
        for (QAction* a : mdi_->menu("WindowMenu")->actions())
            if (a->isCheckable() && a->isEnabled() && !a->isChecked()) a->trigger();
        QApplication::setActiveWindow(mdi_);
        QApplication::processEvents();
    }
    static std::string Name(const QWidget* w) {
        if (!w) return "nothing";
        std::string name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (const auto* frame = qobject_cast<const QMdiSubWindow*>(p); frame && frame->widget())
                return frame->widget()->objectName().toStdString() + "/" + name;
        return name;
    }
};

// Every control the keyboard can reach, in every window, is left by one Tab and by one Shift+Tab
// for another control of its window, where its window has another (Tab goes round the controls of
// one window of the area, as in any program with a multiple-document area).
TEST_F(TabLeavesTest, TabAndShiftTabLeaveEveryControlOfEveryWindow) {
    int tried = 0;
    for (QMdiSubWindow* frame : mdi_->area()->subWindowList()) {
        if (!frame->isVisible() || !frame->widget()) continue;
        std::vector<QWidget*> controls;
        for (QWidget* w : frame->widget()->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(frame) && w->isEnabled()) controls.push_back(w);
        if (controls.size() < 2) continue;
        for (QWidget* control : controls) {
            for (const bool back : {false, true}) {
                mdi_->area()->setActiveSubWindow(frame);
                control->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                QApplication::processEvents();
                // A control that hands the focus on as it gets it (a month-end sink, a day cell
                // that is not the displayed day's) is left already.
                if (QApplication::focusWidget() != control) continue;
                ++tried;
                QTest::keyClick(mdi_->windowHandle(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
                QApplication::processEvents();
                EXPECT_NE(QApplication::focusWidget(), control)
                    << (back ? "Shift+Tab" : "Tab") << " kept the focus in " << Name(control);
            }
        }
    }
    EXPECT_GT(tried, 40);
}

}  // namespace
}  // namespace orv
