// The possible-weekdays report: for every day of every Hebrew month, the weekdays on which it can
// fall with their exact frequencies over the 689472-year cycle, with the explanation of the cycle
// and of the 14 year types. Always two web pages: one laid out for printing, one for the screen,
// each linking to the other, which replace an earlier pair only together.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// Asks for the name of the print version and writes it, then the view version beside it; a
// cancel in either stops both.
void ListPossibleWeekdayStats();

// "435456 = <fraction of 689472> &asymp; 63.2%", with "<br>" before the percentage when LastBreak
// is set, else a blank.
std::string TypeFreq(int32_t countInCycle, bool lastBreak = true);

// The file name of the view version for the print version's path: every "print" of the name
// (not of the folder) becomes "view"; a name without "print" gets "-view" before its extension,
// so the two files never share a name.
std::string PossibleWeekdaysViewPath(const std::string& printPath);

}  // namespace orv
