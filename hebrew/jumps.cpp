#include "hebrew/jumps.h"

#include "foundation/numeric.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/molad.h"

namespace orv {

namespace {

// A difference of days rounded half to even to 3 decimals (within 43.2 seconds counts as 0).
double Rounded(double days) { return RoundPlaces(days, 3); }

}  // namespace

void EnsureCurrentHebrewDay() {
    // A closed window leaves the record of the last day it showed (or none at all).
    if (CurrentHebrewDay.Year == 0 || CurrentHebrewDay.Fixed != Floor(CurrentMoment))
        FixedToHebrewRecord(CurrentMoment, false, CurrentHebrewDay);
}

void JumpYomTov(int32_t plusOrMinus, int32_t hMonth, int16_t hDay) {
    EnsureCurrentHebrewDay();
    const int32_t year = CurrentHebrewDay.Year;
    const double d = HebrewToFixed(year, hMonth, hDay);
    if (plusOrMinus * CurrentMoment < plusOrMinus * d) {
        CurrentMoment = d;
    } else {
        CurrentMoment = HebrewToFixed(year + plusOrMinus, hMonth, hDay);
    }
}

void JumpMolad(int32_t plusOrMinus) {
    EnsureCurrentHebrewDay();
    const int32_t lunation = ElapsedMonths19(CurrentHebrewDay.Year, CurrentHebrewDay.Month);
    double m = TraditionalMoladToUniversal(TraditionalMolad(lunation));
    if (Rounded(m - CurrentMoment) > 0) m -= kMoladInterval;                 // that molad is still ahead
    if (Rounded(CurrentMoment - m - kMoladInterval) >= 0) m += kMoladInterval;  // the next one is reached
    if (plusOrMinus < 0) {
        CurrentMoment = Rounded(CurrentMoment - m) > 0 ? m : m - kMoladInterval;
    } else {
        CurrentMoment = m + kMoladInterval;
    }
}

double JumpProgressiveMolad(double utMoment, int32_t plusOrMinus) {
    const int32_t n = ToInt32(ProgressiveMomentToLunation(utMoment + 0.09791666666666667 + 0.25));
    double m = ProgressiveMoladToUniversal(ProgressiveMolad(n));
    const int16_t s = Sign(Rounded(utMoment - m));
    if (s == 0 || s == plusOrMinus) m = ProgressiveMoladToUniversal(ProgressiveMolad(n + plusOrMinus));
    return m;
}

}  // namespace orv
