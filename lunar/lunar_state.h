// The shared state of the lunar calendars: the Yerm calendar's era file, the lunation numbering
// the lunar panel shows, and the oriental window's display options. The caches of the lunar code
// stay in its own files, each emptied by its own reset.
//
// Start-up values: each variable is defined in lunar_state.cpp without an initializer and gets
// its start-up value in ResetLunarState (or in a reset it calls), which ResetSharedState
// (almanac/startup_state.h) calls after the Hebrew calendar's reset.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orv {

// The Yerm calendar's progressive era file ("" = the fixed 52-yerm cycle): loaded from and saved to
// the preferences, set by the yerm-era report, emptied by "Revert to Fixed 52-Yerm Cycle" and by a
// file the Yerm calendar cannot use. EraOneMLCoffset is the era-one offset in days (0 = not yet
// computed), which the yerm-era report empties when it installs a new file.
extern std::string YermEraPath;
extern double EraOneMLCoffset;

// The lunation numbering chosen in the main window (its choice itself is the shell's).
extern int32_t LunationOffset;       // added to a J2000 lunation number
extern std::string LunationName;     // the numbering's caption without "&"

// The oriental window's options. The variant (OrientVariant) and the Chinese era's year 1 (CEyear)
// are kept with the day numbering (foundation/state.h), which derives the oriental epochs from them.
extern bool OrientUseEnglish;       // the oriental window's English box: English names, not transliterated
// Background and text colour of the oriental window per variant (index as OrientVariant).
extern std::array<int32_t, 4> OrientBackColor;
extern std::array<int32_t, 4> OrientForeColor;

// Gives the variables above their start-up values, empties the oriental caches and puts the Yerm
// calendar back on the fixed cycle.
void ResetLunarState();

}  // namespace orv
