// The secular and Christian holidays and observances of a Gregorian date, and Easter Sunday by
// the Gregorian computus or by the astronomical rule "Uniform Easter (WCC 1997)". Years are
// astronomical Gregorian years; days are fixed days of the current numbering.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/gregorian.h"
#include "foundation/label_ref.h"

namespace orv {

// Holiday kinds stored in GregorianRecord::HolidayKind.
enum HolidayKindCode : int32_t {
    HolidayNone = 0,
    HolidayChristian = 1,
    HolidayStatutory = 2,
    HolidayCivic = 3,
    HolidayRemembrance = 4,
};

// Names the day's holidays in d (kind and name) and posts its observances, which are also
// collected in d.EventText. Called by FixedToGregorian when it is asked to find holidays.
void GregorianHolidays(GregorianRecord& d);

// Sets the holiday fields; with post the name also goes to the events list (not to EventText).
void SetHoliday(GregorianRecord& d, int32_t kind, const std::string& name, bool post);
void SetStatutoryHoliday(GregorianRecord& d, const std::string& name);
void SetChristianHoliday(GregorianRecord& d, const std::string& name, bool post);
// "Civic Holiday", with " (qualifier)" when the qualifier is not empty.
void SetCivicHoliday(GregorianRecord& d, const std::string& qualifier);
void SetRemembranceHoliday(GregorianRecord& d, const std::string& name);
// Posts name for d's date under the calendar "Gregorian", extending eventsSoFar; nothing when
// name is empty.
void AddHolidayEvent(const GregorianRecord& d, std::string& eventsSoFar, const std::string& name);

// "150th " for (1867, 2017): the ordinal of the anniversary and a blank; empty unless year is
// after startYear.
std::string AnniversaryText(int32_t startYear, int32_t year);

// Fixed day of Easter Sunday of a Gregorian year: the first Sunday strictly after the paschal full
// moon, by the astronomical rule while UniformEaster is on or forceUniform is set.
double EasterSunday(int32_t year, bool forceUniform);
// Fixed day of the ecclesiastical full moon of the Gregorian computus (cached for one year).
double GregorianPaschalMoon(int32_t year);
// Fixed day, in Jerusalem local apparent time, of the first full moon after the northward
// equinox of a Gregorian year (cached for one year).
double AstroPaschalMoon(int32_t year);

// The date labels whose colours the events posted by the core take: the Gregorian window's
// GregorianDate, the Julian window's TheJulianDate and TheRomanDate, the Persian window's
// ThePersianDate, the Hebrew window's HebrewDate, the oriental window's TheOrientDate and the
// Symmetry window's SymmetryDateBox.
enum class EventColorLabel {
    GregorianDate, TheJulianDate, TheRomanDate, ThePersianDate, HebrewDate, TheOrientDate, SymmetryDateBox, Count
};
// A window registers its label when it is created (nullptr unregisters it). Until then, and in
// the core's tests, the rows take black text on white.
void SetEventColorLabel(EventColorLabel which, const LabelRef* label);

// Posts one event of the displayed day through the events list: newEvent is appended to
// eventsSoFar (joined by ", ") and, while updates are not suspended, listed under calendarName
// with dateText in the colours of the label. An empty newEvent changes nothing.
void AddDayEvent(const std::string& calendarName, const std::string& dateText, std::string& eventsSoFar,
                 const std::string& newEvent, EventColorLabel colorLabel);

// Connects the holiday rules to FixedToGregorian and the cache reset to the day numbering, and
// forgets the registered colour labels.
void InstallHolidayLinks();

}  // namespace orv
