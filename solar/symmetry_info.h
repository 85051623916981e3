// The explanations of the Symmetry calendar: the leap-rule information box, the short method
// text the reports print, the calendar's information box, and the texts a click on the mean-year
// label, the cycle label or the status grid copies.
#pragma once

#include <array>
#include <string>

#include "solar/symmetry_types.h"

namespace orv {

// The leap-rule information box: its title ("52/293 leap rule (start on Monday)") and text
// (lines joined by CR LF).
std::string InfoLeapRuleTitle();
std::string InfoLeapRuleText();
// How the active rule decides, for the reports; with html the word "remainder" is in italics
// and the first sentence of a cycle rule ends with "<br>".
std::string LeapRuleMethod(bool html);

// The calendar's information box: title and text. webAddress is the calendar's home page.
std::string InfoSymCalTitle();
std::string InfoSymCalText(const std::string& webAddress);

// The text the mean-year label copies under a cycle or ISO rule:
// "71/293 = 0.242320819112628 = 5h 48m 56+152/293s (52/293 cycle)".
std::string SymMeanYearText();
// The excess seconds of the mean year as a mixed number over C ("56+152/293").
std::string SymExcessSecondsText(bool html);

// The position of year in its leap cycle: "5th year of 7th 293-year cycle AD"; empty for a rule
// without a cycle.
std::string SymCycleInfoText(int32_t year);
// The sentence the cycle label copies: "52/293 Symmetry454 year 2024 (non-leap) = ...".
std::string SymCycleSentence(const SymRecord& rec);

// The status grid: 4 rows by 5 columns, row 0 and column 0 the headings.
using SymStatusCells = std::array<std::array<std::string, 5>, 4>;
SymStatusCells SymStatusGrid(const SymRecord& rec);
// "30+22=52": a position p of n.
std::string SymCountText(int32_t p, int32_t n);
// The sentence a click on row 1 to 3 of the grid copies; empty for another row.
std::string SymStatusRowSentence(const SymStatusCells& cells, int row, const SymRecord& rec);

}  // namespace orv
