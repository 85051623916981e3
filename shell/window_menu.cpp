// The Window menu: one item per child window whose check mark says whether the window is shown,
// and the groups of menu items that need a given calendar window to be open.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>
#include <array>

#include "lunar/lunar_state.h"
#include "shell/calendar_window.h"
#include "shell/events.h"
#include "shell/frame_placement.h"
#include "shell/guarded_slot.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/user_locales.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

void Refresh() {
    if (Windows().timeAstro) Windows().timeAstro->UpdateStatus();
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
        connect(a, &QAction::triggered, this, Guarded([a, handler] {
            a->setChecked(!a->isChecked());
            handler();
        }));
    } else {
        connect(a, &QAction::triggered, this, Guarded([handler] { handler(); }));
    }
    menu->addAction(a);
    return a;
}

QAction* OrvendalMDI::Item(const QString& objectName) const {
    if (const auto kept = items_.constFind(objectName); kept != items_.constEnd() && *kept && (*kept)->objectName() == objectName)
        return *kept;
    // Every item lives in the menu bar; the windows' trees are searched only for a name it lacks.
    QAction* found = menuBar()->findChild<QAction*>(objectName);
    if (!found) found = findChild<QAction*>(objectName);
    if (found) items_.insert(objectName, found);
    return found;
}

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
    FitFrame(w);
}

namespace {

// The width a frame needs to show its whole title beside its buttons.
int TitleWidth(const QMdiSubWindow* frame) {
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.text = frame->windowTitle();
    option.titleBarFlags = frame->windowFlags();
    option.subControls = QStyle::SC_All;
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
    option.rect = QRect(0, 0, frame->width(), height);
    const QRect label = frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, frame);
    // The active window's title may be drawn in bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics fm(font);
    return frame->width() - label.width() + fm.horizontalAdvance(option.text) + 2 * fm.averageCharWidth();
}

}  // namespace

void OrvendalMDI::FitFrame(QWidget* window) {
    // A frame is made around its window before the window's controls exist, and the controls only
    // know their size once the window has shown a date; after every refresh the frame takes the
    // width its controls and its title ask for, as far as the document area holds it, until the
    // user gives it a size of their own. The size is the frame's own measure of what its window
    // asks for now, never the frame's size less the window's: a hidden frame does not lay its
    // window out, and that difference would grow each time the window changed meanwhile.
    // A calendar window's height only grows (windows that show or hide a part set their height
    // themselves); the month grid's follows the weeks it shows.
    auto* frame = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
    const bool grid = window && window == dynamic_cast<QWidget*>(Windows().monthly);
    // A maximised frame asks for the size of the normal frame all the same, which it comes back to
    // when restored (it shows its window without a title bar or borders of its own).
    if (!frame || !(grid || dynamic_cast<CalendarWindow*>(window)) || !window->isVisible()) return;
    QSize size = placement_->NormalSizeHint(frame);
    size.setWidth(std::max(size.width(), TitleWidth(frame)));
    if (!grid) size.setHeight(std::max(size.height(), placement_->OwnSize(frame).height()));
    placement_->Fit(frame, size);
}

