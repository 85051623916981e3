// The yerm-era report: its text in the three kinds, the question about an existing era file, the
// two long loops with the progress window, and the era file written beside the report and
// installed for the Yerm calendar.
#include "almanac/yerm_era_report.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "astro/lunations.h"
#include "foundation/checked.h"
#include "foundation/day_numbering.h"
#include "foundation/distance.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "hebrew/arithmetic.h"
#include "hebrew/excess_fraction.h"
#include "hebrew/names.h"
#include "hebrew/report_texts.h"
#include "lunar/lunar_state.h"
#include "lunar/yerm.h"
#include "lunar/yerm_eras.h"
#include "platform/platform.h"

namespace orv {
namespace {

// Link targets and names the report cites.
std::string MoladPage() { return HomePageAddress + "hebrew/molad.htm#cycle"; }
std::string LunarCyclePage() { return HomePageAddress + "lunar/"; }
std::string YermPage() { return HomePageAddress + "lunar/yerm.htm"; }
constexpr const char* kDeltaTPage = "https://eclipse.gsfc.nasa.gov/SEcat5/deltatpoly.html";
constexpr const char* kCredit = "Yerm era analysis compiled with Orvendal, a calendar and astronomy program.";
constexpr const char* kDesigner = "its designer";

// Long loops let the window system run about this often, so Cancel answers at once while the
// loop itself stays fast.
constexpr auto kPumpInterval = std::chrono::milliseconds(30);

// Answers true at most once per kPumpInterval, counting the first interval from construction, so a
// loop's first check does not pump. A single pacer serves both loops of WriteReportAndEraFile, so
// its clock carries over from the sequence build to the era walk.
class Pacer {
public:
    bool Due() {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < kPumpInterval) return false;
        last_ = now;
        return true;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// The markup of one report kind.
struct Marks {
    bool web = false;
    // Each mark stays empty unless its kind sets it. Web pages get HTML tags and entities. Every
    // other kind gets the plain X, GT and LT. Only the comma kind quotes its sentences, and the
    // comma and tab kinds get a field separator S.
    std::string Q, S, P, PE, BR, B, BE, I, IE, X, GT, LT, TD, TDL, TDE, NB;

    explicit Marks(ReportKind kind) : web(kind == ReportKind::WebPage) {
        if (web) {
            P = "<p>", PE = "</p>", BR = "<br>", B = "<b>", BE = "</b>", I = "<i>", IE = "</i>";
            X = "&times;", GT = "&gt;", LT = "&lt;", TD = "<td>", TDL = "<td align=left>", TDE = "</td>";
            NB = "&nbsp;";
        } else {
            X = "x", GT = ">", LT = "<";
        }
        // The comma and tab kinds are not web pages, so the else branch above has already given
        // them the plain X, GT and LT.
        if (kind == ReportKind::CommaSeparated) Q = "\"", S = ",";
        if (kind == ReportKind::TabDelimited) S = "\t";
    }
    // Yields a link only on a web page and just the text elsewhere. That is why Links writes each
    // address again between LT and GT: it stays readable in the text kinds.
    std::string A(const std::string& url, const std::string& text) const {
        return web ? "<a href=\"" + url + "\" TARGET=_blank>" + text + "</a>" : text;
    }
    // Passes the web flag through to FractionString and sets the other two flags false.
    // MonthRule's offset line calls FractionString directly and passes true first.
    std::string F(int32_t num, int32_t den) const { return FractionString(num, den, false, web, false); }
};

// Writes one analysis in the kind of its file. The calls go in this order: Head, EraZeroNote,
// TableHead, one Row per era, then TableEnd. It holds references to the file and the parameters,
// so both must outlive the writer.
class YermEraWriter {
public:
    YermEraWriter(ReportFile& file, const YermEraParams& p, const std::string& lunarCycleCaption)
        : f_(file), p_(p), m_(file.Kind()), caption_(lunarCycleCaption) {
        // The name of the month being approximated, spliced into several sentences of Definitions
        // and Legend; in the molad analysis the word molad carries the italic marks.
        k_ = p.molad ? "traditional " + m_.I + "molad" + m_.IE + " interval" : "mean lunar cycle";
    }
    void Head();
    void EraZeroNote(bool yermZeroFound);
    void TableHead();
    void Row(const YermEra& era, const std::string& colour);
    void TableEnd() {
        // Only a web page opens a table; in the other kinds each row is just a line, so there is
        // nothing to close.
        if (m_.web) Line("</table>");
    }

private:
    void Line(const std::string& text) { f_.WriteLine(text); }
    // Web paragraphs are separated by their P and BR tags, so the blank separator line goes only
    // into the other kinds.
    void Gap() {
        if (!m_.web) Line("");
    }
    // In a comma-separated report this makes each sentence, commas included, a single quoted
    // field; in every other kind Q is empty and the text is unchanged.
    std::string Sentence(const std::string& text) const { return m_.Q + text + m_.Q; }
    void Links();
    void Definitions();
    void MonthRule();
    void Legend();

