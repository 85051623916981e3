// The holiday fields of a Gregorian day and the events of the displayed day: what every calendar
// uses to name a day's holiday and to post its observances to the events list, each in the
// colours of its window's date label. The Gregorian holiday rules and Easter build on these.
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

// Forgets every registered colour label (part of the base's start-up reset).
void ForgetEventColorLabels();

}  // namespace orv
