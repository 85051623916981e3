// The state every part of the program shares: the displayed moment and the refresh counters, the
// day numbering and its epoch constants, the shared name tables, the Delta T switch, the current
// locale, and the base's own services (reports, colours, kept preferences). Each subsystem keeps
// its own shared variables in its own state header (astro/astro_state.h, solar/solar_state.h,
// hebrew/hebrew_state.h, lunar/lunar_state.h, shell/shell_state.h).
//
// Start-up values: a variable is defined in the .cpp beside its header without a value of its own
// (zero, empty) and gets its start-up value in its subsystem's reset (here ResetBaseState, in
// state.cpp) or in a reset that one calls -- that one place and no other. ResetSharedState
// (almanac/startup_state.h) composes the whole start-up state from those resets; the program's
// start (Application::Start) calls it before anything else, and every test reaches the same state
// through the same call. A new variable goes into the state header of the lowest folder whose
// code uses it, is defined in that header's .cpp without an initializer, and gets its start-up
// value in that subsystem's reset.
//
// What else is global, and where it lives (each place says so in a one-line comment):
// - Caches and memos live in the file that fills them, out of sight of other files, each emptied
//   by its subsystem's reset: the Gregorian year (foundation/gregorian.cpp) by ResetBaseState;
//   the Sun's series (astro/solar.cpp), the seasons (astro/seasons.cpp), the Moon's series
//   (astro/moon_position.cpp), the last new moon (astro/new_moons.cpp) and the open equinox file
//   (astro/equinox_file.cpp) by ResetAstroState; the first of Nisan of the alternative modes
//   (hebrew/alt_modes.cpp) and the year characters (hebrew/year_character.cpp) by
//   ResetHebrewState; the sui tables and new years (lunar/oriental.cpp) and the era record and
//   file (lunar/yerm_eras.cpp) by ResetLunarState. The events list and its colour labels
//   (foundation/events_model.cpp, foundation/holidays.cpp) are emptied by ResetBaseState.
// - Of these, the ones whose values move with Delta T are also emptied by SetDeltaTDisabled
//   (astro/time_scales.h): the seasons directly, and through EmptyDeltaTCachesLink the
//   astronomical paschal moon (solar/solar_state.h), the first of Nisan and the year characters.
//   The others keep their values valid across a switch: the Sun's and the Moon's series are keyed
//   on dynamical time, and the last new moon (astro/new_moons.cpp), the Norouz days
//   (solar/solar_state.h) and the oriental caches record the setting they were filled under.
// - A few shared variables are declared beside the code that owns them rather than in a state
//   header: the Hebrew arithmetic's settings and displayed day (hebrew/arithmetic.h), the Hebrew
//   name tables (hebrew/names.h) and the festival rules' last locale (hebrew/festivals.h), all
//   given their start-up values by ResetHebrewState.
// - The links by which core code calls up the layers (foundation/links.h; declared in
//   foundation/day_numbering.h, gregorian.h, time_zones.h and astro/time_scales.h) are installed
//   by InstallCoreLinks (almanac/core_links.h), which ResetSharedState calls first. The hooks into
//   the windows (foundation/shell_hooks.h, solar/symmetry_rules.h, lunar/yerm_eras.h) are
//   installed by the windows that answer them and emptied when those close; the shell's own
//   reset is registered by its application object (RegisterStateReset).
// - Constant tables built once (constexpr, or static const filled on first use) are not state:
//   nothing changes them after they are built.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "foundation/location.h"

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
// The start-up state leaves them as the start-up's first SetFixedEpoch does: rata die (GE = 1).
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
// The options the numbering derives calendar epochs from (SetSymmetryEpoch, SetOrientEpochs).
extern int32_t SymStartWeekday;     // weekday Symmetry years start on, 0 = Sunday (default 1)
extern int32_t OrientVariant;       // 0 Chinese, 1 Japanese, 2 Korean, 3 Vietnamese (default 0)
extern int32_t CEyear;              // year-1 option of the Chinese era: -2637, -2697 (default), -2698

// Shared weekday and month names. WeekdayNames and WeekdayAbbrevs run from index 0 = Sunday to
// 6 = Saturday with Sunday again at 7; GregorianMonths from 1 = January to 12, 13 = "Leap Week",
// 14 empty (index 0 unused). They hold their filled values from the start.
extern std::array<std::string, 8> WeekdayNames;
extern std::array<std::string, 8> WeekdayAbbrevs;
extern std::array<std::string, 15> GregorianMonths;



// ---------------------------------------------------------------------------------------------
// Delta T.
// ---------------------------------------------------------------------------------------------
// While set, Delta T is 0 and universal and dynamical time coincide (the time panel's UseDeltaT
// check box). Switch it with SetDeltaTDisabled (astro/time_scales.h), which empties the caches
// that depend on it.
extern bool DeltaTDisabled;



// ---------------------------------------------------------------------------------------------
// Locale, time zones and daylight saving, map links.
// ---------------------------------------------------------------------------------------------
extern Location CurrentLocation;              // the locale every astronomy and clock computation reads
extern std::array<Location, 34> Presets;      // built-in locales, slots 0 to 33
// The time panel's check boxes as the core reads them; the panel drives them.
extern bool AdjustDSTChecked;                 // "Enable Daylight Saving Time" checked
extern bool AdjustDSTEnabled;                 // ... and enabled (the locale observes daylight saving)
extern bool UseElevationChecked;              // "Elevation" checked: sunrise depression includes the dip
extern bool UseElevationEnabled;              // ... and enabled (the locale is above sea level)
extern int32_t MapServerIndex;                // map service of map links, 0 to 3
extern std::array<std::string, 4> MapServerHosts;  // host of each map service (settings override defaults)



// ---------------------------------------------------------------------------------------------
// Reports, clipboard and colours, texts of times, preferences.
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
extern int32_t TemporalHourFormat;  // 1 hours and minutes (default), 2 decimal minutes, 3 decimal hours
// Every value the preference loader read (validated), by "Section/Key"; the writer falls back to
// these for keys no live window supplies, so a save loses nothing a load read.
extern std::map<std::string, std::string> KeptPreferences;



// Gives every variable above its start-up value, the day numbering rata die (it fills NewMoonZero
// through NthNewMoonLink), and empties the events list.
void ResetBaseState();

}  // namespace orv
