/*
 * Writes the Easter comparison: one row per year from the displayed Gregorian year, in one chosen
 * calendar. Once the file is open, a RestoreGuard borrows the Jerusalem location and turns
 * UniformEaster off, and the guard is run after the last row. For each year, the March equinox is
 * the Sun's longitude 0 after January 1 and the full moon is phase 180 after that; both are shown
 * in local time. Passover and the Gregorian, Orthodox and astronomical Easters follow, all
 * formatted by FixedToCalendarText with trim modes that drop the year and, for Easter, the weekday
 * too. The footnotes are written only when no year was cancelled.
 */
#include "almanac/easter_comparison.h"

#include <algorithm>
#include <vector>

#include "astro/new_moons.h"
#include "astro/solar.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/presets.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"
#include "hebrew/festivals.h"
#include "solar/gregorian_holidays.h"
#include "solar/julian.h"
#include "solar/orthodox.h"
#include "solar/solar_state.h"
#include "solar/symmetry_texts.h"

namespace orv {

namespace {

// The council's document on a common date for Easter (Aleppo, 1997).
constexpr const char* kCommonEasterDocument =
    "https://www.oikoumene.org/resources/documents/towards-a-common-date-for-easter";

// Used only to count how many years the first row lies before it.
constexpr int32_t kNicaea = 325;  // the year the Easter rule was set

// The name depends on JulianRevise and SymControls.Zur454 as they stand at the call. Any type
// other than Julian or Symmetry is named Gregorian.
std::string CalendarName(int32_t calendarType) {
    switch (calendarType) {
        case kEasterByJulian: return JulianRevise ? "Revised Julian" : "Julian";
        case kEasterBySymmetry: return SymControls.Zur454 ? "Symmetry454" : "Symmetry";
        default: return "Gregorian";
    }
}

}  // namespace

// The weekday is trimmed first, so in mode 3 the search for the last ", " runs on the shortened
// text. A text without ", " is left whole by both bits.
std::string FixedToCalendarText(double fixed, int32_t calendarType, int16_t trimMode) {
    std::string text;
    switch (calendarType) {
        case kEasterByJulian: text = FixedToJulianShortDate(fixed); break;
        case kEasterBySymmetry: text = FixedToSymShortDate(fixed); break;
        // Any unknown calendar type falls back to the Gregorian text.
        default: text = GregorianDateText(FixedToGregorian(fixed, false), 0); break;
    }
    if (trimMode & 1) {
        const size_t comma = text.find(", ");
        if (comma != std::string::npos) text.erase(0, comma + 2);
    }
    if (trimMode & 2) {
        const size_t comma = text.rfind(", ");
        if (comma != std::string::npos) text.erase(comma);
    }
    return text;
}

std::string EasterComparisonTitle(int32_t calendarType) {
    return "Easter Comparison by " + CalendarName(calendarType) + " Dates";
}

void ReportEasterComparison(int32_t calendarType) {
    // Rows never start at year 0 or before.
    const int32_t firstYear = std::max(1, CurrentGregorianDate.Year);
    const std::string name = CalendarName(calendarType);
    const std::string title = EasterComparisonTitle(calendarType);

    // An empty path means the dialog was cancelled. Nothing has been borrowed yet, so the function
    // can simply return.
    const std::string path = SaveAsDialog("", "", "Easter by " + name + " Dates start " + std::to_string(firstYear),
                                          true, "");
    if (path.empty()) return;
    ReportFile file(path);
    if (!file.Open()) return;

    // Only now, with the file in hand, are the locale and the Easter option borrowed: the
    // equinox and the full moon are told in Jerusalem, and the Gregorian column is the computus.
    RestoreGuard borrowed;
    Location savedLocation;
    // savedLocation keeps the location that was in force before the switch to Jerusalem. The
    // restoring lambda holds its own copy, because the capture is by value.
    PushLocation(savedLocation, Presets[kPresetJerusalem]);
    borrowed.Add([savedLocation] { SetLocation(savedLocation); });
    const bool savedUniform = UniformEaster;
    // With the option off, EasterSunday(y, false) gives the Gregorian computus. The Uniform column
    // is worked out separately from AstroPaschalMoon.
    UniformEaster = false;
    borrowed.Add([savedUniform] { UniformEaster = savedUniform; });

    const bool html = file.IsHtml();
    // The last year is inclusive: for example, 2024 as text runs to 2123, and as a web page to
    // 2048.
    const int32_t rows = html ? 25 : 100;
    const int32_t lastYear = firstYear + rows - 1;
    // For example, a first year of 300 gives "Since 25 years before…".
    const std::string warning =
        firstYear < kNicaea ? "Warning:  Since " + std::to_string(kNicaea - firstYear) +
                                  " years before Easter rule was set (First Council of Nicaea)."
                            : std::string();
    const std::string rowStart = html ? "<tr align=center>" : "";
    const std::string rowEnd = html ? "</tr>" : "";
    const std::string cellStart = html ? "<td>" : "";
    const std::string cellEnd = html ? "</td>" : "";
    const std::string sep = html ? "" : file.Sep();
    // Spreadsheets would read "Apr 12" as a date of their own year: the apostrophe keeps it text.
    const std::string textMark = html ? "" : "'";

    if (html) {
        file.WriteHtmlHeader(title, title, true, 1, "");
        if (!warning.empty()) file.WriteLine("<h3><FONT COLOR=RED>" + warning + "</FONT></h3>");
        if (calendarType == kEasterBySymmetry) file.WriteLine("<h2>" + HtmlEscape(SymWindowTitle()) + "</h2>");
        file.WriteLine(
            "<table border=1 cellpadding=4 cellspacing=0 "
            "style=\"border-style:solid;border-collapse:collapse;border-color:silver;\">");
        file.WriteLine(
            "<tr align=center><th>Year</th><th>Equinox *</th><th>Full Moon *</th><th>Passover #</th>"
            "<th>Gregorian</th><th>Orthodox</th><th>Uniform</th></tr>");
    } else {
        file.WriteLine(file.Field(title));
        file.WriteLine("");
        if (!warning.empty()) {
            file.WriteLine(file.Field(warning));
            file.WriteLine("");
        }
        if (calendarType == kEasterBySymmetry) {
            file.WriteLine(file.Field(SymWindowTitle()));
            file.WriteLine("");
        }
        std::string heads;
        for (const char* head : {"Year", "Equinox *", "Full Moon *", "Passover #", "Gregorian", "Orthodox", "Uniform"})
            heads += (heads.empty() ? "" : sep) + file.Field(head);
        file.WriteLine(heads);
    }

    // Progress is counted in years from firstYear.
    file.ProgressSetup(firstYear, lastYear, title);
    const auto cell = [&](const std::string& text) { return cellStart + file.Field(text) + cellEnd; };
    // Converts a universal moment to the borrowed local time. Mode 2 keeps the weekday and drops
    // the year, and the time of day is appended.
    const auto moment = [&](double ut) {
        const double local = UniversalToLocal(ut);
        return FixedToCalendarText(local, calendarType, 2) + " at " + TimeString(local, 2, false);
    };
    // Mode 3 leaves only the month and day. In text files, textMark is put in front of it.
    const auto easter = [&](double fixed) { return cell(textMark + FixedToCalendarText(fixed, calendarType, 3)); };
    bool cancelled = false;
    for (int32_t y = firstYear; y <= lastYear; ++y) {
        // Cancelling stops the rows. The guard still runs and the report is still finished, but
        // the footnotes are skipped.
        if (!file.ProgressStep(y - firstYear)) {
            cancelled = true;
            break;
        }
        // The first moment after January 1 of year y when the Sun's longitude reaches 0, which is
        // the March equinox. The full moon is the first phase of 180 degrees after it.
        const double equinox = SolarLongitudeAfter(GregorianToFixed(y, 1, 1), 0);
        const double fullMoon = PhaseAfter(equinox, 180);
        // Passover keeps its weekday (mode 2). The Uniform Easter is KDayAfter with weekday 0
        // after the astronomical paschal moon.
        file.WriteLine(rowStart + cellStart + std::to_string(y) + cellEnd + sep + cell(moment(equinox)) + sep +
                       cell(moment(fullMoon)) + sep + cell(FixedToCalendarText(Passover(y), calendarType, 2)) +
                       sep + easter(EasterSunday(y, false)) + sep + easter(OrthodoxEaster(y)) + sep +
                       easter(KDayAfter(0, AstroPaschalMoon(y))) + rowEnd);
    }
    // Placed after the loop, so the location and the option are given back whether the loop ends
    // or is cancelled, before any footnote is written.
    borrowed.Run();

    if (!cancelled) {
        const std::string equinoxNote =
            "* Equinox and Full Moon adjusted to Jerusalem Local Mean Time = Israel Standard Time + 21 minutes.";
        const std::string passoverNote = "# Passover Eve would be on the evening before the date listed for Passover.";
        const std::string uniform = "Uniform Easter = Sunday after Full Moon after Northward Equinox (";
        if (html) {
            file.WriteLine("</table>");
            file.WriteLine("<p>" + equinoxNote + "<br>");
            file.WriteLine(passoverNote + "</p>");
            file.WriteLine("<p>" + uniform + "<a href=\"" + kCommonEasterDocument +
                           "\" target=_blank>World Council of Churches</a>, 1997).</p>");
        } else {
            file.WriteLine("");
            file.WriteLine(file.Field(equinoxNote));
            file.WriteLine(file.Field(passoverNote));
            file.WriteLine("");
            file.WriteLine(file.Field(uniform + "World Council of Churches, 1997)."));
        }
    }
    // Called on both paths, cancelled or not.
    file.FinishReport(title, true, "");
}

}  // namespace orv
