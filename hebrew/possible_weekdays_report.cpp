/*
 * Writes the weekday frequency report as two HTML pages that link to each other: a print version
 * with page breaks and printing advice, and a view version with navigation links.
 * ListPossibleWeekdayStats asks for the print path, derives the view path, and writes both through
 * WriteVersion. WriteVersion writes the shared head, with its explanations and year-type table,
 * then one table per kSubTables entry in month order. Each row of a month table gets its cells
 * from PossibleWeekdays with statistics 0 and web output. The pair replaces an earlier one only
 * when both versions succeed.
 */
#include "hebrew/possible_weekdays_report.h"

#include <array>
#include <vector>

#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/names.h"
#include "hebrew/possible_weekdays.h"
#include "hebrew/report_texts.h"
#include "hebrew/year_character.h"
#include "platform/platform.h"

namespace orv {

namespace {

// The same cycle length as in possible_weekdays.cpp; TypeFreq divides by it.
constexpr int32_t kFullCycle = 689472;
constexpr const char* kReportTitle = "Hebrew Possible Weekdays";
constexpr const char* kTableStart =
    "<table border=1 cellpadding=3 cellspacing=0 "
    "style=\"border-style:solid;border-collapse:collapse;border-color:silver;\">";

// FractionString of values that need not be kept.
std::string Fraction(int32_t num, int32_t den, bool improper, bool compact) {
    return FractionString(num, den, improper, true, compact);
}

// One table of a month: which years it counts and how it is named and linked.
struct SubTable {
    int32_t month;
    const char* suffix;
    int16_t selection;    // the years counted (LeapYears of PossibleWeekdays)
    const char* heading;  // nullptr: the month's name
    const char* link;     // nullptr: the month's name
};

// Order matters: WriteVersion writes each month's entries in this order, and NavigationLine links
// them in the same order. Suffixes keep one month's anchors distinct, so month 12 gives m12C, m12L
// and m12A. Selections follow PossibleWeekdays: -1 all years, 0 common, 1 leap, and -2 and -3 the
// months counted back from Nisan.
constexpr SubTable kSubTables[] = {
    {1, "", -1, nullptr, nullptr},
    {2, "", -1, nullptr, nullptr},
    {3, "", -1, nullptr, nullptr},
    {4, "", -1, nullptr, nullptr},
    {5, "", -1, nullptr, nullptr},
    {6, "", -1, nullptr, nullptr},
    {7, "", -1, nullptr, nullptr},
    {8, "", -1, nullptr, nullptr},
    {9, "", -1, nullptr, nullptr},
    {10, "", -1, nullptr, nullptr},
    {11, "", -1, nullptr, nullptr},
    {11, "A", -3, "</i>Month before the month before <i>Nisan</i> [<i>Shevat</i> or <i>Adar Rishon</i>]<i>",
     "Shevat </i> or <i> Adar Rishon"},
    {12, "C", 0, "Adar", "Adar"},
    {12, "L", 1, "Adar Rishon", "Adar Rishon"},
    {12, "A", -1, "Adar</i> or <i>Adar Rishon", "Adar</i> or <i>Adar Rishon"},
    {13, "L", 1, nullptr, "Adar Sheini"},
    {13, "A", -1, nullptr, "Adar Sheini"},
    {13, "X", -2, "</i>Month before <i>Nisan</i> [<i>Adar</i> or <i>Adar Sheini</i>]<i>",
     "Adar</i> or <i>Adar Sheini"},
};

// The names of months 1 to 13 as the window shows them (12 is named by its sub-tables).
std::string MonthName(int32_t m) {
    // Loaded once, on the first call, with the names for InHebrew at that moment. SetAdarName
    // never reaches this local copy, so entry 12 keeps its loaded name.
    static const std::array<std::string, 14> names = [] {
        std::array<std::string, 14> n;
        LoadHebrewMonthNames(n);
        return n;
    }();
    return names[static_cast<size_t>(m)];
}

// Gives the quoted anchor name; month 13 with suffix "X" gives "m13X" in quotes.
std::string Anchor(const SubTable& t) { return "\"m" + std::to_string(t.month) + t.suffix + "\""; }

// The paragraph of links to every table (view version).
std::string NavigationLine() {
    std::string links;
    for (const SubTable& t : kSubTables) {
        if (!links.empty()) {
            // Building a std::string compares characters rather than pointers. The break starts
            // the Adar links on a new line.
            if (t.month == 12 && t.suffix == std::string("C")) links += "<br>";
            links += " ";
        }
        links += "[<a href=\"#m" + std::to_string(t.month) + t.suffix + "\"><i>" +
                 (t.link ? std::string(t.link) : MonthName(t.month)) + "</i></a>]";
    }
    return "<p>" + links + "</p>";
}

void WriteYearTypeTable(ReportFile& file) {
    // With the line break, the count sits above its fraction in narrow cells.
    const auto tf = [](int32_t n) { return TypeFreq(n, true); };
    const auto weeks = [](int32_t days) { return Fraction(days, 7, false, true); };
    file.WriteLine(std::string("<div align=center>") + kTableStart);
    // All figures are counts of years in the full cycle, and the two year kinds sum to 689472. Row
    // totals add up across a row, e.g. 39369 + 81335 + 40000 + 32576 = 193280. Column totals add
    // up down a column, e.g. 39369 + 29853 = 69222.
    file.WriteLine("<tr bgcolor=LightGray><th rowspan=2>Start <i>Rosh<br>Hashanah</i> on</th><th colspan=3>" +
                   TypeFreq(435456, false) + " Common Years</th><th colspan=3>" + TypeFreq(254016, false) +
                   " Leap Years</th><th rowspan=2>Totals<br>by Weekday</th></tr>");
    file.WriteLine("<tr bgcolor=LightGray><th>Deficient 353 days<br>= " + weeks(353) +
                   " weeks</th><th>Normal 354 days<br>= " + weeks(354) + " weeks</th><th>Perfect 355 days<br>= " +
                   weeks(355) + " weeks</th><th>Deficient 383 days<br>= " + weeks(383) +
                   " weeks</th><th>Normal 384 days<br>= " + weeks(384) + " weeks</th><th>Perfect 385 days<br>= " +
                   weeks(385) + " weeks</th></tr>");
    file.WriteLine("<tr align=center><td nowrap>2 = <i>Yom Sheini</i></td><td nowrap>5773 (15) = 2D3<br>" +
                   tf(39369) + "<td></td><td nowrap>5780 (1) = 2P5<br>" + tf(81335) +
                   "</td><td nowrap>5793 (8) = 2D5*<br>" + tf(40000) + "</td><td></td><td nowrap>5779 (14) = 2P7*<br>" +
                   tf(32576) + "</td><td bgcolor=LightBlue>" + tf(193280) + "</td></tr>");
    file.WriteLine("<tr align=center><td nowrap>3 = <i>Yom Shlishi</i></td><td></td><td nowrap>5786 (4) = 3N5<br>" +
                   tf(43081) + "</td><td></td><td></td><td nowrap>5782 (27) = 3N7*<br>" + tf(36288) +
                   "</td><td></td><td bgcolor=Gold>" + tf(79369) + "</td></tr>");
    file.WriteLine("<tr align=center><td nowrap>5 = <i>Yom Chamishi</i></td><td></td><td nowrap>5772 (7) = 5N7<br>" +
                   tf(124416) + "</td><td nowrap>5832 (23) = 5P1<br>" + tf(22839) +
                   "</td><td nowrap>5812 (3) = 5D1*<br>" + tf(26677) + "</td><td></td><td nowrap>5771 (6) = 5P3*<br>" +
                   tf(45899) + "</td><td bgcolor=PaleGreen>" + tf(219831) + " </td></tr>");
    file.WriteLine("<tr align=center><td nowrap>7 = <i>Yom Shabbat</i></td><td nowrap>5781 (26) = 7D1<br>" +
                   tf(29853) + "<td></td><td nowrap>5791 (2) = 7P3<br>" + tf(94563) +
                   "</td><td nowrap>5801 (19) = 7D3*<br>" + tf(40000) + "</td><td></td><td nowrap>5858 (25) = 7P5*<br>" +
                   tf(32576) + "</td><td bgcolor=yellow>" + tf(196992) + " </td></tr>");
    file.WriteLine("<tr bgcolor=LightGray align=center><th nowrap>Totals<br>by Year Length</th><td nowrap>" +
                   tf(69222) + "<td nowrap>" + tf(167497) + "</td><td nowrap>" + tf(198737) + "</td><td nowrap>" +
                   tf(106677) + "</td><td nowrap>" + tf(36288) + "</td><td nowrap>" + tf(111051) +
                   "</td><td>689472 = 100%</td></tr>");
    file.WriteLine("</table></div>");
}

// A file name as a relative link: every byte but the plain ones percent-encoded, so that a "#", "?"
// or "%" of the name stays part of it.
std::string LinkTo(const std::string& name) {
    // Each other byte becomes "%" followed by the hex digits of its high and low nibble; "#"
    // (0x23) becomes "%23".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string link;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '(' || c == ')' || c == '+' || c == ',')
            link += c;
        else
            link += std::string("%") + kHex[b >> 4] + kHex[b & 15];
    }
    return link;
}

void WriteHead(ReportFile& file, bool print, const std::string& otherName) {
    const std::string other = print ? "view" : "print";
    // Only the print version adds the style that starts each month heading (h2) on a new page.
    file.WriteHtmlHeader("Weekday Frequencies", "Exact Hebrew Calendar Full Cycle Weekday Frequencies", true, 1,
                         print ? "<STYLE TYPE=\"text/css\">H2{page-break-before:always}</STYLE>" : "");
    file.WriteLine(std::string("<h3>Computed by ") + kProductName +
                   " from the arithmetic of the fixed Hebrew calendar</h3>");
    // Each version links to the other by file name alone; PossibleWeekdaysViewPath keeps both in
    // one folder.
    file.WriteLine("<a href=\"" + LinkTo(otherName) + "\">Click here for the " + other +
                   "-optimized version of this report</a></div>");
    if (print) {
        file.WriteLine("<p>To optimally print this report:</p>");
        file.WriteLine(
            "<ul><li>web browser printing is OK with <i>Microsoft Internet Explorer</i> or with <i>Mozilla "
            "FireFox</i>, but not with <i>Apple Safari</i>");
        file.WriteLine("<li>choose a color printer, and in your web browser enable printing of background colors");
        file.WriteLine(
            "<li>choose A4 or Legal paper size (Letter size may fit for some web browsers if you reduce top and "
            "bottom margins to 0.25 inches)");
        file.WriteLine(
            "<li>in Print Preview or Page Setup specify a custom scale percentage such that each monthly table fits "
            "on a single page</ul><hr>");
    }
    // The literal figures agree with each other: 235 × 765433 = 179876755, and 25920 × 7 = 181440.
    file.WriteLine(
        "<p>The Hebrew calendar mean year = (235 months &times; traditional <i>molad</i> interval " +
        Fraction(765433, 25920, false, true) + " days) / 19 years = (" + Fraction(35975351, 98496, false, true) +
        " days) / 7 = " + Fraction(35975351, kFullCycle, false, true) +
        " weeks, which indicates that it takes <b>689472</b> years to accumulate a whole number of weeks, completing "
        "one full calendar cycle. To confirm, there are 25920 parts per day &times; 29 days + 13753 parts = "
        "<b>765432+1</b> parts per <i>molad</i> interval. Multiply by 235 months per 19-year cycle = 179876755 "
        "parts. Divide by (25920 parts per day &times; 7 days per week) = 181440 parts per week = " +
        Fraction(179876755, 181440, false, true) +
        " weeks, so a full repetition cycle contains 36288 cycles &times; 19 years = 689472 years, as above.</p>");
    file.WriteLine("<p>The fraction " + Fraction(13753, 25920, false, true) +
                   " implies an underlying <i>molad</i> cycle of 25920 months in which 13753 are full (30 days) and "
                   "12167 are deficient (29 days). There are 47 such cycles in 98496 years, each lasting " +
                   Fraction(98496, 47, true, false) + " = " + Fraction(98496, 47, false, true) +
                   " years, and there are 7 &times; 47 = 329 <i>molad</i> cycles in the full 689472-year calendar "
                   "cycle.</p><hr>");
    ExplainCharacter(file);
    file.WriteLine(
        "<p>The 4-digit Hebrew year number to the left of each &quot;=&quot; sign is an example of the year type "
        "that is to the right of the &quot;=&quot; sign, and the small number (in parentheses) was the first year "
        "of that type after the Hebrew calendar epoch. Below that is the total count of that year type and its "
        "exact frequency and approximate percentage in the full calendar cycle. The omitted weekdays (1, 4, 6) are "
        "disallowed as the first day of <i>Rosh Hashanah</i>. Blank cells are length and weekday combinations that "
        "never occur. Hebrew calendar days begin at local sunset. After civil midnight the corresponding English "
        "weekday names are: 1 = Sunday, 2 = Monday, ... 7 = Saturday.</p>");
    WriteYearTypeTable(file);
    file.WriteLine(
        "<p><b>To calculate the exact frequency for each weekday for each date, determine the weekday of each of the "
        "14 example years, add the full cycle count of each year type to the appropriate weekday numerator, place "
        "each numerator over the appropriate denominator (all years, common years, or leap years), then reduce the "
        "fraction.</b></p>");
    // The view version appends the month-pair note that the print version leaves out; both close
    // the same small-font paragraph.
    const std::string fixedDates =
        "<p><font size=\"-1\">All dates from &quot;the month before the month before <i>Nisan</i>&quot; "
        "[<i>Shevat</i> or <i>Adar Rishon</i>] through the 29th of <i>Cheshvan</i> are fixed relative to the "
        "<i>Rosh Hashanah</i> that they span, so they all have 4 possible weekdays whose frequencies are affected "
        "only by that <i>Rosh Hashanah</i> starting weekday and equal the figures shown in the right-most &quot;Total "
        "by Weekday&quot; column. The 30th of <i>Cheshvan</i> exists only in perfect years and has only 3 possible "
        "weekdays, with the consequence that all permanent dates in <i>Kislev</i> have 6 possible weekdays. The 30th "
        "of <i>Kislev</i> exists only in non-deficient years. All dates in <i>Tevet</i> and <i>Shevat</i> have 5 "
        "possible weekdays.";
    if (print) {
        file.WriteLine(fixedDates + "</font></p>");
    } else {
        file.WriteLine(fixedDates +
                       " The first 29 days of the following month pairs have identical possible weekdays and "
                       "frequencies, because they are always separated by a whole number of weeks, but their "
                       "respective calendar year types differ: <i>Iyar</i> = <i>Tishrei</i>; <i>Av</i> = &quot;month "
                       "before <i>Nisan</i>&quot; [<i>Adar</i> or <i>Adar Sheini</i>]; <i>Cheshvan</i> = &quot;month "
                       "before the month before <i>Nisan</i>&quot; [<i>Shevat</i> or <i>Adar Rishon</i>].");
        file.WriteLine("</font></p>");
    }
    file.WriteLine(
        "<p>The following tables list for each day of each Hebrew calendar month the exact weekday frequencies, the "
        "approximate percentages, and the applicable year type codes. Blank cells are weekdays upon which that day "
        "of that month can never occur.</p>");
    // This division stays open, and the month tables follow inside it.
    file.WriteLine(std::string("<DIV ALIGN=CENTER>") + (print ? "" : "<hr>"));
}

void WriteMonthTable(ReportFile& file, const SubTable& t, const std::string& navigation) {
    // Negative selections count every year of the cycle.
    const std::string years = t.selection < 0 ? "689472" : t.selection == 0 ? "435456 common" : "254016 leap";
    const std::string heading = "<i>" + (t.heading ? std::string(t.heading) : MonthName(t.month)) +
                                "</i> &mdash; frequencies per " + years + " years";
    // Each table except the first closes the one before it, and WriteVersion closes the last.
    // Month 1 has a single sub-table, so only the first table skips this.
    if (t.month != 1) file.WriteLine("</table>");
    file.WriteLine("<a id=" + Anchor(t) + " name=" + Anchor(t) + "></a>" + navigation + "<h2>" + heading + "</h2>");
    file.WriteLine(kTableStart);
    file.WriteLine(
        "<tr><th>Day</th><th>1 = <i>Yom Rishon</i></th><th>2 = <i>Yom Sheini</i></th><th>3 = <i>Yom "
        "Shlishi</i></th><th>4 = <i>Yom Rivii</i></th><th>5 = <i>Yom Chamishi</i></th><th>6 = <i>Yom "
        "Shishi</i></th><th>7 = <i>Yom Shabbat</i></th></tr>");
    // 5858 is a perfect leap year: a month that has a 30th day has it then.
    const bool thirty = !(t.month == 12 && t.selection == 0) && LastDayOfHebrewMonth(5858, t.month) >= 30;
    // Each row holds the day number and seven weekday cells; with statistics 0 each cell shows the
    // fraction, "≈", the percentage and the year codes.
    for (int16_t d = 1; d <= (thirty ? 30 : 29); ++d)
        file.WriteLine("<tr align=center><td>" + std::to_string(d) + "</td>" +
                       PossibleWeekdays(t.month, d, t.selection, 0.0, true) + "</tr>");
}

// Writes one version of the report into File, a file of the pair; Last ends the pair, which then
// takes its place. False when the version was cancelled or could not be written: the pair is then
// given up (the user has been told of a failure).
bool WriteVersion(ReportFile& file, bool print, const std::string& otherName, bool last) {
    // A failed open ends this version before anything is written.
    if (!file.Open()) return false;
    WriteHead(file, print, otherName);
    const std::string navigation = print ? "" : NavigationLine();
    file.ProgressSetup(1, 13, kReportTitle);
    for (int32_t m = 1; m <= 13; ++m) {
        // A cancel stops the month loop, but the open table is still closed and the version
        // finished below.
        if (!file.ProgressStep(m)) break;
        for (const SubTable& t : kSubTables)
            if (t.month == m) WriteMonthTable(file, t, navigation);
    }
    file.WriteLine("</table>");
    // The last version, or a cancelled one, goes through FinishReport. An earlier version only
    // gets its footer and is closed, and the last one finishes the pair.
    if (last || ReportCancelled) return file.FinishReport(kReportTitle, false, "");
    file.WriteReportFooter("");
    return file.Close();
}

}  // namespace

