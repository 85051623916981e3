#include "almanac/core_links.h"

#include "astro/new_moons.h"
#include "astro/time_scales.h"
#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/time_zones.h"
#include "hebrew/arithmetic.h"
#include "solar/gregorian_holidays.h"
#include "solar/solar_state.h"

namespace orv {

void InstallCoreLinks() {
    NthNewMoonLink.Install(&NthNewMoon);
    ClearPaschalMoonCachesLink.Install(&EmptyPaschalMoonCaches);
    GregorianHolidaysLink.Install(&GregorianHolidays);
    YomKippurLink.Install(&YomKippurOfGregorianYear);
    EmptyDeltaTCachesLink.Install(&EmptyAstroPaschalMoonCache);
}

}  // namespace orv
