/*
 * Builds the Symmetry window's information texts from the shared Symmetry state (SymLeapRule,
 * SymRule, SymStartWeekday, SymControls, SymQuarterStructure): the leap-rule box, the
 * one-paragraph rule method, the calendar box, the mean-year and cycle texts, and the status grid
 * with its spoken row sentences. RuleBody picks the body for the active rule family, and
 * InfoLeapRuleText prefixes a lead to its first line and appends the report and epoch lines.
 * Multi-line texts are joined with CR LF, and none of these functions changes any state.
 */
#include "solar/symmetry_info.h"

#include <cstdlib>
#include <vector>

#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_rules.h"
#include "solar/symmetry_texts.h"

namespace orv {

namespace {

constexpr const char* kCrLf = "\r\n";

// Puts a separator only between lines, with none before the first or after the last; an empty list
// gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += kCrLf;
        text += lines[i];
    }
    return text;
}

std::string Num(double x) { return NumberText(x); }

// The start weekday's name (the start-weekday list's item).
std::string StartName() {
    // A start weekday outside 0 to 6 gives an empty name, so titles then read "(start on )".
    return SymStartWeekday >= 0 && SymStartWeekday <= 6 ? WeekdayNames[static_cast<size_t>(SymStartWeekday)] : "";
}

// "that starts", "after" or "before": how an ISOalt year's start lies to the ISO new year.
std::string ISOaltRelation() {
    // Weekday 1 gives "that starts"; 2 to 4 give "after"; 0, 5, 6 and any stray value give
    // "before". For example, start weekday 3 reads "the ... after the ISO new year".
    const int32_t w = SymStartWeekday;
    if (w == 1) return "that starts";
    return w >= 2 && w <= 4 ? "after" : "before";
}

// The leap formula's sign and offset: "+ 146".
std::string SignedK() {
    // The sign comes from Koffset and the digits from its absolute value: 146 gives "+ 146" and -5
    // gives "- 5". Only values of 1 and up get the plus sign.
    const int16_t k = SymRule.Koffset;
    return std::string(k >= 1 ? "+ " : "- ") + std::to_string(std::abs(k));
}

// Leap-year remainders below R are followed by a 6-year interval.
double SixYearLimit() {
    // Equals CycleYears modulo CycleLeapYears. For 52 leap years in 293 it gives 293 - 5 * 52 =
    // 33, and 33 six-year gaps plus 19 five-year gaps make 198 + 95 = 293 years.
    const SymLeapRuleValues& v = SymRule;
    return v.CycleYears - Floor(v.CycleYears / v.CycleLeapYears) * v.CycleLeapYears;
}

// The whole minutes of the mean year's excess: "5h 48m".
std::string ExcessMinutes() { return TimeString(Floor(SymRule.ExcessFraction * 1440) / 1440, 4, false); }

// The linear approximations' texts: the name of the year they follow and the four lines of the
// information box after its first.
struct LinearText {
    // Matched against SymLeapRule; the same keys as the linear rules of the new-year arithmetic.
    const char* key;
    // The year's name as LeapRuleMethod quotes it after "the mean".
    const char* year;
    // The body lines that follow the "starts on the ... closest to the KEY" line.
    const char* lines[3];
};
constexpr LinearText kLinearTexts[] = {
    {"LANEY", "Northward Equinoctial",
     {"New Year moment, based on a linear approximation to the mean",
      "Northward Equinoctial year, which will get shorter at the rate of about",
      "7/4 seconds per century over the years from 5500 AD to 14000 AD."}},
    {"LANSY", "North Solstitial",
     {"New Year moment, based on a linear approximation to the mean",
      "North Solstitial year, which will get shorter by about 5/4 seconds per",
      "century over the years from 10500 AD to 18200 AD."}},
    {"LASEY", "Southward Equinoctial",
     {"New Year moment, based on a linear approximation to the mean",
      "Southward Equinoctial year, which gets shorter at the rate of about",
      "5/2 seconds per century over the years from 3000 BC to 5200 AD."}},
    {"LASSY", "South Solstitial",
     {"New Year moment, based on a linear approximation to the South",
      "Solstitial year, which will get shorter at the rate of about 9/4 seconds per",
      "century over the years from 1400 AD to 9250 AD."}},
    {"LABY", "Besselian",
     {"New Year moment, based on a linear approximation to the Besselian",
      "year, getting progressively shorter at the rate of about 11/5",
      "seconds per century over the years from 1600 AD to 9700 AD."}},
};

