// The links of the core: every call from code low in the layers into code above it, installed in
// one place. ResetSharedState (almanac/startup_state.h) calls InstallCoreLinks before any reset, so
// the program's start and every test find them all in place; a link called while unset throws
// (foundation/links.h).
//
// The links, by the code that calls them:
//   foundation/day_numbering.h  NthNewMoonLink              new moon 0 of a new numbering (astro)
//                               ClearPaschalMoonCachesLink  the paschal moons of the old one (solar)
//   foundation/gregorian.h      GregorianHolidaysLink       the day's holidays (solar)
//   foundation/time_zones.h     YomKippurLink               Israel's old daylight-saving end (hebrew)
//   astro/time_scales.h         EmptyDeltaTCachesLink       caches that move with Delta T (solar, hebrew)
// The windows' hooks (foundation/shell_hooks.h, solar/symmetry_rules.h, lunar/yerm_eras.h) are no
// links: the core runs without windows (reports, tests, benchmarks), and a hook no window has
// installed has nobody to tell.
#pragma once

namespace orv {

// Points every link of the core at its function.
void InstallCoreLinks();

}  // namespace orv
