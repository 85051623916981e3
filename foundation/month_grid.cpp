/*
 * Converts a moment, floored to a whole day, into the date a month view shows, and a view date
 * back into a day. It covers Gregorian months and ISO weeks grouped four to a month. It also gives
 * the day a month change keeps and the grid window's height.
 */
#include "foundation/month_grid.h"

#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"

namespace orv {

ViewDate GregorianViewDate(double moment) {
    const GregorianRecord g = FixedToGregorian(Floor(moment), false);
    ViewDate v;
    v.year = g.Year;
    v.month = static_cast<int16_t>(g.Month);
    v.day = g.Day;
    v.daysInMonth = DaysInGregorianMonth(g.Year, v.month);
    v.column = static_cast<int16_t>(DayOfWeek(GregorianToFixed(g.Year, v.month, 1)));
    return v;
}

double GregorianViewToFixed(int32_t year, int16_t month, int16_t day) { return GregorianToFixed(year, month, day); }

ViewDate ISOViewDate(double moment) {
    const ISORecord iso = FixedToISO(Floor(moment));
    ViewDate v;
    v.year = iso.Year;
    // Week 53 gives ceil(13.25) = 14, which is capped to group 13.
    v.month = static_cast<int16_t>(MinValue(13.0, Ceiling(iso.Week / 4.0)));
    // Week 53, weekday 1 gives 364 + 1 - 336 = day 29 of group 13.
    v.day = static_cast<int16_t>(7 * (iso.Week - 1) + iso.Weekday - 28 * (v.month - 1));
    v.daysInMonth = (v.month == 13 && isISOLongYear(iso.Year)) ? 35 : 28;
    v.column = 0;
    return v;
}

double ISOViewToFixed(int32_t year, int16_t group, int16_t day) {
    // Group 2, day 10 gives week 4 + 2 = 6 and weekday AMod(10, 7) = 3; AMod keeps weekdays in 1
    // to 7.
    const auto week = ToInt16(4 * (group - 1) + Ceiling(day / 7.0));
    return ISOToFixed(year, week, ToInt16(AMod(day, 7)));
}

std::array<std::string, 13> ISOGroupNames() {
    std::array<std::string, 13> names;
    for (int g = 1; g <= 13; ++g)
        names[g - 1] = "Week " + std::to_string(4 * g - 3) + "-" + (g == 13 ? std::string("End") : std::to_string(4 * g));
    return names;
}

std::string ISOCellText(int i, int16_t group) {
    return std::to_string(i / 7 + 4 * group - 3) + "-" + NumberText(AMod(i + 1, 7));
}

int16_t DayKeptInMonth(int16_t day, int16_t length) {
    if (day <= length) return day;
    if (length > 0 && length % 7 == 0) {
        while (day > length) day = static_cast<int16_t>(day - 7);
        return day;
    }
    return length;
}

int FitGridHeightTwips(int designHeight, bool across, const std::array<bool, 42>& blank) {
    int height = designHeight - 400;
    if (!across) return height;
    height -= 20;
    // The rows start at cells 35 down to 7 and are checked from the bottom; row 0 is always kept.
    for (int first : {35, 28, 21, 14, 7}) {
        if (!blank[first]) break;
        height -= kGridCellHeight + 40;
    }
    return height;
}

}  // namespace orv
