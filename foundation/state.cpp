#include "foundation/state.h"

#include "foundation/holidays.h"
#include "foundation/shell_hooks.h"

namespace orv {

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



// --- Sun, time scales, equinoxes and solar years ---



// --- Locale, time zones and daylight saving, sun events ---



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

void EmptyPaschalMoonCaches() {
    GregorianPaschalMoonCache = PaschalMoonCache{};
    AstroPaschalMoonCache = PaschalMoonCache{};
}



// --- Events list, reports, clipboard and colours ---
LabelRef* LastColorObject = nullptr;
bool LastColorBackground = false;
int32_t LastColor = 0;
std::string HomePageAddress = kDefaultHomePageAddress;
int32_t SaveAsFilterIndex = 0;


// --- Shell options ---



void ResetSharedState() {
    CurrentMoment = 0;
    SavedMoment = 0;
    SuspendUpdates = 0;
    UpdatePending = 0;
    Quitting = false;
    ReportCancelled = false;

    // Day numbering and epochs.



    // Sun, time scales, equinoxes and solar years.



    // Locale, time zones and daylight saving, sun events.



    // Moon and lunations.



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



    // Events list, reports, clipboard and colours.
    LastColorObject = nullptr;
    LastColorBackground = false;
    LastColor = 0;
    HomePageAddress = kDefaultHomePageAddress;
    SaveAsFilterIndex = 0;
    ResetEventsList();


    // Shell options.



}

}  // namespace orv
