#include "foundation/state.h"

#include "foundation/distance.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "hebrew/arithmetic.h"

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
Location CurrentLocation;
std::array<Location, 34> Presets;
std::array<Location, 31> UserLocales;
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
    CurrentLocation = Location{};
    Presets.fill(Location{});
    UserLocales.fill(Location{});
    SunBelowHorizon = AngleFromDMS(0, 50, 29);
    AdjustDSTChecked = true;
    AdjustDSTEnabled = true;
    UseElevationChecked = true;
    UseElevationEnabled = true;
    MapServerIndex = 1;
    for (size_t k = 0; k < MapServerHosts.size(); ++k) MapServerHosts[k] = DefaultMapServerHosts[k];
    ResetHebrewArithmeticState();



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
