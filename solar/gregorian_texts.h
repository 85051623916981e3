// What the Gregorian and ISO window shows and copies, as texts: dominical letters, the place of a
// year in the 400-year cycle, day-of-year sums, the ISO events of a day and the information boxes.
// Years are astronomical (0 is 1 BC); months 1-based.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/gregorian.h"

namespace orv::gregorian {

// Dominical letter(s) of a Gregorian year: the letter of its first Sunday (A = 1 January ... G),
// followed in a leap year by the letter of the Sundays after 29 February. 2024 gives "GF".
std::string DominicalLetters(int32_t year);

// The year's place in the 400-year cycle: "25th year of 6th cycle AD"; years 0 and earlier count
// their cycles back as BC ("400th year of 1st cycle BC" for year 0).
std::string CycleText(int32_t year);

// The text a click on the cycle label copies: "<caption> year 2024 (leap) = 25th year of 6th
// 400-year cycle AD", cycleCaption being the label's text.
std::string CycleCopyText(const std::string& windowCaption, int32_t year, const std::string& cycleCaption);

// "Gregorian day 60+306=366": the day of the year, the days left, the year's length.
std::string DayOfYearText(const GregorianRecord& d);
// "ISO day 369+2=371": the ISO day of the year (Monday of week 1 is day 1), left, ISO year length.
std::string ISODayOfYearText(const ISORecord& d);

// The ISO event of the day: "Begin ISO Year 2021" on ISO day 1, "ISO Standard Leap Week" in
// week 53, else empty.
std::string ISOEvent(const ISORecord& d);

// Caption of the Easter-comparison menu item for a year of 1 or later.
std::string EasterCompareCaption(int32_t year);

// The two information boxes (lines joined by line breaks) and their titles.
inline constexpr const char* kGregorianInfoTitle = "The Gregorian Calendar";
inline constexpr const char* kISOInfoTitle = "The ISO Calendar";
std::string GregorianInfoText();
std::string ISOInfoText();

}  // namespace orv::gregorian
