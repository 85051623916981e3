// The program's shared state: the displayed moment, the day numbering and its epoch constants,
// the current locale, the refresh counters, the options and the one-entry caches. Nothing else
// in the program is global. ResetSharedState() returns everything to its start-up value; every
// test fixture calls it.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The moment that stands for an event that does not happen.
inline constexpr double Never = 9E+99;

// ---------------------------------------------------------------------------------------------
// The displayed moment and the refresh protocol.
// ---------------------------------------------------------------------------------------------
extern double CurrentMoment;    // displayed moment, universal time, current day numbering
extern double SavedMoment;      // moment kept by "Save This Moment"
extern int32_t SuspendUpdates;  // while above zero the refresh and most window updates return at once
extern int32_t UpdatePending;   // re-entrancy counter of TimeAstro::UpdateStatus
extern bool Quitting;           // set while the program shuts down
extern bool ReportCancelled;    // set by the progress dialog's Cancel



// ---------------------------------------------------------------------------------------------
// Day numbering and epochs.
// ---------------------------------------------------------------------------------------------



// ---------------------------------------------------------------------------------------------
// Sun, time scales, equinoxes and solar years.
// ---------------------------------------------------------------------------------------------



// ---------------------------------------------------------------------------------------------
// Locale, time zones and daylight saving, sun events.
// ---------------------------------------------------------------------------------------------



// ---------------------------------------------------------------------------------------------
// Moon and lunations.
// ---------------------------------------------------------------------------------------------
// The moment (universal time, current day numbering) of new moon number 0, in January of year 1:
// the cache of NthNewMoon(0). 0 means empty; SetFixedEpoch empties and refills it.
extern double NewMoonZero;



// ---------------------------------------------------------------------------------------------
// Holidays, Easter, Julian calendar.
// ---------------------------------------------------------------------------------------------



// ---------------------------------------------------------------------------------------------
// Events list, reports, clipboard and colours.
// ---------------------------------------------------------------------------------------------
class LabelRef;
// The one-step colour undo: the label the last completed pick changed (nullptr before the first),
// whether it was its background, and the colour it had before (after an undo: the replaced one).
extern LabelRef* LastColorObject;
extern bool LastColorBackground;
extern int32_t LastColor;
// Base web address of the program's home page, ends with "/"; report credit lines and help
// links append page paths to it.
inline constexpr const char* kDefaultHomePageAddress = "https://orvendal.org/";
extern std::string HomePageAddress;
// The filter entry of the Save As dialog chosen last; the next report's dialog opens on it.
extern int32_t SaveAsFilterIndex;
// Empties the events list (its rows, not its view).
void ResetEventsList();


// ---------------------------------------------------------------------------------------------
// Shell options (menus, stepping, preferences).
// ---------------------------------------------------------------------------------------------



// Returns every variable above to its start-up value and empties every cache.
void ResetSharedState();

}  // namespace orv
