#include "foundation/state.h"

#include "foundation/shell_hooks.h"
#include "lunar/moon_position.h"
#include "lunar/new_moons.h"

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
double NewMoonZero = 0;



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



    // Locale, time zones and daylight saving, sun events.



    // Moon and lunations.
    NewMoonZero = 0;
    Lunar::ResetMoonPositionCaches();
    ResetNewMoonCaches();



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
