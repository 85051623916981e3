// The few calls the core makes up into the windows. The shell installs them at start-up; until
// then (and in core tests) each is empty and calling it does nothing. No core file includes a
// window header.
#pragma once

#include <functional>
#include <string>

namespace orv {

struct ShellHooks {
    // TimeAstro::UpdateStatus: the one refresh entry of the program.
    std::function<void()> updateStatus;
    // TimeAstro::SetFixedDayNumberToolTip, after the day numbering changes.
    std::function<void()> setFixedDayNumberToolTip;
    // TimeAstro::SetSunBelowHorizon, after the current locale switches.
    std::function<void()> setSunBelowHorizon;
    // TimeAstro::TakeFocus: the focus goes back to the time panel's day-number box.
    std::function<void()> takeFocus;
    // Shows a copied text in the time panel's ClipBoardStatus label.
    std::function<void(const std::string&)> clipboardStatus;
};

ShellHooks& Hooks();

// Calls a hook when it is installed.
template <typename F, typename... Args>
void CallHook(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace orv
