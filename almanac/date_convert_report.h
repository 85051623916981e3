// The monthly date-conversion sheet: for the first and the last day of every month of the
// Symmetry year of the displayed day, the weekday, the Symmetry and ISO week and day, the Symmetry
// and Gregorian day of the year, and the Symmetry, Gregorian, Julian and oriental dates.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The sheet's title for Symmetry year Y: "Monthly Symmetry454 Date Convert 2024".
std::string DateConvertTitle(int32_t symYear);

// Asks for the file and writes the sheet for the year of CurrentSymDate. The Julian and the
// oriental columns appear only when their windows are shown (ShowJulian, ShowOriental). Writes
// nothing when the dialog is cancelled.
void ReportDateConvertMonthly(bool showJulian, bool showOriental);

}  // namespace orv
