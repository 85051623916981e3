/*
 * Computes molad moments as day counts (fixed days plus fractions). The traditional molad steps a
 * fixed interval per lunation, either in doubles or exactly in 64-bit parts (25920 per day). Clock
 * offsets and a 6-hour evening shift convert between molad time and universal time. Progressive
 * moladot come from a mean new moon in UT or from month lengths that change linearly with the
 * lunation. Quadratic and quartic adjustments, and fits of the mean synodic month, relate these
 * counts to one another.
 */
#include "hebrew/molad.h"

#include <cmath>

#include "astro/lunations.h"
#include "astro/time_scales.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "hebrew/arithmetic.h"

namespace orv {

namespace {

constexpr int64_t kPartsPerDay = 25920;
constexpr double kLunationFraction = 0.030594135802469134;  // 793 parts
constexpr double kEveningShift = 0.25;                       // 6 hours: midnight to the evening before
constexpr double kJerusalemOffset = 0.09791666666666667;     // 141 minutes
constexpr double kNileEuphratesOffset = 0.10902777777777778;  // 157 minutes
constexpr double kTraditionalClockOffset = 0.11597222222222223;  // 167 minutes
constexpr double kAltClockOffset = 0.11388888888888889;          // 164 minutes
constexpr double kAdjustmentConstant = 0.018055555555555554;     // 26 minutes
constexpr double kMeridianOffset = 0.005931712962962963;         // 512.5 seconds
constexpr double kLinearMonth = 29.530610201157714;
constexpr double kLinearMonthRate = -3.160387390931634e-10;
constexpr int32_t kJ2000Lunation = 71233;

// Nearest whole part of a fraction of a day, halves up.
double RoundToParts(double a) { return Floor(a * kPartsPerDay + 0.5) / kPartsPerDay; }

// x squared over Divisor plus 26 minutes; at x = 0 it gives 26 minutes, exactly 468 parts.
double Quadratic(int32_t lunation, int32_t reference, double divisor, bool roundParts) {
    const double x = static_cast<double>(lunation) - reference;
    const double a = x * x / divisor + kAdjustmentConstant;
    return roundParts ? RoundToParts(a) : a;
}

}  // namespace

double TraditionalMolad(int32_t lunation) {
    const double l = lunation;
    // Each lunation adds 29.5 days plus 793 parts to TraditionalMoladEpoch.
    return (l * kLunationFraction + l * 29.5) + TraditionalMoladEpoch;
}

double molad(int32_t hYear, int32_t hMonth) {
    // Months 1 to 6 (Nisan = 1) are counted in the following year's term, because the year number
    // changes at month 7.
    const double y = hMonth < 7 ? static_cast<double>(hYear) + 1 : hYear;
    const int32_t n = ToInt32((hMonth - 7) + Quotient(235 * y - 234 + LeapMode, 19));
    return MoladEpoch + n * kMoladInterval;
}

double MoladBefore(double moment) {
    // Floor gives the molad at or before Moment; a moment exactly on a molad returns that molad.
    const int32_t n = ToInt32(Floor((moment - MoladEpoch) / kMoladInterval));
    return MoladEpoch + n * kMoladInterval;
}

double TraditionalMomentToLunation(double tttMoment) {
    return (tttMoment - TraditionalMoladEpoch) / kMoladInterval;
}

double MyMoladMoment(bool rectify, int32_t lunation, double offset) {
    const int64_t l = lunation;
    // 13753 parts are 12 hours (12960 parts) plus 793 parts beyond the 29 days added next. The
    // 64-bit product cannot overflow for any int32 lunation.
    const int64_t parts = 13753 * l + 5604;  // exact: one division below
    double t = (static_cast<double>(parts) / kPartsPerDay + static_cast<double>(29 * l)) + offset + HebrewEpoch;
    // Rectifying subtracts the quadratic adjustment, rounded to whole parts.
    if (rectify) t -= MoladAdjustment(lunation, true);
    return t;
}

// Adds the 6-hour evening shift before taking the day.
double MoladDay(bool rectify, int32_t lunation) { return Floor(MyMoladMoment(rectify, lunation, 0.25)); }

double TraditionalMoladToUniversal(double moladMoment) {
    // Subtracts 167 minutes and the 6-hour evening shift.
    return moladMoment - kTraditionalClockOffset - kEveningShift;
}

double MoladToUniversal(double moladMoment) { return moladMoment - kAltClockOffset; }

MoladParts TraditionalMoladParts(int32_t lunation) {
    const int64_t l = lunation;
    const int64_t parts = 13753 * l + 5604;
    // C++ division truncates toward zero, so a negative Parts leaves a negative remainder. The
    // fix-up below restores rest in [0, 25920) and floors the days: parts = -1 gives days -1 and
    // rest 25919.
    int64_t days = parts / kPartsPerDay;
    int64_t rest = parts % kPartsPerDay;
    if (rest < 0) {
        rest += kPartsPerDay;
        days -= 1;
    }
    return {days + 29 * l + HebrewEpoch, rest};
}

std::string MoladTimeText(int32_t lunation, int32_t style) {
    // A whole number of parts over 25920 turns back into exactly that many parts in TimeString.
    return TimeString(static_cast<double>(TraditionalMoladParts(lunation).parts) / kPartsPerDay, style, false);
}

double ProgressiveMolad(int32_t lunation) {
    // The lunation is counted from kJ2000Lunation before the mean new moon is taken, and 157
    // minutes plus the evening shift are added.
    return MeanNewMoonUT(static_cast<double>(lunation) - kJ2000Lunation) + kNileEuphratesOffset + kEveningShift;
}

double MidNileEuphratesLCmolad(int32_t lunation) { return ProgressiveMolad(lunation); }

double JerusalemLCmolad(int32_t lunation) {
    return MeanNewMoonUT(static_cast<double>(lunation) - kJ2000Lunation) + kJerusalemOffset + kEveningShift;
}

// Subtracts 141 minutes and the evening shift.
double ProgressiveMoladToUniversal(double moladMoment) { return moladMoment - kJerusalemOffset - kEveningShift; }

double NewProgressiveMolad(int32_t lunation) {
    return TraditionalMolad(lunation) - NewMoladAdjustment(lunation, true);
}

double AltProgressiveMolad(int32_t lunation) {
    const double l = lunation;
    // The month length is kLinearMonth + kLinearMonthRate * l, as in LunationToMSM. The time to
    // lunation l is l times the average length over that span, kLinearMonth + rate * l / 2.
    return AltMoladEpoch + l * (kLinearMonth + (kLinearMonthRate * l) / 2);
}

double VertexProgressiveMolad(int32_t lunation) {
    const double n = static_cast<double>(lunation) - 50834;
    return VertexMoladEpoch + n * (29.53059413564445 + (kLinearMonthRate * n) / 2);
}

double VertexProgressiveMomentToLunation(double tttMoment) {
    // Inverts VertexProgressiveMolad by solving rate/2 * n^2 + M * n = t - epoch. This gives n =
    // (sqrt(M^2 + 2 * rate * (t - epoch)) - M) / rate, where 872.0559... is M squared and the
    // factor under the root is 2 * rate.
    return 50834 + (std::sqrt(872.0559900041584 + (-6.320774781863268e-10) * (tttMoment - VertexMoladEpoch)) -
                    29.53059413564445) /
                       kLinearMonthRate;
}

double ProgressiveMomentToLunation(double tttMoment) {
    const double t = tttMoment;
    // Applies a small quadratic correction to the moment and then counts traditional lunations.
    return TraditionalMomentToLunation(t * t * 1.81093877203213e-13 + t - t * 4.61771815655947e-08 +
                                       0.0209992384936072);
}

double TTmolad(double lunation) {
    // Linear in lunations counted from kJ2000Lunation, offset from J2000.
    return (lunation - kJ2000Lunation) * 29.53058883101852 + 5.097731481481482 + J2000;
}

double UTmolad(double lunation) {
    return (lunation - kJ2000Lunation) * 29.530587705761317 + 5.096215277777778 + J2000;
}

double TTmoladAdjustment(double lunation) {
    const double x = lunation - kJ2000Lunation;
    return 8.94568672922258e-05 + 2.86701024542566e-08 * x + 1.00511461418006e-10 * x * x -
           7.7991026404289e-17 * x * x * x + 3.59624328373419e-22 * x * x * x * x;
}

double UTmoladAdjustment(double lunation) {
    const double x = lunation - kJ2000Lunation;
    return 9.0925813724177e-06 - 1.23748939712528e-09 * x + 1.45376673104446e-10 * x * x +
           7.7996159936469e-17 * x * x * x - 3.59787441707859e-22 * x * x * x * x;
}

// The TT mean new moon adds its quartic adjustment; the UT version below subtracts its own.
double TTmeanNewMoon(double lunation) { return TTmoladAdjustment(lunation) + TTmolad(lunation); }

double UTmeanNewMoon(double lunation) { return UTmolad(lunation) - UTmoladAdjustment(lunation); }

// Both adjustments share Quadratic and differ only in the reference lunation and the divisor.
double MoladAdjustment(int32_t lunation, bool roundParts) {
    return Quadratic(lunation, 50834, 6328338120.0, roundParts);
}

double NewMoladAdjustment(int32_t lunation, bool roundParts) {
    return Quadratic(lunation, 50863, 6315458599.0, roundParts);
}

double AverageMoladAdjust(int32_t lunation, bool resetMeridian) {
    const double l = lunation;
    // m is the average of the linearly changing month length across the span. The molad interval's
    // excess over m accumulates once per lunation counted from 50934, and the meridian shift of
    // 512.5 seconds is optional.
    const double m = 29.530609628447113 + (-3.1674785008560803e-10 * (l + 50934)) / 2;
    return (resetMeridian ? kMeridianOffset : 0) + (kMoladInterval - m) * (l - 50934);
}

double AtomicMoladAdjustment(double lunation) {
    const double l = lunation;
    return 0.49284777216178 - 2.13009371439569e-05 * l + 1.2808664712062e-10 * l * l -
           1.802531154188e-16 * l * l * l + 3.59395143622855e-22 * l * l * l * l;
}

double RAPmolad(int32_t lunation, bool roundParts) {
    double t = AtomicMoladAdjustment(lunation) + TraditionalMolad(lunation);
    // Adds the atomic adjustment to the traditional molad, takes off DeltaT, then adds 141 minutes
    // and the evening shift.
    t = t - DeltaT(t, 86400) + kJerusalemOffset + kEveningShift;
    // Rounds only the fraction of the day to whole parts, halves up, and keeps the day count
    // separate.
    if (roundParts) t = Floor(t) + Floor(Modulo(t, 1) * kPartsPerDay + 0.5) / kPartsPerDay;
    return t;
}

// The evening shift is added a second time before the day is taken.
double RAPmoladDay(int32_t lunation) { return Floor(RAPmolad(lunation, true) + kEveningShift); }

double AdjustedMolad(int32_t hYear, int32_t hMonth, bool resetMeridian) {
    // Counts months with ElapsedMonths353 and removes the accumulated average adjustment.
    const int32_t n = ElapsedMonths353(hYear, hMonth);
    return MoladEpoch + n * kMoladInterval - AverageMoladAdjust(n, resetMeridian);
}

double AdjustedMoladBefore(double moment) {
    constexpr double kReference = 324079.9950248756;
    // Steps back from a fixed reference by whole months whose length is the average of the mean
    // month at Moment and at the reference. Floor keeps the result at or before Moment.
    const double a = (MomentToMeanSynodicMonth(moment) + MomentToMeanSynodicMonth(kReference)) / 2;
    return kReference + Floor((moment - kReference) / a) * a;
}

double AdjustedMoladAfter(double moment) { return moment + MomentToMeanSynodicMonth(moment); }

// The month length falls linearly with the lunation; MSMtoLunation is its exact inverse.
double LunationToMSM(double lunation) { return kLinearMonth + (kLinearMonthRate * lunation); }

double MSMtoLunation(double msm) { return (msm - kLinearMonth) / kLinearMonthRate; }

// Seconds by which kMoladInterval exceeds the linear mean month at that lunation.
double MoladIntervalDiff(int32_t lunation) { return (kMoladInterval - LunationToMSM(lunation)) * 86400; }

// The mean month times 4366/353, about 12.368 months.
double RectifiedMeanYear(double lunation) { return LunationToMSM(lunation) * 4366 / 353; }

namespace {

// Seconds above 29 days 12 hours 44 minutes from a cubic in x, as seconds or as a month in days.
double CubicMonth(double x, const double (&c)[4], bool secsGT291244) {
    // 29.530555... days is 29 days 12 hours 44 minutes, so the cubic gives the seconds above that
    // length.
    const double s = c[0] * x * x * x + c[1] * x * x + c[2] * x + c[3];
    return secsGT291244 ? s : 29.530555555555555 + s / 86400;
}

// The derivative of CubicMonth's seconds per lunation, scaled by 10^6. Its coefficients are 3a, 2b
// and c of the matching cubic: 3 * 1.2434e-16 is about 3.730e-16.
double RateOf(double x, const double (&c)[3]) { return (c[0] * x * x + c[1] * x + c[2]) * 1000000; }

}  // namespace

double LunationToMSM_Solar(double lunation, bool useJ2000, bool secsGT291244) {
    static constexpr double kJ2000[4] = {1.2434253715776e-16, -2.02167910974353e-11, -2.51203947086355e-05,
                                         2.77786071944175};
    static constexpr double kEpoch[4] = {1.24485967975002e-16, -4.67002355982301e-11, -2.03665160887937e-05,
                                         4.4202923554708};
    // The J2000 set takes lunations counted from kJ2000Lunation; the other set takes the raw
    // lunation number.
    return useJ2000 ? CubicMonth(lunation - kJ2000Lunation, kJ2000, secsGT291244)
                    : CubicMonth(lunation, kEpoch, secsGT291244);
}

double LunationToMSM_Atomic(double lunation, bool useJ2000, bool secsGT291244) {
    static constexpr double kJ2000[4] = {1.24286167115881e-16, -2.02154603990978e-11, 1.73690746202658e-05,
                                         2.8774318772099};
    static constexpr double kEpoch[4] = {1.2420696071355e-16, -4.67217935117438e-11, 2.21340927541924e-05,
                                         1.49283685753612};
    return useJ2000 ? CubicMonth(lunation - kJ2000Lunation, kJ2000, secsGT291244)
                    : CubicMonth(lunation, kEpoch, secsGT291244);
}

double LunationToMSMrate_Solar(double lunation, bool useJ2000) {
    static constexpr double kJ2000[3] = {3.7302761147328e-16, -4.04335821948706e-11, -2.51203947086355e-05};
    static constexpr double kEpoch[3] = {3.73457903925006e-16, -9.34004711964602e-11, -2.03665160887937e-05};
    return useJ2000 ? RateOf(lunation - kJ2000Lunation, kJ2000) : RateOf(lunation, kEpoch);
}

double LunationToMSMrate_Atomic(double lunation, bool useJ2000) {
    static constexpr double kJ2000[3] = {3.72858501347643e-16, -4.04309207981956e-11, 1.73690746202658e-05};
    static constexpr double kEpoch[3] = {3.7262088214065e-16, -9.34435870234876e-11, 2.21340927541924e-05};
    return useJ2000 ? RateOf(lunation - kJ2000Lunation, kJ2000) : RateOf(lunation, kEpoch);
}

double MomentToLunarAcceleration(double ttMoment) {
    constexpr double kCentury = 36524.21875;
    // k1 and k0 are lunation numbers at the moment and one century (36524.21875 days) earlier.
    // Adding kJ2000Lunation below cancels the subtraction inside LunationToMSM_Atomic, so the
    // month length m is taken at k0 itself.
    const double k1 = MomentToLunation(ttMoment);
    const double k0 = MomentToLunation(ttMoment - kCentury);
    const double m = LunationToMSM_Atomic(k0 + kJ2000Lunation, true, false);
    // The atomic J2000 cubic evaluated at k0 minus at k1, in seconds; the constant term cancels.
    // It is then scaled by the century and divided by the month length m in days.
    const double d = 1.24286167115881e-16 * (std::pow(k0, 3) - std::pow(k1, 3)) -
                     2.02154603990978e-11 * (std::pow(k0, 2) - std::pow(k1, 2)) + 1.73690746202658e-05 * (k0 - k1);
    return d * kCentury / m;
}

}  // namespace orv
