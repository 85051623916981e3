// The moladot report: for each month of the displayed Hebrew year, the Shabbat that blesses it
// with its Torah portion, its molad (traditional or progressive), its name and the weekdays of its
// Rosh Chodesh, beside the last old crescent, the actual new moon, the first new crescent, the
// actual full moon and the lunation's length at the current locale; notes on how the molad is
// counted above the table and on the drift of the traditional molad below it.
#pragma once

#include <string>

namespace orv {

// Captions of the two molad time format choices (the main window's menu shows the same).
inline constexpr const char* kMoladHoursPartsCaption = "Hours Parts";
inline constexpr const char* kMoladHoursMinutesPartsCaption = "Hours Minutes Parts";

// "Molad Times in Hours Parts" while MoladTimeFormat is 7, else "Molad Times in Hours Minutes
// Parts": the Save As title of the moladot and zmanim reports.
std::string MoladTimeFormatString();

// Asks for the file and writes the report of the year of CurrentHebrewDay. True when written.
bool ReportMoladot(bool progressive);

}  // namespace orv
