// The window instances, owned by the application object. Windows call one another's public
// operations through these pointers; a window that does not exist (yet) is nullptr and callers
// skip it.
#pragma once

namespace orv {

class OrvendalMDI;
class TimeAstro;
class Events;
class Progress;
class ReportFinished;

struct WindowRegistry {
    OrvendalMDI* mdi = nullptr;
    TimeAstro* timeAstro = nullptr;
    Events* events = nullptr;
    Progress* progress = nullptr;              // created by the first report
    ReportFinished* reportFinished = nullptr;  // created by the first finished report
};

WindowRegistry& Windows();

}  // namespace orv