bool OrvendalMDI::ToggleWindow(QAction* mnu, QWidget* frm) {
    const bool newState = !mnu->isChecked();
    if (frm) {
        auto* frame = qobject_cast<QMdiSubWindow*>(frm->parentWidget());
        if (mnu->isChecked()) {
            if (frame) placement_->Close(frame);
            frm->hide();
        } else {
            // Opened, the window comes on top as the active one with the focus (the placement
            // hears of it from its frame).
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

namespace {

// The menu items that act on a calendar window, grouped by the Window-menu item of that window.
// An entry names a menu item or a submenu.
struct MenuGroup {
    const char* windowItem;
    std::array<const char*, 9> items;
};
constexpr MenuGroup kMenuGroups[] = {
    {"SymCal",
     {"PrevMenu_16", "NextMenu_16", "PrevMenu_17", "NextMenu_17", "PrevMenu_18", "NextMenu_18", "PrevMenu_35",
      "NextMenu_35", "ReportEasterSymmetry"}},
    {"JulianCal", {"PrevMenu_34", "NextMenu_34", "ReportEasterJulian", "JYRF"}},
    {"HebrewCal",
     {"HebrewReports", "PrevMenu_36", "NextMenu_36", "PrevMenu_37", "NextMenu_37", "MoladTimeFormatMenu"}},
    {"OrientCal", {"PrevMenu_31", "NextMenu_31", "OrientEvents"}},
    {"PersianCal", {"ReportPersianLeap"}},
};

// The group of an item, or of a submenu that holds it.
const MenuGroup* GroupOf(const QAction* a) {
    for (const QObject* o = a; o; o = o->parent())
        for (const MenuGroup& g : kMenuGroups)
            for (const char* item : g.items)
                if (item && o->objectName() == item) return &g;
    return nullptr;
}

// Whether an item does something: a report or a window jump only once its code is connected; a
// submenu when one of its items does.
bool Available(const QAction* a) {
    if (QMenu* sub = a->menu()) {
        for (const QAction* child : sub->actions())
            if (!child->isSeparator() && Available(child)) return true;
        return false;
    }
    return !a->property("needsBuild").toBool() || a->property("built").toBool();
}

void SetAvailable(QAction* a, bool show) {
    if (QMenu* sub = a->menu()) {
        for (QAction* child : sub->actions())
            if (!child->isSeparator()) SetAvailable(child, show);
        sub->setEnabled(show && Available(a));
    }
    a->setEnabled(show && Available(a));
}

// How many entries the group of a Window-menu item names.
size_t GroupSize(const char* windowItem) {
    size_t size = 0;
    for (const MenuGroup& g : kMenuGroups)
        if (std::string(g.windowItem) == windowItem)
            size += static_cast<size_t>(std::count_if(g.items.begin(), g.items.end(), [](const char* n) { return n; }));
    return size;
}

// The actions of a group's entries that exist, in order: a submenu's own action, or an item.
std::vector<QPointer<QAction>> GroupEntries(const OrvendalMDI& mdi, const char* windowItem) {
    std::vector<QPointer<QAction>> entries;
    for (const MenuGroup& g : kMenuGroups) {
        if (std::string(g.windowItem) != windowItem) continue;
        for (const char* name : g.items) {
            if (!name) continue;
            if (QMenu* sub = mdi.menu(name))
                entries.emplace_back(sub->menuAction());
            else if (QAction* a = mdi.Item(name))
                entries.emplace_back(a);
        }
    }
    return entries;
}

// The Window-menu items, in menu order.
constexpr const char* kWindowItems[] = {"ShowEvents", "GregCal",    "CalendarMonth", "HebrewCal", "JulianCal",
                                        "LunarWindow", "OrientCal", "PersianCal",    "SymCal",    "SetUserLoc"};

}  // namespace

void OrvendalMDI::SetGroupEnabled(const char* windowItem, bool show) {
    // A group is only as available as its window: a window the program does not have keeps its
    // items disabled, whatever the toggles do.
    show = show && WindowOf(windowItem);
    // The group's actions are found once; again only while one is missing.
    std::vector<QPointer<QAction>>& entries = groupEntries_[windowItem];
    if (entries.size() != GroupSize(windowItem) ||
        std::any_of(entries.begin(), entries.end(), [](const QPointer<QAction>& a) { return a.isNull(); }))
        entries = GroupEntries(*this, windowItem);
    for (const QPointer<QAction>& a : entries) SetAvailable(a, show);
}

QAction* OrvendalMDI::ConnectReport(const QString& name, std::function<void()> handler) {
    QAction* a = ReportItem(name);
    if (!a) return nullptr;
    a->setProperty("built", true);
    connect(a, &QAction::triggered, this, Guarded([handler] { handler(); }));
    if (const MenuGroup* g = GroupOf(a))
        SetGroupEnabled(g->windowItem, WindowItemChecked(g->windowItem));
    else
        a->setEnabled(true);
    return a;
}

void OrvendalMDI::SetWindowJump(std::string_view item, std::function<void(int16_t dir)> jump) {
    const int index = JumpItemIndex(item);
    windowJumps_[static_cast<size_t>(index)] = std::move(jump);
    for (QAction* a : {prevMenu_[index], nextMenu_[index]}) {
        a->setProperty("built", true);
        if (const MenuGroup* g = GroupOf(a))
            SetGroupEnabled(g->windowItem, WindowItemChecked(g->windowItem));
        else
            a->setEnabled(true);
    }
}

void OrvendalMDI::ApplyWindowAvailability() {
    for (const char* name : kWindowItems)
        if (QAction* a = Item(name)) a->setEnabled(name == std::string("SetUserLoc") ? Windows().user != nullptr
                                                                                    : WindowOf(name) != nullptr);
    // The Yerm calendar's era file is the lunar window's; reverting means something only while an
    // era file is chosen (the calendar retitles the item once it has read the file).
    if (QAction* a = Item("RevertYerm52")) a->setEnabled(WindowOf("LunarWindow") != nullptr && !YermEraPath.empty());
    ShowHideSymStuff(WindowItemChecked("SymCal"));
    ShowHideJulianStuff(WindowItemChecked("JulianCal"));
    ShowHideHebrewStuff(WindowItemChecked("HebrewCal"));
    ShowHideOrientStuff(WindowItemChecked("OrientCal"));
    ShowHidePersianStuff(WindowItemChecked("PersianCal"));
}

void OrvendalMDI::ShowHideSymStuff(bool show) { SetGroupEnabled("SymCal", show); }
void OrvendalMDI::ShowHideJulianStuff(bool show) { SetGroupEnabled("JulianCal", show); }
void OrvendalMDI::ShowHideHebrewStuff(bool show) { SetGroupEnabled("HebrewCal", show); }

void OrvendalMDI::ShowHideOrientStuff(bool show) {
    SetGroupEnabled("OrientCal", show);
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

void OrvendalMDI::ShowHidePersianStuff(bool show) { SetGroupEnabled("PersianCal", show); }

}  // namespace orv
