/*
 * Writes the Rosh Hashanah postponements report as a web page or as delimited text, depending on
 * the chosen file. ReportPostponements asks for the path, opens the file and writes the head that
 * matches its kind. It then writes one row per year and closes the HTML table. PostponementRowOf
 * derives each row's molad fields and splits PostponeReason's "code:reason" into the four rule
 * flags and the reason text. WriteRow formats that row either as table cells or as report cells.
 */
#include "hebrew/postponements_report.h"

#include <algorithm>
#include <vector>

#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/molad.h"
#include "hebrew/postpone_reason.h"
#include "hebrew/report_texts.h"
#include "hebrew/year_character.h"

namespace orv {
namespace {

// The first line opens the outer list, and the last line closes both the nested and the outer
// list. These lines must therefore be written together and in this order.
constexpr const char* kRuleLines[] = {
    "<ul><li><b>R1</b> (<i>Molad Zakein</i>): If the <i>molad</i> of <i>Tishrei</i> falls at or after noon then "
    "postpone <i>Rosh Hashanah</i> to the next day.",
    "<li><b>R2</b> (<i>Lo ADU Rosh</i>): If the <i>molad</i> of <i>Tishrei</i> falls on <i>Yom</i> 1, 4, or 6 then "
    "postpone <i>Rosh Hashanah</i> to the next day.",
    "<li><b>R3</b>: If the <i>molad</i> of <i>Tishrei</i> for a <u>non-leap year</u> (12 months) falls on "
    "<i>Yom</i> 3 then if the <u>next</u> <i>molad</i> of <i>Tishrei</i> plus <font size=\"- 1\"><sup>1</sup></font>/"
    "<font size=\"-1\"><sub>4</sub></font> day will fall on <i>Yom</i> 1 then postpone this <i>Rosh Hashanah</i> to "
    "<i>Yom</i> 5.",
    "<ul><li>otherwise this year would be too long</ul>",
    "<li><b>R4</b>: If the <i>molad</i> of <i>Tishrei</i> <u>after a leap year</u> (13 months) falls on <i>Yom</i> 2 "
    "then if the <u>previous</u> <i>molad</i> of <i>Tishrei</i> fell at or after noon on <i>Yom</i> 3 then postpone "
    "this <i>Rosh Hashanah</i> to <i>Yom</i> 3.",
    "<ul><li>otherwise the previous year would have been too short</ul></ul>",
};

// Sixteen heads, in the same order as the cells WriteRow produces for the web page.
constexpr const char* kWebHeads =
    "<thead><tr align=center><th><a title=\"Hebrew calendar year number\">Year</a></th><th><a title=\"Year number "
    "within the 19-year metonic cycle\"><i>n</i>/19</a></th><th><a title=\"Months elapsed since the epoch of the "
    "Hebrew calendar\">Lunation</a></th><th><a title=\"Molad of Tishrei (ordinal day number)\"><i>Molad</i></a></th>"
    "<th><a title=\"Hebrew weekday of the molad: 1=Yom Rishon, 7=Shabbat\"><i>Yom</i></a></th><th>Hours</th>"
    "<th>Parts</th><th><a title=\"Number of days postponed\">Delay</a></th><th><a title=\"Length of Hebrew calendar "
    "year, in days\">Days</a></th><th><a title=\"Hebrew year character -- see above\">Char</a></th><th><a "
    "title=\"Gregorian date during the daytime on the first day of Rosh Hashanah\">Gregorian</a></th><th><a "
    "title=\"First postponement rule (molad zakein)\">R1</a></th><th><a title=\"Second postponement rule (avoid "
    "weekdays 1, 4, 6)\">R2</a></th><th><a title=\"Third postponement rule\">R3</a></th><th><a title=\"Fourth "
    "postponement rule\">R4</a></th><th align=left><a title=\"Reason(s) for postponement(s)\"><i>Rosh Hashanah</i> "
    "...</a></th></tr></thead>";

// Sixteen heads to match the text row: nine numbers, the character, the Gregorian date, the four
// rule cells and the reason.
constexpr const char* kTextHeads[] = {"Year",      "n of 19",   "Lunation", "Molad", "Yom", "Hours",
                                      "Parts",     "Delay",     "Days",     "Character", "Gregorian", "R1",
                                      "R2",        "R3",        "R4",       "Rosh Hashanah ..."};

std::string Num(int64_t n) { return std::to_string(n); }

std::string HelpAddress() { return HomePageAddress + "hebrew/postpone.htm"; }

// The Gregorian date of fixed day 1, which is the origin of the ordinal day numbers in the Molad
// column.
std::string DayOneText() { return GregorianDateLongString(FixedToGregorian(1, false)) + " (Gregorian)"; }

// Leaves the table and the left-aligned div open after the heads. ReportPostponements closes both
// with "</table></div>" once every row is written. The "break" class on the day-one heading puts
// the table on a new printed page.
void WriteWebHead(ReportFile& file, const std::string& title) {
    file.WriteHtmlHeader("Rosh Hashanah Postponements", title, true, 0,
                         "<style type=\"text/css\">.break {page-break-after: always;}</style>");
    file.WriteLine("<h1><i>Rosh Hashanah</i> " + HtmlEscape(title) + "</h1>");
    const std::string help = HtmlEscape(HelpAddress());
    file.WriteLine("<h3>For explanations about the rules see &lt;<a HREF=\"" + help + "\" target=_blank>" + help +
                   "</a>&gt;</h3>");
    file.WriteLine("<div align=left>");
    file.WriteLine("<h3>Postponement Rules:</h3>");
    for (const char* line : kRuleLines) file.WriteLine(line);
    file.WriteLine("<h3>Hebrew Calendar Year Character Codes:</h3>");
    ExplainCharacter(file);
    file.WriteLine("<h3 align=center>Choose landscape orientation for best page layout when printing this report</h3>");
    file.WriteLine("<h3 class=\"break\"><i>Molad</i> ordinal day #1 = " + HtmlEscape(DayOneText()) + "</h3>");
    file.WriteLine(kReportTableOpen);
    file.WriteLine(kWebHeads);
}

// The text head has no rule list or character legend. It is only the title, the help address, the
// day-one origin and a row of column heads.
void WriteTextHead(ReportFile& file, const std::string& title) {
    file.WriteLine(file.Field("Rosh Hashanah " + title));
    file.WriteLine("");
    file.WriteLine(file.Field("For explanations about the rules see <" + HelpAddress() + ">"));
    file.WriteLine("");
    file.WriteLine(file.Field("Molad ordinal day #1 = " + DayOneText()));
    file.WriteLine("");
    file.WriteRow(std::vector<ReportCell>(std::begin(kTextHeads), std::end(kTextHeads)));
}

// Each of the four rule flags becomes a cell with a check mark or a non-breaking space. The reason
// is written unescaped, so it may carry the italics PostponeReason added.
void WriteRow(ReportFile& file, const PostponementRow& r) {
    if (file.IsHtml()) {
        std::string line = "<tr align=center><td>" + Num(r.year) + "</td><td>" + Num(r.yearOf19) + "</td><td>" +
                           Num(r.lunation) + "</td><td>" + Num(r.moladDay) + "</td><td>" + Num(r.yom) + "</td><td>" +
                           Num(r.hours) + "</td><td>" + Num(r.parts) + "</td><td>" + Num(r.delay) + "</td><td>" +
                           Num(r.days) + "</td><td>" + r.character + "<TD NoWrap>" + r.gregorian;
        for (bool rule : r.rules) line += std::string("</td><td>") + (rule ? "&#10004;" : "&nbsp;");
        file.WriteLine(line + "</td><td align=left>" + r.reason + "</td></tr>");
        return;
    }
    // The numeric columns are written as Number cells. The character, date and reason are plain
    // text cells, and each rule is "X" or empty.
    std::vector<ReportCell> cells = {ReportCell::Number(Num(r.year)),     ReportCell::Number(Num(r.yearOf19)),
                                     ReportCell::Number(Num(r.lunation)), ReportCell::Number(Num(r.moladDay)),
                                     ReportCell::Number(Num(r.yom)),      ReportCell::Number(Num(r.hours)),
                                     ReportCell::Number(Num(r.parts)),    ReportCell::Number(Num(r.delay)),
                                     ReportCell::Number(Num(r.days)),     r.character,
                                     r.gregorian};
    for (bool rule : r.rules) cells.emplace_back(rule ? "X" : "");
    cells.emplace_back(r.reason);
    file.WriteRow(cells);
}

}  // namespace

// The year's length is the difference of consecutive Rosh Hashanah days. yom adds one to
// DayOfWeek's 0 = Sunday. Hours and parts split the molad's parts, so 19440 parts gives 18 hours 0
// parts, which is noon. The delay is Rosh Hashanah minus the molad's day.
PostponementRow PostponementRowOf(int32_t year, bool web) {
    PostponementRow r;
    r.year = year;
    r.yearOf19 = static_cast<int32_t>(AMod(year, 19));
    const double newYear = HebrewNewYear(year);
    r.days = static_cast<int32_t>(HebrewNewYear(year + 1) - newYear);
    r.lunation = ElapsedMonths19(year, 7);
    // The hours and parts come from the molad's whole parts: a time rounded from the moment as a
    // fraction of a day can reach 1080 parts.
    const MoladParts molad = TraditionalMoladParts(r.lunation);
    r.moladDay = molad.day;
    r.yom = DayOfWeek(static_cast<double>(molad.day)) + 1;
    r.hours = static_cast<int32_t>(molad.parts / 1080);
    r.parts = static_cast<int32_t>(molad.parts % 1080);
    r.delay = static_cast<int32_t>(static_cast<int64_t>(newYear) - molad.day);
    // A blank separator keeps a two-part reason on one line of the cell. A code such as "12" sets
    // R1 and R2. Without a colon, the reason would be empty and the whole text would be taken as
    // codes.
    const std::string reason = PostponeReason(year, " ", web, false);
    const size_t colon = reason.find(':');
    const std::string codes = reason.substr(0, colon);
    r.reason = colon == std::string::npos ? std::string() : reason.substr(colon + 1);
    for (int n = 0; n < 4; ++n) r.rules[n] = codes.find(static_cast<char>('1' + n)) != std::string::npos;
    r.character = HebrewYearCharacter(year);
    r.gregorian = GregorianDateText(FixedToGregorian(newYear, false), 1);
    return r;
}

// The last year is computed in 64 bits so the sum cannot overflow. For example, 5785 with 19 years
// gives 5785 + 19 − 1 = 5803.
std::string PostponementsName(int32_t first, int32_t years) {
    return "Postponements " + Num(first) + "-" + Num(static_cast<int64_t>(first) + years - 1);
}

// Returns false when the dialog is cancelled or the file will not open, and otherwise returns
// FinishReport's result. The rows are asked for italics only when the file is HTML, matching what
// the web head expects.
bool ReportPostponements(int32_t yearsToReport) {
    yearsToReport = std::max<int32_t>(yearsToReport, 1);
    const int32_t first = CurrentHebrewDay.Year;
    const std::string name = PostponementsName(first, yearsToReport);
    const std::string path = SaveAsDialog("", "", name, true, "");
    if (path.empty()) return false;
    ReportFile file(path);
    if (!file.Open()) return false;
    const std::string title = name + " (" + Num(yearsToReport) + " years)";
    if (file.IsHtml())
        WriteWebHead(file, title);
    else
        WriteTextHead(file, title);
    for (int32_t i = 0; i < yearsToReport; ++i) WriteRow(file, PostponementRowOf(first + i, file.IsHtml()));
    if (file.IsHtml()) file.WriteLine("</table></div>");
    return file.FinishReport("Postponements", true, "");
}

}  // namespace orv
