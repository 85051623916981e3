#include "foundation/state.h"

#include "foundation/equinox_file.h"
#include "foundation/seasons.h"
#include "foundation/shell_hooks.h"
#include "foundation/solar.h"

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
bool DeltaTDisabled = false;
int16_t EqSolstFile = 0;
SolexRecord EqSolstHeader;
SolexRecord SolexData;



// --- Locale, time zones and daylight saving, sun events ---



// --- Moon and lunations ---



// --- Holidays, Easter, Julian calendar ---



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
    DeltaTDisabled = false;
    CloseEquinoxFile();  // EqSolstFile back to 0
    EqSolstHeader = SolexRecord{};
    SolexData = SolexRecord{};
    ResetSolarCaches();
    ResetSeasonCaches();



    // Locale, time zones and daylight saving, sun events.



    // Moon and lunations.



    // Holidays, Easter, Julian calendar.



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
