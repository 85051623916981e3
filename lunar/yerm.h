// Yerm dates: moments and J2000 lunations to Yerm dates and back, the date text, the calendar's
// events (first day of a yerm, of an era or cycle), the yerm and era jumps, the month grid's view
// and the information box. Every operation first brings the era record to the era it needs (by
// the cache rule: the same path, day numbering and an era that holds the value) and leaves the
// converted date in the record's date fields.
//
// Fixed-cycle Yerm days begin at noon universal time, progressive ones at midnight.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/month_grid.h"
#include "lunar/yerm_eras.h"

namespace orv {
class LabelRef;
}

namespace orv::lunar {

// The Yerm date of the Yerm day that holds Moment (universal time). With PostTo, the day's Yerm
// event is posted to the events list in that label's colours. Returns a copy of the record.
YermEraRecord FixedToYermRecord(YermEraRecord& record, double moment, const LabelRef* postTo = nullptr);
// The Yerm date of a J2000 lunation; a whole number gives the month's first day.
YermEraRecord LunationToYermRecord(YermEraRecord& record, double lunation);
// Start moment of a Yerm day (month and day may run past their ends).
double YermDateToFixed(YermEraRecord& record, int16_t era, int16_t yerm, int16_t month, int16_t day);

// YermDateString of the Yerm day holding Moment, converted in the lunar window's record.
std::string FixedToYermString(double moment);

// Era, "-" (fixed cycle) or "+" (progressive), yerm zero-padded to the era's digits, "(", month and
// "(", day in two digits: "21-07(05(12".
std::string YermDateString(const YermEraRecord& record);
// "First Day of Yerm 4 = 17 months", "First Day of Cycle 21 = 52 yerms", "First Day of Era 3 =
// 53 yerms", or "" when the recorded date is no such day.
std::string YermEventText(const YermEraRecord& record);
// Posts YermEventText as the calendar "Yerm Lunar" with the Yerm date, in the label's colours.
void PostYermEvents(YermEraRecord& record, const LabelRef& colors);

// Moves CurrentMoment to the first day of this (or the previous) yerm, or of the next one, then
// to the start of that Yerm day. Starts from the Yerm date of CurrentMoment.
void JumpYerm(YermEraRecord& record, int16_t plusOrMinus);
// Moves CurrentMoment to the start of this (or the previous) era, or of the next one.
void JumpYermEra(YermEraRecord& record, int16_t plusOrMinus);

// The month grid's view. Its year is a yerm number relative to the record's era; NormalizeYerm
// steps the record to a neighbouring era while the yerm lies outside its era and returns the
// months of that yerm.
int16_t NormalizeYerm(YermEraRecord& record, int32_t& yerm);
// "Month 1 of 17" ... for the yerm (after NormalizeYerm of a copy of it).
std::vector<std::string> YermMonthNames(YermEraRecord& record, int32_t yerm);
// Column heads, Monday first: "Moon", "Tues", ... "Soon" and "Moonnight" ... "Soonnight".
void YermDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev);
// The date of CurrentMoment in the grid: the Yerm day that holds CurrentMoment, the same day the
// panel shows (in the fixed cycle the day changes at noon). Each Yerm day stands in the column of
// the civil day whose midnight it holds (in the fixed cycle, the civil day after the noon on which
// it begins), so the column of day 1 stays the same for the whole month; column 0 is Monday.
ViewDate YermViewDate(YermEraRecord& record);
// The midnight that starts the civil day of a Yerm day; a month past the yerm's end is cut.
double YermViewToFixed(YermEraRecord& record, int32_t yerm, int16_t month, int16_t day);
// The grid year of the civil day Day: the number of the yerm that holds its midnight, counted
// from the first yerm of Record's era as NormalizeYerm counts (on into the eras after it, back
// into the eras before it). Record is not changed, and nothing is retitled.
int32_t YermViewYearOf(const YermEraRecord& record, double day);
// Where a click on a grid day goes: into the Yerm day whose civil midnight is DayMidnight (from
// YermViewToFixed), at Moment's time of day. A fixed-cycle Yerm day runs from noon to noon, so an
// afternoon time lies on the civil day before that midnight.
double YermClickMoment(const YermEraRecord& record, double dayMidnight, double moment);

// Further conversions, public but called by no other part of the program. Each brings the record
// to the era it needs first. Lunations are J2000 lunations, Hebrew month counts are those
// lunations + 71233.
//
// Start moment of the Yerm month of a lunation; a fraction of a month counts 30 days per month.
double LunationEraToFixed(YermEraRecord& record, double lunation);
double HebrewLunationEraToFixed(YermEraRecord& record, double hebrewMonths);
// LunationToYermRecord of a Hebrew month count; with PostTo, the day's Yerm event is posted.
YermEraRecord HebrewMonthCountToYermRecord(YermEraRecord& record, double hebrewMonths,
                                           const LabelRef* postTo = nullptr);
// The civil day on which a Yerm month begins by the mean-month arithmetic of 1447 days in 49
// months, from a Hebrew month count: Floor((1447 H + 257566 - era) / 49) + HebrewEpoch - 5256.
double HCEMtoFixed(YermEraRecord& record, double hebrewMonths);
// Start moment of the Yerm month of a lunation by the same arithmetic counted from era 0.
double TolvarLunationToFixed(YermEraRecord& record, double lunation);
// The lunation (with the fraction of the month elapsed at the day's start) of a Yerm date.
double YermDateToLunation(YermEraRecord& record, int16_t era, int16_t yerm, int16_t month, int16_t day);
// The moment of a lunation by the era's mean month, shifted by EraOneMLCoffset (computed on first
// use when it is 0: how far era 1's first day starts after the mean new moon of its lunation at
// the era's meridian and phase offset).
double LunationEraToMoment(YermEraRecord& record, double lunation);
// Moment is the start of its Yerm day.
bool FixedHasValidYermDate(YermEraRecord& record, double moment);
// The date converts to a moment (or to a lunation) and back to itself.
bool IsValidYermDate(YermEraRecord& record, int16_t era, int16_t yerm, int16_t month, int16_t day);
bool IsValidYermLunation(YermEraRecord& record, int16_t era, int16_t yerm, int16_t month, int16_t day);

// The information box: its title and text (CR LF line breaks), for the record as the last
// refresh left it.
std::string YermInfoTitle(const YermEraRecord& record);
std::string YermInfoText(const YermEraRecord& record);
// The mean month's excess over 29 days 12 hours 44 minutes in seconds:
// (EraDays / EraMonths - 29.530555555555555) x 86400, rounded to 8 decimal places.
double YermExcessSeconds(const YermEraRecord& record);

}  // namespace orv::lunar
