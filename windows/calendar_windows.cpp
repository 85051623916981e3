// The program's calendar windows, in one list: the shell's window registry (shell/window_registry.h)
// declares CalendarWindows and builds its creators from it; a window not listed here is never built.
#include "shell/window_registry.h"
#include "windows/chinese_window.h"
#include "windows/gregorian_window.h"
#include "windows/hebrew_window.h"
#include "windows/julian_window.h"
#include "windows/lunar_window.h"
#include "windows/persian_window.h"
#include "windows/symmetry_window.h"

namespace orv {

const std::vector<WindowRegistration>& CalendarWindows() {
    static const std::vector<WindowRegistration> windows = {
        {"Chinese", &WindowRegistry::chinese, [](OrvendalMDI* mdi) { return new Chinese(mdi); }},
        {"Gregorian", &WindowRegistry::gregorian, [](OrvendalMDI* mdi) { return new Gregorian(mdi); }},
        {"Hebrew", &WindowRegistry::hebrew, [](OrvendalMDI* mdi) { return new Hebrew(mdi); }},
        {"Julian", &WindowRegistry::julian, [](OrvendalMDI* mdi) { return new Julian(mdi); }},
        {"Lunar", &WindowRegistry::lunar, [](OrvendalMDI* mdi) { return new Lunar(mdi); }},
        {"Persian", &WindowRegistry::persian, [](OrvendalMDI* mdi) { return new Persian(mdi); }},
        {"Symmetry", &WindowRegistry::symmetry, [](OrvendalMDI* mdi) { return new Symmetry(mdi); }},
    };
    return windows;
}

}  // namespace orv
