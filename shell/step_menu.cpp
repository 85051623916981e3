// "Again" in the Step menu, saving the moment and the preferences, the year-step mode, "Always
// Start With Today" and the Uniform Easter rule.
#include <QLabel>
#include <QMenu>

#include "foundation/numeric.h"
#include "foundation/preferences_store.h"
#include "platform/platform.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "solar/solar_state.h"

namespace orv {
namespace {

// The Time panel can be absent from the registry, so the refresh is skipped rather than made
// through a null pointer.
void Refresh() {
    if (Windows().timeAstro) Windows().timeAstro->UpdateStatus();
}

}  // namespace

void OrvendalMDI::AddMomentItems() {
    QMenu* step = menu("StepMenu");
    step->addSeparator();
    QAction* again = AddItem(step, "JumpAgain", "Again", [this] { JumpAgain_Click(); }, "Ctrl+A");
    again->setEnabled(false);

    QMenu* file = menu("FileMenu");
    file->addSeparator();
    AddItem(file, "SaveThisMoment", "Save This &Moment", [this] { SaveThisMoment_Click(); }, "Ctrl+S");
    AddItem(file, "SavePreferences", "Save &Preferences", [this] { SavePreferences_Click(); });
}

void OrvendalMDI::StepBySolarYear_Click() { SetYearStepMode(true); }
void OrvendalMDI::StepByOrbitalYear_Click() { SetYearStepMode(false); }

// Exactly one of the two year-step items ends up checked. Step menu items 4 to 6 are renamed to
// match: true gives "Solar &Years", "Solar Decades" and "Solar &Centuries", and false the same
// with "Orbital ". The Time panel then shows the new step caption.
void OrvendalMDI::SetYearStepMode(bool solarYear) {
    Item("StepBySolarYear")->setChecked(solarYear);
    Item("StepByOrbitalYear")->setChecked(!solarYear);
    const QString prefix = solarYear ? "Solar " : "Orbital ";
    StepMenuItem(4)->setText(prefix + "&Years");
    StepMenuItem(5)->setText(prefix + "Decades");
    StepMenuItem(6)->setText(prefix + "&Centuries");
    if (Windows().timeAstro) Windows().timeAstro->ShowStepCaption();
}

void OrvendalMDI::AlwaysToday_Click() {
    QAction* a = Item("AlwaysToday");
    // Only the check mark flips here; nothing is refreshed.
    a->setChecked(!a->isChecked());
}

void OrvendalMDI::UniformEaster_Click() {
    // The new state is the opposite of the current check. The Time panel is refreshed afterwards
    // so the Easter dates follow the rule.
    HideShowEasterMenu(!Item("UniformEaster")->isChecked());
    Refresh();
}

void OrvendalMDI::HideShowEasterMenu(bool show) {
    Item("UniformEaster")->setChecked(show);
    UniformEaster = show;
    // The state is also kept as the "WCC" value of "Item", in the text form given by
    // FlagSettingText.
    KeepValue("Item", "WCC", FlagSettingText(show));
    // The same index finds Orthodox Easter in both the previous and the next jump menus. It is
    // hidden from both while the uniform rule is on.
    const int orthodoxEaster = JumpItemIndex("Orthodox Easter");
    prevMenu_[orthodoxEaster]->setVisible(!show);
    nextMenu_[orthodoxEaster]->setVisible(!show);
}

}  // namespace orv
