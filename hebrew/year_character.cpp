/*
 * Builds the year character code from a year's leap flag, length and the weekdays of Rosh Hashanah
 * and 15 Nisan, once under the traditional rules and once under the 353 rules. Each form remembers
 * its last year and text in its own memo, which ResetYearCharacterMemo empties. HebrewYearType
 * turns the traditional character into words, and ExplainCharacter writes the HTML key with each
 * length's frequency through FullCycleFreq.
 */
#include "hebrew/year_character.h"

#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "hebrew/alt_modes.h"
#include "hebrew/arithmetic.h"

namespace orv {

namespace {

// The length of the full repetition cycle in years, the denominator of every frequency.
constexpr int32_t kFullCycle = 689472;

// Year 0 with an empty text means nothing is remembered; CharacterOf never returns an empty text,
// so a filled memo always holds a real result.
struct CharacterMemo {
    int32_t year = 0;
    std::string text;  // empty: nothing remembered
};
// Global memos; ResetYearCharacterMemo (called by ResetHebrewState) empties them.
CharacterMemo gMemo;
CharacterMemo gMemo353;

// The character from its facts: the weekday digits of Rosh Hashanah and 15 Nisan, the length
// letter and the leap mark.
std::string CharacterOf(bool leap, int16_t days, double roshHashanah, double passover) {
    // A perfect year is 385 or 355 days, so a leap year of 384 gives 1 ('N') and a common year of
    // 353 gives 2 ('D'); any index outside 0..2 falls back to 'P'.
    const int32_t index = (leap ? 385 : 355) - days;  // 0 perfect, 1 normal, 2 deficient
    std::string text;
    // DayOfWeek 0 gives the digit '1', matching the 1 = Sunday numbering of the code.
    text += static_cast<char>('1' + DayOfWeek(roshHashanah));
    text += "PND"[index >= 0 && index <= 2 ? index : 0];
    text += static_cast<char>('1' + DayOfWeek(passover));
    if (leap) text += "*";
    return text;
}

}  // namespace

std::string HebrewYearCharacter(int32_t hYear) {
    // The memo answers only a repeat of the last year asked; any other year is computed again and
    // replaces it.
    if (!gMemo.text.empty() && gMemo.year == hYear) return gMemo.text;
    const std::string text = CharacterOf(isHebrewLeapYear19(hYear), DaysInHebrewYear(hYear), HebrewNewYear(hYear),
                                         HebrewToFixed(hYear, 1, 15));
    gMemo = {hYear, text};
    return text;
}

std::string HebrewYearCharacter353(int32_t hYear) {
    if (!gMemo353.text.empty() && gMemo353.year == hYear) return gMemo353.text;
    // 15 Nisan is taken as 1 Nisan plus 14 days, under this mode's own start of Nisan.
    const std::string text = CharacterOf(isHebrewLeapYear353(hYear), DaysInRectHebrewYear(hYear),
                                         HebrewNewYear353(hYear), NisanFirstDay(hYear) + 14);
    gMemo353 = {hYear, text};
    return text;
}

std::string HebrewYearType(int32_t hYear, bool showYearOf19, const std::string& lineSep, const std::string& italOn,
                           const std::string& italOff) {
    const std::string character = HebrewYearCharacter(hYear);
    const std::string kislev = italOn + "Kislev" + italOff;
    std::string kind, kislevPhrase;
    // The first character is always a single weekday digit, so index 1 is the length letter.
    switch (character[1]) {
        case 'P': kind = "Perfect"; kislevPhrase = "and " + kislev + " both 30"; break;
        case 'N': kind = "Normal"; kislevPhrase = "29 days, " + kislev + " 30"; break;
        default: kind = "Deficient"; kislevPhrase = "and " + kislev + " both 29"; break;
    }
    // A trailing '*' is the leap mark that CharacterOf appends.
    std::string text = kind + " " + (character.back() == '*' ? "" : "Non-") + "Leap Year" + lineSep + "(" + italOn +
                       "Cheshvan" + italOff + " " + kislevPhrase + " days)";
    if (showYearOf19) text += " in year " + std::to_string(static_cast<int32_t>(AMod(hYear, 19))) + " of 19";
    return text;
}

std::string FullCycleFreq(int32_t countInCycle) {
    // The fraction is the count over 689472, e.g. 203785 / 689472 ≈ 29.6%.
    int32_t num = countInCycle, den = kFullCycle;
    return " days (full cycle frequency " + FractionString(num, den, false, true, false) + " &asymp; " +
           PercentText(static_cast<double>(countInCycle) / kFullCycle) + " of years)";
}

void ExplainCharacter(ReportFile& file) {
    file.WriteLine(
        "<p>There are 14 unique types of Hebrew calendar year.  The following table shows the &quot;character&quot; "
        "of each year type, indicated by 3 or 4 symbols, along with their exact frequencies in the full 689472-year "
        "repetition cycle:</p>");
    file.WriteLine("<ul><li>A digit 2, 3, 5, or 7 denotes the first weekday of <i>Rosh Hashanah</i>");
    file.WriteLine("<li>The letter N, D, or P denotes the year length:<ul>");
    // The three length counts 203785 + 175899 + 309788 add up to exactly 689472, the whole cycle.
    file.WriteLine("<li>N = &quot;Normal&quot; year: <i>Cheshvan</i> has 29 days but <i>Kislev</i> has 30" +
                   FullCycleFreq(203785));
    file.WriteLine("<li>D = &quot;Deficient&quot; year: both have 29" + FullCycleFreq(175899));
    file.WriteLine("<li>P = &quot;Perfect&quot; (also called &quot;Abundant&quot;) year: both have 30" +
                   FullCycleFreq(309788) + "</ul>");
    file.WriteLine("<li>A digit 1, 3, 5, or 7 denotes the first weekday of Passover");
    file.WriteLine(
        "<li>An asterisk denotes a leap year, in which the 30-day month <i>Adar Rishon</i> is inserted before the "
        "29-day <i>Adar</i> (renamed to <i>Adar Sheini</i>).</ul>");
}

void ResetYearCharacterMemo() {
    // Restoring the default state makes both memos empty, so the next call of each form
    // recomputes.
    gMemo = CharacterMemo{};
    gMemo353 = CharacterMemo{};
}

}  // namespace orv