    ReportFile& f_;
    const YermEraParams& p_;
    Marks m_;
    std::string caption_;
    std::string k_;
};

void YermEraWriter::Head() {
    // The h1 gets the title with its markup, where molad is in italics on a web page. The HTML
    // header instead receives the same title built with web false.
    const std::string longTitle = YermEraLongTitle(p_, m_.web);
    if (m_.web) {
        f_.WriteHtmlHeader(YermEraLongTitle(p_, false), YermEraShortTitle(p_), false, 0, "");
        Line("<DIV ALIGN=LEFT><h1>" + longTitle + "</h1>");
    } else {
        Line(Sentence(longTitle));
        Line("");
    }
    // The credit line follows the title in every kind of report.
    Line(m_.P + Sentence(kCredit) + m_.PE);
    Gap();
    Links();
    Gap();
    Definitions();
    Gap();
    MonthRule();
    Gap();
    Legend();
    Gap();
}

// The molad analysis cites the molad page and the Yerm page as two paragraphs. The mean analysis
// writes three sentences in one paragraph joined by BR, labelling the lunar cycle link with the
// caption taken from the hooks.
void YermEraWriter::Links() {
    const std::string y = YermPage();
    const std::string yerm = std::string("Yerm concept and calendar defined by ") + kDesigner + " at ''" + m_.B +
                             m_.A(y, "Yerm Lunar Calendar") + m_.BE + "'' " + m_.LT + m_.A(y, y) + m_.GT + ".";
    if (p_.molad) {
        const std::string m = MoladPage();
        Line(m_.P + Sentence("Based on traditional " + m_.I + "molad" + m_.IE + " arithmetic analysis at " + m_.LT +
                             m_.A(m, m) + m_.GT + ".") +
             m_.PE);
        Line(m_.P + Sentence(yerm) + m_.PE);
        return;
    }
    const std::string c = LunarCyclePage();
    Line(m_.P + Sentence("Mean lunar cycle arithmetic defined at ''" + m_.B + m_.A(c, caption_) + m_.BE + "'' " + m_.LT +
                         m_.A(c, c) + m_.GT + ".") +
         m_.BR);
    Line(Sentence(yerm) + m_.BR +
         Sentence("Delta T based on NASA Espenak/Meeus polynomials at " + m_.LT + m_.A(kDeltaTPage, kDeltaTPage) +
                  m_.GT + ".") +
         m_.PE);
}

// Worked means: 9 × 30 + 8 × 29 = 502 days, and 502/17 = 29 days + 9/17 day = 29d 12h 42m 360/17s.
// Likewise 8 × 30 + 7 × 29 = 443 days, and 443/15 = 29d 12h 48m.
void YermEraWriter::Definitions() {
    const std::string X = m_.X;
    Line(m_.P +
         Sentence("A " + m_.I + "yerm" + m_.IE +
                  " is an odd-length sequence of alternating full (F=30 days) and deficient (D=29 days) lunar calendar "
                  "months that starts and ends with a full month.") +
         m_.BR);
    Line(Sentence("The most accurate yerms for " + k_ +
                  " approximation are FDFDFDFDFDFDFDFDF = 17 months and FDFDFDFDFDFDFDF = 15-months.") +
         m_.BR);
    // Only the molad analysis states its interval here: 765433/25920 = 29.53059413580247 days,
    // which is the header's kYermMoladMonth.
    if (p_.molad)
        Line(Sentence("The " + k_ + " = " + m_.F(765433, 25920) + " days = 29 days 12 hours 44 minutes and " +
                      m_.F(10, 3) + " seconds.") +
             m_.BR);
    Line(Sentence("The 17-month yerm mean month = (9 " + X + " 30 + 8 " + X + " 29) / 17 = " + m_.F(502, 17) +
                  " days = 29 days 12 hours 42 minutes and " + m_.F(360, 17) +
                  " seconds, shorter than but closest to the " + k_ + ". Any longer yerm has a shorter mean month.") +
         m_.BR);
    Line(Sentence("The 15-month yerm mean month = (8 " + X + " 30 + 7 " + X + " 29) / 15 = " + m_.F(443, 15) +
                  " days = 29 days 12 hours and 48 minutes, longer than but closest to the " + k_ +
                  ". Any shorter yerm has a longer mean month.") +
         m_.PE);
}

// Compares the offset exactly against four values. Any other offset gets an empty meaning, so the
// offset sentence carries no explanation.
std::string OffsetMeaning(double offset, const Marks& m) {
    if (offset == 0) return "midnight";
    if (offset == 0.25) return "prior sunset = Hebrew day";
    if (offset == 0.5) return "prior noon = Hebrew day with " + m.I + "molad zakein" + m.IE + " rule";
    if (offset == 1) return "prior midnight = enhance probability of seeing new lunar crescent at first sunset of month";
    return "";
}

// The molad analysis states the quarter-day rule and returns. The mean analysis states its phase,
// time zone and offset in three sentences.
void YermEraWriter::MonthRule() {
    if (p_.molad) {
        Line(m_.P +
             Sentence("Each " + m_.I + "molad" + m_.IE + " day starts on FLOOR( traditional " + m_.I + "molad" + m_.IE +
                      " + " + m_.F(1, 4) + " day ).") +
             m_.PE);
        return;
    }
    std::string phase = p_.phaseName;
    // Lowercases ASCII letters only, for use inside the sentence: "First Quadrature" becomes
    // "first quadrature".
    for (char& c : phase)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    Line(m_.P +
         Sentence("Each mean lunar month starts on FLOOR( mean lunar " + phase +
                  " at specified time zone + specified offset + " + m_.F(1, 2) + " day ).") +
         m_.PE);
    std::string zone = "Specified time zone = Universal Time";
    if (p_.x == 0) {
        zone += " at the Prime Meridian";
    } else {
        // A west zone is signed with an en dash rather than a hyphen. East or West is chosen from
        // the sign of x, and the angle itself is printed from the absolute longitude.
        const std::string sign = p_.x < 0 ? "\u2013" : "+";
        int16_t deg = 0, min = 0;
        double sec = 0;
        std::string angle = DegreesToDMS(std::abs(p_.locale.Longitude), deg, min, sec);
        // The seconds mark of the angle is a double quote. It becomes &quot; on a web page and ''
        // elsewhere, so it cannot end a CSV field quoted with Q.
        if (m_.web) {
            ReplaceAll(angle, "\u00B0", "&deg;");
            ReplaceAll(angle, "\"", "&quot;");
        } else {
            ReplaceAll(angle, "\"", "''");
        }
        // Only a web page links the place name to a map, HTML-escaping the name first.
        const std::string place =
            m_.web ? MapLink(p_.locale, HtmlEscape(p_.locale.FullName), true) : p_.locale.FullName;
        zone += " " + sign + " " + TimeString(std::abs(p_.x), 1, false) + " at " + angle + " " +
                (p_.x > 0 ? "East" : "West") + " (" + place + ")";
    }
    Line(m_.P + Sentence(zone + ".") + m_.BR);
    std::string offset = "Specified offset = +" + NumberText(p_.offset);
    // A fractional offset is also shown in 24ths of a day. For example, 0.25 gives num = 6 over
    // den = 24.
    if (p_.offset != std::floor(p_.offset)) {
        int32_t num = ToInt32(p_.offset * 24), den = 24;
        offset += " = " + FractionString(num, den, true, m_.web, false);
    }
    offset += " day (mean " + OffsetMeaning(p_.offset, m_) + ").";
    Line(Sentence(offset) + m_.PE);
    // Text kinds with a nonzero zone append MapLink's output, called with empty text, as a
    // sentence of its own, since their place name carries no link.
    if (!m_.web && p_.x != 0) Line(Sentence(MapLink(p_.locale, "", true)));
}

// Explains every table column in the order TableHead writes them, then the subcycle and excess
// arithmetic.
void YermEraWriter::Legend() {
    const Marks& m = m_;
    const bool mean = !p_.molad;
    Line(m.P +
         Sentence(m.B + "Era#" + ", Month#, Day#" + m.BE + " = era number" +
                  " and total elapsed months and days at the start of that era" + ".") +
         m.BR);
    Line(Sentence(m.B + "JD" + m.BE + " = era start Julian Day number" +
                  (mean ? " (shown only as integers, but fraction = 0.5 is implied because all progressive yerm eras "
                          "start at midnight)"
                        : "") +
                  ".") +
         m.BR);
    std::string fixed = m.B + "Fixed" + m.BE + " = era start fixed day number (day 1";
    // Names whichever calendar's epoch is fixed day 1. If neither is, the sentence gives only the
    // Gregorian date of day 1.
    if (GregorianEpoch == 1) {
        fixed += " = " + m.B + "Gregorian" + " calendar epoch" + m.BE;
    } else if (HebrewEpoch == 1) {
        fixed += " = " + m.B + "Hebrew" + " calendar epoch" + m.BE;
    }
    fixed += " = Gregorian " + GregorianDateText(FixedToGregorian(1, false), 0);
    if (GregorianEpoch > 1) fixed += ", including year zero";
    Line(Sentence(fixed + ").") + m.BR);
    Line(Sentence(m.B + "Gregorian Date" + m.BE + " = era start Gregorian date.") + m.BR);
    Line(Sentence(m.B + "hYear, hMonth" + m.BE + " = era start Hebrew year and month" +
                  (mean ? " (blank if era ends before the Hebrew calendar epoch)" : "") + ".") +
         m.BR);
    if (p_.molad) {
        Line(Sentence(m.B + "HCEM" + m.BE + " = Hebrew calendar elapsed months, relative to zero = Hebrew epoch.") + m.BR);
    } else {
        // The range is reported with the phase fraction added. For example, start -100 and end 100
        // at an opposition (fraction 0.5) read from -99.5 to 100.5, a total of 201 lunations.
        Line(Sentence(m.B + "Lunation" + m.BE + " = era start lunar months relative to zero = January 6, 2000 AD, " +
                      "processed from " + NumberText(p_.start + p_.fraction) + " to " +
                      NumberText(p_.end + p_.fraction) + ", a total of " + NumberText(p_.end - p_.start + 1.0) +
                      " lunations.") +
             m.BR);
    }
    Line(Sentence(m.B + "N" + m.BE +
                  " = number of consecutive 49-month subcycles in era (17+17+15 months). Every era ends with one "
                  "17-month yerm.") +
         m.BR);
    // 26 × 30 + 23 × 29 = 1447 days; 1447/49 = 29d 12h 44m 240/49s, that is 4.898 seconds of
    // excess.
    Line(Sentence("The 49-month subcycle mean month = (26 " + m.X + " 30 + 23 " + m.X + " 29) / 49 = " + m.F(1447, 49) +
                  " days = 29 days 12 hours 44 minutes and " + m.F(240, 49) + " seconds,") +
         m.BR);
    Line(Sentence("slightly longer than the " + k_ + (p_.molad ? "." : " (after Era# 0).") +
                  " The number of subcycles together with the final 17-month yerm fine-tunes the era mean month.") +
         m.BR);
    Line(Sentence(m.B + "Days, Yerms" + m.BE +
                  " = number of days and yerms in era. Yerm numbers divisible by 3 have 15 months, otherwise 17 "
                  "months.") +
         m.BR);
    Line(Sentence(m.B + "n29, n30" + m.BE +
                  " = number of deficient 29-day and full 30-day months in era: n29 = (Months - Yerms) / 2, n30 = n29 "
                  "+ Yerms.") +
         m.BR);
    // Holds because Days = 30·n30 + 29·n29 with n30 = n29 + Yerms, so 2·Days − Yerms = 59·(2·n29 +
    // Yerms). For one 17-month yerm: (2 × 502 − 1)/59 = 17.
    Line(Sentence(m.B + "Months" + m.BE + " = number of months in era = (2 " + m.X +
                  " Days - Yerms) / 59 = n29 + n30. Months have 29 + month MOD 2 days.") +
         m.BR);
    // 10631/360 days = 29.530556 days, exactly 29 days 12 hours 44 minutes.
    Line(Sentence(m.B + "Excess" + m.BE +
                  " = mean month as the number of seconds in excess of 29 days 12 hours and 44 minutes (" +
                  m.F(10631, 360) + " days).") +
         m.BR);
    Line(Sentence(m.B + "Fraction" + m.BE + " = excess seconds in exact mixed fraction format.") + m.BR);
    Line(Sentence("The mean month itself is not shown because for each era it is always exactly " + m.B + "n30" + m.BE +
                  " / " + m.B + "Months" + m.BE + " + 29 days.") +
         m.PE);
}

// Three cases. If a yerm-zero era was found, the note explains the 4.898-second threshold.
// Otherwise the molad analysis explains its numbering, and the mean analysis warns that the
// numbering is arbitrary.
void YermEraWriter::EraZeroNote(bool yermZeroFound) {
    const Marks& m = m_;
    if (yermZeroFound) {
        Line(m.P +
             Sentence("If Fraction " + m.GT + " " + m.F(240, 49) + " seconds (Excess " + m.GT +
                      " 4.898) then era starts with a 15-month yerm zero.") +
             m.BR);
        Line(Sentence("Era# 0 was the last era that started with a yerm 0, during which the mean synodic month became "
                      "shorter than the mean month of a 49-month subcycle (" +
                      m.F(1447, 49) + " days).") +
             m.PE);
    } else if (p_.molad) {
        Line(m.P +
             Sentence(std::string("Era#") + ", Month#, and Day#" +
                      " counted from the first era that ended after the traditional Hebrew calendar epoch, " + m.B +
                      "for " + "5" + " complete " + m.I + "molad" + m.IE + " yerm era cycles" + m.BE + ".") +
             m.PE);
    } else {
        Line(m.P +
             Sentence((m.web ? "<font color=red>" : "") +
                      std::string("Era# 0 not found, era numbering and elapsed days count are arbitrary.") +
                      (m.web ? "</font>" : "")) +
             m.PE);
    }
}

// The column names must stay in the same order as the cells built in Row. The lunation column is
// headed HCEM in the molad analysis.
void YermEraWriter::TableHead() {
    const char* lunation = p_.molad ? "HCEM" : "Lunation";
    if (m_.web) {
        Line(kReportTableOpen);
        Line(std::string("<thead><tr>") + "<th>Era#</th>" + "<th>Month#</th><th>Day#</th>" +
             "<th>JD</th><th>Fixed</th><th>Gregorian Date</th><th>hYear</th><th>hMonth</th><th>" + lunation +
             "</th><th>N</th><th>Days</th><th>Yerms</th><th>n29</th><th>n30</th><th>Months</th><th>Excess</th>"
             "<th>Fraction</th></tr></thead>");
        return;
    }
    Line("");
    std::string line;
    // Text kinds get a blank line, then one line of quoted names joined by S.
    for (const char* name : {"Era#", "Month#", "Day#", "JD", "Fixed", "Gregorian Date", "hYear", "hMonth", lunation, "N",
                             "Days", "Yerms", "n29", "n30", "Months", "Excess", "Fraction"}) {
        if (!line.empty()) line += m_.S;
        line += Sentence(name);
    }
    Line(line);
}

// "Adar Rishon" and "Adar Sheini" are written "Adar 1" and "Adar 2".
std::string EraMonthName(const HebrewDayRecord& rec) {
    std::string name = HebrewMonthNames[static_cast<size_t>(rec.Month)];
    // Any name containing a space is renumbered from Month − 11, so month 12 is written Adar 1 and
    // month 13 Adar 2.
    if (name.find(' ') != std::string::npos) name = "Adar " + std::to_string(rec.Month - 11);
    return name;
}

void YermEraWriter::Row(const YermEra& e, const std::string& colour) {
    const Marks& m = m_;
    // An era that ends on or before the Hebrew epoch has no Hebrew date. Its year and month cells
    // are left empty, or hold a non-breaking space on a web page.
    const bool hebrewBlank = e.firstDay + e.days <= HebrewEpoch;
    std::string year, month;
    if (!hebrewBlank) {
        HebrewDayRecord rec;
        // The Hebrew year and month are read ten days after the era's first day.
        FixedToHebrewRecord(e.firstDay + 10, false, rec);
        year = std::to_string(rec.Year);
        month = EraMonthName(rec);
    }
    // Molad eras show Hebrew elapsed months, firstLunation + 71233. Mean eras add the phase
    // fraction, so lunation 5 at an opposition shows 5.5, written as a sentence when the fraction
    // is nonzero.
    const double lunation = p_.molad ? static_cast<double>(e.firstLunation) + kHebrewMonthOfJ2000
                                     : e.firstLunation + p_.fraction;
    const std::string lunationText =
        !p_.molad && p_.fraction != 0 ? Sentence(NumberText(lunation)) : NumberText(lunation);
    // A zero excess prints as a bare "0"; any other excess is printed to 3 decimals.
    const std::string excess = e.excess == 0 ? "0" : FixedText(e.excess, 3);
    const std::string fraction = ExcessFract(e.excess, e.months, m.web, false);
    const std::string date = GregorianDateText(FixedToGregorian(e.firstDay, false), 0);

    struct Cell {
        std::string text;
        bool left;
    };
    // The left flag left-aligns the fraction and a non-blank month name on web pages; every other
    // cell is right-aligned by the row.
    const std::vector<Cell> cells = {
        {std::to_string(e.number), false},
        {NumberText(e.monthNumber), false},
        {NumberText(e.dayNumber), false},
        {NumberText(Floor(FixedToJD(e.firstDay))), false},
        {NumberText(e.firstDay), false},
        {Sentence(date), false},
        {hebrewBlank ? (m.web ? m.NB : "") : year, false},
        {hebrewBlank ? (m.web ? m.NB : "") : Sentence(month), !hebrewBlank},
        {lunationText, false},
        {std::to_string(e.subcycles), false},
        {std::to_string(e.days), false},
        {std::to_string(e.yerms), false},
        {std::to_string(e.n29), false},
        {std::to_string(e.n30), false},
        {std::to_string(e.months), false},
        {excess, false},
        {Sentence(fraction), true},
    };
    std::string line;
    if (m.web) {
        // An empty colour writes no bgcolor attribute.
        line = "<tr align=right" + (colour.empty() ? std::string() : " bgcolor=" + colour) + ">";
        for (const Cell& c : cells) line += (c.left ? m.TDL : m.TD) + c.text + m.TDE;
        line += "</tr>";
    } else {
        // Non-web rows join the cell texts with S, the same separator TableHead uses.
        for (size_t i = 0; i < cells.size(); ++i) line += (i ? m.S : "") + cells[i].text;
    }
    Line(line);
}

// An era file the Yerm calendar accepts: it reads and every interval is an era or a run of eras.
bool EraFileUsable(const std::string& text) {
    // Both steps must succeed. The && skips EraIntervalsOf when the text does not parse.
    lunar::YermEraFile file;
    std::vector<lunar::EraInterval> intervals;
    return lunar::ParseYermEraText(text, file) == lunar::EraFileStatus::Ok && lunar::EraIntervalsOf(file, intervals);
}

// Points the Yerm calendar at an era file: its era state is dropped first, so even a file that
// replaced one of the same name is read afresh.
void InstallEraFile(const std::string& eraPath, const YermEraReportHooks& hooks) {
    // The path is cleared and the calendar reset before the lunar refresh runs, and the new path
    // is set only after it. The final record call then reads the eras through the new path.
    YermEraPath.clear();
    lunar::ResetYermCalendar();
    if (hooks.refreshLunar) hooks.refreshLunar();
    YermEraPath = eraPath;
    // The calendar changes now, so its titles and the revert item follow even while the lunar
    // window is hidden.
    lunar::FixedToYermRecord(lunar::YermCalendarRecord(), CurrentMoment);
}

// Every failure message of the report goes through here, as an exclamation box titled Yerm Eras.
void Tell(const std::string& text) {
    MessageRequest request;
    request.title = "Yerm Eras";
    request.text = text;
    request.icon = MsgIcon::Exclamation;
    platform().MessageBox(request);
}

// Written installs the era file. NotWritten still updates the status. EndedEarly returns without
// either.
enum class PairResult { Written, NotWritten, EndedEarly };

// Writes the report and its era file, a pair that takes its place only as a whole; a cancel or a
// failure leaves the old pair as it was. EndedEarly: the month sequence was cancelled or broken.
PairResult WriteReportAndEraFile(const YermEraParams& p, const std::string& path, const std::string& eraPath,
                           ReportSet& pair, const YermEraReportHooks& hooks) {
    // The report belongs to the pair, so it takes its place only if FinishReport succeeds at the
    // end.
    ReportFile file(path, pair);
    if (!file.Open()) return PairResult::NotWritten;
    file.ProgressSetup(p.start, p.end, "Generating Full/Deficient Months Sequence");
    // The current lunation, floored, used to mark the era containing today in yellow.
    const int32_t present = ToInt32(Floor(MomentToLunation(MomentOfNowFromClock())));
    Pacer pacer;
    std::string sequence;
    const MonthSequenceResult built = BuildMonthSequence(p, sequence, [&](int32_t lunation) {
        // Progress is reported at every nonzero multiple of 1000, measured from the start. For
        // example, start −5000 and lunation 1000 report 6000.
        if (lunation % 1000 == 0 && lunation != 0) CallHook(Hooks().progressValue, lunation - p.start);
        // Pumping is what lets a click on Cancel set ReportCancelled; the tick's false answer then
        // stops the build.
        if (pacer.Due()) platform().PumpEvents(Platform::Pump::Cancel);
        return !ReportCancelled;
    });
    if (built == MonthSequenceResult::Stopped) {
        // Finishing with false gives the pair up, so neither old file is touched.
        file.FinishReport("Yerm Eras", false, "");
        return PairResult::EndedEarly;
    }
    if (built == MonthSequenceResult::BadMonth) {
        // The bad lunation is located as the start plus the count of letters already in the
        // sequence. For example, start 100 with 37 letters gives lunation 137.
        Tell("The month of lunation " + std::to_string(p.start + static_cast<int32_t>(sequence.size())) +
             " has neither 29 nor 30 days, so the yerm eras cannot be analysed. No report was written.");
        return PairResult::EndedEarly;  // the unfinished report is removed as the file goes out of scope
    }

    YermEraWriter writer(file, p, hooks.lunarCycleCaption);
    writer.Head();
    // Head does not depend on the search, but EraZeroNote needs its yermZero answer, so the search
    // runs between them.
    const YermEraSearch search = FindYermEraZero(p, sequence);
    writer.EraZeroNote(search.yermZero);
    writer.TableHead();

    // A second progress run over sequence positions; each era reports its position + 1.
    CallHook(Hooks().progressSetup, std::string("Analyzing Yerm Eras"), static_cast<int32_t>(sequence.size()));
    CallHook(Hooks().progressValue, 0);
    YermEraFileText eraText(p);
    WalkYermEras(p, sequence, search, [&](const YermEra& e, size_t position) {
        CallHook(Hooks().progressValue, static_cast<int32_t>(position + 1));
        if (pacer.Due()) platform().PumpEvents(Platform::Pump::Cancel);
        if (ReportCancelled) return false;
        std::string colour;
        // Eras before era 0 are grey. An era is yellow only when today lies strictly inside its
        // lunations: an era from lunation 100 with 49 months is yellow for a present of 101 to
        // 148, but not at 100.
        if (e.number < 0) {
            colour = "lightgrey";
        } else if (e.firstLunation < present && present < e.firstLunation + e.months) {
            colour = "yellow";
        }
        writer.Row(e, colour);
        // Every walked era is passed on, including negative ones; YermEraFileText itself decides
        // which eras are written.
        eraText.Add(e);
        return true;
    });
    writer.TableEnd();

    if (!ReportCancelled) {
        const std::string text = eraText.Text();
        // An empty or unparsable era text returns without finishing the report, so the pair is
        // discarded and the old files stay.
        if (eraText.Empty() || !EraFileUsable(text)) {
            Tell("The eras of this analysis do not make a progressive yerm era file the Yerm calendar can use, so "
                 "neither the report nor its era file was written; the files already there were left as they were. "
                 "The Yerm calendar keeps its eras.");
            return PairResult::NotWritten;
        }
        // The era file joins the same set as a data member and is closed before the report is
        // finished, so both are committed together.
        ReportFile eraFile(eraPath, pair, SetMember::DataFile);
        if (!eraFile.Open()) return PairResult::NotWritten;
        eraFile.WriteBytes(text);
        if (!eraFile.Close()) return PairResult::NotWritten;
    }
    // A cancel gives the pair up; otherwise both files take their places before the dialog shows.
    return file.FinishReport("Yerm Eras", true, "") ? PairResult::Written : PairResult::NotWritten;
}

}  // namespace

// Phase is passed by reference because YermEraParamsOf sets it to 0 in the molad analysis.
void ReportYermEras(int16_t& phase, double offset, const YermEraReportHooks& hooks) {
    const YermEraParams p = YermEraParamsOf(phase, offset);
    const std::string path = SaveAsDialog("", "", YermEraShortTitle(p), false, "");
    // Cancelling Save As returns an empty path; nothing is written or installed.
    if (path.empty()) return;
    const std::string eraPath = YermEraFilePath(path);
    // If an era file already exists beside the chosen report, Yes reuses it without a new
    // analysis, No falls through to regenerate both files, and Cancel stops.
    if (FileExists(eraPath)) {
        MessageRequest ask;
        ask.title = "Yerm Era File Already Exists";
        ask.text = "The progressive yerm era file:\n\n\"" + eraPath + "\"\n\nalready exists, use it as is?";
        ask.icon = MsgIcon::Question;
        ask.buttons = MsgButtons::YesNoCancel;
        const MsgAnswer answer = platform().MessageBox(ask);
        if (answer == MsgAnswer::Cancel) return;
        if (answer == MsgAnswer::Yes) {
            // Read as the Yerm calendar reads it: a pipe, a device or a huge file is refused unread.
            if (std::string why; !lunar::YermEraFileUsable(eraPath, why)) {
                Tell("The progressive yerm era file:\n\n\"" + eraPath +
                     "\"\n\nis not a yerm era file the Yerm calendar can use: " + why +
                     ". The Yerm calendar keeps its eras.");
                return;
            }
            // The existing file is checked first; only then is the report path opened in the shell
            // and the era file installed.
            OpenInShell(path);
            InstallEraFile(eraPath, hooks);
            CallHook(Hooks().updateStatus);
            return;
        }
    }

    // The report and its era file describe one analysis: they replace an earlier pair only together.
    ReportSet pair(path + " and its era file " + FileNameOf(eraPath));
    // EndedEarly returns with no status update. NotWritten still updates the status. Written also
    // installs the new era file and sets EraOneMLCoffset to 0.
    const PairResult result = WriteReportAndEraFile(p, path, eraPath, pair, hooks);
    if (result == PairResult::EndedEarly) return;
    if (result == PairResult::Written) {
        InstallEraFile(eraPath, hooks);
        EraOneMLCoffset = 0;
    }
    CallHook(Hooks().updateStatus);
}

}  // namespace orv
