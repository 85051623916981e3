// The texts of the Hebrew window's two information boxes: the fixed summary of the calendar's
// rules and the cycle status of the displayed day and its year.
#pragma once

#include <string>

namespace orv {

inline constexpr const char* kHebrewInfoTitle = "The Hebrew Calendar";
inline constexpr const char* kHebrewCycleInfoTitle = "Hebrew Cycle Status Information";

// The summary of the calendar's rules, lines joined by CR LF.
std::string HebrewCalendarInfoText();
// The cycle status of CurrentHebrewDay; DateLine is the window's date label without its leading
// blank.
std::string HebrewCycleInfoText(const std::string& dateLine);

}  // namespace orv
