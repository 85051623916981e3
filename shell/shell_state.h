// The shared state of the shell: the month grid's exchange variables, the main window's menus
// (jumps, day and lunation numbering choices, stepping, links), the user-defined locales and what
// the preferences keep between loads and saves, and the shut-down flag.
//
// Start-up values: each variable is defined in shell_state.cpp without an initializer and gets its
// start-up value in ResetShellState, which the application object registers with ResetSharedState
// (almanac/startup_state.h) when it is made, before its start calls ResetSharedState, so that
// every later call of ResetSharedState reaches it after the core's resets.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/location.h"

namespace orv {

extern bool Quitting;  // set while the program shuts down

// The month grid's exchange variables: the shown year, month (1-based position in the view's month
// list), highlighted day, month length and column of day 1, in the numbering of the shown view.
extern int32_t MonthlyYear;
extern int16_t MonthlyMonth;
extern int16_t MonthlyDay;
extern int16_t MonthlyDaysInMonth;
extern int16_t MonthlyFirstColumn;
extern int16_t MonthlyActiveCell;    // index 0 to 41 of the highlighted cell
extern bool MonthlyGridDrawn;        // the cells hold the shown month
extern int16_t IgnoreMonthClicks;    // program-made month-list selections the list's handler skips

// The main window's menus.
extern int32_t LastJump;             // +index after Next, -index after Previous, 0 before the first
extern double LastJumpBy;            // last amount typed into Jump By, 0 = none
extern int32_t FixedDayOption;       // chosen day numbering 1 to 12, 0 before the first choice
extern int32_t LunationOption;       // chosen lunation numbering 1 to 6, 0 before the first choice
extern int32_t EpochLunationNumber;  // the number the numbering gives its first lunation
extern double StepSize;              // days of one Up/Down step; 0 before the first step is chosen
extern int32_t StepIndex;            // row 1..6 of the step table (the checked Step-menu item); 0 before
// The two outside web pages of the Links menu (settings; the defaults below).
inline constexpr const char* kDefaultCalendaristsAddress = "https://www.calendarists.com/";
inline constexpr const char* kDefaultTimeZonesAddress = "https://astro.ukho.gov.uk/nao/miscellanea/WMTZ/";
extern std::string CalendaristsAddress;
extern std::string TimeZonesAddress;

// User-defined locales and the preferences.
extern std::array<Location, 31> UserLocales;  // user-defined locales, indexes 1 to 30 (0 unused)
extern int16_t UserLocNumber;                 // locale 1 to 30 shown in the User dialog (0 before it exists)
extern std::string SavedLocaleName;           // short name of the locale in force at the last save
extern int32_t SavedUserLocNumber;            // the locale number the User dialog showed at the last save
extern int16_t FullHeight;                    // the time panel's designed height, twips

// Gives every variable above its start-up value.
void ResetShellState();

}  // namespace orv
