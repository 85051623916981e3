// The Window menu: one item per child window whose check mark says whether the window is shown,
// and the groups of menu items that need a given calendar window to be open.
#include <QMdiSubWindow>
#include <QMenu>

#include "foundation/state.h"
#include "shell/events.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

void Refresh() {
    if (Windows().timeAstro) Windows().timeAstro->UpdateStatus();
}

void SetEnabled(const OrvendalMDI* mdi, std::initializer_list<const char*> names, bool show) {
    for (const char* name : names)
        if (QAction* a = mdi->Item(name)) a->setEnabled(show);
}

}  // namespace

QAction* OrvendalMDI::AddItem(QMenu* menu, const char* name, const char* caption, std::function<void()> handler,
                              const char* shortcut, bool checkable) {
    auto* a = new QAction(QString::fromUtf8(caption), menu);
    a->setObjectName(name);
    if (shortcut) a->setShortcut(QKeySequence(shortcut));
    if (checkable) {
        a->setCheckable(true);
        // The handlers keep the check marks themselves: undo the flip Qt makes before they run.
        connect(a, &QAction::triggered, this, [a, handler] {
            a->setChecked(!a->isChecked());
            handler();
        });
    } else {
        connect(a, &QAction::triggered, this, [handler] { handler(); });
    }
    menu->addAction(a);
    return a;
}

QAction* OrvendalMDI::Item(const QString& objectName) const { return findChild<QAction*>(objectName); }

bool OrvendalMDI::WindowItemChecked(const char* name) const {
    const QAction* a = Item(name);
    return a && a->isChecked();
}

void OrvendalMDI::ClickWindowItem(const char* name) {
    if (QAction* a = Item(name)) a->trigger();
}

void OrvendalMDI::AddWindowItems() {
    QMenu* window = menu("WindowMenu");
    struct WindowItem {
        const char* name;
        const char* caption;
        const char* shortcut;
        void (OrvendalMDI::*toggle)();
    };
    const WindowItem items[] = {
        {"ShowEvents", "&Events and Holidays", "Ctrl+E", &OrvendalMDI::ShowEvents_Click},
        {"GregCal", "&Gregorian and ISO Date", "Ctrl+G", &OrvendalMDI::GregCal_Click},
        {"CalendarMonth", "Calendar &Month", "Ctrl+M", &OrvendalMDI::CalendarMonth_Click},
        {"HebrewCal", "&Hebrew Date", "Ctrl+H", &OrvendalMDI::HebrewCal_Click},
        {"JulianCal", "Julian and &Roman Date", "Ctrl+J", &OrvendalMDI::JulianCal_Click},
        {"LunarWindow", "&Lunar", nullptr, &OrvendalMDI::LunarWindow_Click},
        {"OrientCal", "&Oriental Lunisolar Date", "Ctrl+O", &OrvendalMDI::OrientCal_Click},
        {"PersianCal", "&Persian Date", "Ctrl+P", &OrvendalMDI::PersianCal_Click},
        {"SymCal", "&Symmetry454 Date", nullptr, &OrvendalMDI::SymCal_Click},
        {"SetUserLoc", "&User-Defined Locales", "Ctrl+U", &OrvendalMDI::SetUserLoc_Click},
    };
    // The items go above the colour items already in the menu.
    QAction* first = window->actions().isEmpty() ? nullptr : window->actions().first();
    for (const WindowItem& item : items) {
        QAction* a = AddItem(window, item.name, item.caption, [this, t = item.toggle] { (this->*t)(); }, item.shortcut, true);
        window->removeAction(a);
        window->insertAction(first, a);
    }
    auto* world = new QAction("&World and 13-Month Date", window);
    world->setObjectName("WorldCal");
    world->setShortcut(QKeySequence("Ctrl+W"));
    world->setVisible(false);
    window->insertAction(first, world);
}

QWidget* OrvendalMDI::WindowOf(const char* item) const {
    const WindowRegistry& w = Windows();
    const std::string name = item;
    RefreshedWindow* r = nullptr;
    if (name == "ShowEvents") return w.events;
    if (name == "CalendarMonth") r = w.monthly;
    if (name == "GregCal") r = w.gregorian;
    if (name == "HebrewCal") r = w.hebrew;
    if (name == "JulianCal") r = w.julian;
    if (name == "LunarWindow") r = w.lunar;
    if (name == "OrientCal") r = w.chinese;
    if (name == "PersianCal") r = w.persian;
    if (name == "SymCal") r = w.symmetry;
    return dynamic_cast<QWidget*>(r);
}

