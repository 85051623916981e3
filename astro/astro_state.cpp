#include "astro/astro_state.h"

#include "astro/equinox_file.h"
#include "astro/moon_position.h"
#include "astro/new_moons.h"
#include "astro/seasons.h"
#include "astro/solar.h"
#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {

int16_t EqSolstFile{};
SolexRecord EqSolstHeader;
SolexRecord SolexData;
double SunBelowHorizon{};

void ResetAstroState() {
    // Sun, time scales, equinoxes and solar years.
    CloseEquinoxFile();  // EqSolstFile back to 0
    EqSolstHeader = SolexRecord{};
    SolexData = SolexRecord{};
    ResetSolarCaches();
    ResetSeasonCaches();
    SunBelowHorizon = AngleFromDMS(0, 50, 29);

    // Moon and lunations.
    // The base's day numbering filled NewMoonZero before the time scales were reset; fill it
    // afresh under the start-up Delta T setting.
    lunar::ResetMoonPositionCaches();
    ResetNewMoonCaches();
    NewMoonZero = 0;
    NthNewMoon(0);
}

}  // namespace orv
