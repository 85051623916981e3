// The program's shared state: the displayed moment, the day numbering and its epoch constants,
// the current locale, the refresh counters, the options and the one-entry caches. Nothing else
// in the program is global.
//
// Start-up values: a variable is defined here without a value of its own (zero, empty) and gets
// its start-up value in ResetSharedState() (state.cpp), or in the reset function of its subsystem
// that ResetSharedState() calls -- that one place and no other. The program's start
// (Application::Start) calls ResetSharedState() before anything else, and every test reaches the
// same state through the same call: the window tests by starting the program, the core tests
// through their test main and fixtures. A new variable is declared here, defined in state.cpp
// without an initializer, and given its start-up value in ResetSharedState().
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "solar/symmetry_types.h"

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

// Raises SuspendUpdates for as long as it lives, so that a refresh requested meanwhile only clamps
// the moment; every raise of the counter goes through one, so that an exception can never leave it
// raised. Lowering stops at zero: a counter the program reset meanwhile stays at zero.
class SuspendedUpdates {
public:
    SuspendedUpdates() { ++SuspendUpdates; }
    ~SuspendedUpdates() { End(); }
    SuspendedUpdates(const SuspendedUpdates&) = delete;
    SuspendedUpdates& operator=(const SuspendedUpdates&) = delete;
    // Lowers the counter now rather than at the end of the scope (once).
    void End() {
        if (raised_ && SuspendUpdates > 0) --SuspendUpdates;
        raised_ = false;
    }

private:
    bool raised_ = true;
};



// ---------------------------------------------------------------------------------------------
// Day numbering and epochs.
// ---------------------------------------------------------------------------------------------
// GregorianEpoch (GE) is the fixed day of Gregorian 1 January, year 1: fixed day = R.D. + GE - 1.
// Every other variable of this group is derived from it by SetFixedEpoch (day_numbering.h) and
// moves with it, so calendar code adds offsets to these, never to literal day numbers.
// ResetSharedState() leaves them as the start-up's first SetFixedEpoch does: rata die (GE = 1).
extern double GregorianEpoch;
extern double FixedDayEpochValue;   // moment the "jump to the epoch" goes to
extern std::string FixedDayName;    // name of the current numbering ("rata die" at start-up)
extern double WeekdayOffset;        // Modulo(GE - 1, 7): keeps DayOfWeek right under any numbering
extern double SymEpoch;             // first day of Symmetry year 1
extern double NewMoonZero;          // new moon number 0 (UT); 0 = not yet computed
extern double JulianEpoch;          // Julian 1 January, year 1
extern int32_t MinFixedDay;         // Gregorian 7 September -6937: lowest supported day
extern int32_t MaxFixedDay;         // Gregorian 1 January 12000: highest supported day
extern int32_t HebrewEpoch;         // 1 Tishrei, Hebrew year 1
extern double MoladEpoch;           // molad of Tishrei, year 1, days from midnight
extern double TraditionalMoladEpoch;  // the same molad, days from 18:00
extern double MoladAdamMoment;      // 08:00 of 29 Elul, year 1
extern double AltMoladEpoch;        // epoch of the alternative progressive molad model
extern double VertexMoladEpoch;     // epoch of the vertex progressive molad model
extern double RMBM_Epoch;           // epoch of the rules of Maimonides
extern int32_t OrientCycleEpoch;    // epoch of the sexagesimal cycle count
extern int32_t OrientYearEpoch;     // year-1 epoch of the oriental calendar shown
extern int32_t VBDateOffset;        // 30 December 1899: day 0 of the platform's date value
extern double J2000;                // noon, 1 January 2000
extern double FixedJan1st2001;
extern double JDEpoch;              // Julian Day 0
extern double MJDEpoch;             // Modified Julian Day 0
extern double TJDEpoch;             // Truncated Julian Day 0
extern double FixedJuly4th1776;
extern double FixedJuly1st1867;
extern double FixedMay14th1948;
extern double FixedDec31st1967;
extern int32_t PersianEpoch;        // 1 Farvardin, Persian year 1

