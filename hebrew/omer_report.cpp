/*
 * Writes the Omer count report for the displayed Hebrew year, either as an HTML table or as
 * delimited text. It reads the current Hebrew day and location, asks for a path, then walks 51
 * fixed days from 15 Nisan. For each day it builds a Hebrew record and takes its special-day and
 * Omer texts. The civil column shows the evening before each Hebrew day, because Hebrew days begin
 * at sunset.
 */
#include "hebrew/omer_report.h"

#include <string>

#include "foundation/gregorian.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/names.h"
#include "hebrew/report_texts.h"
#include "hebrew/zmanim.h"

namespace orv {

bool ReportOmerCount() {
    const int32_t y = CurrentHebrewDay.Year;
    // Month 1 is Nisan in the Nisan-based numbering, so this is the fixed day of 15 Nisan of year
    // y.
    const double passover = HebrewToFixed(y, 1, 15);
    const bool outside = CurrentLocation.OutsideIsrael;
    const std::string place = outside ? "Diaspora" : "Israel";
    const std::string inOut = outside ? "Out" : "In";

    // Cancelling the dialog gives an empty path, and the report is abandoned before any file is
    // opened.
    const std::string path = SaveAsDialog("", "", "Omer Count " + place + " " + std::to_string(y), true, "");
    if (path.empty()) return false;
    ReportFile file(path);
    if (!file.Open()) return false;

    const std::string title = "Omer Count for Hebrew Year " + std::to_string(y);
    // The heading names the Gregorian year of Passover's fixed day.
    const std::string gregorianYear = std::string("(").append(std::to_string(FixedToGregorianYear(passover))) + ")";
    const bool web = file.IsHtml();
    const std::string sep = file.Sep();
    const std::string side = "(" + inOut + "side Israel)";

    if (web) {
        file.WriteHtmlHeader("Omer Count", title, true, 0, "");
        // substr(4) drops the leading "Omer" of the title, so that word can be set in italics
        // ahead of the rest, " Count for Hebrew Year ...".
        file.WriteLine("<h1><i>Omer</i>" + title.substr(4) + "</h1>");
        file.WriteLine("<h2>" + side + "</h2>");
        file.WriteLine(kReportTableOpen);
        file.WriteLine("<thead><tr align=left><th align=right>Gregorian " + gregorianYear +
                       "</th><th>Hebrew</th><th>Special Day</th><th>Omer Count</th></tr></thead>");
    } else {
        file.WriteLine(file.Field(title));
        file.WriteLine("");
        file.WriteLine(file.Field(side));
        file.WriteLine("");
        file.WriteRow({"Gregorian " + gregorianYear, "Hebrew", "Special Day", "Omer Count"});
    }

    HebrewDayRecord r;
    // The inclusive bounds give 51 rows: Passover and the 50 days after it.
    for (double d = passover; d <= passover + 50; d += 1) {
        FixedToHebrewRecord(d, true, r);
        // The civil date of d - 1 is used because the Hebrew day begins on the previous civil
        // evening. The row for 15 Nisan therefore shows the night of the civil day before it.
        const GregorianRecord g = FixedToGregorian(d - 1, false);
        const std::string evening =
            g.WeekdayName + " night, " + GregorianMonths[static_cast<size_t>(g.Month)] + " " + std::to_string(g.Day);
        const std::string month = HebrewMonthNameOfYear(r.Year, r.Month);
        const std::string day = std::to_string(r.Day);
        // The special text falls back from the day title to Chol Hamoed and then to the
        // observances, and the first non-empty one wins.
        std::string special = DayTitle(r, true);
        if (special.empty()) special = r.CholHamoed;
        if (special.empty()) special = r.Observances;
        const std::string& omer = r.OmerText;
        if (web) {
            // "&nbsp;" keeps empty cells drawn. Texts are escaped before the italic markup is
            // added, so the added tags stay live.
            const std::string specialCell = special.empty() ? "&nbsp;" : ItalicExceptDayNumber(HtmlEscape(special));
            const std::string omerCell = omer.empty() ? "&nbsp;" : ItalicizeFirst(HtmlEscape(omer), "Omer");
            file.WriteLine("<tr><td align=right NOWRAP>" + evening + "</td><td NOWRAP><i>" + month + "</i> " + day +
                           "</td><td NOWRAP>" + specialCell + "</td><td NOWRAP>" + omerCell + "</td></tr>");
        } else {
            // An empty cell is an empty field, not a pair of quotes.
            file.WriteLine(file.Field(evening) + sep + file.Field(month + " " + day) + sep +
                           (special.empty() ? "" : file.Field(special)) + sep + (omer.empty() ? "" : file.Field(omer)));
        }
    }
    if (web) file.WriteLine("</table>");
    // The report's success is FinishReport's result.
    return file.FinishReport("Omer Count", true, "");
}

}  // namespace orv
