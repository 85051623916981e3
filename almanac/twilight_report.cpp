/*
 * Writes the twilight report for the month or year of CurrentMoment at CurrentLocation.
 * ReportTwilight makes one TwilightWriter, whose Run first asks for the file through ChooseFiles,
 * then opens the index page of a web year (or the single page of a text year), and then steps
 * through the days. On each change of month, StartMonth closes the previous page with WriteNotes
 * and opens or heads the next one; WriteDay then writes the day's row. Sunrise, the previous
 * azimuths and the next crescent dates carry from row to row in the writer's fields. The last page
 * is closed by WriteNotes, and the index by FinishReport.
 */
#include "almanac/twilight_report.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "astro/apparent_time.h"
#include "astro/crescent.h"
#include "astro/moon_coordinates.h"
#include "astro/moon_position.h"
#include "astro/moonrise.h"
#include "astro/new_moons.h"
#include "astro/seasons.h"
#include "astro/solar.h"
#include "astro/sun_events.h"
#include "foundation/checked.h"
#include "foundation/day_numbering.h"
#include "foundation/distance.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"

namespace orv {
namespace {

constexpr const char* kTitle = "Twilight and Astronomy Information";
// The page defining rise, set and twilight linked from the notes of a web page; the settings
// store may name another (application "Orvendal", section "Links", key "TwilightDefinitions").
constexpr const char* kDefaultDefinitionsAddress = "https://aa.usno.navy.mil/faq/docs/RST_defs.php";
// Run opens the first index row, and StartMonth closes it and opens a second at July, so the index
// shows the months in two rows of six.
constexpr const char* kIndexTableOpen =
    "<table border=6 cellpadding=8 cellspacing=12 "
    "style=\"border-style:solid;border-collapse:collapse;border-color:silver;\"><tr>";
// StartMonth opens this table on each HTML month page, and WriteNotes closes it before the notes.
constexpr const char* kMonthTableOpen =
    "<table border=1 cellpadding=3 cellspacing=0 "
    "style=\"border-style:solid;border-collapse:collapse;border-color:silver;\">";

std::string Fixed(double x, int places) { return FixedText(x, places); }

// The dates of the next last visible old crescent and first visible new crescent from Day on,
// taken lunation by lunation from the new moons so that a sighting on a new moon's own date is
// not passed over.
double OldCrescentDayFrom(double day) {
    // The crescent search takes a standard-time moment, so the new moon found in universal time is
    // converted back. If no sighting is found, or it falls before Day, the search moves on to the
    // new moon after the day following this one.
    const double newMoon = NewMoonAfter(StandardToUniversal(day));
    double seen = lunar::LastOldCrescentBeforeNewMoon(UniversalToStandard(newMoon));
    if (seen == Never || Floor(seen) < day)
        seen = lunar::LastOldCrescentBeforeNewMoon(UniversalToStandard(NewMoonAfter(newMoon + 1)));
    return Floor(seen);
}

double NewCrescentDayFrom(double day) {
    // Starting from the new moon before the end of Day (Day + 1) keeps a new moon that falls on
    // Day itself. A missing or earlier sighting moves the search to the next lunation.
    const double newMoon = NewMoonBefore(StandardToUniversal(day + 1));
    double seen = lunar::FirstCrescentAfterNewMoon(UniversalToStandard(newMoon));
    if (seen == Never || Floor(seen) < day)
        seen = lunar::FirstCrescentAfterNewMoon(UniversalToStandard(NewMoonAfter(newMoon + 1)));
    return Floor(seen);
}

std::string LowerAscii(std::string s) {
    // Only ASCII A to Z change and every other byte is kept, so "Mar" becomes "mar" for short page
    // names.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

size_t NameStart(const std::string& path) {
    // This is the index just past the last slash or backslash, or 0 when there is none; for
    // example, "dir/a.htm" gives 4.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The extension (without ".") of the file-name part, "" when it has none.
std::string Extension(const std::string& path) {
    // A dot before the name start belongs to a folder: "my.dir/report" has no extension.
    const size_t dot = path.find_last_of('.');
    return dot == std::string::npos || dot < NameStart(path) ? std::string() : path.substr(dot + 1);
}

std::string WithoutExtension(const std::string& path) {
    // Under the same rule as Extension, a path whose only dot lies in a folder name comes back
    // whole.
    const size_t dot = path.find_last_of('.');
    return dot == std::string::npos || dot < NameStart(path) ? path : path.substr(0, dot);
}

// GregorianMonths is indexed by the month number itself, and only the first three characters are
// kept.
std::string ThreeLetterMonth(int month) { return GregorianMonths[static_cast<size_t>(month)].substr(0, 3); }

std::string ClockText(double moment) {
    // Moments are held in standard time and shown in daylight time when it applies; Never is
    // written as "never".
    return moment == Never ? "never" : TimeString(StandardToDaylight(moment), 2, false);
}

// Spans are formatted without any daylight shift. The moonrise and moonset clocks also go through
// here, because MoonriseDST and MoonsetDST already give daylight-time values.
std::string SpanText(double span) { return span == Never ? "never" : TimeString(span, 2, false); }

// A temporal hour is one twelfth of the span, so a 12-hour day span gives a 1-hour temporal hour.
std::string HourText(double span) { return span == Never ? "never" : TemporalHourString(span / 12); }

std::string AzimuthText(double azimuth) { return azimuth == Never ? "never" : Fixed(azimuth, 1); }

// Notes are the program's own texts and already hold the page's entities, so they go in unescaped.
std::string Tooltip(const std::string& content, const std::string& note) {
    // An empty note leaves the content as it is. Otherwise the note becomes a hover title on bold
    // content.
    return note.empty() ? content : "<b><a title=\"" + note + "\">" + content + "</a></b>";
}

// Holds the settings of one report and the running state that links its months and days. Run is
// the only entry point, and the writer is used for a single report.
class TwilightWriter {
public:
    TwilightWriter(bool year, bool shortNames, bool phase180)
        : year_(year), shortNames_(shortNames), phase180_(phase180) {}
    bool Run();

private:
    bool ChooseFiles();
    bool StartMonth(int month);
    bool WriteNotes(ReportFile& file, bool yearPending);
    void WriteWebHeadings(ReportFile& file);
    void WriteTextHead(ReportFile& file, const std::string& heading);
    void WriteDay(double d, const GregorianRecord& g);
    std::string PhaseText(double phase) const;
    std::string MonthPagePath(int month) const;
    // The index owns the progress and the final FinishReport in a web year; otherwise the single
    // page does.
    ReportFile& Owner() { return index_ ? *index_ : *page_; }

    bool year_;
    bool shortNames_;
    bool phase180_;
    // The Gregorian year of CurrentMoment, set by Run before any file is chosen.
    int32_t y_ = 0;
    std::string yearLabel_;
    std::string yearText_;
    // The path returned by the save dialog; an empty path means the user cancelled.
    std::string chosen_;
    // Set only for a year report saved as a web page. It means one page per month inside set_,
    // plus the index.
    bool webSet_ = false;
    // Set for a year report that is not a web page: one file that StartMonth does not reopen.
    bool textYear_ = false;
    std::string indexPath_;
    // The web pages of a year replace the old ones only together; the set outlives its files.
    std::unique_ptr<ReportSet> set_;
    std::unique_ptr<ReportFile> index_;
    std::unique_ptr<ReportFile> page_;
    // Stays 0 until the first StartMonth, which is how that call knows it is heading the first
    // month.
    int month_ = 0;
    // Set when a day had no sunset, so that page's notes explain the midnight fallback for the
    // Moon's phase. StartMonth clears it for each new page.
    bool neverSeen_ = false;
    bool dstApplies_ = false;
    double dstStart_ = Never;
    double dstEnd_ = Never;
    // Running values carried from one row to the next.
    double nextSunrise_ = Never;
    // The azimuths of the previous day, compared with today's to find the first sunrise and sunset
    // after each equinox.
    double prevRiseAz_ = Never;
    double prevSetAz_ = Never;
    // The next dates that get a crescent note. WriteDay moves each one forward once its day is
    // written.
    double oldCrescentDay_ = Never;
    double newCrescentDay_ = Never;
};

std::string LocalMeanTimeLine(const ReportMarks& marks) {
    // The mean time is UT (or TT when DeltaTDisabled) shifted by longitude / 360 of a day. For
    // example, longitude -75 gives 75 / 360 = 0.2083 day, written after the dash as five hours.
    std::string line = std::string("Local Mean Time = ") + (DeltaTDisabled ? "TT" : "UT");
    const double longitude = CurrentLocation.Longitude;
    if (longitude != 0) {
        line += longitude < 0 ? marks.dash : " + ";
        line += TimeString(std::abs(longitude) / 360, 1, false);
    }
    return line;
}

std::string TimeLabel(int32_t year, double firstDay) {
    if (CurrentLocation.UseLMT) return "Local Mean Time";
    if (AdjustDSTEnabled && AdjustDSTChecked) {
        const double start = DSTStart(year);
        const double end = DSTEnd(year);
        // In the north, daylight time runs from start up to end. In the south the season spans the
        // turn of the year, so it is the days outside that interval. Only the month's first day
        // decides the label.
        const bool inDst = CurrentLocation.North ? start <= firstDay && firstDay < end
                                                 : firstDay < start || firstDay >= end;
        if (inDst) return "Daylight Saving";
    }
    return "Standard Time";
}

// The locale caption as a web page holds it: escaped, each degree sign an entity.
std::string HtmlCaption(const std::string& caption) {
    // Escaping comes first, so the inserted entities are not escaped again.
    std::string text = HtmlEscape(caption);
    ReplaceAll(text, "\u00B0", "&deg;");
    return text;
}

bool TwilightWriter::Run() {
    const GregorianRecord today = FixedToGregorian(CurrentMoment, false);
    y_ = today.Year;
    yearLabel_ = TwilightYearLabel(y_);
    yearText_ = TwilightYearText(y_);
    const int16_t m = static_cast<int16_t>(today.Month);
    // A year report runs from 1 January to 31 December; a month report covers that month's days.
    const double first = year_ ? GregorianToFixed(y_, 1, 1) : GregorianToFixed(y_, m, 1);
    const double last = year_ ? GregorianToFixed(y_, 12, 31) : GregorianToFixed(y_, m, DaysInGregorianMonth(y_, m));
    // No file is opened before the user has chosen a name and agreed to any replacement, so
    // cancelling writes nothing.
    if (!ChooseFiles()) return false;

    const std::string progressName = CurrentLocation.ShortName + " Twilight-Astro Info " + yearText_;
    if (webSet_) {
        // The set must exist before the index and the month pages, which all join it.
        set_ = std::make_unique<ReportSet>(indexPath_ + " and its 12 month pages");
        index_ = std::make_unique<ReportFile>(indexPath_, *set_);
        if (!index_->Open()) return false;
        index_->WriteHtmlHeader("Twilight Index", std::string(kTitle) + " for Year " + yearLabel_, true, 1, "");
        index_->WriteLine("<h3>" + MapLink(CurrentLocation, HtmlCaption(LocationDescription(CurrentLocation)), true) +
                          "</h3>");
        index_->WriteLine("<p>" + LocalMeanTimeLine(index_->Marks()) + "</p>");
        index_->WriteLine(
            "<p>(To view the Twilight &amp; Astronomy Information for any month, click on the month name.)</p>");
        index_->WriteLine(kIndexTableOpen);
    } else if (textYear_) {
        // A text year writes all twelve months into this single page; StartMonth only adds its
        // head.
        page_ = std::make_unique<ReportFile>(chosen_);
        if (!page_->Open()) return false;
    }

    nextSunrise_ = Sunrise(first);
    // The azimuths of the day before the first day let the first row detect an equinox crossing
    // too.
    prevRiseAz_ = SunriseAzimuth(first - 1, true);
    prevSetAz_ = SunriseSunsetAzimuth(first - 1, true, false);
    // Each crescent search starts at the first day, so a sighting on that very day is kept.
    oldCrescentDay_ = OldCrescentDayFrom(first);
    newCrescentDay_ = NewCrescentDayFrom(first);
    // Only year reports show progress, and ProgressStep is counted in days from the first day.
    if (year_) Owner().ProgressSetup(ToInt32(first), ToInt32(last), progressName);

    for (double d = first; d <= last; d += 1) {
        if (year_ && !Owner().ProgressStep(ToInt32(d - first))) {
            // No page of a web year takes its place: the old pages and index stay as they were.
            if (webSet_) page_.reset();
            return Owner().FinishReport(kTitle, true, "");
        }
        const GregorianRecord g = FixedToGregorian(d, false);
        // month_ starts at 0, so the first day always starts a month; later calls come only when
        // the month number changes.
        if (g.Month != month_ && !StartMonth(g.Month)) return false;
        WriteDay(d, g);
    }

    // Passing false makes a text year also get its notes and be closed here.
    if (!WriteNotes(*page_, false)) return false;
    if (webSet_) {
        index_->WriteLine("</tr></table>");
        return index_->FinishReport(kTitle, true, "");
    }
    return page_->FinishReport(kTitle, true, "");
}

bool TwilightWriter::ChooseFiles() {
    // The proposed name is built from the locale's short name and the year text, for example "...
    // Twilight-Astro Info 2024".
    const std::string proposal = CurrentLocation.ShortName + " Twilight-Astro Info " + yearText_;
    if (!year_) {
        const GregorianRecord today = FixedToGregorian(CurrentMoment, false);
        // A month report's proposal adds the month abbreviation, such as "... 2024 Mar".
        chosen_ = SaveAsDialog("", "", proposal + " " + ThreeLetterMonth(today.Month), true, "");
    } else if (shortNames_) {
        chosen_ = SaveAsDialog("", "Web Page (*.htm)|*.htm", "index.htm", true, "");
    } else {
        chosen_ = SaveAsDialog("", "", proposal, true, "");
    }
    // The name the user typed is kept as typed; only the proposal was cleaned.
    if (chosen_.empty()) return false;
    // Only a year report saved as a web page becomes a set; a month report is always a single file
    // of whatever kind was chosen.
    webSet_ = year_ && ReportKindOf(chosen_) == ReportKind::WebPage;
    textYear_ = year_ && !webSet_;
    if (!webSet_) return true;

    const std::string folder = chosen_.substr(0, NameStart(chosen_));
    // The index sits in the chosen file's folder. With long names it is named by year, for example
    // "twilight_2024_index.htm" for yearText_ "2024".
    indexPath_ = folder + (shortNames_ ? std::string("index.htm") : "twilight_" + yearText_ + "_index.htm");
    // The set replaces pages of the same names: ask once for all of them.
    bool anyExists = FileExists(indexPath_);
    // The loop stops at the first existing page; a single question covers them all.
    for (int month = 1; month <= 12 && !anyExists; ++month) anyExists = FileExists(MonthPagePath(month));
    if (!anyExists) return true;
    MessageRequest ask;
    ask.title = kTitle;
    ask.text = "Pages of this report already exist in the folder\n" + folder +
               "\n\nReplace them with the new pages?";
    ask.icon = MsgIcon::Question;
    ask.buttons = MsgButtons::YesNo;
    ask.defaultButton = MsgAnswer::No;
    // Any answer but Yes returns false, and nothing is written.
    return platform().MessageBox(ask) == MsgAnswer::Yes;
}

std::string TwilightWriter::MonthPagePath(int month) const {
    std::string path;
    if (shortNames_) {
        // With short names the page goes in the chosen folder and is named by its lowercase month,
        // for example "mar.htm". With long names the month joins the chosen name, for example
        // "Name_Mar.htm". Both take the chosen file's extension.
        path = chosen_.substr(0, NameStart(chosen_)) + LowerAscii(ThreeLetterMonth(month)) + "." + Extension(chosen_);
    } else {
        path = WithoutExtension(chosen_) + "_" + ThreeLetterMonth(month) + "." + Extension(chosen_);
    }
    CleanFileName(path);
    return path;
}

// Switches to a month: it sets the DST bounds, heads the month in a text year, or closes the
// previous page and opens and heads the new one.
bool TwilightWriter::StartMonth(int month) {
    const bool firstMonth = month_ == 0;
    month_ = month;
    const std::string monthName = GregorianMonths[static_cast<size_t>(month)];
    const std::string heading = textYear_ ? yearLabel_ : monthName + " " + yearLabel_;
    const double firstDay = GregorianToFixed(y_, static_cast<int16_t>(month), 1);
    const std::string caption =
        LocationDescription(CurrentLocation) + " (" + TimeLabel(y_, firstDay) + ")";
    // The DST bounds are those of y_ and are used by WriteDay to mark the switch days.
    dstApplies_ = !CurrentLocation.UseLMT && AdjustDSTEnabled && AdjustDSTChecked;
    if (dstApplies_) {
        dstStart_ = DSTStart(y_);
        dstEnd_ = DSTEnd(y_);
    }

    if (textYear_) {
        // The rows of a text year continue in one file, so only the first month writes the head.
        if (firstMonth) WriteTextHead(*page_, heading + " " + kTitle);
        return true;
    }
    // The previous month's page is closed with its notes before page_ is replaced. A month report
    // has no previous page on its only call.
    if (page_ && !WriteNotes(*page_, true)) return false;
    neverSeen_ = false;

    const std::string path = webSet_ ? MonthPagePath(month) : chosen_;
    if (webSet_) {
        if (month == 7) {
            index_->WriteLine("</tr></table><p></p>");
            index_->WriteLine(kIndexTableOpen);
        }
        // The link carries the file name only, since every month page sits in the index's folder.
        index_->WriteLine("<td><b><a href=\"" + HtmlEscape(path.substr(NameStart(path))) + "\">" +
                          HtmlEscape(monthName) + "</a></b></td>");
    }
    // Web-year pages join set_ so that they replace the old pages together; a month report stands
    // alone.
    page_ = webSet_ ? std::make_unique<ReportFile>(path, *set_) : std::make_unique<ReportFile>(path);
    if (!page_->Open()) return false;
    ReportFile& file = *page_;
    if (!file.IsHtml()) {
        WriteTextHead(file, heading + " " + kTitle);
        return true;
    }
    file.WriteHtmlHeader("Twilight", kTitle, true, 0, "");
    std::string h1 = "<h1>";
    if (webSet_) {
        // On a web-year page the heading links back to the index by file name.
        h1 += "<a href=\"" + HtmlEscape(indexPath_.substr(NameStart(indexPath_))) +
              "\" Title=\"Click to Return to Index\">" + HtmlEscape(heading) + "</a>";
    } else {
        h1 += HtmlEscape(heading);
    }
    file.WriteLine(h1 + "</h1>");
    file.WriteLine(std::string("<h2>") + kTitle + "</h2>");
    file.WriteLine("<h3>" + MapLink(CurrentLocation, HtmlCaption(caption), true) + "</h3>");
    file.WriteLine(kMonthTableOpen);
    WriteWebHeadings(file);
    return true;
}

void TwilightWriter::WriteTextHead(ReportFile& file, const std::string& headLine) {
    // Uses month_ for the time label, so a text year's head shows the label of its first month.
    const double firstDay = GregorianToFixed(y_, static_cast<int16_t>(month_), 1);
    const std::string caption = LocationDescription(CurrentLocation) + " (" + TimeLabel(y_, firstDay) + ")";
    file.WriteLine(file.Field(headLine));
    file.WriteLine("");
    file.WriteLine(file.Field(caption));
    file.WriteLine(file.Field(LocalMeanTimeLine(file.Marks())));
    file.WriteLine(file.Field(MapLink(CurrentLocation, "", true)));
    file.WriteLine("");
    const std::string deg = file.Marks().degree;
    // These are 29 headings: the 28 cells WriteDay writes for each text row and the trailing
    // comments.
    const std::vector<std::string> headings = {
        "Date", "Fixed Day", "JDN", "Astro", "Sea", "Civil", "Sunrise", "Rise Az", "Mid Day",
        "Max Sun Alt " + deg, "Sun Long " + deg, "EoT", "Day Span", "Day Hour", "Set Az " + deg, "Sunset",
        "Moon Phase " + deg, "Civil", "Sea", "Astro", "Midnight", "Min Sun Alt " + deg, "Night Span",
        "Night Hour", "Moonrise", "Rise Phase " + deg, "Moonset", "Set Phase " + deg, "Comments"};
    std::vector<ReportCell> cells(headings.begin(), headings.end());
    file.WriteRow(cells);
}

void TwilightWriter::WriteWebHeadings(ReportFile& file) {
    const std::string deg = file.Marks().degree;
    const std::string monthName = GregorianMonths[static_cast<size_t>(month_)];
    // The first header row spans two rows for single columns. Its two colspan=3 groups are filled
    // by the second row's Astro, Sea and Civil columns.
    file.WriteLine(
        "<tr align=center><th rowspan=2><a title=\"Day Number and Weekday in " + HtmlEscape(monthName) + " " +
        HtmlEscape(yearLabel_) +
        "\">Date</a></th><th colspan=3>Start of Twilight</th><th rowspan=2>Sun<br>Rise</th>"
        "<th rowspan=2><a title=\"Direction (Azimuth) of Sunrise, measured clockwise from true North\">Rise<br>Az " +
        deg +
        "</a></th>"
        "<th rowspan=2><a title=\"Local Apparent Noon\">Mid<br>Day</a></th>"
        "<th rowspan=2><a title=\"Solar Longitude at Local Apparent Noon\">" +
        deg +
        "<br>Sun<br>Long</a></th>"
        "<th rowspan=2><a title=\"Equation of Time (Local Apparent minus Local Mean Time) at Local Apparent "
        "Noon\">EoT</a></th>"
        "<th rowspan=2><a title=\"Sunrise to Sunset\">Day<br>Span</a></th>"
        "<th rowspan=2><a title=\"Daytime Temporal Hour = Day Span / 12\">Day<br>Hour</a></th>"
        "<th rowspan=2><a title=\"Direction (Azimuth) of Sunset, measured clockwise from true North\">Set<br>Az " +
        deg +
        "</a></th><th rowspan=2>Sun<br>Set</th><th rowspan=2><a title=\"Lunar Phase at Sunset\">" + deg +
        "<br>Moon<br>Phase</a></th><th colspan=3>End of Twilight</th>"
        "<th rowspan=2><a title=\"Local Apparent Midnight\">Mid-<br>Night</a></th>"
        "<th rowspan=2><a title=\"Sunset to next Sunrise\">Night<br>Span</a></th>"
        "<th rowspan=2><a title=\"Nightime Temporal Hour = Night Span / 12\">Night<br>Hour</a></th>"
        "<th rowspan=2>Moon<br>Rise</th><th rowspan=2><a title=\"Lunar phase at Moon Rise\">" +
        deg +
        "<br>Rise<br>Phase</a></th><th rowspan=2>Moon<br>Set</th><th rowspan=2><a title=\"Lunar phase at Moon "
        "Set\">" +
        deg + "<br>Set<br>Phase</a></th></tr>");
    file.WriteLine(
        "<tr align=center><th><a title=\"Astronomical\">Astro</a></th><th><a title=\"Nautical\">Sea</a></th>"
        "<th>Civil</th><th>Civil</th><th><a title=\"Nautical\">Sea</a></th><th><a "
        "title=\"Astronomical\">Astro</a></th></tr>");
}

bool TwilightWriter::WriteNotes(ReportFile& file, bool yearPending) {
    const bool html = file.IsHtml();
    // HTML pages close the day table first. A text page that is still waiting for more months
    // returns at once and stays open.
    if (html) {
        file.WriteLine("</table>");
    } else if (yearPending) {
        return true;
    }
    const std::string q = file.Quote();
    const std::string deg = file.Marks().degree;
    const std::string br = html ? "<br>" : "";
    const std::string p1 = html ? "<p>" : "";
    const std::string p2 = html ? "</p>" : "";
    // The settings store may replace the definitions page; otherwise the built-in address is used.
    std::string reference = platform().GetSetting(kProductName, "Links", "TwilightDefinitions", kDefaultDefinitionsAddress);
    if (!html) file.WriteLine("");
    file.WriteLine(p1 + q + deg +
                   " Solar Longitude [Sun Long] and Equation of Time [EoT, in minutes] are as of Mid Day = Local "
                   "Apparent Noon." +
                   q + br);
    file.WriteLine(q + deg +
                   " Sunrise/Sunset Azimuth [Rise/Set Az] measured clockwise from true north with center of Sun at "
                   "horizon (east = 90" +
                   deg + ", west = 270" + deg + "). Moon Phase at Sunset" +
                   (neverSeen_ ? " (if 'never' then next Midnight)" : "") + "." + q + p2);
    if (!html) file.WriteLine("");
    file.WriteLine(p1 + q + "Note " + (html ? "<a href=\"" + HtmlEscape(reference) + "\" target=_blank>" : "") +
                   "Twilight Solar Depressions" + (html ? "</a>" : "") + ": Civil = 6" + deg +
                   " (see brightest stars, aviation end or start of night, then artificial lights for outdoor "
                   "activities)," +
                   q + br);
    file.WriteLine(q + "Nautical [Sea] = 12" + deg + " (horizon no longer visible at sea), Astronomical [Astro] = 18" +
                   deg + " (minimal atmospheric scatter of sunlight)." + q + p2);
    file.WriteReportFooter("");
    // The footer goes last, and the report is only as successful as the close.
    return file.Close();
}

// A number with one decimal and, when Plus, a leading "+".
std::string SignedFixed(double x, bool plus) {
    // Fixed supplies any minus sign, so only positive values ever need the added "+".
    std::string text = Fixed(x, 1);
    if (plus) text.insert(text.begin(), '+');
    return text;
}

// The "+" is added only in the -180 to 180 range, where it separates waxing phases from waning
// ones.
std::string TwilightWriter::PhaseText(double phase) const { return SignedFixed(phase, phase180_ && phase > 0); }

// Computes one day's values and notes and writes them as an HTML row or a text line, then carries
// the running values on to the next day.
void TwilightWriter::WriteDay(double d, const GregorianRecord& g) {
    ReportFile& file = *page_;
    const bool html = file.IsHtml();
    const std::string q = file.Quote();
    const std::string sep = file.Sep();
    const std::string deg = file.Marks().degree;

    const double sunrise = nextSunrise_;
    const double sunset = Sunset(d);
    const double noon = Midday(d);
    // The day of the Sun that belongs to the date; apparent noon and midnight are moments of it.
    const double apparentDate = ApparentDateOf(d);
    const double riseAz = SunriseAzimuth(d, true);
    const double setAz = SunriseSunsetAzimuth(d, true, false);
    const double noonUt = StandardToUniversal(noon);
    const double sunLong = SolarLongitude(noonUt, true, false);
    // The equation of time, in days, is converted to minutes and rounded to a tenth. For example,
    // 0.0115 day gives 16.56 minutes, which becomes 165.6, rounds to 166, and gives 16.6.
    const double eot = RoundHalfEven(EquationOfTime(noonUt) * 1440 * 10) / 10;
    const double followingSunrise = Sunrise(d + 1);
    const double daySpan = MomentDiff(sunset, sunrise);
    const double nightSpan = MomentDiff(followingSunrise, sunset);
    double phase = 0;
    // The Moon's phase is taken at sunset. When the Sun does not set, it is taken at the following
    // apparent midnight, and the page's notes are flagged to explain this.
    if (sunset != Never) {
        phase = lunar::Phase(StandardToUniversal(sunset), phase180_);
    } else {
        phase = lunar::Phase(ApparentToUniversal(apparentDate + 1), phase180_);
        neverSeen_ = true;
    }
    const double moonrise = lunar::MoonriseDST(d);
    const double moonset = lunar::MoonsetDST(d);
    // Moon clocks are in daylight time, so they are turned back to standard and then universal
    // time for the phase. A missing rise or set leaves the cell empty.
    auto moonPhaseText = [&](double clock) {
        return clock == Never ? std::string()
                              : PhaseText(lunar::Phase(StandardToUniversal(DaylightToStandard(clock)), phase180_));
    };

    // The day's notes.
    std::string dstNote;
    if (dstApplies_) {
        const bool north = CurrentLocation.North;
        // For the north, the start switch passes the north flag and the end switch the opposite
        // one. For the south the flags are reversed. If both switches fell on one day, the end
        // note would replace the start note.
        if (Floor(dstStart_) == d) dstNote = DSTSwitchText(dstStart_, north);
        if (Floor(dstEnd_) == d) dstNote = DSTSwitchText(dstEnd_, !north);
    }
    std::string oldNote;
    if (d == oldCrescentDay_) {
        const double arc = lunar::VisibleOldCrescent(d);
        // The lunar azimuth is taken at dawn with the Sun 4.5 degrees down, or at the start of the
        // day when there is no such dawn.
        double m = Dawn(d, 4.5);
        if (m == Never) m = d;
        oldNote = "Last old visible cresent " + AngleToDMString(arc) + " before sunrise, lunar azimuth " +
                  Fixed(lunar::Azimuth(StandardToDaylight(m)), 0) + deg;
        // The next search starts the day after, so the same sighting is never noted twice.
        oldCrescentDay_ = OldCrescentDayFrom(d + 1);
    }
    std::string riseEqNote;
    if (prevRiseAz_ != Never && riseAz != Never) {
        // A drop of the rise azimuth through 90 marks the northward equinox, for example from 90.4
        // to 89.8; a rise through 90 marks the southward one.
        if (prevRiseAz_ > 90 && riseAz <= 90) riseEqNote = "First sunrise after the Northward Equinox";
        if (prevRiseAz_ < 90 && riseAz >= 90) riseEqNote = "First sunrise after the Southward Equinox";
    }
    std::string solarNote;
    const char* solarColour = nullptr;
    if (Modulo(sunLong + 1, 90) <= 2 || Modulo(sunLong + 1, 280) <= 2) {
        // The longitude is rounded to tens to pick the event, for example 89.6 gives 90. The
        // event's moment is sought from two days back and noted only when it falls on this date in
        // local clock time.
        const int16_t k = ToInt16(Modulo(RoundHalfEven(sunLong / 10) * 10, 360));
        for (const auto& event : kSolarEventNames) {
            if (event.longitude != k) continue;
            const double t = StandardToDaylight(UniversalToStandard(SolarLongitudeAfter(d - 2, k)));
            if (Floor(t) == d) {
                solarNote = std::string(event.name) + " at " + TimeString(t, 2, false);
                solarColour = event.colour;
            }
        }
    }
    std::string setEqNote;
    if (prevSetAz_ != Never && setAz != Never) {
        // The sunset azimuth crossing 270 marks the equinoxes, the other way round from sunrise's
        // 90.
        if (prevSetAz_ < 270 && setAz >= 270) setEqNote = "First sunset after the Northward Equinox";
        if (prevSetAz_ > 270 && setAz <= 270) setEqNote = "First sunset after the Southward Equinox";
    }
    std::string newNote;
    if (d == newCrescentDay_) {
        const double arc = lunar::VisibleCrescent(d);
        // The lunar azimuth is taken at dusk with the Sun 4.5 degrees down, or at the next
        // midnight when there is no such dusk.
        double m = Dusk(d, 4.5);
        if (m == Never) m = d + 1;
        newNote = "First new visible cresent " + AngleToDMString(arc) + " after sunset, lunar azimuth " +
                  Fixed(lunar::Azimuth(StandardToDaylight(m)), 0) + deg;
        newCrescentDay_ = NewCrescentDayFrom(d + 1);
    }
    std::string phaseNote;
    // The test passes when the phase is within 15 degrees of a quarter. The target is that
    // quarter: 95 gives 90, and 350 gives 360 % 360 = 0. In the -180 to 180 range, -175 gives
    // -180, which is why "Full" accepts -180.
    if (Modulo(phase + 15, 90) <= 30) {
        const int32_t target = ToInt32(Floor((phase + 15) / 90) * 90) % 360;
        // The phase moment is sought from two days back and noted only when its local date is this
        // day.
        const double t = PhaseAfter(d - 2, target);
        const double tl = StandardToDaylight(UniversalToStandard(t));
        if (Floor(tl) == d) {
            const char* name = target == 0                     ? "New"
                               : target == 90                  ? "First Quarter (mid-wax)"
                               : target == 180 || target == -180 ? "Full"
                                                               : "Last Quarter (mid-wane)";
            phaseNote = std::string(name) + " Moon at " + TimeString(tl, 2, false) + ", Distance " +
                        NumberText(RoundHalfEven(lunar::Distance(t))) + " km";
        }
    }

    // The rows of a text year share one table, so their dates include the month.
    const std::string dateText = (textYear_ ? ThreeLetterMonth(g.Month) + " " : std::string()) +
                                 std::to_string(g.Day) + file.Marks().blank +
                                 WeekdayAbbrevs[static_cast<size_t>(g.Weekday)];
    const std::string sunLongText = Fixed(sunLong, 1);
    const std::string eotText = SignedFixed(eot, eot > 0);
    const std::string phaseText = PhaseText(phase);

    if (html) {
        if (!dstNote.empty()) {
            // The DST note takes a full-width row of its own before the day's row.
            file.WriteLine("<tr align=center><TD colspan=24><b>" + dstNote + "</b></td></tr>");
        }
        std::string line = "<tr align=center>";
        line += "<td align=left>" + dateText;
        line += "<td>" + ClockText(Dawn(d, 18));
        line += "<td>" + ClockText(Dawn(d, 12));
        line += "<td>" + ClockText(Dawn(d, 6));
        line += "<td>" + Tooltip(ClockText(sunrise), oldNote);
        line += "<td>" + Tooltip(AzimuthText(riseAz), riseEqNote);
        line += "<td>" + ClockText(noon);
        if (solarColour) {
            line += std::string("<td align=right><b><FONT COLOR=") + solarColour + "><a title=\"" + solarNote + "\">" + sunLongText + "</a></FONT></b>";
        } else {
            line += "<td align=right>" + sunLongText;
        }
        line += "<td align=right>" + eotText;
        line += "<td>" + SpanText(daySpan);
        line += "<td>" + HourText(daySpan);
        line += "<td>" + Tooltip(AzimuthText(setAz), setEqNote);
        line += "<td>" + Tooltip(ClockText(sunset), newNote);
        line += "<td align=right>" + Tooltip(phaseText, phaseNote);
        line += "<td>" + ClockText(Dusk(d, 6));
        line += "<td>" + ClockText(Dusk(d, 12));
        line += "<td>" + ClockText(Dusk(d, 18));
        line += "<td>" + ClockText(Midnight(d + 1));
        line += "<td>" + SpanText(nightSpan);
        line += "<td>" + HourText(nightSpan);
        line += "<td>" + SpanText(moonrise);
        line += "<td>" + moonPhaseText(moonrise);
        line += "<td>" + SpanText(moonset);
        line += "<td>" + moonPhaseText(moonset);
        file.WriteLine(line + "</tr>");
    } else {
        auto quoted = [&](const std::string& text) { return q + text + q; };
        // Text rows add the fixed day, the Julian day and the Sun's altitude at apparent noon and
        // midnight, columns the web page leaves out.
        const std::vector<std::string> cells = {
            quoted(dateText),
            NumberText(d),
            NumberText(FixedToJD(d)),
            quoted(ClockText(Dawn(d, 18))),
            quoted(ClockText(Dawn(d, 12))),
            quoted(ClockText(Dawn(d, 6))),
            quoted(ClockText(sunrise)),
            quoted(AzimuthText(riseAz)),
            quoted(ClockText(noon)),
            Fixed(SolarAltitude(apparentDate + 0.5), 1),
            sunLongText,
            eotText,
            quoted(SpanText(daySpan)),
            quoted(HourText(daySpan)),
            quoted(AzimuthText(setAz)),
            quoted(ClockText(sunset)),
            phaseText,
            quoted(ClockText(Dusk(d, 6))),
            quoted(ClockText(Dusk(d, 12))),
            quoted(ClockText(Dusk(d, 18))),
            quoted(ClockText(Midnight(d + 1))),
            Fixed(SolarAltitude(apparentDate + 1), 1),
            quoted(SpanText(nightSpan)),
            quoted(HourText(nightSpan)),
            quoted(SpanText(moonrise)),
            quoted(moonPhaseText(moonrise)),
            quoted(SpanText(moonset)),
            quoted(moonPhaseText(moonset)),
        };
        std::string comments;
        // The notes join the comments column in a fixed order; AppendField empties each one as it
        // goes.
        for (std::string* note : {&dstNote, &oldNote, &riseEqNote, &solarNote, &setEqNote, &newNote, &phaseNote}) {
            if (!note->empty()) AppendField(comments, *note, q, sep);
        }
        std::string line;
        for (const auto& cell : cells) line += cell + sep;
        file.WriteLine(line + comments);
    }

    // These are carried to the next day only after the row is written, because the equinox and
    // sunrise logic above needs the previous values.
    prevRiseAz_ = riseAz;
    prevSetAz_ = setAz;
    nextSunrise_ = followingSunrise;
}

}  // namespace

std::string TwilightYearLabel(int32_t year) {
    return std::to_string(std::abs(year)) + (year < 0 ? " BC" : "") + " (Gregorian)";
}

std::string TwilightYearText(int32_t year) { return std::to_string(std::abs(year)) + (year < 0 ? "_BC" : ""); }

void AppendField(std::string& line, std::string& field, const std::string& quote, const std::string& sep) {
    if (!line.empty()) line += sep;
    line += quote + field + quote;
    field.clear();
}

bool ReportTwilight(bool year, bool shortNames, bool phase180) {
    // A new writer for each call, so no running state passes between reports.
    TwilightWriter writer(year, shortNames, phase180);
    return writer.Run();
}

}  // namespace orv
