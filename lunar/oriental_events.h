// What happens on a day of the oriental calendar in the variant shown: the beginning of a minor or
// major solar term, the Korean earth-dominant (toe-wang-yong-sa) days, the festivals with the New
// Year's marriage augury, and the start of every other month. Each event is appended to the
// record's running texts and posted to the day's events list.
#pragma once

#include <cstdint>
#include <string>

#include "lunar/oriental.h"

namespace orv::oriental {

// Fills the record's term fields, TermEvents and FestivalEvents, and posts the events. Reads the
// record's FixedDay, NextNewYearDay, Cycle, Year, Month, LeapMonth and Day.
void OrientDayEvents(OrientRecord& r);

// The festival name for the variant shown, from its English, Chinese, Japanese, Korean and
// Vietnamese names: empty where the variant does not keep it ("n/a"), the English name for an
// empty one, the variant's name alone when it holds "(" or has no English name, else
// English (variant's name).
std::string VariantFestivalName(const std::string& english, const std::string& chinese, const std::string& japanese,
                                const std::string& korean, const std::string& vietnamese);

// 0 widow (the year holds no beginning of spring), 1 blind (only the one before its next New
// Year), 2 bright (only the one after its New Year), 3 double bright (two).
int32_t MarriageAuguryType(int16_t cycle, int16_t year);

// The date of the events list's rows: stem-branch year, ", month " and the month with "+" for a
// leap month, ", day " and the day.
std::string OrientEventDateText(const OrientRecord& r);

}  // namespace orv::oriental
