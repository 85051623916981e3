// The Locale menu of the main window, the map-service choice and the map link of the current
// locale.
#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "foundation/clipboard.h"
#include "foundation/distance.h"
#include "foundation/presets.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "platform/platform.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/qt_text.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/user_locales.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

// One built-in Locale menu item: the action's object name, its menu text and the index into
// Presets it selects. The table lists items in menu order, so slots are not in sequence.
struct LocaleMenuEntry {
    const char* name;
    const char* caption;
    int slot;
};

// The built-in items, top to bottom.
const LocaleMenuEntry kLocaleItems[] = {
    {"SetAlexandria", "&Alexandria, Egypt", 0},
    {"SetApple", "Apple &Campus 2, Cupertino, CA", 1},
    {"SetBabylon", "&Babylon, Iraq", 2},
    {"SetVUZIR", "Baysville, Ontario (VUZIR)", 6},
    {"SetBeijing", "Beijing, China", 3},
    {"SetBogota", "Bogot\xc3\xa1, Columbia", 4},
    {"SetRIRE", "RIRE (Beth Jacob V'Anshe Drildz)", 5},
    {"SetCFSalert", "&Canadian Forces Station Alert, Nunavut", 7},
    {"SetFarmHill", "&Farmington Hills, Michigan, USA", 9},
    {"SetGreenwich", "&Greenwich Observatory, UK", 15},
    {"SetJerusalem", "&Jerusalem, Israel", 13},
    {"SetCopenhagen", "&K\xc3\xb8" "benhavn, Denmark", 8},
    {"SetLima", "Lima, Peru", 16},
    {"SetLimassol", "Limassol, Cyprus", 17},
    {"SetMecca", "&Mecca, Saudi Arabia (Kaaba)", 18},
    {"SetMelbourne", "Melbourne, Victoria, Australia", 19},
    {"SetMontreal", "Montreal (DUZ-OD), Quebec", 20},
    {"SetTimesSquare", "&New York City, USA (Times Square)", 28},
    {"SetNileEuphrates", "Nile-Euphrates Midpoint", 14},
    {"SetParis", "&Paris Observatory, France", 22},
    {"SetReykjavik", "&Reykjavik, Iceland", 23},
    {"SetTehran", "&Tehran, Iran (Azadi Tower)", 25},
    {"SetZeus", "Temple of Zeus, Olympia, Greece", 27},
    {"SetHome", "Toronto, Canada (Home)", 12},
    {"SetTorontoAshgrove", "Toronto, Canada (ZS-TLM)", 21},
    {"SetUrbana", "&Urbana, Illinois, USA", 30},
    {"SetVatican", "&Vatican City", 31},
    {"SetZeroMilestone", "Washington, DC (&Zero Milestone)", 33},
    {"SetYellowknife", "&Yellowknife, NWT, Canada", 32},
};


}  // namespace

// Builds three menus. Thirty checkable user-locale items go in a submenu, kept at
// userLocItems_[1..30] so they match UserLocales indices. The built-in items follow a separator,
// in table order. An eight-entry Map Server submenu goes under Options, and a Ctrl+L map link
// under Links.
void OrvendalMDI::AddLocaleItems() {
    QMenu* locale = menu("LocaleMenu");
    QMenu* udls = locale->addMenu("User-Defined Locales...");
    udls->setObjectName("UDLs");
    for (int i = 1; i <= 30; ++i) {
        // Only items 1 to 9 get an ampersand accelerator; item 10 and later have none.
        const QString caption = i <= 9 ? QString("User-Defined Locale &%1").arg(i) : QString("User-Defined Locale %1").arg(i);
        QAction* a = udls->addAction(caption, this, [this, i] { UserLoc_Click(i); });
        a->setObjectName(QString("UserLoc_%1").arg(i));
        a->setCheckable(true);
        userLocItems_[static_cast<size_t>(i)] = a;
    }
    locale->addSeparator()->setObjectName("LocaleSep");
    for (const LocaleMenuEntry& item : kLocaleItems) {
        QAction* a = locale->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(item.name);
        a->setCheckable(true);
        const int slot = item.slot;
        // The slot is copied out of the table entry so that the lambda captures a plain int.
        connect(a, &QAction::triggered, this, Guarded([this, a, slot] { SwitchLocale(a, Presets[static_cast<size_t>(slot)]); }));
        builtInLocaleItems_.push_back(a);
    }

    QMenu* mapMenu = menu("OptionsMenu")->addMenu("&Map Server...");
    mapMenu->setObjectName("ChooseMapServer");
    for (int i = 0; i < 8; ++i) {
        QAction* a = mapMenu->addAction(MapServerCaptions[static_cast<size_t>(i)], this, [this, i] { MapServer_Click(i); });
        a->setObjectName(QString("MapServer_%1").arg(i));
        a->setCheckable(true);
        // All eight server actions exist, but only indices 0 to 3 are shown.
        a->setVisible(i < 4);
        mapServerItems_[static_cast<size_t>(i)] = a;
    }
    // A stored index outside 0..7 leaves every server item unchecked.
    if (MapServerIndex >= 0 && MapServerIndex < 8) mapServerItems_[static_cast<size_t>(MapServerIndex)]->setChecked(true);

    QAction* mapLocale = menu("LinksMenu")->addAction("&Map Currently Selected Locale", this, [this] { MapLocale_Click(); });
    mapLocale->setObjectName("MapLocale");
    mapLocale->setShortcut(QKeySequence("Ctrl+L"));
}

