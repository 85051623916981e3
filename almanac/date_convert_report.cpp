/*
 * Writes the monthly conversion sheet for the Symmetry year of CurrentSymDate, as a web page or as
 * delimited text depending on the file chosen. It takes the fixed days of this year's and next
 * year's Symmetry New Year, asks the Symmetry calendar for each month's first day, and at each
 * month boundary writes one row for the day before and one for the day itself. Each row builds the
 * Symmetry week and day from the day's offset in the year and adds the ISO week, both day-of-year
 * counts and the dates in each calendar. The quote, separator and cell marks are chosen once and
 * shared by every cell.
 */
#include "almanac/date_convert_report.h"

#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "lunar/oriental.h"
#include "lunar/oriental_names.h"
#include "solar/julian.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_info.h"
#include "solar/symmetry_texts.h"

namespace orv {

namespace {

// Pads with a leading zero below 10: 7 gives "07", while 12 stays "12". The callers pass week
// numbers, which start at 1.
std::string TwoDigits(int32_t n) { return std::string(n < 10 ? "0" : "").append(std::to_string(n)); }

// A whole number of days with its sign: "+3", "-2", "0".
std::string SignedDays(int32_t n) { return std::string(n > 0 ? "+" : "").append(std::to_string(n)); }

// The leap week is a month of its own ("Zeb") rather than the end of December.
bool LeapWeekStandsAlone() { return SymControls.SymLeapUseZeb || SymQuarterStructure == "SSL"; }

}  // namespace

std::string DateConvertTitle(int32_t symYear) {
    return "Monthly " + SymCalendarName() + " Date Convert " + std::to_string(symYear);
}

void ReportDateConvertMonthly(bool showJulian, bool showOriental) {
    const int32_t year = CurrentSymDate.Year;
    const std::string name = SymCalendarName();
    std::string shortName = name;
    // "Symmetry454" becomes "Sym454", which keeps the date column's heading short.
    ReplaceAll(shortName, "Symmetry", "Sym");
    const std::string title = DateConvertTitle(year);

    const std::string path = SaveAsDialog("", "", name + " Date Convert " + std::to_string(year), true, "");
    if (path.empty()) return;
    ReportFile file(path);
    if (!file.Open()) return;

    // n1 is the year's first day and n2 is next year's first day. n2 bounds the progress and also
    // supplies the sheet's last row.
    const int32_t n1 = ToInt32(SymNewYear(year, false));
    const int32_t n2 = ToInt32(SymNewYear(year + 1, false));
    // The number of boundaries. There are 12 or 13 month starts, and the last value stands for n2,
    // next New Year. A leap year whose leap week is a month of its own gives 14; every other year
    // gives 13.
    const int32_t starts = isSymLeapYear(year) && LeapWeekStandsAlone() ? 14 : 13;
    const std::string julianHead = JulianRevise ? "Rev Jul" : "Julian";
    const std::string orientalHead = oriental::VariantName(OrientVariant);

    // Text files quote text cells and join cells with the file's separator. Web pages use td
    // cells, entities for the dot and the dash, and no separator.
    const bool html = file.IsHtml();
    const std::string qm = html ? "" : file.Quote();
    const std::string sep = html ? "" : file.Sep();
    const std::string dot = html ? "&middot;" : "\u00B7";
    const std::string dash = html ? "&ndash;" : "\u2013";
    const std::string td = html ? "<td>" : "";
    const std::string tdEnd = html ? "</td>" : "";

    if (html) {
        file.WriteHtmlHeader(title, title, true, 2, "");
        file.WriteLine("<p><b>" + HtmlEscape(SymWindowTitle()) + "</b><br>");
        file.WriteLine(LeapRuleMethod(true) + "</p>");
    } else {
        file.WriteLine(qm + title + qm);
        file.WriteLine("");
        file.WriteLine(qm + SymWindowTitle() + qm);
        file.WriteLine(qm + LeapRuleMethod(false) + qm);
        file.WriteLine("");
    }

    // How far the Gregorian 15th of each month runs ahead of (+) or behind the Symmetry 15th.
    std::string offsets = std::string(html ? "<p><small>" : qm) + "Sym" + dash + "Greg month: ";
    // Compares the 15th of each month m in both calendars for the same numbered year. For example,
    // if Gregorian m/15 is fixed day 738900 and Symmetry m/15 is 738898, the month is written as
    // "+2".
    for (int16_t m = 1; m <= 12; ++m) {
        if (m > 1) offsets += " ";
        offsets += GregorianMonths[static_cast<size_t>(m)].substr(0, 3) + " " +
                   SignedDays(ToInt32(GregorianToFixed(year, m, 15) - SymToFixed(year, m, 15)));
    }
    file.WriteLine(offsets + (html ? "</small></p>" : qm));

    if (html) {
        file.WriteLine(
            "<table border=1 cellpadding=3 cellspacing=0 "
            "style=\"border-style:solid;border-collapse:collapse;border-color:silver;\">");
        std::string heads = "<tr align=center><th>Week<br>day</th><th>Sym<br>ww" + dot + "d</th><th>ISO<br>ww" + dot +
                            "d</th><th>Sym<br>day#</th><th>Greg<br>day#</th><th>" + shortName +
                            "<br>date</th><th>Greg<br>date</th>";
        if (showJulian) heads += "<th>" + julianHead + "<br>date</th>";
        if (showOriental) heads += "<th>" + orientalHead + "<br>mm-dd</th>";
        file.WriteLine(heads + "</tr>");
    } else {
        file.WriteLine("");
        std::string heads;
        for (const std::string& head : {std::string("Weekday"), "Sym ww" + dot + "d", "ISO ww" + dot + "d",
                                        std::string("SymDay#"), std::string("GregDay#"), shortName + " date",
                                        std::string("Greg date")})
            heads += (heads.empty() ? "" : sep) + qm + head + qm;
        if (showJulian) heads += sep + qm + julianHead + " date" + qm;
        if (showOriental) heads += sep + qm + orientalHead + " mm-dd" + qm;
        file.WriteLine(heads);
    }

    // Only text cells are quoted. Number cells stay bare, so a spreadsheet reads the day counts as
    // numbers.
    const auto text = [&](const std::string& value) { return qm + td + value + tdEnd + qm; };
    const auto number = [&](int32_t value) { return td + std::to_string(value) + tdEnd; };
    // The weekday is the text before the first comma of the Symmetry short date. The month and day
    // are the text from two characters past that comma up to the next comma. A date text without a
    // comma gives the whole text as the weekday and an empty month-day.
    const auto row = [&](int32_t d) {
        const std::string symDate = FixedToSymShortDate(d);
        const size_t comma = symDate.find(',');
        const std::string weekday = symDate.substr(0, comma);
        std::string monthDay = comma == std::string::npos ? std::string() : symDate.substr(comma + 2);
        monthDay = monthDay.substr(0, monthDay.find(','));
        // Next New Year counts as day 1 of its own year. Otherwise day 30 gives week (29/7)+1 = 5
        // and day 30-28 = 2, written "05·2".
        const int32_t dayOfYear = d == n2 ? 1 : d - n1 + 1;
        const int32_t week = (dayOfYear - 1) / 7 + 1;
        const int32_t dayOfWeek = dayOfYear - 7 * (week - 1);
        const GregorianRecord g = FixedToGregorian(d, false);
        const ISORecord iso = FixedToISO(d);
        std::string line = std::string(html ? "<tr align=center>" : "") + text(weekday) + sep +
                           text(TwoDigits(week) + dot + std::to_string(dayOfWeek)) + sep +
                           text(TwoDigits(iso.Week) + dot + std::to_string(iso.Weekday)) + sep + number(dayOfYear) +
                           sep + number(g.DayOfYear) + sep + text(monthDay) + sep + text(GregorianDateText(g, 3));
        if (showJulian) line += sep + text(FixedToJulianMonthDay(d));
        if (showOriental) line += sep + text(oriental::FixedToOrientMonthDay(d));
        file.WriteLine(line + (html ? "</tr>" : ""));
    };

    // Progress is counted in days from n1. When ProgressStep returns false, the loop stops early,
    // but the report is still finished.
    file.ProgressSetup(n1, n2, title);
    for (int16_t m = 1; m <= starts; ++m) {
        const int32_t start = m == starts ? n2 : ToInt32(SymToFixed(year, m, 1));
        if (!file.ProgressStep(start - n1)) break;
        // From the second boundary on, the day before the start is the last day of the previous
        // month. At m == starts this is the year's last day, n2-1, followed by n2 itself.
        if (m > 1) row(start - 1);
        row(start);
    }
    if (html) file.WriteLine("</table>");
    file.FinishReport(title, true, "");
}

}  // namespace orv
