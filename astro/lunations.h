// Mean lunations: the mean new moon of a lunation, the fractional lunation number of a moment,
// the jump to the next or previous mean new moon and the slowly varying mean synodic month.
// Lunation numbers are J2000 lunations: 0 for the lunation that begins with the new moon of
// 6 January 2000 (the new-moon number of NthNewMoon is this plus 24724, the Brown number this
// plus 953). TT marks dynamical time, UT universal time; moments are in the current numbering.
#pragma once

#include <cstdint>

namespace orv {

// First-order estimate of the mean new moon of a lunation (TT).
double NewMoonEstimateTT(double j2kLunation);
// Correction in days to add to the estimate.
double NewMoonAdjustTT(double j2kLunation);
// Mean new moon of a lunation in dynamical time.
double MeanNewMoonTT(double j2kLunation);
// Mean new moon of a lunation in universal time.
double MeanNewMoonUT(double j2kLunation);
// Fractional J2000 lunation number of a dynamical-time moment.
double TTmomentToLunation(double ttMoment);
// Fractional J2000 lunation number of a universal-time moment.
double MomentToLunation(double moment);
// The next (plusOrMinus 1) or previous (-1) mean new moon from theMoment, universal time. A
// moment within 0.0005 day of a mean new moon counts as at it, and both directions then move a
// whole lunation; the result always lies strictly on the asked side of theMoment.
double JumpMeanNewMoon(double theMoment, int32_t plusOrMinus);
// Length of the mean synodic month in days at a moment counted in the current day numbering.
double MomentToMeanSynodicMonth(double moment);

namespace lunar {
using orv::JumpMeanNewMoon;
using orv::MeanNewMoonTT;
using orv::MeanNewMoonUT;
using orv::MomentToLunation;
using orv::MomentToMeanSynodicMonth;
using orv::NewMoonAdjustTT;
using orv::NewMoonEstimateTT;
using orv::TTmomentToLunation;
}  // namespace lunar

}  // namespace orv
