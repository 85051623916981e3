// Universal time (UT, the clock of every moment the program shows) and dynamical time (TT, the
// uniform time of the ephemerides), linked by Delta T = TT - UT. Moments are days in the current
// day numbering.
#pragma once

#include "foundation/links.h"

namespace orv {

// TT - UT at Moment (UT) in seconds divided by Divisor (86400 gives days, 1 the seconds
// themselves); 0 while DeltaTDisabled is set. Espenak & Meeus polynomials from -500 to 2150, the
// parabola -20 + 32u^2 (u = centuries from 1820) outside.
double DeltaT(double moment, double divisor);

// UT moment to TT: UT + DeltaT(UT) in days.
double UniversalToDynamical(double ut);
// TT moment to UT: TT - DeltaT taken at the TT moment itself (no iteration).
double DynamicalToUniversal(double tt);

// Julian centuries of TT from J2000.0 at the UT moment Moment.
double JulianCenturies(double moment);
// Julian millennia of TT from J2000.0 at the UT moment Moment.
double JulianMillennia(double moment);

// Switches Delta T off (true) or on and empties every cache that holds a value computed with the
// previous setting. Use this rather than assigning DeltaTDisabled directly.
void SetDeltaTDisabled(bool disabled);

// Empties the caches above the astronomy code that hold values which move with Delta T (the
// astronomical paschal moon, the first of Nisan of the alternative Hebrew modes and the year
// characters); SetDeltaTDisabled calls it after the switch. Installed by InstallCoreLinks
// (almanac/core_links.h).
extern Link<void()> EmptyDeltaTCachesLink;

}  // namespace orv
