#include "foundation/state.h"

#include "foundation/day_numbering.h"
#include "foundation/distance.h"
#include "astro/equinox_file.h"
#include "foundation/gregorian.h"
#include "solar/gregorian_holidays.h"
#include "foundation/numeric.h"
#include "astro/seasons.h"
#include "foundation/shell_hooks.h"
#include "astro/solar.h"
#include "hebrew/arithmetic.h"
#include "hebrew/festivals.h"
#include "hebrew/year_character.h"
#include "astro/moon_position.h"
#include "astro/new_moons.h"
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

double CurrentMoment{};
double SavedMoment{};
int32_t SuspendUpdates{};
int32_t UpdatePending{};
bool Quitting{};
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
bool DeltaTDisabled{};
int16_t EqSolstFile{};
SolexRecord EqSolstHeader;
SolexRecord SolexData;

int32_t MonthlyYear{};
int16_t MonthlyMonth{};
int16_t MonthlyDay{};
int16_t MonthlyDaysInMonth{};
int16_t MonthlyFirstColumn{};
int16_t MonthlyActiveCell{};
bool MonthlyGridDrawn{};
int16_t IgnoreMonthClicks{};
int32_t LastJump{};
double LastJumpBy{};
int32_t FixedDayOption{};
int32_t LunationOption{};
int32_t LunationOffset{};
int32_t EpochLunationNumber{};
std::string LunationName;
int32_t MoladTimeFormat{};
int32_t CandlesBeforeSunset{};
std::string CalendaristsAddress{};
std::string TimeZonesAddress{};



// --- Locale, time zones and daylight saving, sun events ---
Location CurrentLocation;
std::array<Location, 34> Presets;
std::array<Location, 31> UserLocales;
int16_t UserLocNumber{};
double SunBelowHorizon{};
bool AdjustDSTChecked{};
bool AdjustDSTEnabled{};
bool UseElevationChecked{};
bool UseElevationEnabled{};
int32_t MapServerIndex{};
std::array<std::string, 4> MapServerHosts{};



// --- Moon and lunations ---



// --- Holidays, Easter, Julian calendar ---
bool UniformEaster{};
bool JulianRevise{};
bool JulianUseAUC{};
int16_t YearRomeFounded{};
int16_t OlympiadStart{};
PaschalMoonCache GregorianPaschalMoonCache;
PaschalMoonCache AstroPaschalMoonCache;
int32_t DominicalYear{};
bool DominicalRevised{};
std::string DominicalMemo;
std::array<NorouzCacheEntry, 4> NorouzCache;
size_t NorouzCacheNext{};

void EmptyPaschalMoonCaches() {
    GregorianPaschalMoonCache = PaschalMoonCache{};
    AstroPaschalMoonCache = PaschalMoonCache{};
}



// --- Symmetry calendar ---
std::string SymLeapRule{};
int16_t SymLeapIndex{};
std::string SymQuarterStructure{};
SymRecord CurrentSymDate;
SymLeapRuleValues SymRule;
SymmetryControls SymControls;



// --- Events list, reports, clipboard and colours ---
LabelRef* LastColorObject = nullptr;
bool LastColorBackground{};
int32_t LastColor{};
std::string HomePageAddress{};
int32_t SaveAsFilterIndex{};


// --- Shell options ---
int32_t SymStartWeekday{};
int32_t OrientVariant{};
bool OrientUseEnglish{};
std::array<int32_t, 4> OrientBackColor{};
std::array<int32_t, 4> OrientForeColor{};
int32_t CEyear{};
int32_t TemporalHourFormat{};

// Preferences, start-up and stepping.
double StepSize{};
int32_t StepIndex{};
std::string SavedLocaleName;
int32_t SavedUserLocNumber{};
int16_t FullHeight{};
std::map<std::string, std::string> KeptPreferences;
std::string YermEraPath;
double EraOneMLCoffset{};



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
    InstallHebrewLinks();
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
