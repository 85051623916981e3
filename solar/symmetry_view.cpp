/*
 * Turns the Symmetry state into what the month grid shows. SymmetryViewDate refreshes
 * CurrentSymDate through RenewCurrentSymDate and copies its date, its month length and the column
 * of the month's first day. SymmetryViewToFixed maps a grid date back to a fixed day. The month
 * list follows the leap-week placement, and the weekday headers follow SymStartWeekday.
 */
#include "solar/symmetry_view.h"

#include "foundation/numeric.h"
#include "foundation/state.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_rules.h"
#include "solar/symmetry_texts.h"

namespace orv {

int16_t SymMonthOffset(int16_t monthInQuarter) {
    // Every month of the weeks-per-month layout begins on the start weekday; in the days-per-month
    // layout the later months start 30 or 31, and 60 or 61, days after the quarter.
    if (SymControls.Zur454 || monthInQuarter < 1 || monthInQuarter > 3) return 0;
    // Rows are LSS, SLS and SSL; each entry is the month's days after the quarter start, taken
    // modulo 7. In SLS, 30 days give column 2 and 30 + 31 = 61 give column 5; in LSS, 31 and 61
    // give 3 and 5.
    constexpr int16_t kOffsets[3][3] = {{0, 3, 5}, {0, 2, 5}, {0, 2, 4}};
    int s = -1;
    if (SymQuarterStructure == "LSS") s = 0;
    if (SymQuarterStructure == "SLS") s = 1;
    if (SymQuarterStructure == "SSL") s = 2;
    // A structure that matches none of the three leaves s at -1, and the month then starts in
    // column 0.
    return s < 0 ? int16_t{0} : kOffsets[s][monthInQuarter - 1];
}

ViewDate SymmetryViewDate() {
    const SymRecord& r = RenewCurrentSymDate();
    ViewDate v;
    v.year = r.Year;
    v.month = static_cast<int16_t>(r.Month);
    v.day = r.Day;
    v.daysInMonth = r.MonthLength;
    v.column = SymMonthOffset(r.MonthInQuarter);
    return v;
}

double SymmetryViewToFixed(int32_t year, int16_t month, int16_t day) {
    const double f = SymToFixed(year, month, day);
    return f >= SymNewYear(year + 1, false) ? f - 7 : f;
}

std::vector<std::string> SymMonthNameList(int32_t year) {
    // There are 13 entries only when the leap week stands alone and the year is also leap;
    // otherwise month 13 has no entry.
    const int count = SymLeapWeekStandsAlone() && isSymLeapYear(year) ? 13 : 12;
    std::vector<std::string> names;
    for (int m = 1; m <= count; ++m) names.push_back(SymMonthName(m));
    return names;
}

int SymMonthListIndex(size_t count) {
    // A record that was never built (Month 0) counts as January. MinValue caps month 13 at 12 when
    // the list holds 12 names, so December is selected. The result is 0-based.
    const int month = CurrentSymDate.Month < 1 ? 1 : CurrentSymDate.Month;
    return static_cast<int>(MinValue(static_cast<double>(count), static_cast<double>(month))) - 1;
}

void SymDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) {
    for (size_t i = 0; i < 7; ++i) {
        // Modulo keeps the weekday in 0 to 6. With start Monday (1), column 6 gives (6 + 1) mod 7
        // = 0, Sunday.
        const auto w = static_cast<size_t>(Modulo(static_cast<double>(i) + SymStartWeekday, 7));
        full[i] = WeekdayNames[w];
        abbrev[i] = WeekdayAbbrevs[w];
    }
}

}  // namespace orv
