// The Reports-menu items of the solar calendars' reports, connected by the window that owns each:
// the Easter comparison by the window of its calendar, the date-conversion sheet by the Symmetry
// window.
#pragma once

#include <cstdint>

namespace orv {

class OrvendalMDI;

// Connects the Easter-comparison item of that calendar (kEasterByGregorian, kEasterByJulian,
// kEasterBySymmetry).
void ConnectEasterComparison(OrvendalMDI* mdi, int32_t calendarType);
// Connects "ReportDateConvert": the sheet of the displayed Symmetry year, with a Julian and an
// oriental column while those windows are shown.
void ConnectDateConvertReport(OrvendalMDI* mdi);

}  // namespace orv
