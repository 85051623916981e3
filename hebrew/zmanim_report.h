// The zmanim report: the Jewish ritual times of the current locale for each day of the displayed
// Hebrew month or year, with rows for the start of Selichot, the daylight-saving switches and
// the equinoxes and solstices, and below each month the Shabbat portions, the molad announcement
// and the rules of the times. A year written as web pages is a linked set: an index page and one
// page per month, which replaces the pages of an earlier report only as a whole.
#pragma once

#include <string>

namespace orv {

// "Switch to Daylight Saving Time on <Hebrew date with weekday and year> = <long Gregorian date>
// at hh:mm" (or "... Standard Time ..."); Web puts the Hebrew names in italics.
std::string HebrewDSTSwitchText(double moment, bool toDaylight, bool web);

// "Local Mean Time = UT + 2h 20m 56s, Spherical Direction to Jerusalem = ..." for the current
// locale; Web writes the page's entities.
std::string ZmanimLocalMeanTimeLine(bool web);

// Asks for the file(s) and writes the report of the month (FullYear false) or year of
// CurrentHebrewDay. UseShortNames offers only web pages and names a year's pages by month alone.
// True when the report (or a web year's index page) was written.
bool ReportZmanim(bool fullYear, bool useShortNames);

}  // namespace orv
