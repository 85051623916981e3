// The window instances, owned by the application object. Windows call one another's public
// operations through these pointers; a window that does not exist (yet) is nullptr and callers
// skip it.
#pragma once

namespace orv {

class OrvendalMDI;
class TimeAstro;

struct WindowRegistry {
    OrvendalMDI* mdi = nullptr;
    TimeAstro* timeAstro = nullptr;
};

WindowRegistry& Windows();

}  // namespace orv
