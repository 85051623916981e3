/*
 * Writes a Hebrew anniversary table (birthdays, yahrzeits or other anniversaries) for the date in
 * CurrentHebrewDay, as HTML or as a separated text file. ReportAnniv gathers the run's settings
 * into an AnnivRun, asks for the path and then the title, and picks an AnnivRule once. It writes
 * the head, then one row per year through WriteRow. Each row's day comes from AnniversaryDay under
 * that rule, with sunset bounds for the Hebrew day and, for yahrzeits, early Minhah and Plag in
 * place of a day count.
 */
#include "hebrew/anniversaries_report.h"

#include <optional>
#include <vector>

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
#include "hebrew/arithmetic.h"
#include "hebrew/names.h"
#include "hebrew/report_texts.h"
#include "platform/platform.h"

namespace orv {
namespace {

// The list's plural name, used in the default file name, the HTML head and the title prompt; any
// kind not named falls to "Anniversaries".
const char* ListName(AnnivKind kind) {
    switch (kind) {
        case AnnivKind::Birthday: return "Birthdays";
        case AnnivKind::Yahrzeit: return "Yahrzeits";
        case AnnivKind::Anniversary: break;
    }
    return "Anniversaries";
}

// "12,345": thousands grouped.
std::string Grouped(int64_t n) {
    // The magnitude as unsigned, so that the smallest int64_t has one too.
    const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    // Commas go in from the right every three digits while a digit stays before them: "1234567"
    // becomes "1234,567", then "1,234,567".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), 1, ',');
    return std::string(n < 0 ? "-" : "").append(digits);
}

}  // namespace

// Example: "dir/Yahrzeit_list-2.htm" gives "Yahrzeit list 2"; only the text after the last dot is
// dropped, so "a.b.htm" keeps "a.b".
std::string AnniversariesTitleFromPath(const std::string& path) {
    std::string name = FileNameOf(path);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    name = UnderscoreToSpace(name);
    ReplaceAll(name, "-", " ");
    return name;
}

namespace {

// One report's settings, filled by ReportAnniv and only read by WriteHead and WriteRow.
struct AnnivRun {
    AnnivKind kind;
    std::string listName;
    std::string title;
    std::string monthName;
    int32_t year0 = 0;
    int32_t month0 = 0;
    int16_t day0 = 0;
    double fixed0 = 0;
    // Set only when the present Hebrew year differs from year0; rows 1 onward then start at that
    // year.
    std::optional<int32_t> present;
    AnnivRule rule = AnnivRule::Ordinary;
    std::string timeKind;
};

void WriteHead(ReportFile& file, const AnnivRun& run) {
    const bool yahrzeit = run.kind == AnnivKind::Yahrzeit;
    // In HTML the title's month name (matched with a space on each side, first match only) and the
    // word "Yahrzeit" are italicised after escaping, so the added tags stay markup.
    if (file.IsHtml()) {
        file.WriteHtmlHeader(run.listName, run.title, true, 0, "");
        std::string shown = HtmlEscape(run.title);
        const std::string month = " " + run.monthName + " ";
        if (const size_t at = shown.find(month); at != std::string::npos)
            shown.replace(at, month.size(), "<i>" + month + "</i>");
        if (yahrzeit)
            if (const size_t at = shown.find("Yahrzeit"); at != std::string::npos)
                shown.replace(at, 8, "<i>Yahrzeit</i>");
        file.WriteLine("<h1>" + shown + "</h1>");
        file.WriteLine("<h3>" + MapLink(CurrentLocation, HtmlLocaleCaption(), true) + "</h3>");
        file.WriteLine("<p>(" + run.timeKind + ")</p>");
        file.WriteLine(kReportTableOpen);
        file.WriteLine(std::string("<thead><tr><th>Years</th><th>Hebrew Date</th><th>From Sunset</th>") +
                       (yahrzeit ? "<th>Early<br><i>Minhah</i></th><th><i>Plag</i></th>" : "") +
                       "<th>To Sunset</th>" + (yahrzeit ? "</tr>" : "<th>Days</th></tr>") + "</thead>");
        return;
    }
    // The text form writes the plain location description where HTML writes the caption, and adds
    // a blank line before the header row.
    file.WriteLine(file.Field(run.title));
    file.WriteLine("");
    file.WriteLine(file.Field(LocationDescription(CurrentLocation)));
    file.WriteLine(file.Field(MapLink(CurrentLocation, "", true)));
    file.WriteLine(file.Field("(" + run.timeKind + ")"));
    file.WriteLine("");
    std::vector<ReportCell> heads = {"Years", "Hebrew Date", "From Sunset"};
    if (yahrzeit) {
        heads.emplace_back("Early Minhah");
        heads.emplace_back("Plag");
    }
    heads.emplace_back("To Sunset");
    if (!yahrzeit) heads.emplace_back("Days");
    file.WriteRow(heads);
}

// A cell of a text file: the field, then the separator.
std::string TextCell(const ReportFile& file, const std::string& text) { return file.Field(text) + file.Sep(); }

// A sunset cell: the civil day's short text and the clock time; in a text file, for an
// anniversary after 30 December 1899, the platform's date and time when a date value can hold it.
std::string SunsetCell(const ReportFile& file, double anniversary, double day, double sunset) {
    const double clock = StandardToDaylight(sunset);
    if (!file.IsHtml() && sunset != Never && anniversary > GregorianToFixed(1899, 12, 30) &&
        clock < GregorianToFixed(10000, 1, 1)) {
        const GregorianRecord g = FixedToGregorian(clock, false);
        return TextCell(file, platform().RegionalDateText(g.Year, g.Month, g.Day) + " " + TimeString(clock, 0, false));
    }
    const std::string text = ShortGregorianText(day) + " at " + TimeString(clock, 2, false);
    return file.IsHtml() ? "<td NOWRAP>" + HtmlEscape(text) + "</td>" : TextCell(file, text);
}

// The text is escaped in HTML, unlike the Hebrew date cell, whose names may carry markup.
std::string PlainCell(const ReportFile& file, const std::string& text) {
    return file.IsHtml() ? "<td NOWRAP>" + HtmlEscape(text) + "</td>" : TextCell(file, text);
}

void WriteRow(ReportFile& file, const AnnivRun& run, int32_t i) {
    const bool web = file.IsHtml();
    int32_t h = run.year0 + i;
    // With a present year, row 1 is that year and row i is present + i - 1, while the Years column
    // still counts from year0.
    if (run.present && i >= 1) h = *run.present + i - 1;
    // Row 0 shows the original day itself rather than the rule's day, so a moved date never alters
    // the first row.
    const double d = i == 0 ? run.fixed0 : AnniversaryDay(run.rule, h, run.month0, run.day0);
    // A Hebrew day begins at the sunset of the previous civil day, so the row spans Sunset(d - 1)
    // to Sunset(d).
    const double s0 = Sunset(d - 1);
    const double s1 = Sunset(d);
    std::string line = web ? "<tr align=center><td align=right>" + std::to_string(h - run.year0) + "</td>"
                           : std::to_string(h - run.year0) + file.Sep();
    HebrewDayRecord rec;
    FixedToHebrewRecord(d, false, rec);
    const std::string hebrew = HebrewDateText(rec, true, web, true);
    // The record's names are the program's own; italics markup must stay markup.
    line += web ? "<td NOWRAP>" + hebrew + "</td>" : TextCell(file, hebrew);
    line += SunsetCell(file, d, d - 1, s0);
    if (run.kind == AnnivKind::Yahrzeit) {
        const double hour = DaytimeTemporalHour(d);
        const double noon = Midday(d);
        // Where the sun does not rise or set, both yahrzeit time cells read "never".
        if (hour == Never || noon == Never || s1 == Never) {
            line += PlainCell(file, "never") + PlainCell(file, "never");
        } else {
            // Early Minhah is half a daytime temporal hour after midday; Plag is one and a quarter
            // temporal hours before sunset.
            line += PlainCell(file, TimeString(StandardToDaylight(noon + hour / 2), 2, false));
            line += PlainCell(file, TimeString(StandardToDaylight(s1 - 1.25 * hour), 2, false));
        }
    }
    line += SunsetCell(file, d, d, s1);
    if (run.kind != AnnivKind::Yahrzeit) {
        const int64_t days = i == 0 ? 0 : ToInt64(d - run.fixed0);
        // Last column of a text row, so no separator follows.
        line += web ? "<td align=right>" + Grouped(days) + "</td>" : std::to_string(days);
    }
    if (web) line += "</tr>";
    file.WriteLine(line);
}

}  // namespace

AnnivRule AnniversaryRule(AnnivKind kind, int32_t year0, int32_t month0, int16_t day0) {
    // A date in Adar Sheini keeps to the year's last month: Adar in a common year, Adar Sheini in
    // a leap year.
    if (month0 == 13) return AnnivRule::LastMonth;
    // The other rules apply only to yahrzeits on day 30.
    if (kind != AnnivKind::Yahrzeit || day0 != 30) return AnnivRule::Ordinary;
    // Example: 30 Cheshvan when the following year's Cheshvan is not long gives the day before 1
    // Kislev, that is 29 Cheshvan.
    if (month0 == 8 && !LongCheshvan(year0 + 1)) return AnnivRule::DayBeforeKislev;
    if (month0 == 9 && ShortKislev(year0 + 1)) return AnnivRule::DayBeforeTevet;
    // Any day-30 yahrzeit in month 12 becomes day 30 of month 12 in a leap year, else day 30 of
    // month 11.
    if (month0 == 12) return AnnivRule::AdarIOrShevat;
    return AnnivRule::Ordinary;
}

double AnniversaryDay(AnnivRule rule, int32_t h, int32_t month0, int16_t day0) {
    switch (rule) {
        case AnnivRule::LastMonth: return HebrewToFixed(h, LastMonthOfHebrewYear(h), day0);
        case AnnivRule::DayBeforeKislev: return HebrewToFixed(h, 9, 1) - 1;
        case AnnivRule::DayBeforeTevet: return HebrewToFixed(h, 10, 1) - 1;
        case AnnivRule::AdarIOrShevat: return HebrewToFixed(h, isHebrewLeapYear19(h) ? 12 : 11, 30);
        case AnnivRule::Ordinary: break;
    }
    return HebrewToFixed(h, month0, 1) + day0 - 1;
}

std::string AnniversariesDefaultName(AnnivKind kind, int32_t year0, int32_t month0, int16_t day0) {
    return std::string(ListName(kind)) + " for " + std::to_string(day0) + " " +
           HebrewMonthNameOfYear(year0, month0) + " " + std::to_string(year0);
}

bool ReportAnniv(AnnivKind kind, bool fromPresentYear) {
    AnnivRun run;
    run.kind = kind;
    run.listName = ListName(kind);
    run.year0 = CurrentHebrewDay.Year;
    run.month0 = CurrentHebrewDay.Month;
    run.day0 = CurrentHebrewDay.Day;
    run.fixed0 = Floor(CurrentHebrewDay.Fixed);
    run.monthName = HebrewMonthNameOfYear(run.year0, run.month0);
    if (fromPresentYear) {
        HebrewDayRecord today;
        FixedToHebrewRecord(FixedToday(), false, today);
        // The present year is taken only from the Hebrew year of today's fixed day; when it equals
        // year0 rows run on from year0 as usual.
        if (today.Year != run.year0) run.present = today.Year;
    }
    const std::string path =
        SaveAsDialog("", "", AnniversariesDefaultName(kind, run.year0, run.month0, run.day0), true, "");
    if (path.empty()) return false;
    // The title is asked before the file is touched, so cancelling here leaves an older file of
    // that name as it was.
    const std::optional<std::string> title =
        platform().InputBox("Enter the Title for the " + run.listName + " list:", "Edit Title", AnniversariesTitleFromPath(path));
    // An empty title also ends the report before the file is created.
    if (!title || title->empty()) return false;
    run.title = *title;
    run.rule = AnniversaryRule(kind, run.year0, run.month0, run.day0);
    run.timeKind = CurrentLocation.UseLMT           ? "Local Mean Time"
                   : DaylightSavingApplies()        ? "Automatically adjusted for Daylight Saving Time when applicable"
                                                    : "Standard Time";
    ReportFile file(path);
    if (!file.Open()) return false;
    WriteHead(file, run);
    // Rows 0 through the limit inclusive: 26 for yahrzeits, 121 otherwise.
    const int32_t years = kind == AnnivKind::Yahrzeit ? 25 : 120;
    for (int32_t i = 0; i <= years; ++i) WriteRow(file, run, i);
    // Only the HTML form opened a table in WriteHead, so only it closes one.
    if (file.IsHtml()) file.WriteLine("</table>");
    return file.FinishReport(run.listName, true, "");
}

}  // namespace orv
