/*
 * Builds the display texts of the Julian and Roman window: the caption's day difference, the AUC
 * and Olympiad tooltips, the month grid's month lengths and the information box. Every function is
 * a pure string or number builder with no shared state. The day count n means the same in all of
 * them: positive when the Julian date is behind the Gregorian date, negative when it is ahead.
 * Days formats that count for both DifferenceText and InfoText.
 */
#include "solar/julian_texts.h"

#include <cstdlib>

#include "foundation/numeric.h"

namespace orv::julian {
namespace {

// "13 days", "1 day".
std::string Days(int32_t n) {
    const int32_t a = std::abs(n);
    return std::to_string(a) + " day" + (a == 1 ? "" : "s");
}

}  // namespace

std::string DifferenceText(int32_t n) {
    // The sign picks the wording, and Days drops the sign: -1 gives "(1 day ahead of Gregorian) ".
    const std::string inner = n == 0 ? "equal to" : Days(n) + (n > 0 ? " behind" : " ahead of");
    return "(" + inner + " Gregorian) ";
}

std::string WindowCaption(const std::string& title, bool useAUC, int32_t n) {
    // With AUC years shown, the title is followed by one space and then "and Roman", giving
    // "Julian and Roman".
    return title + " " + (useAUC ? "" : DifferenceText(n)) + "and Roman";
}

std::string AUCToolTip(int32_t yearRomeFounded) {
    return "AUC = Ab Urbe Condita (years since the founding of Rome in " + std::to_string(std::abs(yearRomeFounded)) +
           " BC)";
}

OlympiadTips OlympiadToolTips(int32_t start) {
    // Any start other than 1896 is labelled as an ancient cycle.
    const std::string k = std::string(start == 1896 ? "Modern" : "Ancient") + " Olympiad ";
    // A negative start prints its absolute value with BC: a start of -100 reads "100 BC)".
    return {k + "(cycle 1, year 1 = July 1st, " + std::to_string(std::abs(start)) + (start < 0 ? " BC)" : " AD)"),
            k + "Cycle#", k + "Cycle# (Roman numerals)"};
}

int16_t MonthLength(int16_t month, bool leapYear) {
    // Months alternate 31 and 30, and adding Floor(month/8) shifts the parity from August on.
    // Month 7 gives 7 mod 2 + 30 = 31, month 8 gives (8+1) mod 2 + 30 = 31, and month 9 gives
    // (9+1) mod 2 + 30 = 30.
    const auto length = static_cast<int16_t>(Modulo(month + Floor(month / 8.0), 2) + 30);
    if (month != 2) return length;
    // February's formula value is 30, so a leap year subtracts 1 to give 29, and other years
    // subtract 2 to give 28.
    return static_cast<int16_t>(length - (leapYear ? 1 : 2));
}

std::string InfoTitle(bool revised) { return std::string("The ") + (revised ? "Revised " : "") + "Julian Calendar"; }

std::string InfoText(bool revised, double displayedDay, double today, int32_t n) {
    const std::string t = InfoTitle(revised);
    const std::string years = revised ? "Non-century y" : "Y";
    std::string text = t + " is identical to the Gregorian Calendar\nexcept for the leap rule";
    if (!revised) text += ", and its epoch is two days earlier";
    text += ".\n\n";
    if (revised) text += "Century years are leap if century number / 9 has remainder = 2 or 6.\n";
    text += years + "ears after the epoch are leap if divisible by 4.\n";
    text += years + "ears before the epoch were leap if year/4 has a remainder\nof 3 (because there was no Julian year 0).\n\n";
    text += std::string("Thus the calendar mean year = 365 + ") + (revised ? "218/900 = 365.24222..." : "1/4 = 365.25") +
            " days\n= exactly 365 days " + (revised ? "5h 48m 48s" : "6 hours") + ".\n\n";
    if (!revised)
        text += "The Easter computus has 235 lunar months in 19 years, yielding an\n"
                "excessively long mean month of 29d 12h 44m 25+25/47s.\n\n" +
                t + " falls 3 more days behind Gregorian every 400 years.\n\n";
    // Whole fixed days are compared, so the tense follows the displayed day's place relative to
    // today.
    const std::string v = displayedDay < today ? "was " : displayedDay == today ? "is " : "will be ";
    const std::string w = n == 0 ? "equal to" : Days(n) + (n < 0 ? " ahead of" : " behind");
    text += "The displayed date " + v + w + " the Gregorian Calendar.\n\n";
    text += t + " is used by " + (revised ? "" : "historians and ") + "some Orthodox churches.";
    return text;
}

}  // namespace orv::julian
