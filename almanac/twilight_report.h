// The twilight report: for every day of the displayed Gregorian month or year at the current
// locale, dawns, sunrise, noon, sunset, dusks and midnight, the Sun's azimuths, longitude and
// equation of time, day and night lengths, the Moon's phase, rise and set, and notes on equinoxes,
// solstices, quarter moons, visible crescents and daylight-saving switches. A month is one file
// of any kind; a year is one text file or a set of web pages with an index page, which replaces
// the pages of an earlier report only as a whole.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// "2024 (Gregorian)", "44 BC (Gregorian)" for the astronomical year -44.
std::string TwilightYearLabel(int32_t year);
// The year in file names: "2024", "44_BC".
std::string TwilightYearText(int32_t year);

// Line becomes Line, Sep when Line was not empty, then Quote, Field and Quote; Field is emptied.
void AppendField(std::string& line, std::string& field, const std::string& quote, const std::string& sep);

// Writes the report for the Gregorian month (Year false) or year of CurrentMoment after asking
// for the file; ShortNames names the pages of a web year report by month alone. Phase180 writes
// lunar phases in -180 to 180 degrees. True when the report (or its index page) was written.
bool ReportTwilight(bool year, bool shortNames, bool phase180);

}  // namespace orv