// Gives nullptr for any key that is not one of the linear approximations, which the callers use to
// fall through to the next case.
const LinearText* FindLinear(const std::string& key) {
    for (const LinearText& t : kLinearTexts)
        if (key == t.key) return &t;
    return nullptr;
}

// The body of the leap-rule information box; its first line continues the lead.
std::vector<std::string> RuleBody(const std::string& n, const std::string& w) {
    // Every branch returns at least one line, so InfoLeapRuleText can always write to element 0.
    // The first line of each body is unfinished, because the caller puts "The ... leap rule" or
    // "This ... variant" before it. The branches are tested in order: ISO pair, MOY, RAY, BNY,
    // linear keys, then cycle rules.
    const std::string& k = SymLeapRule;
    const SymLeapRuleValues& v = SymRule;
    if (k == "ISO" || k == "ISOalt") {
        const bool alt = k == "ISOalt";
        std::string second;
        if (!alt)
            second = "the start of the Gregorian calendar year.";
        else if (SymStartWeekday == 1)
            second = " the ISO calendar year.";
        else
            second = "the start of the ISO calendar year.";
        return {"starts the year on the " + w + " " + (alt ? ISOaltRelation() : "closest to"),
                second,
                "",
                "The 400-year calendar cycle has 71 leap years.",
                "The average interval between leap weeks is 400/71 = about 5.6 years,",
                "or once in almost 294 weeks.",
                "",
                "The mean year is 365.2425 days (identical to the Gregorian mean year)."};
    }
    if (k == "MOY")
        return {"starts on the " + w + " closest to the",
                "\"Mean Orbital New Year\", and appends a leap week when necessary",
                "to reach the start of the next year.",
                "",
                "The " + n + " progressively parallels the Mean Orbital Year (MOY),",
                "defined as 360\xC2\xB0 divided by the average daily change in solar longitude.",
                "The MOY is getting shorter due to tidal slowing of Earth's rotation."};
    if (k == "RAY")
        return {"starts on the " + w + " closest to the",
                "\"Rotation-Adjusted New Year\", and appends a leap week when",
                "necessary to reach the start of the next year.",
                "",
                "The " + n + " progressively tracks tidal slowing of Earth's rotation,",
                "based on a fixed year length of exactly " + Num(365.242194) + " atomic days = ",
                "365 days + " + TimeString(365.242194, 14, false) + ", converted to local mean time by subtracting",
                "Delta T (the difference between atomic time and Universal Time)."};
    if (k == "BNY")
        return {"starts on the " + w + " closest to solar",
                "longitude 280\xC2\xB0 (the \"Besselian New Year\"), and appends a leap",
                "week when necessary to reach the start of the next year.",
                "",
                "The " + n + " keeps New Year Day as close as possible",
                "to the Besselian New Year Day (\xC2\xB1" "3 days due to leap week)."};
    if (const LinearText* t = FindLinear(k))
        return {"starts on the " + w + " closest to the " + k, t->lines[0], t->lines[1], t->lines[2]};
    // A key that is neither a named rule nor a cycle rule gets one empty line, so the box shows
    // only the lead and the trailing lines.
    if (!isSymCycleRule(k)) return {""};
    // Cycle numbers are formatted once and reused across the formula and the mean-year lines.
    const std::string l = Num(v.CycleLeapYears);
    const std::string c = Num(v.CycleYears);
    std::vector<std::string> body = {
        "employs a fixed cycle of " + l + " leap years",
        "distributed symmetrically at 6 or 5 year intervals in " + c + " years",
        "(modular inverse = " + std::to_string(v.LeapInverse) + ").",
        "",
        "Year  y  is leap only if the remainder of (" + l + " y " + SignedK() + ") / " + c + " is < " + l + ".",
        "",
        "If a leap year remainder is < " + Num(SixYearLimit()) + " then the next leap year will be",
        "6 years later, otherwise 5 years later.",
        "",
        "The mean year of 365 + " + Num(v.ExcessNumerator) + "/" + Num(v.ExcessDenominator) + " days = 365d " +
            ExcessMinutes() + " " + SymExcessSecondsText(false) + "s,",
        "equivalent to a calendar having " + Num(v.ExcessNumerator) + " leap days per " + Num(v.ExcessDenominator) +
            " years.",
    };
    // Only cycles of 293, 389 and 1803 years get an extra paragraph; every other cycle ends with
    // the mean-year lines.
    const double cycle = v.CycleYears;
    std::vector<std::string> more;
    if (cycle == 293)
        more = {"", "There are exactly (7 x 7 x 6 = 294) x 364 days in this cycle.",
                "The average interval between leap weeks is exactly 294 weeks.",
                "The 52 leap weeks per cycle equal exactly one 364 day year."};
    else if (cycle == 389)
        more = {"", "This is the First Millennium of the New Age of the North Solstice!",
                "As aphelion neared the solstice, the mean solstitial year began a",
                "stable era which will last until perihelion nears the solstice in 12000 AD.",
                "This 389 year cycle will hold the Jerusalem mean North Solstice near the",
                "start of the 174th calendar day for 11 millennia from 1000 to 12000 AD."};
    else if (cycle == 1803)
        more = {"", "This 1803 year cycle has almost exactly 22300 mean synodic months,",
                "corresponding to a mean lunar month of 29d 12h 44m 2+82/223s."};
    body.insert(body.end(), more.begin(), more.end());
    return body;
}

