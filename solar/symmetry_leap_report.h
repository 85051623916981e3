// The leap-year report: the leap years of the active Symmetry leap rule, or of the Persian
// calendar, over several thousand years, with the explanation of a leap cycle (its mean year,
// the intervals between leap years and how they group symmetrically).
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// What kind of calendar the report lists.
inline constexpr int16_t kLeapReportSymmetry = 1;
inline constexpr int16_t kLeapReportPersian = 3;

// Asks for the file and writes the report from the first year of start's leap cycle (Symmetry
// rules with a cycle) or from start; writes nothing when the dialog is cancelled.
void ReportLeapYears(int32_t start, int16_t whatType);

// The symmetric grouping of an interval list whose 17- and 11-year groups are written "17" and
// "11": "45+79+45+79+45". Ends that do not match sound a beep and end the grouping.
std::string SymGroupIntervals(std::string& intervals);
// Counts a group "(...)" that repeats (four characters after its ")") instead of repeating it:
// "3*(17+17+11) + (17+11)", with "&times;" in place of "*" for a web page.
std::string ReduceIntervals(std::string& s, bool html);

// The report's text parts, for its callers and tests.
// The title: the Symmetry window's title up to its first ")" and " Leap Years".
std::string LeapReportTitle(int16_t whatType);

}  // namespace orv
