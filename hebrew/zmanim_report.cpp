/*
 * Writes the zmanim report for the displayed Hebrew month or year as one text table or as web
 * pages. ZmanimWriter::Run first picks the files in ChooseFiles, then walks every fixed day,
 * keeping the records of the day before and of the day so that each row carries the candle
 * lighting of the evening that begins it. NewMonth starts a month's table, and for a web year a
 * new page and an index cell; SpecialRows, SeasonRow and DayRow then add that day's rows.
 * FinishPageNotes and ClosePage end each page, and the pages and index of a web year belong to one
 * ReportSet.
 */
#include "hebrew/zmanim_report.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "astro/seasons.h"
#include "astro/solar.h"
#include "astro/sun_events.h"
#include "foundation/checked.h"
#include "foundation/distance.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"
#include "hebrew/arithmetic.h"
#include "hebrew/candles.h"
#include "hebrew/moladot_report.h"
#include "hebrew/names.h"
#include "hebrew/postpone_reason.h"
#include "hebrew/report_texts.h"
#include "hebrew/torah_portion.h"
#include "hebrew/year_character.h"
#include "hebrew/zmanim.h"
#include "platform/platform.h"

namespace orv {
namespace {

constexpr const char* kReportTitle = "Jewish Ritual Times (Zmanim)";
constexpr const char* kIndexTableOpen =
    "<table border=6 cellpadding=12 cellspacing=16 "
    "style=\"border-style:solid;border-collapse:collapse;border-color:silver;\"><tr>";
constexpr const char* kMonthTableOpen =
    "<table border=1 cellpadding=3 cellspacing=0 "
    "style=\"border-style:solid;border-collapse:collapse;border-color:silver;\">";

// The time of a standard-time moment on the locale's clock, "never" for Never.
std::string ClockText(double moment) { return TimeString(StandardToDaylight(moment), 2, false); }

// Only spaces are trimmed; an empty or all-space text gives an empty text.
std::string Trim(const std::string& text) {
    const size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// Italics around the parts of a molad announcement a web page shows slanted: the first "Molad",
// the first "Tishrei", each weekday ("Yom" and its name) and the announced Rosh Chodesh.
std::string ItalicMoladNote(std::string note) {
    note = ItalicizeFirst(note, "Molad");
    note = ItalicizeFirst(note, "Tishrei");
    // Each " Yom" and the word after it are wrapped; the search for the end starts past "Yom " so
    // the weekday name is included.
    for (size_t at = note.find(" Yom"); at != std::string::npos; at = note.find(" Yom", at)) {
        const size_t start = at + 1;
        size_t end = note.find(' ', start + 4);
        if (end == std::string::npos) end = note.size();
        note = note.substr(0, start) + "<i>" + note.substr(start, end - start) + "</i>" + note.substr(end);
        // The inserted "<i>" and "</i>" add seven characters, so End + 7 is where the text that
        // followed the wrapped name now starts.
        at = end + 7;
    }
    const size_t rosh = note.find(" Rosh");
    if (rosh != std::string::npos) {
        // The announced Rosh Chodesh runs from "Rosh" up to the following " will"; without " will"
        // nothing is wrapped.
        const size_t will = note.find(" will", rosh + 1);
        if (will != std::string::npos) {
            const size_t start = rosh + 1;
            note = note.substr(0, start) + "<i>" + note.substr(start, will - start) + "</i>" + note.substr(will);
        }
    }
    return note;
}

// Holds the state of one report run: the chosen files, the page in progress and the texts of the
// current month. Run must call ChooseFiles before opening any file, and NewMonth must run before
// the first row of each month.
class ZmanimWriter {
public:
    ZmanimWriter(bool fullYear, bool shortNames) : fullYear_(fullYear), shortNames_(shortNames) {}
    bool Run();

private:
    bool ChooseFiles();
    std::string FileMonth(int32_t month) const;
    std::string PagePath(int32_t month) const;
    bool NewMonth(double d, const HebrewDayRecord& rec);
    void WriteTextHead();
    void WriteWebHead();
    void SpecialRows(double d, const HebrewDayRecord& rec);
    void SpecialRow(const std::string& text);
    void SeasonRow(double d, const HebrewDayRecord& rec);
    void DayRow(double d, const HebrewDayRecord& rec, const std::string& candles);
    void FinishPageNotes(bool moreMonths);
    bool ClosePage();
    // In a web year the index owns progress and the final report; otherwise the single page does.
    ReportFile& Owner() { return index_ ? *index_ : *page_; }
    // Italic tags only for web output; a text report gets plain text.
    std::string I() const { return web_ ? "<i>" : ""; }
    std::string I_() const { return web_ ? "</i>" : ""; }

    bool fullYear_;
    bool shortNames_;
    int32_t year_ = 0;
    int32_t month_ = 0;
    std::string title_;
    // The path chosen in the save dialog; Ext_ is its lower-case extension, reused for the month
    // pages.
    std::string chosen_;
    std::string ext_;
    bool web_ = false;
    // WebYear_ is a full year written as an index and month pages; TextYear_ is a full year
    // written into one text file.
    bool webYear_ = false;
    bool textYear_ = false;
    std::string lmtLine_;
    std::string indexPath_;
    // The web pages of a year replace the old ones only together; the set outlives its files.
    std::unique_ptr<ReportSet> set_;
    std::unique_ptr<ReportFile> index_;
    std::unique_ptr<ReportFile> page_;

    // Zero until the first month starts, which is how NewMonth recognises it.
    int32_t currentMonth_ = 0;
    std::string monthName_;
    std::string pageTitle_;
    std::string plainTitle_;
    std::string gregorianYears_;
    std::string timeCaption_;
    bool omerColumn_ = false;
    // Set once daylight saving applies; DstStart_ and DstEnd_ are the switch moments of the
    // Gregorian year in which the month begins.
    bool dstKept_ = false;
    double dstStart_ = Never;
    double dstEnd_ = Never;
    // Sunset of the day before the row being written; SeasonRow reads it before DayRow moves it on
    // to the row's own sunset.
    double prevSunset_ = Never;
    // Web only: the month's Shabbat portions, gathered for the note under the table.
    std::string shabbatNote_;
    // The molad announcement of the month, written and cleared by FinishPageNotes.
    std::string moladNote_;
    std::string events_;
    std::string portion_;
};

bool ZmanimWriter::Run() {
    year_ = CurrentHebrewDay.Year;
    month_ = CurrentHebrewDay.Month;
    double first = 0;
    double last = 0;
    if (fullYear_) {
        // A full year runs from 1 Tishrei (month 7) to the day before the next 1 Tishrei.
        first = HebrewToFixed(year_, 7, 1);
        last = HebrewToFixed(year_ + 1, 7, 1) - 1;
    } else {
        first = HebrewToFixed(year_, month_, 1);
        last = HebrewToFixed(year_, month_, LastDayOfHebrewMonth(year_, month_));
    }
    title_ = CurrentLocation.ShortName + " Zmanim " + std::to_string(year_);
    if (!fullYear_) title_ += " " + HebrewMonthNameOfYear(year_, month_);
    // A cancelled dialog ends the run before any file is made.
    if (!ChooseFiles()) return false;
    lmtLine_ = ZmanimLocalMeanTimeLine(web_);

    if (webYear_) {
        set_ = std::make_unique<ReportSet>(indexPath_ + " and its " + std::to_string(LastMonthOfHebrewYear(year_)) +
                                           " month pages");
        index_ = std::make_unique<ReportFile>(indexPath_, *set_);
        if (!index_->Open()) return false;
        const std::string y = std::to_string(year_);
        index_->WriteHtmlHeader("Zmanim Index", "Zmanim Index for Hebrew Year " + y, true, 0, "");
        index_->WriteLine("<h1><i>Zmanim</i> Index for Hebrew Year " + y + "</h1>");
        index_->WriteLine("<h3>" + PostponeReason(year_, " ", true, true) + "</h3>");
        index_->WriteLine("<h3>" + HebrewYearType(year_, true, " ", "<i>", "</i>") + "</h3>");
        index_->WriteLine("<h3>" + MapLink(CurrentLocation, HtmlLocaleCaption(), true) +
                          "</h3>");
        index_->WriteLine("<p>" + lmtLine_ + "</p>");
        index_->WriteLine("<p>(To view the <i>zmanim</i> for any month, click on the month name.)</p>");
        index_->WriteLine(kIndexTableOpen);
    } else {
        std::string path = chosen_;
        CleanFileName(path);
        page_ = std::make_unique<ReportFile>(path);
        if (!page_->Open()) return false;
    }
    // Progress is counted in days from the first day and is shown only for a full year.
    if (fullYear_) Owner().ProgressSetup(ToInt32(first), ToInt32(last), title_);

    HebrewDayRecord eve;
    HebrewDayRecord day;
    std::string rule;
    for (double d = first; d <= last; d += 1) {
        if (fullYear_ && !Owner().ProgressStep(ToInt32(d - first))) {
            // No page of a web year takes its place: the old pages and index stay as they were.
            if (webYear_) page_.reset();
            Owner().FinishReport(kReportTitle, false, "");
            return false;
        }
        // The first pass seeds Eve with the day before the range and Day with the first day, and
        // takes the sunset before it.
        if (d == first) {
            prevSunset_ = Sunset(d - 1);
            FixedToHebrewRecord(d - 1, true, eve);
            FixedToHebrewRecord(d, true, day);
        }
        // The candles of the evening that begins D come from the records of D - 1 and D; then the
        // records shift, so Eve holds D and Day holds D + 1, and Rec below is D's own record.
        const std::string candles = CandleLightingText(eve, day, prevSunset_, Dusk8Deg30(d - 1), rule, web_);
        eve = day;
        FixedToHebrewRecord(d + 1, true, day);
        const HebrewDayRecord& rec = eve;
        // A change of month starts a new table or page; a failure there aborts the whole run.
        if (rec.Month != currentMonth_ && !NewMonth(d, rec)) return false;
        SpecialRows(d, rec);
        SeasonRow(d, rec);
        DayRow(d, rec, candles);
    }

    // The last month's notes are written here; a web year then closes its last page and the index
    // table.
    FinishPageNotes(false);
    if (webYear_) {
        if (!ClosePage()) return false;
        index_->WriteLine("</tr></table>");
        return index_->FinishReport(kReportTitle, true, "");
    }
    return page_->FinishReport(kReportTitle, true, "");
}

bool ZmanimWriter::ChooseFiles() {
    if (shortNames_) {
        // Short names propose index.htm as a web page, and the month pages get bare month names
        // beside it.
        chosen_ = SaveAsDialog("", "Web Page (*.htm)|*.htm", "index.htm", true, MoladTimeFormatString());
    } else {
        chosen_ = SaveAsDialog("", "", title_, true, MoladTimeFormatString());
    }
    if (chosen_.empty()) return false;
    ext_ = LowerExtension(chosen_);
    // Web output is decided by the kind of the chosen file, so the same run can yield text or
    // HTML.
    web_ = ReportKindOf(chosen_) == ReportKind::WebPage;
    webYear_ = fullYear_ && web_;
    textYear_ = fullYear_ && !web_;
    if (!webYear_) return true;

    const std::string folder = FolderOf(chosen_);
    // Long names place an index named "zmanim_<year>_index.htm" in the chosen folder.
    indexPath_ = folder + (shortNames_ ? std::string("index.htm") : "zmanim_" + std::to_string(year_) + "_index.htm");
    // The set replaces pages of the same names: ask once for all of them.
    bool anyExists = FileExists(indexPath_);
    // The check stops at the first existing index or month page.
    for (int32_t m = 1; m <= LastMonthOfHebrewYear(year_) && !anyExists; ++m) anyExists = FileExists(PagePath(m));
    if (!anyExists) return true;
    MessageRequest ask;
    ask.title = kReportTitle;
    ask.text = "Pages of this report already exist in the folder\n" + folder + "\n\nReplace them with the new pages?";
    ask.icon = MsgIcon::Question;
    ask.buttons = MsgButtons::YesNo;
    ask.defaultButton = MsgAnswer::No;
    // Only a Yes answer lets the run go on; No ends it with nothing written.
    return platform().MessageBox(ask) == MsgAnswer::Yes;
}

std::string ZmanimWriter::FileMonth(int32_t month) const {
    const std::string name = HebrewMonthNameOfYear(year_, month);
    // Months 12 and 13 of a leap year become "Adar 1" and "Adar 2" (12 - 11 and 13 - 11); a month
    // plainly named "Adar" keeps that name.
    if ((month == 12 || month == 13) && name != "Adar") return "Adar " + std::to_string(month - 11);
    return name;
}

std::string ZmanimWriter::PagePath(int32_t month) const {
    std::string path;
    if (shortNames_) {
        std::string name = FileMonth(month);
        // Short names lower-case the ASCII letters, e.g. "Nisan" gives "nisan." plus the
        // extension.
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        path = FolderOf(chosen_) + name + "." + ext_;
    } else {
        const size_t dot = chosen_.find_last_of('.');
        // The stem of the chosen path gets "_" and the month, e.g. "Zmanim.htm" gives
        // "Zmanim_Nisan.htm"; without a dot the whole path is used as the stem.
        path = chosen_.substr(0, dot) + "_" + FileMonth(month) + "." + ext_;
    }
    CleanFileName(path);
    return path;
}

bool ZmanimWriter::NewMonth(double d, const HebrewDayRecord& rec) {
    const bool firstMonth = currentMonth_ == 0;
    currentMonth_ = rec.Month;
    monthName_ = HebrewMonthNameOfYear(rec.Year, rec.Month);
    const int32_t g1 = FixedToGregorianYear(d);
    // D is the month's first day here, so D plus the month length minus one is its last day, and
    // the span shows both Gregorian years only when they differ.
    const int32_t g2 = FixedToGregorianYear(d + LastDayOfHebrewMonth(rec.Year, rec.Month) - 1);
    gregorianYears_ = "(" + std::to_string(g1) + (g1 != g2 ? "-" + std::to_string(g2) : "") + ")";

    std::string base = title_;
    // A user-defined locale's name ("User 3") gives way to the report's name.
    if (base.rfind("User", 0) == 0) base = base.size() > 7 ? base.substr(7) : "";
    plainTitle_ = fullYear_ ? base + " " + monthName_ : base;
    pageTitle_ = HtmlEscape(base);
    if (fullYear_) pageTitle_ += " <i>" + monthName_ + "</i>";
    pageTitle_ = ItalicizeFirst(pageTitle_, "Zmanim");

    std::string kind = "Standard Time";
    if (CurrentLocation.UseLMT) {
        kind = "Local Mean Time";
    } else if (DaylightSavingApplies()) {
        dstKept_ = true;
        dstStart_ = DSTStart(g1);
        dstEnd_ = DSTEnd(g1);
        const bool inDst = CurrentLocation.North ? dstStart_ <= d && d < dstEnd_ : d < dstStart_ || d >= dstEnd_;
        if (inDst) kind = "Daylight Saving";
    }
    const std::string caption = LocationDescription(CurrentLocation) + " (" + kind + ")";
    timeCaption_ = web_ ? WebCaption(caption) : caption;

    // A web year closes the previous month's page; a text file, being one file, only writes the
    // previous month's notes, and not before the first month.
    if (page_ && webYear_) {
        FinishPageNotes(true);
        if (!ClosePage()) return false;
    } else if (page_ && !firstMonth) {
        FinishPageNotes(true);
    }
    shabbatNote_.clear();

    if (webYear_) {
        const std::string path = PagePath(rec.Month);
        // Month 1 (Nisan) starts a second row of the index table.
        if (rec.Month == 1) {
            index_->WriteLine("</tr></table><p></p>");
            index_->WriteLine(kIndexTableOpen);
        }
        index_->WriteLine("<td><b><a href=\"" + HtmlEscape(FileNameOf(path)) + "\"><i>" + FileMonth(rec.Month) +
                          "</i></a></b></td>");
        page_ = std::make_unique<ReportFile>(path, *set_);
        if (!page_->Open()) return false;
    }
    // A full text year always has the Omer column; otherwise only the first three months do, and
    // only after year 2448.
    omerColumn_ = textYear_ || (rec.Year > 2448 && rec.Month < 4);
    if (web_) {
        WriteWebHead();
    } else {
        // The text head is written once per file, before the first month's table.
        if (firstMonth) WriteTextHead();
        page_->WriteLine("");
        page_->WriteLine(page_->Field(plainTitle_));
        page_->WriteLine("");
        std::vector<ReportCell> names = {"Candles", "Sunset", monthName_, "Yom"};
        if (omerColumn_) names.emplace_back("Omer");
        for (const char* n : {"Events", "Torah Portion", "Early Shma", "Sunrise", "Day Hour", "Finish Shma",
                              "Finish Tefilah", "Gregorian", "Mid Day", "Early Minhah", "Plag", "3 Stars", "Midnight"})
            names.emplace_back(n);
        page_->WriteRow(names);
    }
    return true;
}

void ZmanimWriter::WriteTextHead() {
    ReportFile& f = *page_;
    f.WriteLine("Zmanim for Hebrew Year " + std::to_string(year_));
    f.WriteLine(f.Field(HebrewYearType(year_, true, " ", "", "")));
    f.WriteLine(f.Field(timeCaption_));
    f.WriteLine(f.Field(MapLink(CurrentLocation, "", true)));
    f.WriteLine(f.Field(lmtLine_));
    f.WriteLine(f.Field("Light Shabbat or Yom Tov candles " + std::to_string(GetCandlesBeforeSunset()) +
                        " minutes before sunset"));
}

void ZmanimWriter::WriteWebHead() {
    ReportFile& f = *page_;
    f.WriteHtmlHeader("Zmanim", plainTitle_, true, 0, "");
    std::string line = "<p><b><FONT SIZE=\"+2\">";
    if (webYear_) {
        line += "<a href=\"" + HtmlEscape(FileNameOf(indexPath_)) + "\" Title=\"Click to Return to Index\">" +
                pageTitle_ + "</a>";
    } else {
        line += pageTitle_;
    }
    f.WriteLine(line + "</FONT><br>");
    f.WriteLine(MapLink(CurrentLocation, timeCaption_, true) + "</b><br>" + lmtLine_ + "</p>");
    f.WriteLine(kMonthTableOpen);
    const std::string n = std::to_string(GetCandlesBeforeSunset());
    std::string heading = monthName_;
    const size_t blank = heading.find(' ');
    // The first space of the month name becomes a line break in the heading.
    if (blank != std::string::npos) heading.replace(blank, 1, "<br>");
    f.WriteLine(
        "<tr><th><a title=\"" + n + " minutes before sunset\">Candles<br><font size=-2>sunset-" + n +
        "m</font></a></th><th>Sun<br>Set</th><TH colspan=2><i>" + heading +
        "</i><br><small>date <a title=\"Hebrew weekday: 1=Yom Rishon (Sunday) ... 7=Yom Shabbat "
        "(Saturday)\"><i>yom</i></a></small></th>" +
        (omerColumn_ ? "<th><i>Omer</i></th>" : "") +
        "<th>Events and<br><i>Torah</i> Portions</th><th><a title=\"Enough dawn light to tell blue from green or "
        "recognize an aquaintance. Earliest time to put on talit, tzitzit, tefilin.\">Early<br><i>Shma</i></a></th>"
        "<th>Sun<br>Rise</th><th><a title=\"Daytime Temporal Hour (Sha'ah Zmanit) = (Sunset &ndash; Sunrise) / "
        "12\">Day<br>Hour</a></th><th>Finish<br><i>Shma</i></th><th>Gregorian<br>" +
        gregorianYears_ +
        "</th><th><a title=\"Local Apparent Noon\">Mid<br>Day</a></th><th><a title=\"Earliest time for afternoon "
        "prayer\">Early<br><i>Min</i></a></th><th><a title=\"Earliest evening prayer (best to wait until "
        "sunset)\"><i>Plag</i></a></th><th><a title=\"Tzait HaKochavim: 3 dim stars for end of sabbath or high "
        "holy day, otherwise 3 bright stars\">3<br>Stars</a></th></tr>");
}

void ZmanimWriter::SpecialRow(const std::string& text) {
    if (web_) {
        page_->WriteLine("<tr align=center><TD colspan=15><b>" + text + "</b></td></tr>");
    } else {
        page_->WriteLine(page_->Field(text));
    }
}

void ZmanimWriter::SpecialRows(double d, const HebrewDayRecord& rec) {
    // Elul (month 6) shows only the Selichot row, on weekday 1 between the 21st and the 26th, and
    // never any DST rows.
    if (rec.Month == 6) {
        if (rec.Weekday == 1 && rec.Day > 20 && rec.Day < 27)
            SpecialRow("Beginning of " + I() + "Selichot" + I_() + " (middle of night = " + ClockText(Midnight(d)) +
                       "h)");
        return;
    }
    if (!dstKept_) return;
    const bool north = CurrentLocation.North;
    // The day whose floor matches a switch moment gets its row; the start goes to daylight time in
    // the north and to standard time in the south.
    if (Floor(dstStart_) == d) SpecialRow(HebrewDSTSwitchText(dstStart_, north, web_));
    if (Floor(dstEnd_) == d) SpecialRow(HebrewDSTSwitchText(dstEnd_, !north, web_));
}

void ZmanimWriter::SeasonRow(double d, const HebrewDayRecord& rec) {
    double a = prevSunset_;
    double b = Sunset(d);
    // Where either sunset is Never, the search window becomes midnight to midnight when the Sun is
    // up at the start of the day, else midday to midday.
    if (a == Never || b == Never) {
        if (SolarAltitude(ApparentDateOf(d)) > 0) {  // the Sun up at the midnight that begins the day
            a = Midnight(d);
            b = Midnight(d + 1);
        } else {
            a = Midday(d);
            b = Midday(d + 1);
        }
    }
    const double mid = (a + b) / 2;
    const double l = SolarLongitude(StandardToUniversal(mid), true, false);
    int16_t target = 0;
    double s = 0;
    bool was = false;
    // On 1 Tishrei with the longitude already past 180°, the equinox is reported as past, searched
    // from 30 days before the midpoint.
    if (rec.Day == 1 && rec.Month == 7 && l > 180) {
        target = 180;
        s = UniversalToStandard(SolarLongitudeAfter(mid - 30, 180));
        was = true;
    } else if (Modulo(l + 1, 90) <= 2) {
        target = ToInt16(Modulo(RoundHalfEven(l / 10) * 10, 360));
        s = UniversalToStandard(SolarLongitudeAfter(mid - 2, target));
        if (s < a || s > b) return;
    } else {
        return;
    }
    for (const SolarEventName& season : kSolarEventNames) {
        if (season.longitude != target) continue;
        std::string text = web_ ? std::string("<FONT COLOR=") + season.colour + ">" : std::string();
        // The date is shown on the locale's clock, so it can differ from the standard-time day.
        text += std::string("Astronomical ") + season.name + " (ecliptic solar longitude " + std::to_string(target) +
                (web_ ? "&deg;" : "\u00B0") + ") " + (was ? "was " : "") + "on " +
                GregorianDateText(FixedToGregorian(StandardToDaylight(s), false), 0) + " at " + ClockText(s);
        if (web_) text += "</FONT>";
        SpecialRow(text);
    }
}

void ZmanimWriter::DayRow(double d, const HebrewDayRecord& rec, const std::string& candles) {
    // The events, the portion and the notes of the day.
    events_ = DayTitle(rec, true);
    portion_.clear();
    // On Shabbat a web page moves the portion into the month's note and leaves the row's cell
    // empty.
    if (rec.Weekday == 7) {
        portion_ = TorahPortion(rec, false);
        if (web_ && !portion_.empty()) {
            if (shabbatNote_.empty()) {
                shabbatNote_ = "<i>Shabbat Torah</i> portions for <i>" + monthName_ + "</i>: ";
            } else {
                shabbatNote_ += ", ";
            }
            shabbatNote_ += OrdinalNumber(rec.Day) + " = <i>" + HtmlEscape(portion_) + "</i>";
            portion_.clear();
        }
    } else {
        // A weekday without a title takes its intermediate-day text; Monday and Thursday portions
        // go into the events cell on the web and into their own column in text.
        if (events_.empty()) events_ = rec.CholHamoed;
        if (events_.empty() && (rec.Weekday == 2 || rec.Weekday == 5)) {
            if (web_) {
                events_ = TorahPortion(rec, false);
            } else {
                portion_ = TorahPortion(rec, false);
            }
        }
    }
    if (web_ && !events_.empty()) events_ = ItalicExceptDayNumber(HtmlEscape(events_));
    // Trim drops the leading space when there were no events before Rosh Chodesh.
    if (rec.RoshChodeshDay != 0) events_ = Trim(events_ + " " + I() + "Rosh Chodesh" + I_());
    if (!rec.MoladText.empty()) {
        const std::string sect = web_ ? "&sect;" : "\u00A7";
        // Only the part after '=' is kept; Elul keeps its own lead-in up to and including '='
        // (none if there is no '='), and other months use "Molad on" with a section sign that also
        // marks the row.
        const size_t eq = rec.MoladText.find('=');
        const std::string after = eq == std::string::npos ? rec.MoladText : rec.MoladText.substr(eq + 1);
        const std::string before = rec.Month == 6 ? rec.MoladText.substr(0, eq == std::string::npos ? 0 : eq + 1)
                                                  : sect + " Molad on";
        moladNote_ = before + after + ", " + rec.MevarchimText;
        if (web_) moladNote_ = ItalicMoladNote(moladNote_);
        if (rec.Month != 6) events_ += " " + sect;
    }

    const double sunrise = Sunrise(d);
    const double sunset = Sunset(d);
    const double dayHour = DaytimeTemporalHour(d);
    const bool noHour = dayHour == Never;
    const double midday = Midday(d);
    // The previous day's sunset is shown beside the candles, then PrevSunset_ moves on for the
    // next row.
    const std::string sunsetBefore = ClockText(prevSunset_);
    prevSunset_ = sunset;
    // Shabbat and festivals end at the 8°30' dusk; other days use the 4°40' three-stars dusk.
    const double stars = rec.Weekday == 7 || !rec.YomTov.empty() ? Dusk8Deg30(d) : Dusk4Deg40(d);
    std::string omer;
    // Only the first word of the Omer text fills the column.
    if (omerColumn_ && !rec.OmerText.empty()) omer = rec.OmerText.substr(0, rec.OmerText.find(' '));
    const GregorianRecord g = FixedToGregorian(d, false);  // no day is marked as a holiday
    std::string gregorian;
    // A text report uses the regional date format within this range; otherwise the date is the
    // month and weekday cut to three letters.
    if (!web_ && d > VBDateOffset + 60 && g.Year <= 9999) {
        gregorian = platform().RegionalDateText(g.Year, g.Month, g.Day);
    } else {
        gregorian = GregorianMonths[static_cast<size_t>(g.Month)].substr(0, 3) + " " + std::to_string(g.Day) + " " +
                    g.WeekdayName.substr(0, 3);
    }
    const std::string early = ClockText(JewishRecognition(d));
    const std::string rise = ClockText(sunrise);
    const std::string hour = TemporalHourString(dayHour);
    const std::string shma = noHour ? "never" : ClockText(sunrise + (sunset - sunrise) / 4);
    const std::string tefilah = noHour ? "never" : ClockText(sunrise + (sunset - sunrise) / 3);
    const std::string mid = ClockText(midday);
    const std::string minhah = noHour ? "never" : ClockText(midday + dayHour / 2);
    const std::string plag = noHour ? "never" : ClockText(sunset - 1.25 * dayHour);
    const std::string starsText = ClockText(stars);

    if (web_) {
        // Empty values become a non-breaking space so the cell keeps its borders.
        auto cell = [](const std::string& v) { return "<td>" + (v.empty() ? std::string("&nbsp;") : v) + "</td>"; };
        std::string line = "<tr align=center>";
        line += cell(candles) + cell(sunsetBefore) + "<td>" + std::to_string(rec.Day) + "</td>" + "<td>" +
                std::to_string(rec.Weekday);
        if (omerColumn_) line += cell(omer);
        line += "<td nowrap align=left>" + (events_.empty() ? std::string("&nbsp;") : events_) + "</td>";
        line += cell(early) + cell(rise) + cell(hour) + cell(shma);
        line += "<td nowrap align=left>" + gregorian + "</td>";
        line += cell(mid) + cell(minhah) + cell(plag) + cell(starsText);
        page_->WriteLine(line + "</tr>");
        return;
    }
    // Empty text values are written as empty number cells.
    auto field = [](const std::string& v) { return v.empty() ? ReportCell::Number("") : ReportCell(v); };
    std::vector<ReportCell> cells = {field(candles), sunsetBefore, ReportCell::Number(std::to_string(rec.Day)),
                                     ReportCell::Number(std::to_string(rec.Weekday))};
    if (omerColumn_) cells.push_back(field(omer));
    for (const std::string* v : {&events_, &portion_}) cells.push_back(field(*v));
    // The text table also has Finish Tefilah and the next midnight, which the web table omits.
    for (const std::string& v : {early, rise, hour, shma, tefilah, gregorian, mid, minhah, plag, starsText,
                                 ClockText(Midnight(d + 1))})
        cells.emplace_back(v);
    page_->WriteRow(cells);
}

void ZmanimWriter::FinishPageNotes(bool moreMonths) {
    ReportFile& f = *page_;
    const std::string i = I();
    const std::string i_ = I_();
    if (web_) {
        f.WriteLine("</table>");
        f.WriteLine("<p><small>" + shabbatNote_ + "</small></p>");
    }
    if (!moladNote_.empty()) {
        const std::string rule = "[ " + i + "Molad" + i_ +
                                 " calculated in the manner specified by Maimonides, counting time from mean sunset (6 "
                                 "hours before mean midnight). ]";
        if (web_) {
            f.WriteLine("<p><small><b>" + moladNote_ + "</b><br>");
            f.WriteLine(rule + "</small></p>");
        } else {
            f.WriteLine("");
            f.WriteLine(f.Field(moladNote_));
            f.WriteLine(f.Field(rule));
        }
        moladNote_.clear();
    }
    // A text report writes the formula legend only once, after its last month; every web page ends
    // with it.
    if (!web_ && moreMonths) return;
    if (web_) {
        f.WriteLine(
            "<p><FONT SIZE=\"-1\">Early <i>Shma</i> = 10.2&deg;, Day Hour (<i>Sha'ah Zmanit</i>) = (Sunset &ndash; "
            "Sunrise) / 12 [Vilna <i>Gaon</i>], Finish <i>Shma</i> = Sunrise + 3 Day Hours, Early <i>Minhah</i><br> = "
            "Mid Day + 1/2 Day Hour, <i>Plag</i> = Sunset &ndash; 5/4 Day Hour, 3 Stars = 4&deg;40' [Vilna "
            "<i>Gaon</i>] but end <i>Shabbat</i>/<i>Yom Tov</i> = 8&deg;30' [YM Tucazinsky]</FONT></p>");
    } else {
        f.WriteLine("");
        f.WriteLine(f.Field(
            "Early Shma = 10.2\u00B0, Day Hour (Sha'ah Zmanit) = (Sunset - Sunrise) / 12 [Vilna Gaon], Finish Shma = "
            "Sunrise + 3 Day Hours, Finish Tefilah = Sunrise + 4 Day Hours"));
        f.WriteLine(f.Field(
            "Early Minhah = Mid Day + 1/2 Day Hour, Plag = Sunset - 5/4 Day Hour, 3 Stars = 4\u00B040' [Vilna Gaon] but "
            "end Shabbat/Yom Tov = 8\u00B030' [YM Tucazinsky]"));
    }
}

bool ZmanimWriter::ClosePage() {
    page_->WriteReportFooter("");
    if (!page_->Close()) return false;
    page_.reset();
    return true;
}

}  // namespace

std::string HebrewDSTSwitchText(double moment, bool toDaylight, bool web) {
    HebrewDayRecord r;
    // The record is built without events, since only its date text is needed.
    FixedToHebrewRecord(moment, false, r);
    return std::string("Switch to ") + (toDaylight ? "Daylight Saving" : "Standard") + " Time on " +
           HebrewDateText(r, true, web, true) + " = " + FixedToGregorianString(moment) + " at " +
           TimeString(moment, 2, false);
}

std::string ZmanimLocalMeanTimeLine(bool web) {
    // The offset is the longitude as a fraction of a day, e.g. 90° is a quarter day, subtracted
    // for west and added for east.
    std::string line = std::string("Local Mean Time = ") + (DeltaTDisabled ? "TT" : "UT");
    const double longitude = CurrentLocation.Longitude;
    if (longitude != 0) {
        line += CurrentLocation.West ? (web ? " &ndash; " : " \u2013 ") : " + ";
        line += TimeString(std::abs(longitude) / 360, 1, false);
    }
    const Location& jerusalem = Presets[13];
    // The direction to Jerusalem (Presets[13]) is added only when the locale is more than 1 km
    // from it.
    if (DistanceKm(CurrentLocation, jerusalem) > 1) {
        line += ", Spherical Direction to Jerusalem = " +
                BearingString(RoundPlaces(Direction(CurrentLocation, jerusalem), 1), web ? "&deg;" : "\u00B0");
    }
    return line;
}

bool ReportZmanim(bool fullYear, bool useShortNames) {
    ZmanimWriter writer(fullYear, useShortNames);
    return writer.Run();
}

}  // namespace orv