// The title cut before " (": "52/293 Symmetry454".
std::string TitleBeforeParenthesis() {
    // Drops the '(' and the character before it, taken to be a blank: "52/293 Symmetry454 (...)"
    // gives "52/293 Symmetry454". A title without '(' is returned whole, and a '(' at position 0
    // gives an empty string.
    const std::string title = SymWindowTitle();
    const size_t open = title.find('(');
    if (open == std::string::npos) return title;
    return title.substr(0, open >= 1 ? open - 1 : 0);
}

}  // namespace

std::string InfoLeapRuleTitle() { return SymLeapRule + " leap rule (start on " + StartName() + ")"; }

// The lead is "The ..." only for start weekday 1; any other start is presented as a variant. The
// menu item's name has its '&' accelerator marks removed, and the epoch is called experimental
// whenever SymEpoch differs from GregorianEpoch.
std::string InfoLeapRuleText() {
    const std::string n = SymLeapRule + " leap rule";
    const std::string w = StartName();
    std::vector<std::string> lines = RuleBody(n, w);
    const std::string lead = SymStartWeekday == 1 ? "The " + n : "This " + n + " variant";
    lines[0] = lead + " " + lines[0];
    const std::string menu = StripAmpersands(SymLeapRule + " &" + SymCalendarName() + " Leap Years");
    const std::string experimental = SymEpoch != GregorianEpoch ? " (experimental settings)" : "";
    const std::string epoch = GregorianDateLongString(FixedToGregorian(SymEpoch, false));
    lines.insert(lines.end(), {"", "To make a leap year list choose the \"" + menu + "\"",
                               "item from the \"Report\" menu.", "",
                               "The epoch" + experimental + " was " + epoch + " (Gregorian)."});
    return Join(lines);
}

// With html, "remainder" is italicised and a <br> ends the first line; the lines are still joined
// with CR LF. Cycle rules are checked before the named rules, and every non-cycle rule other than
// ISO or ISOalt shares the "closest to X" sentence.
std::string LeapRuleMethod(bool html) {
    const std::string rm = html ? "<i>remainder</i>" : "remainder";
    const std::string& k = SymLeapRule;
    const std::string w = StartName();
    const SymLeapRuleValues& v = SymRule;
    if (isSymCycleRule(k)) {
        const std::string l = Num(v.CycleLeapYears);
        return Join({"Year is leap only if the " + rm + " of (" + l + " Year " + SignedK() + ") / " +
                         Num(v.CycleYears) + " is less than " + l + "." + (html ? "<br>" : ""),
                     "If a leap year " + rm + " is less than " + Num(SixYearLimit()) +
                         " then the next leap year will be",
                     "6 years later, otherwise 5 years later."});
    }
    if (k == "ISO") return "Each year starts on the " + w + " closest to the Gregorian new year.";
    if (k == "ISOalt") return "Each year starts on the " + w + " " + ISOaltRelation() + " the ISO new year.";
    std::string x;
    if (k == "MOY") x = "Mean Orbital New Year moment";
    if (k == "RAY") x = "Rotation-Adjusted New Year moment";
    if (k == "BNY") x = "Besselian New Year moment";
    if (const LinearText* t = FindLinear(k)) x = std::string("Linear Approximation to the mean ") + t->year + " year";
    return "Year starts on " + w + " closest to " + x + ".";
}

