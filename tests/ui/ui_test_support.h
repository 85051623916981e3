// Helpers for window tests: the scripted platform, a fresh shared state, and finding widgets by
// their object names.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "almanac/startup_state.h"
#include "foundation/events_model.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "support/report_files.h"
#include "support/report_text.h"

namespace orv::testing {

// Finds a widget of type T by object name among every top-level window; fails the test when
// there is none.
template <typename T>
T* FindWidget(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            if (auto* w = qobject_cast<T*>(top)) return w;
        if (auto* w = top->findChild<T*>(name)) return w;
    }
    ADD_FAILURE() << "no widget named " << name.toStdString();
    return nullptr;
}

// Whether the events list holds Event (in full, or only its start when Prefix), under Calendar's
// name when one is given.
inline bool EventListed(const std::string& event, const std::string& calendar = "", bool prefix = false) {
    for (int i = 1; i <= EventsList().Count(); ++i) {
        const auto& cells = EventsList().Row(i).cells;
        const bool text = prefix ? cells[2].rfind(event, 0) == 0 : cells[2] == event;
        if (text && (calendar.empty() || cells[0] == calendar + " ")) return true;
    }
    return false;
}

// A left click on a widget, as the user gives it.
inline void Click(QWidget* w) {
    const QPointF at(2, 2);
    QMouseEvent e(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A mouse event at At, a point of W, as the user gives it.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The user drags W with the mouse from From (a point of W) by By.
inline void Drag(QWidget* w, QPoint from, QPoint by) {
    SendMouse(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
}

// Every window test starts from the start-up state with the scripted platform installed.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
    ScopedScriptedPlatform platform_;
};

// A window test on the started program: StartOn sets the clock to noon of a day and starts it.
class StartedUiTest : public UiTest {
protected:
    void StartOn(int year, int month, int day) {
        platform_->clock = {year, month, day, 12, 0, 0, 0};
        BeforeStart();
        app_.Start();
        mdi_ = Windows().mdi;
        AfterStart();
    }
    // What a test prepares once the clock is set, before the program starts.
    virtual void BeforeStart() {}
    // What a test changes once the program has started.
    virtual void AfterStart() {}
    // Makes Moment the current one and refreshes every window, as the clock's tick would.
    static void Show(double moment) {
        CurrentMoment = moment;
        Windows().timeAstro->UpdateStatus();
    }

    Application app_;
    OrvendalMDI* mdi_ = nullptr;
};

// A started-program test that writes reports into a folder of its own, with the report-finished
// dialog recorded instead of shown.
class ReportUiTest : public StartedUiTest {
protected:
    void AfterStart() override { finished_.emplace(); }
    void TearDown() override {
        finished_.reset();
        StartedUiTest::TearDown();
    }
    // Answers the Save As dialog with Name in the folder and triggers the Reports item; the file's
    // text ("" when none was written).
    std::string RunItem(const char* item, const std::string& name) {
        platform_->saveAsAnswers.push_back(SaveAsAnswer{(folder_ / name).string(), 0});
        mdi_->ReportItem(item)->trigger();
        return ReadAll(folder_ / name);
    }

    ScratchFolder folder_{"orv_ui_report_"};
    std::optional<FinishedReports> finished_;
};

}  // namespace orv::testing
