/*
 * Builds the Symmetry calendar's names and date texts from the shared controls and state.
 * SymSuffix takes three digits from the selected layout's caption. SymCalendarName, SymFullName
 * and SymWindowTitle each wrap the one before, and SymEventsCalendarName cuts the title back at
 * its "(". The date texts join a SymRecord's weekday, month name, day and year, with SymMonthName
 * supplying the month.
 */
#include "solar/symmetry_texts.h"

#include "foundation/numeric.h"
#include "foundation/state.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_rules.h"

namespace orv {

namespace {

// The range test keeps a weekday outside 0 to 6 from indexing WeekdayNames; such a weekday gives
// an empty name.
std::string WeekdayName(int32_t weekday) {
    return weekday >= 0 && weekday <= 6 ? WeekdayNames[static_cast<size_t>(weekday)] : std::string();
}

std::string WeekdayAbbrev(int32_t weekday) {
    return weekday >= 0 && weekday <= 6 ? WeekdayAbbrevs[static_cast<size_t>(weekday)] : std::string();
}

}  // namespace

std::string SymSuffix() {
    const std::string caption = SymControls.Zur454 ? Zur454Caption(SymQuarterStructure) : Sym010Caption(SymQuarterStructure);
    // A caption shorter than five characters, such as the empty caption of an unknown structure,
    // gives no suffix, so the indexing below stays inside the text.
    if (caption.size() < 5) return {};
    // Weeks per month: characters 1, 3 and the last ("4+5+4"); days per month: 2, 5 and the
    // last ("30+31+30").
    if (SymControls.Zur454) return {caption[0], caption[2], caption.back()};
    // For example, "31+30+30" gives '1', '0' and '0', which is "100".
    return {caption[1], caption[4], caption.back()};
}

std::string SymCalendarName() { return "Symmetry" + SymSuffix(); }

std::string SymFullName() { return SymLeapRule + " " + SymCalendarName(); }

std::string SymWindowTitle() {
    // GregorianMonths is read 1-based here, as in SymMonthName, so index 12 names the month the
    // leap week follows or ends.
    return SymFullName() + " (start " + WeekdayName(SymStartWeekday) + "), Leap Week " +
           (SymLeapWeekStandsAlone() ? "after" : "end") + " " + GregorianMonths[12];
}

std::string SymEventsCalendarName() {
    const std::string title = SymWindowTitle();
    // Without a "(", find gives npos and substr keeps the whole title; with one, the space before
    // it stays in the name.
    return title.substr(0, title.find('('));
}

std::string SymMonthName(int32_t month) {
    if (month >= 1 && month <= 12) return GregorianMonths[static_cast<size_t>(month)];
    if (month == 13) return "Zebember";
    return {};
}

std::string SymDateString(const SymRecord& rec) {
    return WeekdayName(rec.Weekday) + ", " + SymMonthName(rec.Month) + " " + std::to_string(rec.Day) + ", " +
           std::to_string(rec.Year);
}

std::string SymShortDateString(const SymRecord& rec) {
    // substr(0, 3) shortens every month name, so month 13 gives "Zeb"; an empty name stays empty.
    return WeekdayAbbrev(rec.Weekday) + ", " + SymMonthName(rec.Month).substr(0, 3) + " " + std::to_string(rec.Day) +
           ", " + std::to_string(rec.Year);
}

std::string FixedToSymShortDate(double fixedDate) { return SymShortDateString(FixedToSymRecord(fixedDate, false)); }

}  // namespace orv
