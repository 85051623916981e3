// Helpers for window tests: the scripted platform, a fresh shared state, and finding widgets by
// their object names.
#pragma once

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"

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

// Every window test starts from the start-up state with the scripted platform installed.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
    ScopedScriptedPlatform platform_;
};

}  // namespace orv::testing
