/*
 * Converts moments between the universal, standard, daylight and local mean clocks of
 * CurrentLocation and decides whether daylight time is in force. isDaylightSavingTime compares a
 * moment with DSTStart and DSTEnd of its Gregorian year, which choose the North-American or
 * Israeli rule by CurrentLocation.OutsideIsrael and by year. Israel's old end rule reaches the
 * Hebrew calendar only through YomKippurLink, so that link must be installed before such a year is
 * asked.
 */
#include "foundation/time_zones.h"

#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_text.h"

namespace orv {

namespace {

constexpr double OneHour = 1.0 / 24;
constexpr double TwoAM = 2.0 / 24;  // switches happen at 02:00
constexpr int32_t Sunday = 0;
constexpr int32_t Friday = 5;
// Years up to and including these use the older switch days; later years use the newer ones.
constexpr int32_t LastNorthAmericanYearOfOldRule = 2006;
constexpr int32_t LastIsraeliYearOfOldRule = 2012;

}  // namespace

Link<double(int32_t gregorianYear)> YomKippurLink{"YomKippurLink"};

double UniversalToStandard(double moment) {
    if (moment == Never) return Never;
    return moment + CurrentLocation.Zone / 24;
}

double StandardToUniversal(double moment) {
    if (moment == Never) return Never;
    return moment - CurrentLocation.Zone / 24;
}

double StandardToDaylight(double moment) {
    if (moment == Never) return Never;
    return isDaylightSavingTime(moment) ? moment + OneHour : moment;
}

double DaylightToStandard(double moment) {
    if (moment == Never) return Never;
    return isDaylightSavingTime(moment) ? moment - OneHour : moment;
}

double LocalToUniversal(double moment) { return moment - CurrentLocation.Longitude / 360; }

double UniversalToLocal(double moment) {
    if (moment == Never) return Never;
    return moment + CurrentLocation.Longitude / 360;
}

double LocalToStandard(double moment) {
    if (moment == Never) return Never;
    return UniversalToStandard(LocalToUniversal(moment));
}

bool isDaylightSavingTime(double moment) {
    // The year is taken from the moment before any shift to noon.
    if (!AdjustDSTChecked || !AdjustDSTEnabled || CurrentLocation.UseLMT) return false;
    const int32_t year = FixedToGregorianYear(moment);
    if (Floor(moment) == moment) moment += 0.5;  // a bare day number is judged at its noon
    const double start = DSTStart(year);
    const double end = DSTEnd(year);
    // A southern locale keeps daylight time outside the start-to-end window of its year, so a
    // moment before that year's start counts as daylight time.
    if (CurrentLocation.North) return start <= moment && moment < end;
    return moment < start || moment >= end;
}

double DSTStart(int32_t year) {
    double day = 0;
    if (CurrentLocation.OutsideIsrael) {
        if (year <= LastNorthAmericanYearOfOldRule) {
            // Up to 2006: the first Sunday of April; from 2007: the second Sunday of March.
            day = FirstKDay(Sunday, GregorianToFixed(year, 4, 1));
        } else {
            day = NthKDay(2, Sunday, GregorianToFixed(year, 3, 1));
        }
    } else if (year <= LastIsraeliYearOfOldRule) {
        day = KDayBefore(Friday, GregorianToFixed(year, 4, 2));
    } else {
        // LastKDay of 31 March is the last Sunday of March; in 2013 that is 31 March, so the
        // switch falls on Friday 29 March.
        day = LastKDay(Sunday, GregorianToFixed(year, 4, 1) - 1) - 2;  // the Friday before that Sunday
    }
    return day + TwoAM;
}

double DSTEnd(int32_t year) {
    double day = 0;
    if (CurrentLocation.OutsideIsrael) {
        if (year <= LastNorthAmericanYearOfOldRule) {
            day = LastKDay(Sunday, GregorianToFixed(year, 10, 31));
        } else {
            day = FirstKDay(Sunday, GregorianToFixed(year, 11, 1));
        }
    } else if (year <= LastIsraeliYearOfOldRule) {
        // The Sunday before Yom Kippur of the Hebrew year that began in the autumn of this year.
        day = KDayBefore(Sunday, YomKippurLink(year));
    } else {
        // The last Sunday of October, found from the day before 1 November.
        day = LastKDay(Sunday, GregorianToFixed(year, 11, 1) - 1);
    }
    return day + TwoAM;
}

std::string DSTSwitchText(double moment, bool toDaylight) {
    // Style 2 prints the switch time as hh:mm.
    return std::string("Switch to ") + (toDaylight ? "Daylight Saving" : "Standard") + " Time on " +
           FixedToGregorianString(moment) + " at " + TimeString(moment, 2, false) + " h";
}

}  // namespace orv
