// Orthodox Easter, the movable Christian feasts that hang on any Easter Sunday, and the Orthodox
// feasts, fasts and observances of a Julian date. Years are Julian year labels (no year 0).
#pragma once

#include <cstdint>
#include <string>

#include "solar/julian.h"

namespace orv {

// Fixed day of Orthodox Easter Sunday of a Julian year: the Sunday strictly after the paschal
// full moon of the classic Julian computus, or of the astronomical rule while UniformEaster is on.
double OrthodoxEaster(int32_t jYear);

// Name of the movable feast on fixedDate (a whole day) for the given Easter Sunday, or empty.
// The name carries "Uniform " while UniformEaster is on or forceAstro is set, else "Orthodox "
// when orthodox is set.
std::string MovableChristianHoliday(double fixedDate, int32_t easterSunday, bool orthodox = false,
                                    bool forceAstro = false);

// Posts the Orthodox observances of the Julian date r (under the window's rule switch) and
// collects them in r.EventText. Nothing for years up to 325.
void OrthodoxFeasts(JulianRecord& r);

// Moves CurrentMoment to the start of the next (+1) or previous (-1) Orthodox Easter Sunday;
// does not refresh.
void JumpOrthoEaster(int16_t plusOrMinus);

}  // namespace orv
