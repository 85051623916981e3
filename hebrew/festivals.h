// The festivals, fasts, special Shabbatot, Rosh Chodesh days, Omer days, Israeli national days
// and other observances of a Hebrew day, written into the event fields of its HebrewDayRecord.
// Every text is posted through AddDayEvent: to the events list when the record is the displayed
// day (joined by ", "), otherwise only collected in the record's field (joined by "/").
//
// Israel or the Diaspora follows the outside-Israel flag of the window's last refresh
// (LastOutsideIsrael), except Shabbat Shirah, which reads the current locale's flag.
#pragma once

#include <cstdint>
#include <string>

#include "hebrew/arithmetic.h"

namespace orv {

// Shared variables of the festival rules, kept beside them; ResetHebrewDayEvents (called by
// ResetHebrewState) empties them.
// The locale full name and outside-Israel flag of the Hebrew window's last refresh (empty and
// false before the first).
extern std::string LastLocName;
extern bool LastOutsideIsrael;

// Fills the event fields of a record whose date fields are set, posting every text.
void FillHebrewDayEvents(HebrewDayRecord& day);
// Posts NewEvent for the day: to the events list under "Hebrew" when the day is the displayed
// one, else into EventsSoFar joined by "/". An empty NewEvent changes nothing.
void AddDayEvent(const HebrewDayRecord& day, std::string& eventsSoFar, const std::string& newEvent);

// "33rd day of the Omer (4 weeks and 5 days)"; empty outside the 49 days after Passover.
std::string Omer(double fixedDate);
// Fixed day of 15 Nisan of the Hebrew year that begins in the autumn of GregorianYear - 1.
double Passover(int32_t gregorianYear);
// Fixed day of the observed Israeli Memorial Day of hYear (before 5709: the day before
// 14 May 1948, which no rule matches).
double YomHaZikaron(int32_t hYear);
// 17 Tammuz and 9 Av, each moved to Sunday when it falls on a Saturday.
double ObservedTzomTammuz(int32_t hYear);
double ObservedTishaBAv(int32_t hYear);

// Forgets the locale of the last refresh.
void ResetHebrewDayEvents();

}  // namespace orv
