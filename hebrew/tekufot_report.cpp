/*
 * Writes the tekufot report for the displayed Hebrew year. For each of the four seasons in
 * kSeasons order, it writes a table of the astronomical moment by three methods, followed by the
 * tekufot of Rav Adda and of Shmuel with their dates. TekufotWriter holds the file, its markup
 * tokens, the time mode and the panel's captions. Write sets the time label before any season uses
 * it in the Time head. Moments arrive as universal fixed days, and Clock turns them into the
 * mode's clock time before dates are written.
 */
#include "hebrew/tekufot_report.h"

#include <cmath>

#include "astro/apparent_time.h"
#include "astro/astro_state.h"
#include "astro/equinox_file.h"
#include "astro/seasons.h"
#include "astro/solar.h"
#include "foundation/day_numbering.h"
#include "foundation/distance.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"
#include "hebrew/arithmetic.h"
#include "hebrew/hebrew_state.h"
#include "hebrew/maimonides.h"
#include "hebrew/molad.h"
#include "hebrew/names.h"
#include "hebrew/report_texts.h"
#include "solar/julian.h"

namespace orv {
namespace {

// year − 3760 gives the Gregorian year of the Hebrew year's spring. The autumn and winter seasons
// fall in the Gregorian year before, so for 5785 they lie in 2024 and the spring ones in 2025.
struct Season {
    int16_t angle;
    int32_t month;
    const char* colour;
    const char* name;
    int32_t yearShift;  // added to the Gregorian year of the Hebrew year's spring
};
constexpr Season kSeasons[] = {{180, 7, "brown", "Southward Equinox", -1},
                               {270, 10, "blue", "South Solstice", -1},
                               {0, 1, "green", "Northward Equinox", 0},
                               {90, 4, "red", "North Solstice", 0}};

// Whether the data file gave the seasons of Year: it holds a usable record of that year, or the
// year lies beyond the file's years, which makes them never. A file whose header is sound holds
// no usable record of a year whose moments are not numbers inside it; they were computed.
bool SeasonsFromDataFile(int32_t year) {
    // A file number of zero or less means there is no data file, so the first row falls back to
    // the computed method.
    if (EqSolstFile <= 0) return false;
    // The header range is checked before any record is read, so ReadEquinoxRecord is only asked
    // about years inside the file.
    if (year < EqSolstHeader.field[0] || year > EqSolstHeader.field[1]) return true;
    return ReadEquinoxRecord(year);
}

// The markup of one kind of file; empty in text files.
struct Tokens {
    // In text files all three separators are the file's own separator and every other token is
    // empty. The same concatenations therefore yield delimited lines.
    std::string sep, sep2, hsep, tr, trEnd, td1, tdEnd, th, tdc, b, bEnd, i, iEnd, p, pEnd;
};

// sep2 opens a no-wrap cell for the date columns. tdc spans seven columns, matching the seven
// heads of each season table.
Tokens TokensOf(const ReportFile& file) {
    if (file.IsHtml())
        return {"</td><td>", "<TD NoWrap>", "</th><th>", "<tr>", "</tr>", "<td nowrap align=left>", "</td>",
                "<th>", "<TD align=center colspan=7>", "<b>", "</b>", "<i>", "</i>", "<p>", "</p>"};
    Tokens t;
    t.sep = t.sep2 = t.hsep = file.Sep();
    return t;
}

class TekufotWriter {
public:
    TekufotWriter(ReportFile& file, int32_t timeMode, const TekufotPanelTexts& panel)
        : file_(file), web_(file.IsHtml()), t_(TokensOf(file)), mode_(timeMode), panel_(panel) {}
    void Write(int32_t year);

private:
    // A text cell or line of text: quoted in comma-separated files, escaped on a web page.
    std::string Text(const std::string& text) const { return file_.Field(text); }
    // A column head with a tooltip on a web page.
    std::string Head(const std::string& text, const std::string& tip) const {
        return web_ ? "<a title=\"" + HtmlEscape(tip) + "\">" + HtmlEscape(text) + "</a>" : Text(text);
    }
    double Clock(double universal) const;
    std::string HebrewText(double eveningMoment) const;
    void WriteSeason(int32_t year, const Season& s);
    void WriteMethod(const std::string& label, double universal);

