#include "astro/lunations.h"

#include "astro/time_scales.h"
#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {
namespace {

// The sign of a - b after rounding the difference to three decimals of a day: moments closer
// than half a thousandth of a day count as the same.
int Compare(double a, double b) {
    const double d = RoundHalfEven((a - b) * 1000) / 1000;
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

}  // namespace

double NewMoonEstimateTT(double j2kLunation) { return J2000 + 5.097731481481482 + 29.53058883101852 * j2kLunation; }

double NewMoonAdjustTT(double j2kLunation) {
    const double x = j2kLunation;
    const double x2 = x * x;
    return 8.94568672922258E-05 + 2.86701024542566E-08 * x + 1.00511461418006E-10 * x2 -
           7.7991026404289E-17 * x2 * x + 3.59624328373419E-22 * x2 * x2;
}

double MeanNewMoonTT(double j2kLunation) { return NewMoonEstimateTT(j2kLunation) + NewMoonAdjustTT(j2kLunation); }

double MeanNewMoonUT(double j2kLunation) { return DynamicalToUniversal(MeanNewMoonTT(j2kLunation)); }

double TTmomentToLunation(double ttMoment) {
    const double y = (ttMoment - J2000) / 365.2421875;
    return 12.3682665144699 * y - 5.36794608763103E-10 * y * y - 0.172522031152115;
}

double MomentToLunation(double moment) { return TTmomentToLunation(UniversalToDynamical(moment)); }

double JumpMeanNewMoon(double theMoment, int32_t plusOrMinus) {
    const double lunation = MomentToLunation(theMoment);
    double k = Floor(RoundHalfEven(lunation * 10000) / 10000);
    if (plusOrMinus == 0) return MeanNewMoonUT(k);
    // The lunation fit and the mean new moons drift apart far from 2000, so k may name a
    // neighbouring lunation; settle it against the mean new moons themselves. Next is the
    // earliest mean new moon that lies after theMoment, previous the latest that lies before.
    const int direction = plusOrMinus > 0 ? 1 : -1;
    while (Compare(MeanNewMoonUT(k), theMoment) * direction > 0) k -= direction;
    while (Compare(MeanNewMoonUT(k), theMoment) * direction <= 0) k += direction;
    return MeanNewMoonUT(k);
}

double MomentToMeanSynodicMonth(double moment) { return 29.530595186866936 - 1.084689700000392E-11 * moment; }

}  // namespace orv
