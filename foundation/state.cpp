/*
 * Holds the program's shared state as globals: the current and saved moment, update suspension,
 * day-numbering epochs, name tables, locale and map settings, colour and preference values. It
 * also owns the one ShellHooks record through which the core calls the windows. ResetBaseState
 * restores the start-up values of the resettable part of this state, using ResetDayNumbering for
 * the numbering options and the rata die epoch. The weekday and month name tables are set only by
 * their initialisers.
 */
#include "foundation/state.h"

#include "foundation/day_numbering.h"
#include "foundation/distance.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"

namespace orv {

// The hooks live in a function-local static, built on the first call, so any core file may reach
// them without depending on the order in which globals are initialised.
ShellHooks& Hooks() {
    static ShellHooks hooks;
    return hooks;
}

double CurrentMoment{};
double SavedMoment{};
int32_t SuspendUpdates{};
int32_t UpdatePending{};
bool ReportCancelled{};

// --- Day numbering and epochs ---
double GregorianEpoch{};
double FixedDayEpochValue{};
std::string FixedDayName;
double WeekdayOffset{};
double SymEpoch{};
double NewMoonZero{};
double JulianEpoch{};
int32_t MinFixedDay{};
int32_t MaxFixedDay{};
int32_t HebrewEpoch{};
double MoladEpoch{};
double TraditionalMoladEpoch{};
double MoladAdamMoment{};
double AltMoladEpoch{};
double VertexMoladEpoch{};
double RMBM_Epoch{};
int32_t OrientCycleEpoch{};
int32_t OrientYearEpoch{};
int32_t VBDateOffset{};
double J2000{};
double FixedJan1st2001{};
double JDEpoch{};
double MJDEpoch{};
double TJDEpoch{};
double FixedJuly4th1776{};
double FixedJuly1st1867{};
double FixedMay14th1948{};
double FixedDec31st1967{};
int32_t PersianEpoch{};
int32_t SymStartWeekday{};
int32_t OrientVariant{};
int32_t CEyear{};

// Sunday sits at both ends, so every index from 0 through 7 names a day.
std::array<std::string, 8> WeekdayNames = {"Sunday",   "Monday", "Tuesday",  "Wednesday",
                                           "Thursday", "Friday", "Saturday", "Sunday"};
std::array<std::string, 8> WeekdayAbbrevs = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
// Index 0 is empty, so a month number 1 to 12 indexes its name directly; 13 is the leap week, and
// 14 is empty.
std::array<std::string, 15> GregorianMonths = {"",        "January",  "February", "March",    "April",
                                               "May",     "June",     "July",     "August",   "September",
                                               "October", "November", "December", "Leap Week", ""};

// --- Delta T ---
bool DeltaTDisabled{};

// --- Locale, time zones and daylight saving, map links ---
Location CurrentLocation;
std::array<Location, 34> Presets;
bool AdjustDSTChecked{};
bool AdjustDSTEnabled{};
bool UseElevationChecked{};
bool UseElevationEnabled{};
int32_t MapServerIndex{};
std::array<std::string, 4> MapServerHosts{};

// --- Reports, clipboard and colours, texts of times, preferences ---
LabelRef* LastColorObject = nullptr;
bool LastColorBackground{};
int32_t LastColor{};
std::string HomePageAddress{};
int32_t SaveAsFilterIndex{};
int32_t TemporalHourFormat{};
std::map<std::string, std::string> KeptPreferences;

namespace {
// The start-up numbering: rata die, with the names filled.
void ResetDayNumbering() {
    // The Gregorian caches are cleared before the epoch is set again.
    ResetGregorianCaches();
    SymStartWeekday = 1;
    OrientVariant = 0;
    CEyear = -2697;
    NewMoonZero = 0;
    GregorianEpoch = 1;
    SetFixedEpoch(1, 1, "rata die");
}
}  // namespace

void ResetBaseState() {
    CurrentMoment = 0;
    SavedMoment = 0;
    SuspendUpdates = 0;
    UpdatePending = 0;
    ReportCancelled = false;

    // Day numbering and epochs (with the options the epochs derive from).
    ResetDayNumbering();

    DeltaTDisabled = false;

    // Locale, time zones and daylight saving, map links.
    CurrentLocation = Location{};
    Presets.fill(Location{});
    AdjustDSTChecked = true;
    AdjustDSTEnabled = true;
    UseElevationChecked = true;
    UseElevationEnabled = true;
    MapServerIndex = 1;
    // The loop runs over the four host slots, so DefaultMapServerHosts must hold at least four
    // entries.
    for (size_t k = 0; k < MapServerHosts.size(); ++k) MapServerHosts[k] = DefaultMapServerHosts[k];

    // Reports, clipboard and colours, texts of times, preferences.
    LastColorObject = nullptr;
    LastColorBackground = false;
    LastColor = 0;
    HomePageAddress = kDefaultHomePageAddress;
    SaveAsFilterIndex = 0;
    TemporalHourFormat = 1;
    KeptPreferences.clear();
    // Besides the globals above, the events list and the event colour labels are emptied too.
    ResetEventsList();
    ForgetEventColorLabels();
}

}  // namespace orv