// Shared weekday and month names. WeekdayNames and WeekdayAbbrevs run from index 0 = Sunday to
// 6 = Saturday with Sunday again at 7; GregorianMonths from 1 = January to 12, 13 = "Leap Week",
// 14 empty (index 0 unused). They hold their filled values from the start.
extern std::array<std::string, 8> WeekdayNames;
extern std::array<std::string, 8> WeekdayAbbrevs;
extern std::array<std::string, 15> GregorianMonths;
// The Gregorian and ISO dates of the displayed day, as the Gregorian window last showed them.
extern GregorianRecord CurrentGregorianDate;
extern ISORecord CurrentISODate;



// ---------------------------------------------------------------------------------------------
// Sun, time scales, equinoxes and solar years.
// ---------------------------------------------------------------------------------------------
// While set, Delta T is 0 and universal and dynamical time coincide (the time panel's UseDeltaT
// check box). Switch it with SetDeltaTDisabled (astro/time_scales.h), which empties the caches
// that depend on it.
extern bool DeltaTDisabled;

// One record of the equinox data file: four doubles, 32 bytes.
struct SolexRecord {
    double field[4] = {0, 0, 0, 0};
};
// State of the equinox data file: 0 not looked for yet, -1 looked for and absent (or unsound),
// 1 open.
extern int16_t EqSolstFile;
extern SolexRecord EqSolstHeader;  // first year, last year, epoch of the stored day numbers, spare
extern SolexRecord SolexData;      // the last year record read



// ---------------------------------------------------------------------------------------------
// Month grid, jumps and main-window options.
// ---------------------------------------------------------------------------------------------
// The month grid's exchange variables: the shown year, month (1-based position in the view's month
// list), highlighted day, month length and column of day 1, in the numbering of the shown view.
extern int32_t MonthlyYear;
extern int16_t MonthlyMonth;
extern int16_t MonthlyDay;
extern int16_t MonthlyDaysInMonth;
extern int16_t MonthlyFirstColumn;
extern int16_t MonthlyActiveCell;    // index 0 to 41 of the highlighted cell
extern bool MonthlyGridDrawn;        // the cells hold the shown month
extern int16_t IgnoreMonthClicks;    // program-made month-list selections the list's handler skips
extern int32_t LastJump;             // +index after Next, -index after Previous, 0 before the first
extern double LastJumpBy;            // last amount typed into Jump By, 0 = none
extern int32_t FixedDayOption;       // chosen day numbering 1 to 12, 0 before the first choice
extern int32_t LunationOption;       // chosen lunation numbering 1 to 6, 0 before the first choice
extern int32_t LunationOffset;       // added to a J2000 lunation number
extern int32_t EpochLunationNumber;  // the number the numbering gives its first lunation
extern std::string LunationName;     // the numbering's caption without "&"
extern int32_t MoladTimeFormat;      // 7 hours and parts, 5 hours, minutes and parts
extern int32_t CandlesBeforeSunset;  // minutes of the Hebrew candle-lighting time before sunset
// The two outside web pages of the Links menu (settings; the defaults below).
inline constexpr const char* kDefaultCalendaristsAddress = "https://www.calendarists.com/";
inline constexpr const char* kDefaultTimeZonesAddress = "https://astro.ukho.gov.uk/nao/miscellanea/WMTZ/";
extern std::string CalendaristsAddress;
extern std::string TimeZonesAddress;