std::string InfoSymCalTitle() { return "The " + SymCalendarName() + " Calendar (start on " + StartName() + ")"; }

// Built as one string whose lines each end in CR LF. The leap week is described as lengthening
// December only when the structure is not "SSL" and SymLeapLongDec is set; otherwise it is
// described as a stand-alone week. An out-of-range LeapChoiceIndex quotes an empty rule name.
std::string InfoSymCalText(const std::string& webAddress) {
    const std::string name = SymCalendarName() + " Calendar";
    const SymmetryControls& c = SymControls;
    std::string t = "The " + name + " is perpetual -- every year is the same." + kCrLf;
    if (SymQuarterStructure == "SLS") t += std::string("It is symmetrical across and between quarters, hence the name.") + kCrLf;
    t += "Its identical quarters each have 3 months with " +
         (c.Zur454 ? Zur454Caption(SymQuarterStructure) + " = 13 week" : Sym010Caption(SymQuarterStructure) + " = 91 day") +
         "s." + kCrLf;
    t += std::string("Every ") + (c.Zur454 ? "month" : "quarter") + " starts on " + StartName() +
         ".  The current setting for leap years" + kCrLf;
    t += "has the Leap Week ";
    if (SymQuarterStructure != "SSL" && c.SymLeapLongDec)
        t += std::string("appended to December to make it ") + (c.Zur454 ? "5 weeks" : "37 days") + " long.";
    else
        t += "(\"Zebember\") as a stand-alone week after December.";
    t += std::string(kCrLf) + kCrLf;
    t += "By having either 364 or 371 days per year, the " + name + kCrLf +
         "is perpetual yet conserves the traditional 7-day weekly cycle." + kCrLf + kCrLf;
    const std::string item = c.LeapChoiceIndex >= 0 && c.LeapChoiceIndex < static_cast<int16_t>(c.LeapChoice.size())
                                 ? c.LeapChoice[static_cast<size_t>(c.LeapChoiceIndex)]
                                 : std::string();
    t += std::string("Click on the \"Leap Rule\" button for information about the selected leap") + kCrLf +
         "rule \"" + item + "\"." + kCrLf + kCrLf;
    t += "For further information go to <" + webAddress + ">.";
    return t;
}

std::string SymExcessSecondsText(bool html) {
    const SymLeapRuleValues& v = SymRule;
    // Takes the excess seconds within their minute and scales them by CycleYears, giving an exact
    // numerator over the cycle length. If ExcessFraction is 71/293, it is 20936 + 152/293 seconds;
    // modulo 60 this is 56 + 152/293, and times 293 it gives 16560/293.
    int32_t num = ToInt32(RoundPlaces(Modulo(v.ExcessFraction * 86400, 60) * v.CycleYears, 1));
    int32_t den = ToInt32(v.CycleYears);
    return FractionString(num, den, false, html, true);
}

std::string SymMeanYearText() {
    // Reads, for example, "71/293 = <fraction> = 5h 48m <seconds>s (52/293 cycle)": minutes by
    // whole truncation, seconds as the fraction above.
    const SymLeapRuleValues& v = SymRule;
    return Num(v.ExcessNumerator) + "/" + Num(v.ExcessDenominator) + " = " + Num(v.ExcessFraction) + " = " +
           ExcessMinutes() + " " + SymExcessSecondsText(false) + "s (" + SymLeapRule + " cycle)";
}

