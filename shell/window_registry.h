// The window instances, owned by the application object. Windows call one another's public
// operations through these pointers; a window that does not exist (yet) is nullptr and callers
// skip it.
#pragma once

#include <functional>
#include <map>
#include <string>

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
};

WindowRegistry& Windows();

// Creators of the child windows that start-up loads hidden, by class name ("Lunar", "Events",
// "Gregorian", ...). Start-up loads every registered window in its own order and skips the
// names nothing is registered for. A creator makes the window and enters it in Windows().
using WindowCreator = std::function<void(OrvendalMDI*)>;
std::map<std::string, WindowCreator>& WindowCreators();

}  // namespace orv
