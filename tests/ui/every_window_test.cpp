// Every window the program has, open at once, follows the displayed moment: after a step of a
// day, a month and a year, forward and back, each shows exactly what it shows when drawn afresh
// for the time panel's moment. The test opens whatever windows the Window menu offers, so it
// covers each new window as soon as the program has it.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <cmath>
#include <map>
#include <set>

#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "ui_test_support.h"

namespace orv {
namespace {

using testing::FindWidget;

class EveryWindowTest : public testing::StartedUiTest {
protected:
    void SetUp() override {
        StartedUiTest::SetUp();
        StartOn(2024, 3, 1);
        panel_ = Windows().timeAstro;
        platform_->messageBoxesAnswerDefault = true;
    }

    // Shows every window of the Window menu that is not shown yet; returns how many it opened.
    int OpenEveryWindow() {
        int opened = 0;
        for (QAction* a : mdi_->menu("WindowMenu")->actions()) {
            if (!a->isCheckable() || !a->isEnabled() || a->isChecked()) continue;
            a->trigger();
            EXPECT_TRUE(a->isChecked()) << a->objectName().toStdString();
            ++opened;
        }
        return opened;
    }

    // The texts a window shows: its title, labels, boxes, buttons, lists and tables.
    static QStringList TextsOf(const QMdiSubWindow* frame) {
        QStringList texts{frame->windowTitle()};
        for (const QObject* o : frame->widget()->findChildren<QObject*>()) {
            if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isVisibleTo(frame)) continue;
            if (const auto* l = qobject_cast<const QLabel*>(o)) texts << l->text();
            if (const auto* e = qobject_cast<const QLineEdit*>(o)) texts << e->text();
            if (const auto* b = qobject_cast<const QAbstractButton*>(o)) texts << b->text();
            if (const auto* c = qobject_cast<const QComboBox*>(o)) texts << c->currentText();
            if (const auto* v = qobject_cast<const QAbstractItemView*>(o); v && v->model()) {
                const QAbstractItemModel* m = v->model();
                for (int r = 0; r < m->rowCount(); ++r)
                    for (int c = 0; c < m->columnCount(); ++c) texts << m->index(r, c).data().toString();
            }
        }
        return texts;
    }
    // Every shown window's texts, by window.
    std::map<QString, QStringList> Screen() const {
        std::map<QString, QStringList> screen;
        for (const QMdiSubWindow* frame : mdi_->area()->subWindowList())
            if (frame->isVisible() && frame->widget()) screen[frame->widget()->objectName()] = TextsOf(frame);
        return screen;
    }
    // The names of the calendar windows, whose dates change with every step (the month grid's
    // texts stay while the step stays in the month).
    static std::set<QString> MomentWindows() {
        std::set<QString> names;
        const WindowRegistry& w = Windows();
        for (RefreshedWindow* r : {w.lunar, w.symmetry, w.gregorian, w.julian, w.persian, w.chinese, w.hebrew})
            if (auto* widget = dynamic_cast<QWidget*>(r)) names.insert(widget->objectName());
        return names;
    }

    TimeAstro* panel_ = nullptr;
};

TEST_F(EveryWindowTest, EveryWindowFollowsEveryStep) {
    EXPECT_GT(OpenEveryWindow(), 0);
    for (QAction* a : mdi_->menu("WindowMenu")->actions())
        if (a->isCheckable() && a->isEnabled()) {
            EXPECT_TRUE(a->isChecked()) << a->objectName().toStdString();
        }
    const std::set<QString> momentWindows = MomentWindows();
    for (const QString& name : momentWindows) EXPECT_TRUE(Screen().count(name)) << name.toStdString() << " not shown";
    EXPECT_TRUE(Screen().count("Monthly"));

    CurrentMoment = GregorianToFixed(2024, 3, 1) + 0.5;
    panel_->UpdateStatus();

    enum Way { StepButton, MonthGrid };
    struct Step {
        const char* what;
        Way way;
        int stepItem;  // the Step menu's row (StepButton)
        int direction;
        double minDays, maxDays;  // how far the moment moves
        const char* gregorianDate;  // what the Gregorian window then shows (nullptr: not checked here)
    };
    const Step steps[] = {
        // A whole-day step lands on the midnight.
        {"a day forward", StepButton, 1, +1, 0.5, 0.5, " Saturday, March 2, 2024"},
        {"a day back", StepButton, 1, -1, -1, -1, " Friday, March 1, 2024"},
        {"a lunar month forward", StepButton, 3, +1, 29.2, 29.9, nullptr},
        {"a lunar month back", StepButton, 3, -1, -29.9, -29.2, nullptr},
        {"a month of the grid forward", MonthGrid, 0, +1, 27, 36, nullptr},
        {"a month of the grid back", MonthGrid, 0, -1, -36, -27, nullptr},
        {"a year forward", StepButton, 4, +1, 365, 366, nullptr},
        {"a year back", StepButton, 4, -1, -366, -365, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::map<QString, QStringList> before = Screen();
        const double from = CurrentMoment;
        const int passes = panel_->passCount();
        if (s.way == StepButton) {
            mdi_->StepMenuItem(s.stepItem)->trigger();
            FindWidget<QPushButton>(s.direction > 0 ? "NextUp" : "NextDown")->click();
        } else {
            FindWidget<QPushButton>(s.direction > 0 ? "NextMonth" : "PrevMonth")->click();
        }
        EXPECT_GT(panel_->passCount(), passes);
        EXPECT_GE(CurrentMoment - from, s.minDays);
        EXPECT_LE(CurrentMoment - from, s.maxDays);
        // The time panel shows the moment.
        EXPECT_EQ(panel_->fixedDayNum()->text().toStdString(), NumberText(CurrentMoment));

        const std::map<QString, QStringList> shown = Screen();
        for (const QString& name : momentWindows)
            EXPECT_NE(shown.at(name).join('\n').toStdString(), before.at(name).join('\n').toStdString())
                << name.toStdString() << " did not move with the moment";
        if (s.gregorianDate && Windows().gregorian) {
            EXPECT_EQ(FindWidget<QLabel>("GregorianDate")->text().toStdString(), s.gregorianDate);
        }
        // Drawn afresh for the same moment, no window changes: each showed the time panel's moment.
        panel_->UpdateStatus();
        const std::map<QString, QStringList> fresh = Screen();
        ASSERT_EQ(shown.size(), fresh.size());
        for (const auto& [name, texts] : fresh) {
            const QStringList& old = shown.at(name);
            for (qsizetype i = 0; i < std::min(old.size(), texts.size()); ++i)
                EXPECT_EQ(old[i].toStdString(), texts[i].toStdString()) << name.toStdString() << " text " << i;
            EXPECT_EQ(old.size(), texts.size()) << name.toStdString();
        }
    }
}

}  // namespace
}  // namespace orv