    ReportFile& file_;
    bool web_;
    Tokens t_;
    int32_t mode_;
    TekufotPanelTexts panel_;
    std::string label_;
};

// Mode 1 gives local mean time and mode 2 gives local apparent time. Any other mode gives zone
// standard time, adjusted for daylight saving.
double TekufotWriter::Clock(double universal) const {
    switch (mode_) {
        case 1: return UniversalToLocal(universal);
        case 2: return LocalToApparent(UniversalToLocal(universal));
        default: return StandardToDaylight(UniversalToStandard(universal));
    }
}

// The Hebrew date of a moment counted from the evening before: its whole part is the civil day
// whose Hebrew day holds it.
std::string TekufotWriter::HebrewText(double eveningMoment) const {
    HebrewDayRecord r;
    FixedToHebrewRecord(eveningMoment, false, r);
    return HebrewDateText(r, true, web_, true);
}

// On a web page the label is written raw so it can carry markup such as italics. The "never" row
// uses the same separator order as a value row, with sep2 where the three date columns open
// no-wrap cells.
void TekufotWriter::WriteMethod(const std::string& label, double universal) {
    std::string line = t_.tr + t_.td1 + (web_ ? label : Text(label));
    if (universal == Never) {
        // The data file does not hold this season's year: the row says so instead of a moment.
        for (const std::string* sep : {&t_.sep, &t_.sep, &t_.sep2, &t_.sep, &t_.sep2, &t_.sep2})
            line += *sep + Text("never");
        file_.WriteLine(line + t_.tdEnd + t_.trEnd);
        return;
    }
    // The day-number column shows the Modified Julian Day whenever the panel's caption contains
    // "Mod".
    const bool modified = panel_.jdCaption.find("Mod") != std::string::npos;
    line += t_.sep + FixedText(modified ? FixedToMJD(universal) : FixedToJD(universal), 6);
    line += t_.sep + FixedText(universal, 6);
    const double clock = Clock(universal);
    line += t_.sep2 + Text(GregorianDateText(FixedToGregorian(clock, false), 0));
    line += t_.sep + TimeString(clock, 0, false);
    line += t_.sep2 + Text(FixedToJulianShortDate(clock));
    // Adding a quarter day counts the moment from 18:00 of the evening before. For example, 20:00
    // on one day becomes 02:00 of the next whole day, which is the Hebrew day that began at that
    // evening.
    line += t_.sep2 + (web_ ? HebrewText(clock + 0.25) : Text(HebrewText(clock + 0.25)));
    file_.WriteLine(line + t_.tdEnd + t_.trEnd);
}

// The molad and both traditional tekufot are shifted by the same quarter day, so the difference
// between Rav Adda's tekufah and the molad is unaffected. The computed solar searches start 30
// days before the molad.
void TekufotWriter::WriteSeason(int32_t year, const Season& s) {
    const double m = molad(year, s.month) + 0.25;
    const int32_t gregorianYear = year - 3760 + s.yearShift;
    const std::string colour = s.colour;
    const std::string deg = file_.Marks().degree;
    if (web_)
        file_.WriteLine(
            "<table border=1 cellpadding=3 cellspacing=0 style=\"border-style:solid;border-collapse:collapse;"
            "border-color:" +
            colour + "\">");
    const std::string title =
        std::string("Astronomical ") + s.name + " (ecliptic solar longitude " + std::to_string(s.angle);
    file_.WriteLine(t_.tr + t_.tdc +
                    (web_ ? "<b><font color=" + colour + ">" + title + deg + ")</font></b>" : Text(title + deg + ")")) +
                    t_.tdEnd + t_.trEnd);
    file_.WriteLine(t_.tr + t_.th + Text("Method") + t_.hsep + Head(panel_.jdCaption, panel_.jdTip) + t_.hsep +
                    Head("Moment", panel_.dayTip) + t_.hsep + Text("Gregorian Date") + t_.hsep + Head("Time", label_) +
                    t_.hsep + Text("Julian Date") + t_.hsep + Text("Hebrew Date") + t_.trEnd);

    // The first row reads the data file when there is one (opening it on the first look), and
    // names it only when the moment came from it.
    const double fromFile = SolexEquinoxSolstice(gregorianYear, s.angle);
    if (SeasonsFromDataFile(gregorianYear))
        WriteMethod("SOLEX 9.1", fromFile);
    else
        WriteMethod("Short VSOP87", SolarLongitudeAfter(m - 30, s.angle));
    WriteMethod("Meeus Mean", EquinoxSolsticeMeeus(gregorianYear, s.angle, false));
    WriteMethod(web_ ? "<i>Rambam</i>" : "Rambam", RMBM_SolarLongitudeAfter(m - 30, s.angle));
    if (web_) file_.WriteLine("</table>");

    const std::string monthName = HebrewMonthNames[static_cast<size_t>(s.month)];
    // On a web page this opens a coloured font and italics. iEnd closes only the italics after the
    // month name, and the font stays open until a later "</FONT>". In text files both tokens are
    // empty.
    const std::string tk = (web_ ? "<FONT COLOR=" + colour + "><i>" : "") + "Tekufat " + monthName + t_.iEnd;
    const int32_t style = MoladTimeFormat + 1;
    const double adda = RMBM_TekufatAdda(year, s.angle) + 0.25;
    std::string text = tk + " of " + t_.i + "Rav" + t_.iEnd + " Adda = " + HebrewText(adda) + " at " +
                       TimeString(adda, style, false) + " after sunset";
    file_.WriteLine(t_.p + (web_ ? text + "<br>" : Text(text)));
    // The absolute difference is printed, and the comparison chooses whether it reads "before" or
    // "after" the molad.
    text = "(" + DurationString(std::fabs(adda - m), style, false) + (adda < m ? " before " : " after ") + t_.i +
           "molad " + monthName + t_.iEnd + ")";
    file_.WriteLine(web_ ? text + "</FONT><br>" : Text(text));

    const double shmuel = RMBM_TekufatShmuel(year, s.angle) + 0.25;
    HebrewDayRecord r;
    FixedToHebrewRecord(shmuel, false, r);
    // The blessing is noted only for the northward equinox, when the Hebrew weekday is 4 and the
    // moment is a whole day. With the quarter-day shift, a whole day means exactly the 18:00 start
    // of that Hebrew day.
    const bool blessing = s.angle == 0 && r.Weekday == 4 && shmuel == Floor(shmuel);
    text = tk + " of " + t_.i + "Amorah" + t_.iEnd + " Shmuel = " + HebrewText(shmuel) + " at " +
           TimeString(shmuel, 6, false) + " after sunset" +
           (blessing ? " " + t_.b + t_.i + "(Birchat HaChamah)" + t_.iEnd + t_.bEnd : std::string());
    file_.WriteLine(web_ ? text + "<br>" : Text(text));
    auto dates = [](double d) {
        return GregorianDateText(FixedToGregorian(d, false), 0) + " = Julian " + FixedToJulianShortDate(d);
    };
    text = "(Gregorian " + dates(shmuel);
    if (s.angle == 180) {
        // Sixty days from the tekufah of Tishrei, counting its own day.
        file_.WriteLine(web_ ? text + "<br>" : Text(text));
        text = "+60 days = Gregorian " + dates(shmuel + 59);
    }
    // The closing tag ends the font that tk opened for the Shmuel lines. Text files get a blank
    // line between seasons instead.
    if (web_) {
        file_.WriteLine(text + ")</FONT></p>");
    } else {
        file_.WriteLine(Text(text + ")"));
        file_.WriteLine("");
    }
}

// label_ must be set before the seasons are written, because each season's Time head shows it as
// its tooltip. On a web page the title's first word, "Tekufot", is italicized.
void TekufotWriter::Write(int32_t year) {
    const std::string title = "Tekufot (seasons) for Hebrew Year " + std::to_string(year);
    const std::string yearText = TekufotYearText(year);
    label_ = TekufotTimeLabel(mode_);
    if (web_) {
        file_.WriteHtmlHeader(title, title, true, 0, "");
        const size_t blank = title.find(' ');
        file_.WriteLine("<h2><i>" + title.substr(0, blank) + "</i>" + title.substr(blank) + yearText + "</h2>");
        file_.WriteLine("<p>" + MapLink(CurrentLocation, HtmlLocaleCaption(), true) + "<br>Astronomical <b>Time</b>"
                        " column shows " + HtmlEscape(label_) + "</p>");
    } else {
        file_.WriteLine(Text(title + yearText));
        file_.WriteLine("");
        file_.WriteLine(Text(LocationDescription(CurrentLocation)));
        file_.WriteLine(Text(MapLink(CurrentLocation, "", true)));
        file_.WriteLine(Text("Astronomical 'Time' column shows " + label_));
        file_.WriteLine("");
    }
    for (const Season& s : kSeasons) WriteSeason(year, s);
}

}  // namespace

// Appended to the default file name so that reports made in different time modes do not collide.
std::string TekufotModeSuffix(int32_t timeMode) {
    switch (timeMode) {
        case 1: return " MST";
        case 2: return " LAT";
        default: return " Zone";
    }
}

// The zone offset in hours is formatted as a time of day, so zone −5 gives "UT-" followed by
// TimeString of 5/24. A zero zone shows "UT" alone.
std::string TekufotTimeLabel(int32_t timeMode) {
    if (timeMode == 1) return CurrentLocation.ShortName + " Local Mean Time";
    if (timeMode == 2) return CurrentLocation.ShortName + " Local Apparent Time";
    const double zone = CurrentLocation.Zone;
    std::string label = "UT";
    if (zone != 0) label.append(zone > 0 ? "+" : "-").append(TimeString(std::fabs(zone) / 24, 2, false));
    return label + ", " +
           (CurrentLocation.UseLMT ? "Local Mean Time" : DaylightSavingApplies() ? "DST adjust" : "Standard Time");
}

// Uses AMod, so the year's positions in the 19-year and 28-year cycles run from 1 up to the cycle
// length.
std::string TekufotYearText(int32_t year) {
    return " (year " + NumberText(AMod(year, 19)) + " of 19, year " + NumberText(AMod(year, 28)) + " of 28)";
}

// The default name holds the location, the year and the mode suffix. The function returns false on
// cancel or when the file will not open, and otherwise returns FinishReport's result.
bool ReportTekufot(int32_t timeMode, const TekufotPanelTexts& panel) {
    const int32_t year = CurrentHebrewDay.Year;
    const std::string name = CurrentLocation.ShortName + " Tekufot (seasons) for Hebrew Year " + std::to_string(year) +
                             TekufotModeSuffix(timeMode);
    const std::string path = SaveAsDialog("", "", name, true, "");
    if (path.empty()) return false;
    ReportFile file(path);
    if (!file.Open()) return false;
    TekufotWriter(file, timeMode, panel).Write(year);
    return file.FinishReport("Tekufot", true, "");
}

}  // namespace orv
