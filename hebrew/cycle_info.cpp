/*
 * Builds the texts of the two information boxes. The calendar summary joins a fixed table of
 * lines. The cycle status reads CurrentHebrewDay and combines the year character, the postponement
 * reason, the possible weekdays of the day's date, the months elapsed and the progressive molad
 * adjustment into one CR LF text. It must be asked for only after CurrentHebrewDay holds the
 * displayed day, since every figure comes from it.
 */
#include "hebrew/cycle_info.h"

#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "hebrew/arithmetic.h"
#include "hebrew/molad.h"
#include "hebrew/names.h"
#include "hebrew/possible_weekdays.h"
#include "hebrew/postpone_reason.h"
#include "hebrew/year_character.h"

namespace orv {

namespace {
constexpr const char* kCrLf = "\r\n";
}  // namespace

std::string HebrewCalendarInfoText() {
    static constexpr const char* kLines[] = {
        "Hebrew dates begin at sunset.",
        "Weekdays are numbered from 1 to 7",
        "(Sunday through Saturday, respectively).",
        "",
        "The months and their lengths are:  Nisan=30, Iyar=29, Sivan=30,",
        "Tammuz=29, Av=30, Elul=29, Tishrei=30, Cheshvan=29 or 30,",
        "Kislev=30 or 29, Tevet=29, Shevat=30, and Adar=29 days.",
        "",
        "Kislev has only 29 days if the year has 353 or 383 days.",
        "Cheshvan has 30 days if the year has 355 or 385 days.",
        "",
        "In leap years Adar Rishon=30 days is inserted after Shevat",
        "and Adar becomes Adar Sheini, retaining its 29 days.",
        "",
        "Years 3, 6, 8, 11, 14, 17 and 19 of each 19-year cycle are leap.",
        "Year  y  is leap only if the remainder of (7 y + 1) / 19 is < 7.",
        "",
        "The molad is calculated by adding 29 days 12 hours 44 + 1/18 minutes",
        "for each elapsed month.  Only the molad of Tishrei affects the calendar.",
        "",
        "Calendar mean year = 235 months x molad interval / 19 years",
        "= 365 + 24311/98496 days = exactly 365 days 5 hours 55 minutes",
        "and 25 + 25/57 seconds, or about 365.2468222 days.",
    };
    std::string text;
    for (const char* line : kLines) {
        // The separator goes only between lines, so the text has no trailing CR LF and each empty
        // entry yields a blank line.
        if (!text.empty()) text += kCrLf;
        text += line;
    }
    return text;
}

std::string HebrewCycleInfoText(const std::string& dateLine) {
    const HebrewDayRecord& day = CurrentHebrewDay;
    const int32_t y = day.Year, m = day.Month;
    const int16_t d = day.Day;
    const std::string character = HebrewYearCharacter(y);
    // The character's first and third characters are read as weekday digits. r - 1 and p - 1 index
    // the weekday name tables below, so each digit must be 1 to 7.
    const int r = character[0] - '0', p = character[2] - '0';
    const int32_t elapsed = ElapsedMonths19(y, m);
    const double adjustment = MoladAdjustment(elapsed, true);
    const auto wholeDays = static_cast<int16_t>(Floor(adjustment));
    const bool leap = isHebrewLeapYear19(y);
    LastMonthOfHebrewYear(y);  // the month table names this year's Adar
    const std::string monthName = HebrewMonthNames[static_cast<size_t>(m)];

    std::string blocks;
    // Adar gets two blocks. Traced: month 12 of a common year gives selection 0 (common years),
    // then -1 (all years). Month 13 gives 1 (leap years), then -2 (all years). Every other month
    // gets one block with -1.
    const int count = (m == 12 || m == 13) ? 2 : 1;
    for (int b = 1; b <= count; ++b) {
        int16_t selection;
        if (m < 12 || b == 2) {
            selection = (b == 2 && m == 13) ? -2 : -1;
        } else {
            selection = leap ? 1 : 0;
        }
        // Only the second block gets a heading naming both Adars, and only when the day is below
        // 30.
        if (b == 2 && d < 30)
            blocks += "...for the " + OrdinalNumber(d) + " of Adar or Adar " + (m == 12 ? "Rishon:" : "Sheini:") + kCrLf;
        std::string list = PossibleWeekdays(m, d, selection, 0.0, false);
        // The comma list becomes one weekday per line.
        ReplaceAll(list, ", ", kCrLf);
        const char* which = (m < 12 || b == 2) ? "all" : leap ? "leap" : "common";
        blocks += list + kCrLf + "of " + which + " years." + kCrLf + kCrLf;
    }

    std::string text = dateLine + kCrLf + kCrLf;
    text += OrdinalNumber(day.DayOfYear) + " day of " + std::to_string(DaysInHebrewYear(y)) + "-day year, in " +
            OrdinalNumber(static_cast<int32_t>(AMod(y, 19))) + " year of 19-year cycle." + kCrLf + kCrLf;
    text += PostponeReason(y, kCrLf, false, true) + kCrLf + kCrLf;
    text += "Possible Hebrew weekdays for the " + OrdinalNumber(d) + " of " + monthName + ":" + kCrLf;
    text += blocks;
    text += "Hebrew year character = " + character + ", which means:" + kCrLf;
    text += "Rosh Hashanah on Yom " + HebrewWeekdayNames[static_cast<size_t>(r - 1)] + " (" +
            WeekdayNames[static_cast<size_t>(r - 1)] + ");" + kCrLf;
    text += HebrewYearType(y, false, " ", "", "") + ";" + kCrLf;
    text += "Passover on Yom " + HebrewWeekdayNames[static_cast<size_t>(p - 1)] + " (" +
            WeekdayNames[static_cast<size_t>(p - 1)] + ")." + kCrLf + kCrLf;
    text += "Total of " + NumberText(day.Fixed - HebrewEpoch) + " days since epoch, month " +
            std::to_string(elapsed + 1) + "." + kCrLf;
    text += "Progressive molad adjustment = ";
    // Whole days appear only when there is at least one, in the singular for exactly one.
    if (wholeDays > 0) text += std::to_string(wholeDays) + (wholeDays > 1 ? " days " : " day ");
    text += TimeString(adjustment, 5, true) + ".";
    return text;
}

}  // namespace orv
