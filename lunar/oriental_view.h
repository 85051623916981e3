// What the oriental window shows and offers the month grid, as texts and numbers: the date and
// stem-branch day labels, the solar-term and midnight-longitude labels, the jump to the previous
// or next New Year, and the grid's months (a leap month after the month it repeats), weekdays and
// dates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/month_grid.h"
#include "lunar/oriental.h"

namespace orv::oriental {

// " Year 37/60 = 7-1 (Gold-Rat), month 4+, day 1" (the text begins with a blank).
std::string OrientDateText(const OrientRecord& r);
// " 55/60 = 5-7 (Earth-Horse)": the stem-branch day of a moment.
std::string SexDayText(double moment);
// The major and minor term numbers: "10-12".
std::string SolarTermsText(const OrientRecord& r);
// The Sun's longitude at the zone's midnight that begins the moment's day, to a tenth: "271.3°".
std::string MidnightLongitudeText(double moment);
// "Midnight Solar Longitude at Time Zone UT+8h 0m 0s:" for a zone in hours.
std::string ZoneLabelText(double zoneHours);
// The caption of the leap-month box: "Month", with the year's leap month number after a blank in
// a 13-month year.
std::string LeapMonthCaption(const OrientRecord& r);
// Where the jump to the next (+1) or previous (-1) New Year from the moment goes: the record's
// New Year when it lies in that direction, else the neighbouring one.
double NewYearJump(const OrientRecord& r, double moment, int16_t plusOrMinus);

// The oriental year a grid year shows: the one that holds Gregorian 1 May of it.
OrientRecord GridYearRecord(int32_t theYear);
// The month list of a grid year: twelve names, the leap month's entry after the month it repeats.
std::vector<std::string> GridMonthNames(int32_t theYear);
// Weekday names and their abbreviations for the grid's headers.
void GridDayNames(std::array<std::string, 7>& weekdays, std::array<std::string, 7>& abbrevs);
// The grid year of the oriental year that holds a day: the Gregorian year of its New Year.
int32_t GridYearOf(double day);
// The grid date of a record: year = WesternYear, month = position in the month list.
ViewDate GridDate(const OrientRecord& r);
// The fixed day of a grid year, list position and day.
double GridToFixed(int32_t theYear, int16_t theMonth, int16_t theDay);

}  // namespace orv::oriental
