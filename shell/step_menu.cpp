// The Step menu, the year-step mode, "Always Start With Today", the Uniform Easter rule and the
// quit items of the File menu.
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

#include "foundation/numeric.h"
#include "foundation/state.h"
#include "platform/platform.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

struct StepChoice {
    const char* caption;
    const char* shortcut;
    double days;
};
constexpr StepChoice kSteps[7] = {
    {"", "", 0},
    {"&Days", "F1", 1},
    {"&Weeks", "F2", 7},
    {"&Lunar Cycles", "F3", 29.530588853},
    {"Solar &Years", "F4", 365.242189},
    {"Solar Decades", "F5", 3652.42189},
    {"Solar &Centuries", "F6", 36524.2189},
};

void Refresh() {
    if (Windows().timeAstro) Windows().timeAstro->UpdateStatus();
}

}  // namespace

void OrvendalMDI::AddStepItems() {
    QMenu* step = menu("StepMenu");
    for (int i = 1; i <= 6; ++i)
        stepMenu_[i] = AddItem(step, "", kSteps[i].caption, [this, i] { StepMenu_Click(i); }, kSteps[i].shortcut, true);
    for (int i = 1; i <= 6; ++i) stepMenu_[i]->setObjectName(QString("StepMenu_%1").arg(i));
    step->addSeparator();
    QAction* again = AddItem(step, "JumpAgain", "Again", [this] { JumpAgain_Click(); }, "Ctrl+A");
    again->setEnabled(false);

    QMenu* file = menu("FileMenu");
    file->addSeparator();
    AddItem(file, "SaveThisMoment", "Save This &Moment", [this] { SaveThisMoment_Click(); }, "Ctrl+S");
    // Saving the preferences and the saving quit items are the preference writer's.
    AddItem(file, "SavePreferences", "Save &Preferences", [] {})->setEnabled(false);
    QMenu* quit = file->addMenu("&Quit");
    quit->setObjectName("QuitMenu");
    AddItem(quit, "QuitWithoutSavePrefs", "&without Saving Preferences", [this] { QuitWithoutSavePrefs_Click(); });
    AddItem(quit, "ResetPrefsAndQuit", "but &Reset All Preferences", [this] { ResetPrefsAndQuit_Click(); });
    endProgram = [] {
        Quitting = true;
        QCoreApplication::exit(0);
    };
}

void OrvendalMDI::StepMenu_Click(int index) {
    if (index < 1 || index > 6) return;
    for (int i = 1; i <= 6; ++i) stepMenu_[i]->setChecked(i == index);
    if (QAction* jumpBy = Item("JumpBy"))
        jumpBy->setText("Jump By " + stepMenu_[index]->text() + "...");
}

void OrvendalMDI::StepBySolarYear_Click() { SetYearStepMode(true); }
void OrvendalMDI::StepByOrbitalYear_Click() { SetYearStepMode(false); }

void OrvendalMDI::SetYearStepMode(bool solarYear) {
    Item("StepBySolarYear")->setChecked(solarYear);
    Item("StepByOrbitalYear")->setChecked(!solarYear);
    const QString prefix = solarYear ? "Solar " : "Orbital ";
    stepMenu_[4]->setText(prefix + "&Years");
    stepMenu_[5]->setText(prefix + "Decades");
    stepMenu_[6]->setText(prefix + "&Centuries");
    if (Windows().timeAstro)
        if (auto* label = Windows().timeAstro->findChild<QLabel*>("IncrementDisplay"))
            for (int i = 1; i <= 6; ++i)
                if (stepMenu_[i]->isChecked()) label->setText("Step by " + stepMenu_[i]->text());
}

void OrvendalMDI::AlwaysToday_Click() {
    QAction* a = Item("AlwaysToday");
    a->setChecked(!a->isChecked());
}

void OrvendalMDI::UniformEaster_Click() {
    HideShowEasterMenu(!Item("UniformEaster")->isChecked());
    Refresh();
}

void OrvendalMDI::HideShowEasterMenu(bool show) {
    Item("UniformEaster")->setChecked(show);
    UniformEaster = show;
    prevMenu_[34]->setVisible(!show);
    nextMenu_[34]->setVisible(!show);
}

void OrvendalMDI::DeleteAllPrefs() {
    platform().SaveSetting("Orvendal", "X", "X", "X");
    platform().DeleteApplication("Orvendal");
}

void OrvendalMDI::QuitWithoutSavePrefs_Click() {
    if (endProgram) endProgram();
}

void OrvendalMDI::ResetPrefsAndQuit_Click() {
    DeleteAllPrefs();
    if (endProgram) endProgram();
}

}  // namespace orv
