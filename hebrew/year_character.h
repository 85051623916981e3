// The year character of a Hebrew year, the compact code of its type: the weekday of Rosh
// Hashanah (1 = Sunday .. 7 = Shabbat), "P", "N" or "D" for a perfect, normal or deficient
// length, the weekday of 15 Nisan, and "*" in a leap year ("2D3", "3N7*"). Also its description in
// words and the HTML explanation of the notation.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

class ReportFile;

// The character under the traditional rules; the last year asked is remembered.
std::string HebrewYearCharacter(int32_t hYear);
// The character under the 130-in-353 leap cycle (its leap rule, year lengths, Rosh Hashanah and
// 1 Nisan as the calendar mode gives them); it remembers its own last year apart from the above.
std::string HebrewYearCharacter353(int32_t hYear);
// "Deficient Non-Leap Year (Cheshvan and Kislev both 29 days) in year 16 of 19"; LineSep comes
// between the two halves, ItalOn and ItalOff around each month name.
std::string HebrewYearType(int32_t hYear, bool showYearOf19 = true, const std::string& lineSep = " ",
                           const std::string& italOn = "", const std::string& italOff = "");
// The eight HTML lines that explain the notation, with the full-cycle frequency of each length.
void ExplainCharacter(ReportFile& file);
// " days (full cycle frequency <fraction> &asymp; 29.6% of years)" for a count in the
// 689472-year cycle.
std::string FullCycleFreq(int32_t countInCycle);

// Forgets both remembered characters.
void ResetYearCharacterMemo();

}  // namespace orv
