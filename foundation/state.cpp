#include "foundation/state.h"

#include "foundation/day_numbering.h"
#include "foundation/distance.h"
#include "foundation/equinox_file.h"
#include "foundation/gregorian.h"
#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/seasons.h"
#include "foundation/shell_hooks.h"
#include "foundation/solar.h"
#include "hebrew/arithmetic.h"
#include "hebrew/festivals.h"
#include "hebrew/year_character.h"
#include "lunar/moon_position.h"
#include "lunar/new_moons.h"
#include "lunar/oriental.h"
#include "lunar/yerm_eras.h"
#include "solar/symmetry_rules.h"

namespace orv {

// The oriental window's start-up colours of the Chinese, Japanese, Korean and Vietnamese variants.
constexpr std::array<int32_t, 4> kOrientBackColors = {255, 16777215, 16777215, 65535};
constexpr std::array<int32_t, 4> kOrientForeColors = {65535, 217, 16711680, 255};

ShellHooks& Hooks() {
    static ShellHooks hooks;
    return hooks;
}

double CurrentMoment = 0;
double SavedMoment = 0;
int32_t SuspendUpdates = 0;
int32_t UpdatePending = 0;
bool Quitting = false;
bool ReportCancelled = false;

// --- Day numbering and epochs ---
double GregorianEpoch = 0;
double FixedDayEpochValue = 0;
std::string FixedDayName;
double WeekdayOffset = 0;
double SymEpoch = 0;
double NewMoonZero = 0;
double JulianEpoch = 0;
int32_t MinFixedDay = 0;
int32_t MaxFixedDay = 0;
int32_t HebrewEpoch = 0;
double MoladEpoch = 0;
double TraditionalMoladEpoch = 0;
double MoladAdamMoment = 0;
double AltMoladEpoch = 0;
double VertexMoladEpoch = 0;
double RMBM_Epoch = 0;
int32_t OrientCycleEpoch = 0;
int32_t OrientYearEpoch = 0;
int32_t VBDateOffset = 0;
double J2000 = 0;
double FixedJan1st2001 = 0;
double JDEpoch = 0;
double MJDEpoch = 0;
double TJDEpoch = 0;
double FixedJuly4th1776 = 0;
double FixedJuly1st1867 = 0;
double FixedMay14th1948 = 0;
double FixedDec31st1967 = 0;
int32_t PersianEpoch = 0;

std::array<std::string, 8> WeekdayNames = {"Sunday",   "Monday", "Tuesday",  "Wednesday",
                                           "Thursday", "Friday", "Saturday", "Sunday"};
std::array<std::string, 8> WeekdayAbbrevs = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
std::array<std::string, 15> GregorianMonths = {"",        "January",  "February", "March",    "April",
                                               "May",     "June",     "July",     "August",   "September",
                                               "October", "November", "December", "Leap Week", ""};
GregorianRecord CurrentGregorianDate;
ISORecord CurrentISODate;

namespace {
// The start-up numbering: rata die, with the names filled.
void ResetDayNumbering() {
    ResetGregorianCaches();
    SymStartWeekday = 1;
    OrientVariant = 0;
    OrientUseEnglish = true;
    OrientBackColor = kOrientBackColors;
    OrientForeColor = kOrientForeColors;
    CEyear = -2697;
    NewMoonZero = 0;
    GregorianEpoch = 1;
    SetFixedEpoch(1, 1, "rata die");
}
}  // namespace



// --- Sun, time scales, equinoxes and solar years ---
bool DeltaTDisabled = false;
int16_t EqSolstFile = 0;
SolexRecord EqSolstHeader;
SolexRecord SolexData;

int32_t MonthlyYear = 0;
int16_t MonthlyMonth = 0;
int16_t MonthlyDay = 0;
int16_t MonthlyDaysInMonth = 0;
int16_t MonthlyFirstColumn = 0;
int16_t MonthlyActiveCell = 0;
bool MonthlyGridDrawn = false;
int16_t IgnoreMonthClicks = 0;
int32_t LastJump = 0;
double LastJumpBy = 0;
int32_t FixedDayOption = 0;
int32_t LunationOption = 0;
int32_t LunationOffset = 0;
int32_t EpochLunationNumber = 0;
std::string LunationName;
int32_t MoladTimeFormat = 7;
int32_t CandlesBeforeSunset = 18;
std::string CalendaristsAddress = kDefaultCalendaristsAddress;
std::string TimeZonesAddress = kDefaultTimeZonesAddress;



// --- Locale, time zones and daylight saving, sun events ---
Location CurrentLocation;
std::array<Location, 34> Presets;
std::array<Location, 31> UserLocales;
int16_t UserLocNumber = 0;
double SunBelowHorizon = 50.0 / 60 + 29.0 / 3600;
bool AdjustDSTChecked = true;
bool AdjustDSTEnabled = true;
bool UseElevationChecked = true;
bool UseElevationEnabled = true;
int32_t MapServerIndex = 1;
std::array<std::string, 4> MapServerHosts = {DefaultMapServerHosts[0], DefaultMapServerHosts[1],
                                             DefaultMapServerHosts[2], DefaultMapServerHosts[3]};



// --- Moon and lunations ---



// --- Holidays, Easter, Julian calendar ---
bool UniformEaster = false;
bool JulianRevise = false;
bool JulianUseAUC = false;
int16_t YearRomeFounded = -753;
int16_t OlympiadStart = -776;
PaschalMoonCache GregorianPaschalMoonCache;
PaschalMoonCache AstroPaschalMoonCache;
int32_t DominicalYear = 0;
bool DominicalRevised = false;
std::string DominicalMemo;
std::array<NorouzCacheEntry, 4> NorouzCache;
size_t NorouzCacheNext = 0;

void EmptyPaschalMoonCaches() {
    GregorianPaschalMoonCache = PaschalMoonCache{};
    AstroPaschalMoonCache = PaschalMoonCache{};
}



// --- Symmetry calendar ---
std::string SymLeapRule = "52/293";
int16_t SymLeapIndex = 0;
std::string SymQuarterStructure = "SLS";
SymRecord CurrentSymDate;
SymLeapRuleValues SymRule;
SymmetryControls SymControls;



// --- Events list, reports, clipboard and colours ---
LabelRef* LastColorObject = nullptr;
bool LastColorBackground = false;
int32_t LastColor = 0;
std::string HomePageAddress = kDefaultHomePageAddress;
int32_t SaveAsFilterIndex = 0;


// --- Shell options ---
int32_t SymStartWeekday = 1;
int32_t OrientVariant = 0;
bool OrientUseEnglish = true;
std::array<int32_t, 4> OrientBackColor = kOrientBackColors;
std::array<int32_t, 4> OrientForeColor = kOrientForeColors;
int32_t CEyear = -2697;
int32_t TemporalHourFormat = 1;

// Preferences, start-up and stepping.
double StepSize = 0;
int32_t StepIndex = 0;
std::string SavedLocaleName;
int32_t SavedUserLocNumber = 1;
int16_t FullHeight = 0;
std::map<std::string, std::string> KeptPreferences;
std::string YermEraPath;
double EraOneMLCoffset = 0;



void ResetSharedState() {
    CurrentMoment = 0;
    SavedMoment = 0;
    SuspendUpdates = 0;
    UpdatePending = 0;
    Quitting = false;
    ReportCancelled = false;
    CurrentGregorianDate = GregorianRecord{};
    CurrentISODate = ISORecord{};

    // Day numbering and epochs (needs the options below, so they are set there first).
    ResetDayNumbering();



    // Sun, time scales, equinoxes and solar years.
    DeltaTDisabled = false;
    CloseEquinoxFile();  // EqSolstFile back to 0
    EqSolstHeader = SolexRecord{};
    SolexData = SolexRecord{};
    MonthlyYear = 0;
    MonthlyMonth = 0;
    MonthlyDay = 0;
    MonthlyDaysInMonth = 0;
    MonthlyFirstColumn = 0;
    MonthlyActiveCell = 0;
    MonthlyGridDrawn = false;
    IgnoreMonthClicks = 0;
    LastJump = 0;
    LastJumpBy = 0;
    FixedDayOption = 0;
    LunationOption = 0;
    LunationOffset = 0;
    EpochLunationNumber = 0;
    LunationName.clear();
    MoladTimeFormat = 7;
    CandlesBeforeSunset = 18;
    CalendaristsAddress = kDefaultCalendaristsAddress;
    TimeZonesAddress = kDefaultTimeZonesAddress;
    ResetSolarCaches();
    ResetSeasonCaches();



    // Locale, time zones and daylight saving, sun events.
    CurrentLocation = Location{};
    Presets.fill(Location{});
    UserLocales.fill(Location{});
    UserLocNumber = 0;
    SunBelowHorizon = AngleFromDMS(0, 50, 29);
    AdjustDSTChecked = true;
    AdjustDSTEnabled = true;
    UseElevationChecked = true;
    UseElevationEnabled = true;
    MapServerIndex = 1;
    for (size_t k = 0; k < MapServerHosts.size(); ++k) MapServerHosts[k] = DefaultMapServerHosts[k];
    ResetHebrewArithmeticState();
    ResetHebrewDayEvents();
    ResetYearCharacterMemo();



    // Moon and lunations.
    // The day numbering above filled NewMoonZero before the time scales were reset; fill it
    // afresh under the start-up Delta T setting, with the numbering's link to the new moons in
    // place again (a test may have replaced it).
    NthNewMoonLink = &NthNewMoon;
    lunar::ResetMoonPositionCaches();
    ResetNewMoonCaches();
    NewMoonZero = 0;
    NthNewMoon(0);
    oriental::EmptyOrientCaches();
    YermEraPath.clear();
    EraOneMLCoffset = 0;
    lunar::ResetYermCalendar();



    // Holidays, Easter, Julian calendar.
    InstallHolidayLinks();
    UniformEaster = false;
    JulianRevise = false;
    JulianUseAUC = false;
    YearRomeFounded = -753;
    OlympiadStart = -776;
    EmptyPaschalMoonCaches();
    DominicalYear = 0;
    DominicalRevised = false;
    DominicalMemo.clear();
    NorouzCache.fill(NorouzCacheEntry{});
    NorouzCacheNext = 0;



    // Symmetry calendar (after the day numbering, which set the start weekday and the epoch).
    ResetSymmetryState();



    // Events list, reports, clipboard and colours.
    LastColorObject = nullptr;
    LastColorBackground = false;
    LastColor = 0;
    HomePageAddress = kDefaultHomePageAddress;
    SaveAsFilterIndex = 0;
    ResetEventsList();


    // Shell options.
    TemporalHourFormat = 1;
    StepSize = 0;
    StepIndex = 0;
    SavedLocaleName.clear();
    SavedUserLocNumber = 1;
    FullHeight = 0;
    KeptPreferences.clear();



}

}  // namespace orv
