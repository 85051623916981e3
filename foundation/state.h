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



// ---------------------------------------------------------------------------------------------
// Holidays, Easter, Julian calendar.
// ---------------------------------------------------------------------------------------------
// The check mark of the main window's "Uniform Easter (WCC 1997)": Easter and the movable feasts
// follow the astronomical rule (full moon after the northward equinox, in Jerusalem).
extern bool UniformEaster;
// The Julian window's settings, which the Julian arithmetic reads: its Revise box (the Revised
// Julian leap rule), its UseAUC box (years counted from the founding of Rome), and the year labels
// of the founding of Rome (AUC 1, default -753) and of the first ancient Olympiad (default -776).
extern bool JulianRevise;
extern bool JulianUseAUC;
extern int16_t YearRomeFounded;
extern int16_t OlympiadStart;
// One-entry cache of a paschal full moon: the Gregorian year and the fixed day it gave.
struct PaschalMoonCache {
    bool Filled = false;
    int32_t Year = 0;
    double Fixed = 0;
};
extern PaschalMoonCache GregorianPaschalMoonCache;
extern PaschalMoonCache AstroPaschalMoonCache;
// Empties both paschal-moon caches: they hold fixed days of the numbering in force, and the
// astronomical one also depends on Delta T.
void EmptyPaschalMoonCaches();
// The last year asked of DominicalLetters, the rule it was asked under, and its letters (year 0:
// nothing remembered).
extern int32_t DominicalYear;
extern bool DominicalRevised;
extern std::string DominicalMemo;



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
