// The Previous/Next jumps of the Hebrew calendar: to the previous or next Passover or Rosh
// Hashanah, to the previous or next traditional molad, and the progressive molad search. The
// jumps only move CurrentMoment; the caller refreshes.
#pragma once

#include <cstdint>

namespace orv {

// The Hebrew record of the displayed day: CurrentHebrewDay, rebuilt without events when it does
// not hold the day of Floor(CurrentMoment).
void EnsureCurrentHebrewDay();

// To 00:00 of Hebrew date hMonth/hDay (Nisan = 1) of the displayed year when it still lies ahead
// in the direction PlusOrMinus (+1 or -1), else of the year after (before).
void JumpYomTov(int32_t plusOrMinus, int32_t hMonth, int16_t hDay);
// To the universal moment of the next (previous) traditional molad; a molad within 43.2 seconds
// of the displayed moment counts as reached.
void JumpMolad(int32_t plusOrMinus);
// The universal moment of the progressive molad after (+1) or before (-1) a universal moment.
double JumpProgressiveMolad(double utMoment, int32_t plusOrMinus);

}  // namespace orv
