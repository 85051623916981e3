// The window instances, owned by the application object. Windows call one another's public
// operations through these pointers; a window that does not exist (yet) is nullptr and callers
// skip it.
//
// ADDING A CALENDAR WINDOW (windows/gregorian_window.* is the worked example)
//
// 1. Files: windows/<name>_window.h and .cpp for the window class (orvendal_ui), added to the
//    list in windows/CMakeLists.txt; core files named for what they compute for every number and
//    text it shows go in the folder of their subsystem (solar/, hebrew/, lunar/, ...: orvendal_core,
//    in that folder's CMakeLists.txt), tested in tests/<folder>/; the window's own tests go in
//    tests/ui/<name>_window_test.cpp. A window file may include any folder below windows/, and
//    nothing below windows/ includes a window file (scripts/check_includes names such an include):
//    what the shell asks of a window, the window hands it, as in step 4.
//    Nothing else in shell/ changes: the Window-menu item, its toggle, its ShowHide...Stuff group
//    and the refresh-pass slot already exist for every window the program has.
//
// 2. The class derives from CalendarWindow (shell/calendar_window.h), which gives it the frame in
//    the main window, the close box (it runs exactly what unchecking the Window-menu item runs),
//    key presses handed to the time panel, ColorPicking(true) on activation, the focus sink
//    AddFocusSink(), value labels AddValueLabel() and the colour items: they pick the colours of
//    the label named with SetColorSample() and spread them with SetColor(). It overrides:
//      Update()                 the refresh entry: return while SuspendUpdates > 0, fill the labels,
//                               post the day's events with EventsAdd (or AddDayEvent);
//      SetColor()               spreads a picked colour over its labels (a window whose picks
//                               change only the sample says so with HasSetColor() false instead);
//      InfoBox()                the background double-click (usually the info button's box);
//      LoadPrefs(), SavePrefs() its own preference keys: LoadPrefs runs at the end of the preference
//                               loader and reads the checked values with KeptValue (colours with
//                               SetColor); SavePrefs runs first in the writer and hands its live
//                               values to KeepValue, which the writer then saves.
//    Its month-grid view is a WindowView<Window> (shell/monthly.h; WindowViewWithAlt for a view
//    with an alternative), whose members the window's .cpp defines for its own Window.
//
// 3. Registration, one entry in the program's list of windows, CalendarWindows() in
//    windows/calendar_windows.cpp (the name is the class and object name start-up loads it by,
//    which also names its Window-menu item through PlacedWindows(); the slot is its refresh-pass
//    slot below):
//        {"Julian", &WindowRegistry::julian, [](OrvendalMDI* mdi) { return new Julian(mdi); }},
//
// 4. In the constructor, as the window needs them:
//      Monthly::RegisterView(Monthly::JulianOwner, &view_);   its month-grid view(s); and
//          Monthly::RegisterView(Monthly::JulianOwner, nullptr) in the destructor. The grid takes the
//          view's colours from CalendarView::Colors, so read them from the window's labels.
//      SetEventColorLabel(EventColorLabel::TheJulianDate, label);   (nullptr in the destructor)
//      mdi->ConnectReport("ReportEasterJulian", [] { ... });       its Reports-menu items
//      mdi->SetWindowJump("Orthodox Easter", [](int16_t dir) { JumpOrthoEaster(dir); });   its
//          Previous/Next items, by the caption the menus' table (shell/jump_menus.cpp) gives them
//          (the jump only moves CurrentMoment; the menu refreshes). Items of a ShowHide...Stuff group
//          are enabled only while the window is shown; the others as soon as they are connected.
//      Monthly views renamed by the window: Windows().monthly->ChangeCalendarName(entry, name).
//      Windows().lunarEvent = [this](...) { ... };   an operation the shell calls on the window,
//          set here and cleared in the destructor (the lunar window's, for the apsis jumps).
//      connect(control, &QPushButton::clicked, this, Guarded([this] { ... }));   a control's own
//          handler, always through Guarded (shell/guarded_slot.h): no exception may leave a slot.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace orv {

class OrvendalMDI;
class TimeAstro;
class Events;
class Progress;
class ReportFinished;
class User;

// A window the refresh pass redraws for the displayed moment.
class RefreshedWindow {
public:
    virtual ~RefreshedWindow() = default;
    // Redraws the window for CurrentMoment and CurrentLocation and posts its events.
    virtual void Update() = 0;
};

struct WindowRegistry {
    OrvendalMDI* mdi = nullptr;
    TimeAstro* timeAstro = nullptr;
    Events* events = nullptr;
    Progress* progress = nullptr;              // created by the first report
    ReportFinished* reportFinished = nullptr;  // created by the first finished report
    User* user = nullptr;                      // the user-defined locales dialog

    // The calendar windows and the month grid, in the refresh pass's terms.
    RefreshedWindow* lunar = nullptr;
    RefreshedWindow* symmetry = nullptr;
    RefreshedWindow* gregorian = nullptr;
    RefreshedWindow* julian = nullptr;
    RefreshedWindow* persian = nullptr;
    RefreshedWindow* chinese = nullptr;
    RefreshedWindow* hebrew = nullptr;
    RefreshedWindow* monthly = nullptr;

    // Posts a lunar event (a universal-time moment and its lunar::LunarEventType) to the lunar
    // window's events; set while that window exists. The mean lunar apsis jumps post theirs here.
    std::function<void(double utMoment, int32_t eventType)> lunarEvent;
};

WindowRegistry& Windows();

// Creators of the child windows that start-up loads hidden, by class name ("Lunar", "Events",
// "Gregorian", ...): those of CalendarWindows() from the first use, those of the shell's own
// windows (Events, Monthly, User) added by Application::Start. Start-up loads every window named
// here in its own order and skips the names without a creator. A creator makes the window and
// enters it in Windows().
using WindowCreator = std::function<void(OrvendalMDI*)>;
std::map<std::string, WindowCreator>& WindowCreators();

// A calendar window of the main window, as the program's list of windows names it (see the recipe
// above).
struct WindowRegistration {
    const char* name;                                  // class and object name: "Gregorian"
    RefreshedWindow* WindowRegistry::*slot = nullptr;  // its refresh-pass slot
    std::function<QWidget*(OrvendalMDI*)> create;      // makes the window as a child of the main window
};
// The program's calendar windows, in one list. Declared here and defined with the windows
// (windows/calendar_windows.cpp), above the shell: a program without it does not link.
// WindowCreators starts from it.
const std::vector<WindowRegistration>& CalendarWindows();

}  // namespace orv
