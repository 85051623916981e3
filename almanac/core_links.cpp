#include "almanac/core_links.h"

#include "astro/new_moons.h"
#include "astro/time_scales.h"
#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/time_zones.h"
#include "hebrew/alt_modes.h"
#include "hebrew/arithmetic.h"
#include "hebrew/year_character.h"
#include "solar/gregorian_holidays.h"
#include "solar/solar_state.h"

namespace orv {
namespace {

// Every cache above the astronomy code whose values move with Delta T: the astronomical paschal
// moon, the first of Nisan of the alternative Hebrew modes (from new moons and moladot in
// universal time) and the year characters that take their Passover from it.
void EmptyDeltaTCaches() {
    EmptyAstroPaschalMoonCache();
    ResetNisanFirstDayCache();
    ResetYearCharacterMemo();
}

}  // namespace

void InstallCoreLinks() {
    NthNewMoonLink.Install(&NthNewMoon);
    ClearPaschalMoonCachesLink.Install(&EmptyPaschalMoonCaches);
    GregorianHolidaysLink.Install(&GregorianHolidays);
    YomKippurLink.Install(&YomKippurOfGregorianYear);
    EmptyDeltaTCachesLink.Install(&EmptyDeltaTCaches);
}

}  // namespace orv