std::string SymCycleInfoText(int32_t year) {
    // Only cycle and ISO rules have a cycle position; other rules give an empty text, which leaves
    // SymCycleSentence ending in "= ". The cycle number is Ceiling(year / c), and non-positive
    // counts are turned into BC counts by 1 - n. For c = 293 and year 2024: Ceiling(6.91) = 7 and
    // 2024 - 6 * 293 = 266, giving "266th year of 7th 293-year cycle AD".
    if (!isSymCycleRule(SymLeapRule) && !isSymISORule(SymLeapRule)) return {};
    const double c = SymRule.CycleYears;
    int32_t n = ToInt16(Ceiling(year / c));
    std::string era = "AD";
    if (n < 1) {
        n = 1 - n;
        era = "BC";
    }
    return OrdinalNumber(ToInt32(AMod(year, c))) + " year of " + OrdinalNumber(n) + " " + Num(c) + "-year cycle " + era;
}

std::string SymCycleSentence(const SymRecord& rec) {
    return TitleBeforeParenthesis() + " year " + std::to_string(rec.Year) + " (" + (rec.IsLeap ? "" : "non-") +
           "leap) = " + SymCycleInfoText(rec.Year);
}

// Splits a count into elapsed and remaining parts: (20, 52) gives "20+32=52".
std::string SymCountText(int32_t p, int32_t n) {
    return std::to_string(p) + "+" + std::to_string(n - p) + "=" + std::to_string(n);
}

// Row 0 holds the headings and rows 1 to 3 count within the year, quarter and month. Column 1 is
// filled only in the year row, and column 2 is empty in the month row. A leap year has 371 days
// (53 weeks), and its fourth quarter has 98 days (14 weeks). The week heading carries the week of
// the 28-day cycle counted from SymEpoch: an offset of 45 days gives 45 mod 28 = 17, then 17 / 7
// floored to 2, so "Week 3". The month-row week count appears only in the Symmetry454 layout.
SymStatusCells SymStatusGrid(const SymRecord& rec) {
    const int32_t daysInYear = rec.IsLeap ? 371 : 364;
    const bool longQuarter = rec.IsLeap && rec.Quarter == 4;
    const int32_t daysInQuarter = longQuarter ? 98 : 91;
    const int32_t cycleWeek = ToInt32(Floor(Modulo(rec.Fixed - SymEpoch, 28) / 7)) + 1;
    SymStatusCells cells;
    cells[0] = {"", "Quarter", "Month", "Week " + std::to_string(cycleWeek), "Day"};
    cells[1] = {"in Year ", std::to_string(rec.Quarter), std::to_string(rec.Month),
                SymCountText(rec.WeekOfYear, daysInYear / 7), SymCountText(rec.DayOfYear, daysInYear)};
    cells[2] = {"in Quarter ", "", std::to_string(rec.MonthInQuarter), SymCountText(rec.WeekOfQuarter, daysInQuarter / 7),
                SymCountText(rec.DayOfQuarter, daysInQuarter)};
    cells[3] = {"in Month ", "", "",
                SymControls.Zur454 ? SymCountText(rec.WeekOfMonth, rec.MonthLength / 7) : std::string(),
                SymCountText(rec.Day, rec.MonthLength)};
    return cells;
}

// Rows outside 1 to 3 give an empty text. Blank cells are skipped, and each remaining cell is
// labelled with the first word of its heading. The label cell loses its leading "in " ("in Year "
// becomes "Year "), so row 1 reads like "Quarter 2, Month 5, Week 20+32=52, Day 137+227=364 in
// 52/293 Symmetry454 Year 2024 (week 3 of 4-week cycle)".
std::string SymStatusRowSentence(const SymStatusCells& cells, int row, const SymRecord& rec) {
    if (row < 1 || row > 3) return {};
    const auto& r = cells[static_cast<size_t>(row)];
    std::string text;
    for (size_t c = 1; c <= 4; ++c) {
        const std::string cell = r[c];
        if (cell.find_first_not_of(' ') == std::string::npos) continue;
        const std::string& heading = cells[0][c];
        if (!text.empty()) text += ", ";
        text += heading.substr(0, heading.find(' ')) + " " + cell;
    }
    const int32_t unit = row == 1 ? rec.Year : row == 2 ? rec.Quarter : rec.Month;
    // The week heading is lowercased in the trailing parenthesis to give "week 3".
    std::string week = cells[0][3];
    for (char& ch : week) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    text += " in " + TitleBeforeParenthesis() + r[0].substr(2) + std::to_string(unit) + " (" + week +
            " of 4-week cycle)";
    return text;
}

}  // namespace orv
