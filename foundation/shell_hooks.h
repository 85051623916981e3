// The few calls the core makes up into the windows. The shell installs them at start-up; until
// then (and in core tests) each is empty and calling it does nothing. No core file includes a
// window header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orv {

struct WrittenPages;  // foundation/report_writer.h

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
    // Monthly::Calendars_Click: the month grid takes the shown calendar's colours again and redraws.
    std::function<void()> monthlyCalendarsClick;
    // Enables the main window's "Undo Last Color Change" after the first completed colour pick.
    std::function<void()> colorUndoAvailable;

    // The report windows. progressSetup shows the progress window modeless with its caption and
    // the bar's maximum; progressValue moves the bar; progressHide hides it when it is shown.
    std::function<void(const std::string& caption, int32_t maximum)> progressSetup;
    std::function<void(int32_t value)> progressValue;
    std::function<void()> progressHide;
    // While a report waits for a folder that another program holds: shows the progress window
    // with Caption and a bar that only says it is busy, unless a report's progress is shown
    // already. folderWaitOver hides it again when folderWait showed it.
    std::function<void(const std::string& caption)> folderWait;
    std::function<void()> folderWaitOver;
    // Fills the report-finished dialog and shows it modally; returns when the user dismissed it.
    // Pages: every file the report put in place (the shown path first), which its "Cancel and
    // Delete File" removes.
    std::function<void(const std::string& title, const std::string& pathInfo, const std::string& path,
                       const std::string& webMessage, const WrittenPages& pages)>
        showReportFinished;
};

ShellHooks& Hooks();

// Calls a hook when it is installed.
template <typename F, typename... Args>
void CallHook(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace orv
