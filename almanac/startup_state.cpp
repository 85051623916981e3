#include "almanac/startup_state.h"

#include <algorithm>
#include <vector>

#include "almanac/core_links.h"
#include "astro/astro_state.h"
#include "foundation/state.h"
#include "hebrew/hebrew_state.h"
#include "lunar/lunar_state.h"
#include "solar/solar_state.h"

namespace orv {

namespace {
std::vector<void (*)()>& UpperResets() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

void RegisterStateReset(void (*reset)()) {
    auto& resets = UpperResets();
    if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void ResetSharedState() {
    // The links first: the resets below already call up the layers (the day numbering asks for
    // new moon 0).
    InstallCoreLinks();
    // Each reset may read what the ones before it set: the day numbering's options and epochs come
    // first, the Moon's reset refills NewMoonZero once Delta T is back on, and the Symmetry
    // calendar follows the start weekday.
    ResetBaseState();
    ResetAstroState();
    ResetSolarState();
    ResetHebrewState();
    ResetLunarState();
    for (void (*reset)() : UpperResets()) reset();
}

}  // namespace orv
