/*
 * Builds the texts the Gregorian and ISO window shows and copies, from the year numbers and date
 * records it is given. The functions build strings and keep no state. DominicalLetters works from
 * the weekday of the previous 31 December, CycleText and CycleCopyText place a year in the
 * 400-year cycle, and the two information texts are fixed line lists joined by JoinLines.
 */
#include "solar/gregorian_texts.h"

#include "foundation/checked.h"
#include "foundation/numeric.h"

namespace orv::gregorian {
namespace {

// Puts a newline between lines and none after the last, so an empty entry gives a blank line and
// an empty list gives an empty string.
std::string JoinLines(std::initializer_list<const char*> lines) {
    std::string text;
    bool first = true;
    for (const char* line : lines) {
        if (!first) text += "\n";
        text += line;
        first = false;
    }
    return text;
}

// Prints the day, the days left and the length, as in "Gregorian day 60+306=366" for day 60 of a
// leap year.
std::string Sum(const char* prefix, int32_t day, int32_t length) {
    return std::string(prefix) + std::to_string(day) + "+" + std::to_string(length - day) + "=" + std::to_string(length);
}

}  // namespace

std::string DominicalLetters(int32_t year) {
    // The weekday of the preceding 31 December fixes the letter of the year's first Sunday.
    const int32_t w = DayOfWeek(GregorianToFixed(year, 1, 1) - 1);
    // DayOfWeek counts Sunday as 0. For 2024, 31 December 2023 was a Sunday, so w = 0, k = 7 and
    // the letter is 'G'. In a leap year the second letter is the one before it, wrapping around (k
    // = 1 gives 'G'), and 2024 gives "GF".
    const int32_t k = 7 - w;  // 1 to 7
    std::string letters(1, static_cast<char>(64 + k));
    if (isGregorianLeapYear(year)) letters += "GABCDEF"[k - 1];
    return letters;
}

std::string CycleText(int32_t year) {
    // For 2024, n = ceil(5.06) = 6. For year 0, n = 0, which becomes the 1st BC cycle, and AMod(0,
    // 400) = 400 makes the text "400th year of 1st cycle BC". For year -400, n = -1, giving the
    // 2nd BC cycle.
    int16_t n = ToInt16(Ceiling(year / 400.0));
    const char* era = "AD";
    if (n < 1) {
        era = "BC";
        n = static_cast<int16_t>(1 - n);
    }
    return OrdinalNumber(static_cast<int32_t>(AMod(year, 400))) + " year of " + OrdinalNumber(n) + " cycle " + era;
}

std::string CycleCopyText(const std::string& windowCaption, int32_t year, const std::string& cycleCaption) {
    // The split keeps the blank before " cycle" on both sides, so "25th year of 6th cycle AD"
    // becomes "25th year of 6th 400-year cycle AD". A caption without " cycle" is used unchanged.
    std::string cycle = cycleCaption;
    // Up to and with the blank before " cycle", then "400-year", then the rest from that blank.
    if (const auto p = cycle.find(" cycle"); p != std::string::npos)
        cycle = cycle.substr(0, p + 1) + "400-year" + cycle.substr(p);
    return windowCaption + " year " + std::to_string(year) + " (" + (isGregorianLeapYear(year) ? "" : "non-") +
           "leap) = " + cycle;
}

std::string DayOfYearText(const GregorianRecord& d) {
    return Sum("Gregorian day ", d.DayOfYear, isGregorianLeapYear(d.Year) ? 366 : 365);
}

// A long ISO year has 53 weeks (371 days); other years have 52 weeks (364 days).
std::string ISODayOfYearText(const ISORecord& d) { return Sum("ISO day ", d.DayOfYear, d.LongYear ? 371 : 364); }

std::string ISOEvent(const ISORecord& d) {
    if (d.DayOfYear == 1) return "Begin ISO Year " + std::to_string(d.Year);
    // ISO days 365 to 371 make up week 53, which only long years have.
    if (d.DayOfYear >= 365 && d.DayOfYear <= 371) return "ISO Standard Leap Week";
    return {};
}

// The '&' marks the keyboard accelerator of the menu caption.
std::string EasterCompareCaption(int32_t year) {
    return "&Easter Comparison (start " + std::to_string(year) + " AD) ...";
}

std::string GregorianInfoText() {
    return JoinLines({
        "The Gregorian calendar has 12 months with day counts as follows:",
        "January=31, February=28, March=31, April=30, May=31, June=30,",
        "July=31, August=31, September=30, October=31, November=30,",
        "December=31, for a total of 365 days per common year.",
        "",
        "The Gregorian Reform was promulgated in October 1582, but its",
        "proleptic epoch was 2 days after the Julian calendar epoch.",
        "",
        "Leap Rule (400-year cycle):",
        "February has 29 days if year is divisible by 4,",
        "except for century years, which are leap only if divisible by 400.",
        "The calendar mean year = 365 + 97/400 = 365.2425 days",
        "= exactly 365 days 5h 49m 12s.",
        "",
        "The 7 weekdays are:",
        "Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday.",
        "The first year of each 400-year cycle always starts on a Monday.",
        "",
        "The Easter computus is lunisolar, having 70499183 lunar months in",
        "5700000 years, yielding a mean month of about 29d 12h 44m 2.7s.",
    });
}

std::string ISOInfoText() {
    return JoinLines({
        "The International Organization for Standardization (ISO) calendar has no",
        "months.  The date is simply the year number, week number within the",
        "year, and the weekday (shown here as Monday=1 to Sunday=7).",
        "",
        "The ISO year starts on the Monday that is closest to Gregorian New Year",
        "Day.  Common ISO years have 52 weeks. The ISO leap year has 53 weeks,",
        "when the corresponding Gregorian year starts or ends on Thursday",
        "(dominical letters D, DC, or ED).",
        "",
        "The ISO calendar has 71 leap years per 400-year cycle, at intervals of",
        "6 or 5 years (7 years once per cycle).",
        "",
        "The ISO calendar begins on the Monday between Gregorian",
        "December 29 and January 4, and ends with the Sunday between",
        "December 28 and January 3.",
        "",
        "The ISO calendar is widely used in Europe, especially Scandinavia, and",
        "worldwide by banks, financiers, manufacturers, and shippers.",
        "",
        "For more information see ISO standard 8601 at <https://www.iso.org>.",
    });
}

}  // namespace orv::gregorian
