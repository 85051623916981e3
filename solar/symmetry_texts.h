// The names and date texts of the Symmetry calendar: the variant's name (Symmetry454,
// Symmetry544, Symmetry010, ...) from the layout and the quarter structure, the window's title,
// the month names, and the long and short date texts.
#pragma once

#include <cstdint>
#include <string>

#include "solar/symmetry_types.h"

namespace orv {

// Three digits from the selected layout's caption: "454", "544", "445" (weeks per month) or
// "010", "100", "001" (days per month); empty for an unknown structure.
std::string SymSuffix();
// "Symmetry" and the suffix: "Symmetry454".
std::string SymCalendarName();
// The rule key and the name: "52/293 Symmetry454".
std::string SymFullName();
// The window's title: "52/293 Symmetry454 (start Monday), Leap Week end December".
std::string SymWindowTitle();
// The title up to its first "(" (the whole title without one): the calendar column of the
// Symmetry events.
std::string SymEventsCalendarName();

// Month names 1 to 12 as the Gregorian ones, 13 "Zebember" (the stand-alone leap week); empty for
// any other index.
std::string SymMonthName(int32_t month);

// "Monday, January 1, 2024".
std::string SymDateString(const SymRecord& rec);
// "Mon, Jan 1, 2024"; the stand-alone leap week gives "Zeb".
std::string SymShortDateString(const SymRecord& rec);
// The short date text of the day fixedDate, built without posting events.
std::string FixedToSymShortDate(double fixedDate);

}  // namespace orv
