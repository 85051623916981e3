// The shared state of the Sun and the Moon: the equinox data file and the sunrise depression.
// The caches of the astronomy code stay in its own files, each emptied by its own reset.
//
// Start-up values: each variable is defined in astro_state.cpp without an initializer and gets
// its start-up value in ResetAstroState (or in a reset it calls), which ResetSharedState
// (almanac/startup_state.h) calls after the base's reset.
#pragma once

#include <cstdint>

namespace orv {

// One record of the equinox data file: four doubles, 32 bytes.
struct SolexRecord {
    double field[4] = {0, 0, 0, 0};
};
// State of the equinox data file: 0 not looked for yet, -1 looked for and absent (or unsound),
// 1 open.
extern int16_t EqSolstFile;
extern SolexRecord EqSolstHeader;  // first year, last year, epoch of the stored day numbers, spare
extern SolexRecord SolexData;      // the last year record read

extern double SunBelowHorizon;     // depression (degrees) of the Sun's centre at sunrise and sunset

// Closes the equinox data file, gives the variables above their start-up values, empties the Sun
// and Moon caches and fills NewMoonZero afresh under the start-up Delta T setting.
void ResetAstroState();

}  // namespace orv