void OrvendalMDI::RunWindowUpdate(const char* item) {
    QWidget* w = WindowOf(item);
    if (auto* r = dynamic_cast<RefreshedWindow*>(w)) r->Update();
}

bool OrvendalMDI::ToggleWindow(QAction* mnu, QWidget* frm) {
    const bool newState = !mnu->isChecked();
    if (frm) {
        auto* frame = qobject_cast<QMdiSubWindow*>(frm->parentWidget());
        if (mnu->isChecked()) {
            if (frame) frame->hide();
            frm->hide();
        } else {
            frm->show();
            if (frame) frame->show();
        }
    }
    mnu->setChecked(newState);
    return newState;
}

void OrvendalMDI::ShowEvents_Click() { ToggleWindow(Item("ShowEvents"), WindowOf("ShowEvents")); }

// A calendar window's toggle: opening it redraws only that window, closing it refreshes the rest;
// the menu items that need the window follow it.
void OrvendalMDI::ToggleCalendar(const char* item, void (OrvendalMDI::*showHide)(bool)) {
    const bool shown = ToggleWindow(Item(item), WindowOf(item));
    if (showHide) (this->*showHide)(shown);
    if (shown)
        RunWindowUpdate(item);
    else
        Refresh();
}

void OrvendalMDI::GregCal_Click() { ToggleCalendar("GregCal", nullptr); }

void OrvendalMDI::CalendarMonth_Click() {
    if (ToggleWindow(Item("CalendarMonth"), WindowOf("CalendarMonth"))) RunWindowUpdate("CalendarMonth");
}

void OrvendalMDI::HebrewCal_Click() { ToggleCalendar("HebrewCal", &OrvendalMDI::ShowHideHebrewStuff); }
void OrvendalMDI::JulianCal_Click() { ToggleCalendar("JulianCal", &OrvendalMDI::ShowHideJulianStuff); }
void OrvendalMDI::SymCal_Click() { ToggleCalendar("SymCal", &OrvendalMDI::ShowHideSymStuff); }
void OrvendalMDI::LunarWindow_Click() { ToggleCalendar("LunarWindow", nullptr); }
void OrvendalMDI::OrientCal_Click() { ToggleCalendar("OrientCal", &OrvendalMDI::ShowHideOrientStuff); }
void OrvendalMDI::PersianCal_Click() { ToggleCalendar("PersianCal", &OrvendalMDI::ShowHidePersianStuff); }

void OrvendalMDI::ShowHideSymStuff(bool show) {
    SetEnabled(this, {"PrevMenu_16", "NextMenu_16", "ReportEasterSymmetry"}, show);
}

void OrvendalMDI::ShowHideJulianStuff(bool show) {
    SetEnabled(this, {"PrevMenu_34", "NextMenu_34", "ReportEasterJulian", "JYRF"}, show);
}

void OrvendalMDI::ShowHideHebrewStuff(bool show) {
    SetEnabled(this,
               {"HebrewReports", "PrevMenu_36", "NextMenu_36", "PrevMenu_37", "NextMenu_37", "MoladTimeFormatMenu"},
               show);
    if (QMenu* m = findChild<QMenu*>("MoladTimeFormatMenu")) m->setEnabled(show);
    if (QMenu* m = findChild<QMenu*>("HebrewReports")) m->setEnabled(show);
}

void OrvendalMDI::ShowHideOrientStuff(bool show) {
    SetEnabled(this, {"PrevMenu_31", "NextMenu_31", "OrientEvents"}, show);
    if (!show && (LastJump == 31 || LastJump == -31)) {
        if (QAction* again = Item("JumpAgain")) {
            again->setText("Again");
            again->setEnabled(false);
        }
        if (Windows().timeAstro)
            if (auto* button = Windows().timeAstro->findChild<QWidget*>("JumpAgainButton")) button->setEnabled(false);
        LastJump = 0;
    }
}

void OrvendalMDI::ShowHidePersianStuff(bool show) { SetEnabled(this, {"ReportPersianLeap"}, show); }

}  // namespace orv