// ---------------------------------------------------------------------------------------------
// Locale, time zones and daylight saving, sun events.
// ---------------------------------------------------------------------------------------------
extern Location CurrentLocation;              // the locale every astronomy and clock computation reads
extern std::array<Location, 34> Presets;      // built-in locales, slots 0 to 33
extern std::array<Location, 31> UserLocales;  // user-defined locales, indexes 1 to 30 (0 unused)
extern int16_t UserLocNumber;                 // locale 1 to 30 shown in the User dialog (0 before it exists)
extern double SunBelowHorizon;                // depression (degrees) of the Sun's centre at sunrise and sunset
// The time panel's check boxes as the core reads them; the panel drives them.
extern bool AdjustDSTChecked;                 // "Enable Daylight Saving Time" checked
extern bool AdjustDSTEnabled;                 // ... and enabled (the locale observes daylight saving)
extern bool UseElevationChecked;              // "Elevation" checked: sunrise depression includes the dip
extern bool UseElevationEnabled;              // ... and enabled (the locale is above sea level)
extern int32_t MapServerIndex;                // map service of map links, 0 to 3
extern std::array<std::string, 4> MapServerHosts;  // host of each map service (settings override defaults)



// ---------------------------------------------------------------------------------------------
// Moon and lunations.
// ---------------------------------------------------------------------------------------------
// NewMoonZero, the cache of NthNewMoon(0), is declared with the day numbering above: it belongs
// to the numbering, which empties and refills it.
// The Yerm calendar's progressive era file ("" = the fixed 52-yerm cycle): loaded from and saved to
// the preferences, set by the yerm-era report, emptied by "Revert to Fixed 52-Yerm Cycle" and by a
// file the Yerm calendar cannot use. EraOneMLCoffset is the era-one offset in days (0 = not yet
// computed), which the yerm-era report empties when it installs a new file.
extern std::string YermEraPath;
extern double EraOneMLCoffset;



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
// The last few Persian new years found (Norouz), each with the day numbering (GregorianEpoch) and
// Delta T setting it was found under: an entry answers only while both are still in force.
struct NorouzCacheEntry {
    bool Filled = false;
    int64_t Year = 0;
    double Epoch = 0;
    bool DeltaTOff = false;
    double Day = 0;
};
extern std::array<NorouzCacheEntry, 4> NorouzCache;
extern size_t NorouzCacheNext;  // the entry the next search overwrites



// ---------------------------------------------------------------------------------------------
// Symmetry calendar.
// ---------------------------------------------------------------------------------------------
// The active leap rule's key (the chosen list item up to its first blank, default "52/293"), the
// index of that item, and the quarter structure ("LSS", "SLS" or "SSL", default "SLS").
extern std::string SymLeapRule;
extern int16_t SymLeapIndex;
extern std::string SymQuarterStructure;
// The Symmetry date of the displayed day as the Symmetry window's refresh left it.
extern SymRecord CurrentSymDate;
// The values of the active leap rule and the window's controls (solar/symmetry_rules.h).
extern SymLeapRuleValues SymRule;
extern SymmetryControls SymControls;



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
extern int32_t SymStartWeekday;     // weekday Symmetry years start on, 0 = Sunday (default 1)
extern int32_t OrientVariant;       // 0 Chinese, 1 Japanese, 2 Korean, 3 Vietnamese (default 0)
extern bool OrientUseEnglish;       // the oriental window's English box: English names, not transliterated
// Background and text colour of the oriental window per variant (index as OrientVariant).
extern std::array<int32_t, 4> OrientBackColor;
extern std::array<int32_t, 4> OrientForeColor;
extern int32_t CEyear;              // year-1 option of the Chinese era: -2637, -2697 (default), -2698
extern int32_t TemporalHourFormat;  // 1 hours and minutes (default), 2 decimal minutes, 3 decimal hours

// Preferences, start-up and stepping.
extern double StepSize;              // days of one Up/Down step; 0 before the first step is chosen
extern int32_t StepIndex;            // row 1..6 of the step table (the checked Step-menu item); 0 before
extern std::string SavedLocaleName;  // short name of the locale in force at the last save
extern int32_t SavedUserLocNumber;   // the locale number the User dialog showed at the last save
extern int16_t FullHeight;           // the time panel's designed height, twips
// Every value the preference loader read (validated), by "Section/Key"; the writer falls back to
// these for keys no live window supplies, so a save loses nothing a load read.
extern std::map<std::string, std::string> KeptPreferences;



// Returns every variable above to its start-up value and empties every cache.
void ResetSharedState();

}  // namespace orv
