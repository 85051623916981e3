#include "foundation/day_numbering.h"

#include <cmath>
#include <cstdint>

#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"
#include "platform/platform.h"

namespace orv {

Link<double(int32_t n)> NthNewMoonLink{"NthNewMoonLink"};
Link<void()> ClearPaschalMoonCachesLink{"ClearPaschalMoonCachesLink"};

namespace {

// The farthest any derived 32-bit variable lies from GregorianEpoch, below and above: the lowest
// and the highest supported day.
constexpr double kLowestOffset = -2533804;
constexpr double kHighestOffset = -2533804 + 6916348;

}  // namespace

void SetSymmetryEpoch() { SymEpoch = GregorianEpoch - 3 + Modulo(SymStartWeekday + 2, 7); }

void SetOrientEpochs() {
    const double ge = GregorianEpoch;
    OrientCycleEpoch = ToInt32(ge - 985012);
    switch (OrientVariant) {
        case 1:  // Japanese: Gregorian 11 February -659
            OrientYearEpoch = ToInt32(ge - 241019);
            break;
        case 2:  // Korean: Gregorian 15 February -2332
            OrientYearEpoch = ToInt32(ge - 852066);
            break;
        case 0:
        case 3:  // Chinese and Vietnamese: by the year-1 option of the era
            switch (CEyear) {
                case 0:
                case -2697:
                    OrientYearEpoch = OrientCycleEpoch;
                    break;
                case -2698:  // Gregorian 30 January -2697
                    OrientYearEpoch = ToInt32(ge - 985396);
                    break;
                case -2637:  // Gregorian 15 February -2636, for the cycle count as well
                    OrientYearEpoch = ToInt32(ge - 963100);
                    OrientCycleEpoch = OrientYearEpoch;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void SetFixedEpoch(double dayOne, double epochMoment, const std::string& epochName) {
    dayOne = Floor(dayOne);
    // The Gregorian date of the day that is to become day 1, under the numbering still in force.
    const GregorianRecord d = FixedToGregorian(dayOne, false);
    // Its rata die, then the epoch that numbers it 1.
    const double savedEpoch = GregorianEpoch;
    GregorianEpoch = 1;
    const double rd = GregorianToFixed(d.Year, static_cast<int16_t>(d.Month), d.Day);
    const double ge = 2 - rd;
    GregorianEpoch = savedEpoch;
    // Refuse a numbering whose 32-bit values would not fit before anything changes.
    ToInt32(ge + kLowestOffset);
    ToInt32(ge + kHighestOffset);

    FixedDayEpochValue = epochMoment;
    FixedDayName = epochName;
    GregorianEpoch = ge;

    WeekdayOffset = Modulo(ge - 1, 7);
    SetSymmetryEpoch();

    JulianEpoch = ge - 2;
    MinFixedDay = ToInt32(ge - 2533804);
    MaxFixedDay = ToInt32(MinFixedDay + 6916348.0);
    HebrewEpoch = ToInt32(ge - 1373428);
    MoladEpoch = ((HebrewEpoch - 6.0 / 24) + 5.0 / 24) + 204.0 / 25920;
    TraditionalMoladEpoch = (5.0 / 24 + HebrewEpoch) + 204.0 / 25920;
    MoladAdamMoment = ge - 1373073.66666667;
    AltMoladEpoch = (TraditionalMoladEpoch - 10.0 / 24) - 14.0 / 1440;
    VertexMoladEpoch = ge + 127730.420447531;
    RMBM_Epoch = ge + 429977.652126543;
    SetOrientEpochs();
    VBDateOffset = ToInt32(ge + 693593);
    J2000 = ge + 730119.5;
    FixedJan1st2001 = ge + 730485;
    JDEpoch = ge - 1721425.5;
    MJDEpoch = ge + 678575;
    TJDEpoch = ge + 718575;
    FixedJuly4th1776 = ge + 648490;
    FixedJuly1st1867 = ge + 681723;
    FixedMay14th1948 = ge + 711260;
    FixedDec31st1967 = ge + 718430;
    PersianEpoch = ToInt32(ge + 226895);

    // New moon 0 last: its moment depends on J2000 (through Delta T), which must already be that
    // of the new numbering, or the cached new moon would be computed with the Delta T of another
    // year. It is cleared first so that the new-moon code computes it afresh.
    NewMoonZero = 0;
    NewMoonZero = NthNewMoonLink(0);
}

void ApplyFixedDayNumbering(double dayOne, double epochMoment, const std::string& epochName) {
    const GregorianRecord current = FixedToGregorian(CurrentMoment, false);
    const GregorianRecord saved = FixedToGregorian(SavedMoment, false);
    const double currentTime = Modulo(CurrentMoment, 1);
    const double savedTime = Modulo(SavedMoment, 1);

    SetFixedEpoch(dayOne, epochMoment, epochName);

    CurrentMoment = GregorianToFixed(current.Year, static_cast<int16_t>(current.Month), current.Day) + currentTime;
    SavedMoment = GregorianToFixed(saved.Year, static_cast<int16_t>(saved.Month), saved.Day) + savedTime;
    ClearPaschalMoonCachesLink();

    CallHook(Hooks().setFixedDayNumberToolTip);
    CallHook(Hooks().updateStatus);
}

namespace {

// The moment of a clock's reading on fixed day Day, to the whole second.
double MomentOfReading(double day, int hour, int minute, int second) {
    return day + hour / 24.0 + minute / 1440.0 + second / 86400.0;
}

// The same from the seconds since the start of day Day.
double MomentOfSeconds(double day, int64_t seconds) {
    const int s = static_cast<int>(seconds);
    return MomentOfReading(day, s / 3600, s / 60 % 60, s % 60);
}

// The system clock's instant as a universal-time moment, to the whole second.
double UniversalMomentOfNow() {
    const int64_t ms = platform().InstantNow();
    const int64_t seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    const int64_t days = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
    const double day = GregorianToFixed(1970, 1, 1) + static_cast<double>(days);
    return MomentOfSeconds(day, seconds - days * 86400);
}

// The current locale's clock reading (standard plus daylight time) at the system clock's
// instant, to the whole second.
double LocaleMomentOfNow() {
    const double clock = StandardToDaylight(UniversalToStandard(UniversalMomentOfNow()));
    double day = Floor(clock);
    int64_t seconds = std::llround((clock - day) * 86400);
    if (seconds == 86400) {
        day += 1;
        seconds = 0;
    }
    return MomentOfSeconds(day, seconds);
}

}  // namespace

double MomentOfNow() {
    const LocalDateTime t = platform().Now();
    return MomentOfReading(GregorianToFixed(t.year, static_cast<int16_t>(t.month), static_cast<int16_t>(t.day)),
                           t.hour, t.minute, t.second);
}

double NowInUniversalTime() {
    const double instant = UniversalMomentOfNow();
    const double throughClock = StandardToUniversal(DaylightToStandard(LocaleMomentOfNow()));
    return std::abs(throughClock - instant) < 0.5 / 86400 ? throughClock : instant;
}

double TodayInLocale() { return Floor(LocaleMomentOfNow()); }

double FixedToday() { return TodayInLocale(); }

double MomentOfNowFromClock() { return LocaleMomentOfNow(); }

double FixedToVBDate(double fixed) {
    const double value = fixed - VBDateOffset;
    return value < 1 ? 1 : value;
}

double FixedToJD(double moment) { return moment - JDEpoch; }
double JDToFixed(double jd) { return jd + JDEpoch; }
double FixedToMJD(double moment) { return moment - MJDEpoch; }

std::string DayNumberText(double moment) { return RoundedText(moment, 15); }

}  // namespace orv
