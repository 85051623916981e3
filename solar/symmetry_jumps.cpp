/*
 * Moves CurrentMoment to the previous or next leap week, new-year moment, leap-cycle start or
 * fixed Easter. Each jump reads the year from RenewCurrentSymDate and the rule from SymRule,
 * SymLeapRule or SymStartWeekday.
 */
#include "solar/symmetry_jumps.h"

#include "foundation/numeric.h"
#include "foundation/state.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"

namespace orv {

namespace {

// A moment rounded to a tenth of a day, halves to even: moments that round alike count as equal.
double Tenth(double x) { return RoundPlaces(x, 1); }

// The years a leap-week search may look through before it gives up (no rule goes that long
// without a leap week).
constexpr int kLeapSearchLimit = 1000;

}  // namespace

void JumpLeapWeek(int16_t plusOrMinus) {
    const int32_t p = plusOrMinus < 0 ? -1 : 1;
    const SymRecord& today = RenewCurrentSymDate();
    int32_t y = today.Year;
    // Stepping five years keeps the search from stopping at the current leap year, both inside its
    // leap week and, going back, before that leap week.
    if (today.WeekOfYear == 53)
        y += 5 * p;
    else if (p < 0 && isSymLeapYear(y))
        y -= 5;
    for (int i = 0; i < kLeapSearchLimit && !isSymLeapYear(y); ++i) y += p;
    CurrentMoment = SymToFixed(y + 1, 1, 1) - 7;
}

void JumpNYmoment(int16_t plusOrMinus) {
    const bool exact = SymLeapRule.find("ISO") == std::string::npos;
    const int32_t y = RenewCurrentSymDate().Year;
    const double m0 = SymNewYear(y, exact);
    const double now = Tenth(CurrentMoment);
    double target = 0;
    if (plusOrMinus == -1) {
        target = now > Tenth(m0) ? m0 : SymNewYear(y - 1, exact);
    } else if (now < Tenth(m0)) {
        target = m0;
    } else {
        const double m1 = SymNewYear(y + 1, exact);
        target = now >= Tenth(m1) ? SymNewYear(y + 2, exact) : m1;
    }
    CurrentMoment = target;
}

void JumpSymCycle(int16_t plusOrMinus) {
    const double c = SymRule.CycleYears;
    const int32_t year = RenewCurrentSymDate().Year;
    const double q = AMod(year, c);
    // AMod gives 1 to C. For C=293 and year 2024, q=266 and the cycle starts at s=1759, so Next
    // goes to the new year of 2052.
    if (q == 1) {
        CurrentMoment += plusOrMinus * SymRule.CycleDays;
        return;
    }
    const int32_t s = ToInt32(year - q + 1);
    const int32_t cycle = ToInt32(c);
    if (plusOrMinus == 1) {
        CurrentMoment = SymNewYear(s + cycle, false);
        return;
    }
    double m = SymNewYear(s, false);
    if (CurrentMoment <= m) m = SymNewYear(s - cycle, false);
    CurrentMoment = m;
}

void JumpFixedEaster(int16_t plusOrMinus) {
    const int32_t w = SymStartWeekday >= 0 && SymStartWeekday <= 6 ? SymStartWeekday : 1;
    // d is the Sunday of April 4 to 10 when years start on weekday w: w=1 gives 10-3=7, and w=0
    // gives 8.
    const int16_t d = static_cast<int16_t>(10 - (w + 2) % 7);
    const int32_t y = RenewCurrentSymDate().Year;
    const double e = SymToFixed(y, 4, d);
    // Multiplying by the sign lets one test serve both directions: this year's Easter is taken
    // only if it lies ahead in the chosen direction.
    if (plusOrMinus * CurrentMoment < plusOrMinus * e)
        CurrentMoment = e;
    else
        CurrentMoment = SymToFixed(y + plusOrMinus, 4, d);
}

}  // namespace orv