std::string TypeFreq(int32_t countInCycle, bool lastBreak) {
    // For example, 36288 gives "36288 = " then 36288/689472 reduced, since 689472 = 19 × 36288,
    // then "≈" and its percentage.
    return std::to_string(countInCycle) + " = " + Fraction(countInCycle, kFullCycle, false, false) +
           (lastBreak ? "<br>" : " ") + "&asymp; " + PercentText(static_cast<double>(countInCycle) / kFullCycle);
}

std::string PossibleWeekdaysViewPath(const std::string& printPath) {
    std::string name = FileNameOf(printPath);
    // Every occurrence of "print" is replaced, so "Weekdays print.htm" becomes "Weekdays
    // view.htm". Otherwise "-view" goes before the last dot, or at the end of a name with no dot.
    if (name.find("print") != std::string::npos) {
        ReplaceAll(name, "print", "view");
    } else {
        const size_t dot = name.rfind('.');
        name.insert(dot == std::string::npos ? name.size() : dot, "-view");
    }
    return FolderOf(printPath) + name;
}

void ListPossibleWeekdayStats() {
    // The suggested name contains "print", so by default the view path comes from the replacing
    // branch.
    const std::string printPath =
        SaveAsDialog("", "Web Page (*.htm)|*.htm", std::string(kReportTitle) + " print", true, "");
    if (printPath.empty()) return;
    const std::string viewPath = PossibleWeekdaysViewPath(printPath);
    const std::string printName = FileNameOf(printPath);
    const std::string viewName = FileNameOf(viewPath);
    // The two versions link to each other, so they replace an earlier pair only together: a
    // cancel or a failure in either leaves the old pair as it was.
    ReportSet pair(printPath + " and its view version " + viewName);
    ReportFile print(printPath, pair);
    // The print version is written first. The view version gets last = true, so it completes the
    // pair, and a failure in either returns before the pair is placed.
    if (!WriteVersion(print, true, viewName, false)) return;
    ReportFile view(viewPath, pair);
    if (!WriteVersion(view, false, printName, true)) return;
    // A dialog for each version: its Cancel and Delete File removes that version alone.
    ShowReportFinished(printPath, kReportTitle, true, pair.Placed().Only(printPath));
    ShowReportFinished(viewPath, kReportTitle, true, pair.Placed().Only(viewPath));
}

}  // namespace orv