// Must run after AddLocaleItems, since LocaleItem only searches actions that already exist.
// BuildPresets comes first so the preset names are filled before they are copied into captions.
void OrvendalMDI::InitializeLocaleItems() {
    BuildPresets();
    if (QAction* rire = LocaleItem("SetRIRE")) rire->setText(Q(Presets[5].ShortName));
    if (QAction* toronto = LocaleItem("SetTorontoAshgrove")) toronto->setText(Q(Presets[21].FullName));
    if (QAction* home = LocaleItem("SetHome")) home->setVisible(false);
}

// Linear search by object name; returns nullptr when no built-in item matches.
QAction* OrvendalMDI::LocaleItem(const QString& name) const {
    for (QAction* a : builtInLocaleItems_)
        if (a->objectName() == name) return a;
    return nullptr;
}

QAction* OrvendalMDI::UserLocItem(int index) const {
    return index >= 1 && index <= 30 ? userLocItems_[static_cast<size_t>(index)] : nullptr;
}

// Accepts a name with or without the "_Click" suffix: "SetGreenwich_Click" becomes "SetGreenwich".
// Returns false for a name not in kLocaleItems.
bool OrvendalMDI::ClickLocaleItem(const QString& name) {
    QString item = name;
    if (item.endsWith("_Click")) item.chop(6);
    for (const LocaleMenuEntry& entry : kLocaleItems)
        if (item == entry.name) {
            SwitchLocale(LocaleItem(item), Presets[static_cast<size_t>(entry.slot)]);
            return true;
        }
    return false;
}

void OrvendalMDI::SetGreenwich_Click() { ClickLocaleItem("SetGreenwich"); }

void OrvendalMDI::UserLoc_Click(int index) {
    if (index < 1 || index > 30) return;
    SwitchLocale(UserLocItem(index), UserLocales[static_cast<size_t>(index)]);
}

// Two locations count as the same when both ShortName and FullName match. Only a change offers the
// report, replaces CurrentLocation and refreshes the DST info. The panel controls and checkmarks
// are refreshed in every case.
void OrvendalMDI::SwitchLocale(QAction* mnu, const Location& newLoc) {
    TimeAstro* panel = Windows().timeAstro;
    const bool same = newLoc.ShortName == CurrentLocation.ShortName && newLoc.FullName == CurrentLocation.FullName;
    if (!same) {
        // An empty FullName means no locale was current yet, so the first switch shows no dialog.
        if (!CurrentLocation.FullName.empty()) {
            const std::string report = LocaleSwitchReport(CurrentLocation, newLoc);
            const MsgAnswer answer = platform().MessageBox(
                {"New Locale", report + "\r\n\r\nCopy this information to the Clipboard?", MsgIcon::Question,
                 MsgButtons::YesNo, MsgAnswer::No});
            // The dialog defaults to No, so the report is copied only when the user answers Yes.
            if (answer == MsgAnswer::Yes) CopyToClipboard("New Locale:\r\n\r\n" + report);
        }
        CurrentLocation = newLoc;
        if (Windows().user) Windows().user->SetCopyLocToolText();
        if (panel) panel->SetDSTinfo();
    }
    if (panel) {
        // Elevation can be used only when it is positive. DST adjustment is turned off when the
        // locale has no DST or uses local mean time.
        panel->useElevation()->setEnabled(newLoc.Elevation > 0);
        panel->adjustDST()->setEnabled(!newLoc.NoDST && !newLoc.UseLMT);
        panel->UpdateLocaleCaption();
        panel->SetSunBelowHorizon();
    }
    // Exactly one item ends up checked, the one passed in. A null mnu leaves every locale item
    // unchecked.
    for (int i = 1; i <= 30; ++i) userLocItems_[static_cast<size_t>(i)]->setChecked(userLocItems_[static_cast<size_t>(i)] == mnu);
    for (QAction* a : builtInLocaleItems_) a->setChecked(a == mnu);
    if (panel) panel->UpdateStatus();
}

// Ignores indices outside 0..7. The previous item is unchecked by hand because the server actions
// are not in an exclusive group.
void OrvendalMDI::MapServer_Click(int index) {
    if (index < 0 || index > 7) return;
    if (MapServerIndex >= 0 && MapServerIndex < 8) mapServerItems_[static_cast<size_t>(MapServerIndex)]->setChecked(false);
    mapServerItems_[static_cast<size_t>(index)]->setChecked(true);
    MapServerIndex = index;
}

void OrvendalMDI::MapLocale_Click() {
    const std::string address = MapLink(CurrentLocation, "", true);
    // An empty link from MapLink means the current location cannot be mapped, so the program only
    // beeps.
    if (address.empty()) {
        platform().Beep();
        return;
    }
    OpenInShell(address);
}

}  // namespace orv
