// On which weekdays a Hebrew date can fall and how often, over the full 689472-year cycle of the
// fixed calendar. Every date of a year of one type falls on the same weekday in every year of that
// type, so one sample year per type, weighted by the type's count, gives the exact frequencies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// The weekdays (1 = Sunday .. 7 = Shabbat) of day hDay of month hMonth (Nisan = 1, Adar Sheini =
// 13) over the years LeapYears selects: 0 common years, above 0 leap years, -2 with month 13 the
// month before Nisan, -3 with month 11 the month before that, any other negative value all years.
// Without statistics: the bare list "2,3,5,7". With statistics 0: "2) 3020 / 10773 = 28.0%, ..."
// (a negative value: fractions only; positive: percentages only). With web: one HTML table cell
// per weekday, with the fraction, the percentage and the year characters.
std::string PossibleWeekdays(int32_t hMonth, int16_t hDay, int16_t leapYears = -1,
                             std::optional<double> statistics = std::nullopt, bool web = false);
// The reduced fraction; with web inside an opening table cell coloured by the fraction.
std::string ReduceAndShade(int32_t numerator, int32_t denominator, bool web);
// The first year after StartYear (at most 100 years on) whose character is YearType, else 0.
int32_t YearTypeAfter(const std::string& yearType, int32_t startYear = 0);
// Weekday percentages of a date measured over the 988 years around the displayed year.
std::string PossibleWeekdayStatistics(int32_t hMonth, int16_t hDay, bool useTabs = false);

}  // namespace orv
