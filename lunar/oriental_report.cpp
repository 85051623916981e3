/*
 * Writes a year's event report for the oriental variant shown, as an HTML table or a delimited
 * text file, with one row per day that has a festival or a solar term. ReportEvents converts the
 * current year's New Year and writes a heading with the cycle year, augury, zone and a map link.
 * It then walks the year month by month: it converts each month's first day afresh, advances the
 * day fields in place for the rest, and calls OrientDayEvents for every day. RowWriter builds a
 * row's cells in the file's format, and SymmetryShortName labels the optional column of another
 * calendar.
 */
#include "lunar/oriental_report.h"

#include <vector>

#include "foundation/checked.h"
#include "foundation/distance.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/presets.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "lunar/lunar_state.h"
#include "lunar/oriental_events.h"
#include "lunar/oriental_names.h"

namespace orv::oriental {

namespace {

// Written in both headings; the Month column marks each month's first day with D or F.
constexpr const char* kLengthCodes = "Month Length Codes:  D=Deficient (29 days), F=Full (30 days)";

// Where the year's calendar is kept: the report links a map of it.
const Location& PlaceOf(double firstDay) {
    // Japanese and Korean years are placed at Tokyo and Seoul. Vietnamese ones go to Hanoi only
    // when the year's first day lies after the cutoff day; otherwise they go to Beijing, like the
    // Chinese variant.
    switch (OrientVariant) {
        case 1: return Presets[kPresetTokyo];
        case 2: return Presets[kPresetSeoul];
        case 3:
            if (firstDay > GregorianToFixed(1968, 1, 1)) return Presets[kPresetHanoi];
            break;
        default: break;
    }
    return Presets[kPresetBeijing];
}

// The cells of one row as this kind of file holds them.
class RowWriter {
public:
    explicit RowWriter(const ReportFile& file) : file_(file), html_(file.IsHtml()) {}
    // A text cell aligned left or right, or plain (no alignment); an empty text writes the
    // empty-cell text.
    void Text(const std::string& text, const char* align) {
        // An empty HTML cell gets a non-breaking space so it still draws; in text output it stays
        // empty between its separators.
        if (text.empty())
            Add(html_ ? "&nbsp;" : "", align);
        else
            Add(file_.Field(text), align);
    }
    // A number, never quoted.
    void Number(int32_t n, const char* align) { Add(std::to_string(n), align); }
    std::string Line() const { return html_ ? "<tr align=center>" + line_ + "</tr>" : line_; }

private:
    void Add(const std::string& content, const char* align) {
        if (html_) {
            line_ += std::string(align[0] ? "<td align=" : "<td") + align + " NOWRAP>" + content + "</td>";
        } else {
            // The separator goes before every cell but the first, so a text row has no leading or
            // trailing separator.
            if (!first_) line_ += file_.Sep();
            line_ += content;
        }
        first_ = false;
    }
    const ReportFile& file_;
    bool html_;
    bool first_ = true;
    std::string line_;
};

}  // namespace

// Example: "X Symmetry010 Y" gives "Sym010": the second word, cut at the next blank, with "metry"
// removed; a caption without a blank gives an empty name.
std::string SymmetryShortName(const std::string& caption) {
    const size_t blank = caption.find(' ');
    if (blank == std::string::npos) return "";
    std::string name = caption.substr(blank + 1);
    const size_t next = name.find(' ');
    if (next != std::string::npos) name.resize(next);
    ReplaceAll(name, "metry", "");
    return name;
}

bool ReportEvents(const OrientRecord& current, int16_t with60dayCycle, const SymmetryColumn& symmetry) {
    const bool japanese = OrientVariant == 1;
    const std::string defaultName =
        std::string(VariantName(OrientVariant)) + " Events for Year " + std::to_string(current.WesternYear);
    std::string title = defaultName;
    if (!japanese) title += " (" + std::to_string(current.EraYear) + ")";

    // An empty path (dialog cancelled) or a failed open returns false with nothing written.
    const std::string path = SaveAsDialog("", "", defaultName, true, "");
    if (path.empty()) return false;
    ReportFile file(path);
    if (!file.Open()) return false;
    const bool html = file.IsHtml();
    const std::string q = file.Quote();
    const bool withSymmetry = static_cast<bool>(symmetry.shortDate);
    const std::string symName = SymmetryShortName(symmetry.caption);

    // Converting with events fills New Year's FestivalEvents, which carries the augury in
    // brackets; auguryText takes it from '[' to the end, or stays empty.
    OrientRecord r = FixedToOrient(NewYear(current.Cycle, current.Year, 0), true);
    const double firstDay = r.FixedDay;
    const double lastDay = r.NextNewYearDay - 1;
    const std::string cycleText =
        "Year " + std::to_string(r.Year) + " in 60-Year Cycle (" + SexagesimalName(r.Year, false) + ")";
    const size_t bracket = r.FestivalEvents.find('[');
    const std::string auguryText = bracket == std::string::npos ? "" : r.FestivalEvents.substr(bracket);
    const std::string zoneText =
        "South Solstice referenced to Universal Time + " + TimeString(OrientZone(firstDay) / 24, 1, false);
    const Location& place = PlaceOf(firstDay);

    file.ProgressSetup(ToInt32(firstDay), ToInt32(lastDay), defaultName);

    if (html) {
        file.WriteHtmlHeader(title, title, true, 1, "");
        file.WriteLine("<h2>" + HtmlEscape(cycleText) + " <small>" + HtmlEscape(auguryText) + "</small></h2>");
        std::string placeName = HtmlEscape(place.FullName);
        ReplaceAll(placeName, "°", "&deg;");
        file.WriteLine(std::string("<p><b>") + kLengthCodes + "<br>" + zoneText + " at " + MapLink(place, placeName, true) +
                       "</b></p>");
        if (withSymmetry)
            file.WriteLine("<p>" + HtmlEscape(symName) + " Calendar = " + HtmlEscape(symmetry.caption) + "</p>");
        file.WriteLine(
            "<table border=1 cellpadding=4 cellspacing=0 "
            "style=\"border-style:solid;border-collapse:collapse;border-color:silver;\">");
        std::string head = "<thead><tr><th>Gregorian</th>";
        if (withSymmetry) head += "<th>" + HtmlEscape(symName) + " Date</th>";
        head += "<th>Month</th><th>Day</th>";
        if (with60dayCycle != 0) head += "<th>60-Day Cycle</th>";
        file.WriteLine(head + "<th>Events</th><th>Solar Term (Longitude)</th></tr></thead>");
    } else {
        file.WriteLine(file.Field(title));
        file.WriteLine("");
        file.WriteLine(file.Field(cycleText + " " + auguryText));
        file.WriteLine(file.Field(kLengthCodes));
        file.WriteLine("");
        file.WriteLine(file.Field(zoneText + " at " + place.FullName));
        file.WriteLine(file.Field(MapLink(place, "", true)));
        file.WriteLine("");
        if (withSymmetry) {
            file.WriteLine(file.Field(symName + " Calendar = " + symmetry.caption));
            file.WriteLine("");
        }
        std::vector<std::string> columns = {"Gregorian"};
        if (withSymmetry) columns.push_back(symName + " Date");
        columns.insert(columns.end(), {"Month", "Day"});
        if (with60dayCycle != 0) columns.push_back("60-Day Cycle");
        columns.insert(columns.end(), {"Events", "Solar Term (Longitude)"});
        std::string line;
        for (size_t i = 0; i < columns.size(); ++i) line += (i ? file.Sep() : "") + file.Field(columns[i]);
        file.WriteLine(line);
    }

    const int months = r.LeapYear ? 13 : 12;
    // d is the last day handled; it starts one before firstDay, so the first d += 1 lands on New
    // Year. A false progress step ends the walk early, and the table is still closed and the
    // report finished.
    double d = firstDay - 1;
    for (int m = 1; m <= months; ++m) {
        if (!file.ProgressStep(ToInt32(d - firstDay + 1))) break;
        // Month 1 reuses the New Year record; later months convert their first day afresh, without
        // events, because OrientDayEvents fills those below.
        if (m > 1) r = FixedToOrient(d + 1, false);
        for (int k = 1; k <= r.MonthLength; ++k) {
            d += 1;
            // Within a month only FixedDay and Day change, so they are advanced in place instead
            // of converting each day; the other fields OrientDayEvents reads hold for the whole
            // month.
            if (k > 1) {
                r.FixedDay = d;
                r.Day = static_cast<int16_t>(r.Day + 1);
            }
            OrientDayEvents(r);
            if (r.FestivalEvents.empty() && r.TermEvents.empty()) continue;

            RowWriter row(file);
            row.Text(GregorianDateText(FixedToGregorian(d, false), 0).substr(5), "left");
            if (withSymmetry) row.Text(symmetry.shortDate(d), "left");
            std::string month = std::to_string(r.Month) + (r.LeapMonth ? " Leap" : "");
            // Day 1 carries the length code: "3 Leap F" for a 30-day leap third month, "4 D" for a
            // 29-day fourth.
            if (r.Day == 1) month += r.MonthLength == 30 ? " F" : " D";
            row.Text(month, "right");
            row.Number(r.Day, "right");
            // with60dayCycle 0 omits the column, a positive value shows the numbers only, and a
            // negative one shows the numbers followed by the name.
            if (with60dayCycle != 0) {
                std::string cycle = DayName(d, true);
                if (with60dayCycle < 0) cycle += " (" + DayName(d, false) + ")";
                row.Text(cycle, "");
            }
            std::string festivals = r.FestivalEvents;
            // The augury is already in the heading, so New Year's row drops everything from " ["
            // on.
            if (d == firstDay) {
                const size_t augury = festivals.find(" [");
                if (augury != std::string::npos) festivals.resize(augury);
            }
            row.Text(festivals, "left");
            std::string terms = r.TermEvents;
            // English term texts lose "solar term ": "3rd minor solar term = 15°" becomes "3rd
            // minor = 15°".
            if (OrientUseEnglish) ReplaceAll(terms, "solar term ", "");
            row.Text(terms, "left");
            file.WriteLine(row.Line());
        }
    }
    if (html) file.WriteLine("</table>");
    return file.FinishReport(title, true, "");
}

}  // namespace orv::oriental
