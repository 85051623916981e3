// Moments defined by the lunar phase: phase searches forward and back, tithi boundaries, jumps
// by lunar cycles, and the true new moons, numbered. Moments are universal time in the current
// day numbering unless a name ends in TT (dynamical time). New moon number n = 24724 is the new
// moon of 6 January 2000; n = 0 is 24724 lunations earlier, in January of year 1.
#pragma once

#include <cstdint>

#include "astro/moon_position.h"

namespace orv {

// First moment at or after tee at which the phase is phi degrees (taken modulo 360), to
// 0.00001 day.
double PhaseAfter(double tee, double phi);
// Last moment at or before tee at which the phase is phi degrees, to 0.00001 day.
double PhaseBefore(double tee, double phi);
// The next (plusOrMinus 0 or more) or previous (negative) tithi boundary, a phase that is a
// multiple of 12 degrees; a moment within 0.0005 degree of a boundary counts as on it.
double JumpTithi(double thisMoment, int16_t plusOrMinus);
// The moment about cyclesToJump mean synodic months away whose phase is that of thisMoment
// shifted by the signed fractional part of cyclesToJump times 360 degrees.
double JumpCycles(double thisMoment, double cyclesToJump);
// A whole number close to the number of the new moon on or before tee.
double ApproxNthMoon(double tee);
// Earliest new moon strictly after tee.
double NewMoonAfter(double tee);
// Latest new moon strictly before tee.
double NewMoonBefore(double tee);
// Moment of new moon number n (universal time).
double NthNewMoon(int32_t n);
// The same instant in dynamical time, computed afresh (no cache).
double NthNewMoonTT(int32_t n);

// Empties the new-moon cache (NewMoonZero itself is shared state and reset with it).
void ResetNewMoonCaches();

namespace lunar {
// The new-moon operations are also reachable by the lunar window's qualified names.
using orv::ApproxNthMoon;
using orv::JumpCycles;
using orv::JumpTithi;
using orv::NewMoonAfter;
using orv::NewMoonBefore;
using orv::NthNewMoon;
using orv::PhaseAfter;
using orv::PhaseBefore;
}  // namespace lunar

}  // namespace orv
