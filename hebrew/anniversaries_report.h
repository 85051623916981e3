// The anniversaries, birthdays and yahrzeits report: the Hebrew anniversaries of the displayed
// day year by year, each with its Hebrew date and weekday and the sunsets that begin and end it
// at the current locale; yahrzeits add the early afternoon prayer and plag, the other two the
// days since the event.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

enum class AnnivKind : int32_t { Anniversary = 1, Birthday = 2, Yahrzeit = 3 };

// How the day of an anniversary is found in a year where the event's day or month is missing or
// shorter, decided once from the event date.
enum class AnnivRule { Ordinary, LastMonth, DayBeforeKislev, DayBeforeTevet, AdarIOrShevat };
AnnivRule AnniversaryRule(AnnivKind kind, int32_t year0, int32_t month0, int16_t day0);
// The fixed day of the anniversary in Hebrew year H.
double AnniversaryDay(AnnivRule rule, int32_t h, int32_t month0, int16_t day0);

// "Yahrzeits for 30 Cheshvan 5785": the default name of the report of the displayed day.
std::string AnniversariesDefaultName(AnnivKind kind, int32_t year0, int32_t month0, int16_t day0);
// The title proposed for a chosen path: its file name without extension, "_" and "-" as blanks,
// so an unchanged proposed file name gives back the default name.
std::string AnniversariesTitleFromPath(const std::string& path);

// Asks for the file and the title, then writes the list for the displayed Hebrew day from the
// year after it, or (FromPresentYear) from the Hebrew year of today. Cancelling either question
// writes nothing and leaves any file of the chosen name as it was. True when the file was written.
bool ReportAnniv(AnnivKind kind, bool fromPresentYear);

}  // namespace orv
