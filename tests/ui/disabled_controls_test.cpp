// A control that does nothing until something else is chosen looks disabled, whatever colours the
// user has picked for its window; once enabled it shows those colours.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "foundation/label_ref.h"
#include "shell/calendar_window.h"
#include "ui_test_support.h"

namespace orv {
namespace {

using testing::FindWidget;

constexpr int32_t kPickedBack = 0x2060A0;  // 32-bit colours: red in the low byte
constexpr int32_t kPickedText = 0x0000E0;

// Unpacks the stored form, red in the low byte: Qc(0x0000E0) gives red 0xE0, green 0, blue 0. The
// expectations can then compare packed picks with QColor values.
QColor Qc(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

class DisabledControlsTest : public testing::StartedUiTest {
protected:
    // The user picks both colours of the window.
    void PickColors(QWidget* window) {
        // Only windows that implement PanelColors can be coloured. A null window, as passed when
        // there is no symmetry window, fails this assertion, which ends only this helper.
        auto* panel = dynamic_cast<PanelColors*>(window);
        ASSERT_NE(panel, nullptr);
        // The answers are listed in the order of the two picks that follow: background, then text.
        platform_->colorAnswers = {kPickedBack, kPickedText};
        panel->PickBackgroundColor();
        panel->PickForegroundColor();
    }
    // The disabled look of a control is the style's, not the picked colours.
    static void ExpectLooksDisabled(const QWidget* w, const std::string& where) {
        const QPalette& p = w->palette();
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
            EXPECT_NE(p.color(QPalette::Disabled, role), Qc(kPickedText)) << where << " role " << role;
            // Matching QApplication::palette(w) ties the disabled text roles to the style's
            // palette for that widget class, so a picked text colour copied into the disabled
            // group fails both checks.
            EXPECT_EQ(p.color(QPalette::Disabled, role), QApplication::palette(w).color(QPalette::Disabled, role))
                << where << " role " << role;
        }
        // Background roles are only checked to differ from the pick; the style's own value is not
        // required of them.
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
            EXPECT_NE(p.color(QPalette::Disabled, role), Qc(kPickedBack)) << where << " role " << role;
    }
};

TEST_F(DisabledControlsTest, TheSymmetryDropDownsLookDisabledUntilExperimentIsTicked) {
    StartOn(2026, 12, 16);
    auto* experiment = FindWidget<QCheckBox>("SymSoupMix");
    ASSERT_NE(experiment, nullptr);
    ASSERT_FALSE(experiment->isChecked());
    PickColors(Windows().symmetry ? dynamic_cast<QWidget*>(Windows().symmetry) : nullptr);
    for (const char* name : {"LeapChoice", "SymStartOn"}) {
        auto* box = FindWidget<QComboBox>(name);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isEnabled()) << name;
        ExpectLooksDisabled(box, name);
    }
    // Ticking enables both drop-downs. The Active group must then carry the picks, which shows the
    // colours were applied while the disabled group kept the style's.
    experiment->click();
    for (const char* name : {"LeapChoice", "SymStartOn"}) {
        auto* box = FindWidget<QComboBox>(name);
        EXPECT_TRUE(box->isEnabled()) << name;
        EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::ButtonText), Qc(kPickedText)) << name;
        EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Button), Qc(kPickedBack)) << name;
    }
}

TEST_F(DisabledControlsTest, EveryDisabledControlLooksDisabledWhateverTheColours) {
    StartOn(2026, 12, 16);
    for (const char* item : {"JulianCal", "PersianCal", "OrientCal"}) mdi_->findChild<QAction*>(item)->trigger();
    int disabled = 0;
    for (QMdiSubWindow* frame : mdi_->area()->subWindowList()) {
        auto* window = dynamic_cast<CalendarWindow*>(frame->widget());
        if (!window || !frame->isVisible()) continue;
        PickColors(window);
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Only disabled combo boxes and buttons count; enabled widgets and other kinds are
            // skipped.
            if (w->isEnabled() || !(qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w))) continue;
            ++disabled;
            ExpectLooksDisabled(w, window->objectName().toStdString() + "." + w->objectName().toStdString());
        }
    }
    // A floor of two keeps the test from passing when the loop finds no disabled control at all.
    EXPECT_GE(disabled, 2);
}

}  // namespace
}  // namespace orv
