/*
 * Writes the moladot report as either a web page or a comma-separated file through one
 * MoladotWriter. Its Markup holds tags or empty texts, so the same row code serves both kinds of
 * file. ReportMoladot asks for a path, opens the ReportFile and calls Write, which writes the
 * heading and notes, then one row per month from Tishrei to Elul, then a footer on the traditional
 * molad's drift. Rows must be written in year order. The first row finds the actual new moon near
 * its molad, and each later row uses the one the previous row stored. Only the first row's Shabbat
 * and portion are bracketed.
 */
#include "hebrew/moladot_report.h"

#include <cmath>
#include <cstdint>

#include "astro/crescent.h"
#include "astro/moon_coordinates.h"
#include "astro/new_moons.h"
#include "astro/sun_events.h"
#include "foundation/distance.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"
#include "hebrew/arithmetic.h"
#include "hebrew/hebrew_state.h"
#include "hebrew/molad.h"
#include "hebrew/names.h"
#include "hebrew/postpone_reason.h"
#include "hebrew/report_texts.h"
#include "hebrew/torah_portion.h"
#include "hebrew/year_character.h"
#include "platform/platform.h"

namespace orv {
namespace {

// The article the daylight-saving note cites; the settings store may name another (application
// "Orvendal", section "Links", key "MoladDaylightSaving").
constexpr const char* kDefaultMoladArticle = "https://en.wikipedia.org/wiki/Molad";

// The markup of one kind of file: a web page's tags, or empty texts (the degree sign aside).
struct Markup {
    // Web texts in the order MarkupOf lists them: plain and centred open a cell, cellEnd closes
    // it, the b, i and small pairs open and close styles, rowStart and rowEnd bracket a row, empty
    // fills a blank cell and deg is the degree sign.
    std::string plain, centred, cellEnd, b, b_, i, i_, small, small_, rowStart, rowEnd, empty, deg;
};

Markup MarkupOf(bool web) {
    if (web)
        return {"<td NOWRAP>", "<td align=center NOWRAP>", "</td>", "<b>", "</b>", "<i>", "</i>", "<small>", "</small>",
                "<tr>", "</tr>", "&nbsp;", "&deg;"};
    // Outside the web page every text is empty except deg, so the same concatenations leave bare
    // field text joined by the separator.
    Markup m;
    m.deg = "\u00B0";
    return m;
}

// Removes every "Yom " from a weekday name, so "Yom Rishon" becomes "Rishon", for the web page's
// molad cell.
std::string WithoutYom(const std::string& weekday) {
    std::string text = weekday;
    ReplaceAll(text, "Yom ", "");
    return text;
}

// Keeps one report's state across rows: the first row's brackets in open_ and close_, and the next
// actual new moon in nextNewMoon_. Write therefore calls WriteRow once per month, in year order.
class MoladotWriter {
public:
    // web_ is declared before m_, so it is set when MarkupOf reads it; reordering those fields
    // would build the markup from an unset flag.
    MoladotWriter(bool progressive, ReportFile& file, int32_t year)
        : progressive_(progressive), file_(file), y_(year), web_(file.IsHtml()), m_(MarkupOf(web_)),
          q_(file.Quote()), s_(file.Sep()) {}
    void Write();

private:
    // A text cell's content: quoted (and its quotes doubled) in a comma-separated file, escaped
    // on a web page only when it is plain text.
    std::string Text(const std::string& text) const { return web_ ? text : file_.Field(text); }
    std::string ZoneText() const;
    void WriteHead();
    void WriteRow(int32_t m, int32_t next);
    std::string CrescentCells(double local, double hebrewDay, double arc) const;
    void WriteFooter();

    bool progressive_;
    ReportFile& file_;
    int32_t y_;
    bool web_;
    Markup m_;
    std::string q_, s_;
    // These bracket only the first row's Shabbat date and portion; WriteRow clears them after that
    // row.
    std::string open_ = "(", close_ = ")";
    // The universal moment of the next row's new moon, stored by each WriteRow. It stays 0 until
    // the first row, which searches from its molad instead of reading it.
    double nextNewMoon_ = 0;
};

// Builds the zone caption: "UT", then for a non-zero zone a sign and the hours as TimeString style
// 2 text, then the clock kind. Local mean time wins over daylight saving, which wins over standard
// time.
std::string MoladotWriter::ZoneText() const {
    const double zone = CurrentLocation.Zone;
    std::string text = m_.small + "UT";
    if (zone != 0) text += (zone > 0 ? "+" : "-") + TimeString(std::abs(zone) / 24, 2, false);
    text += " ";
    if (CurrentLocation.UseLMT)
        text += "local mean";
    else if (DaylightSavingApplies())
        text += "DST adjust";
    else
        text += "standard time";
    return text + m_.small_;
}

// Starting at m = 6 makes the first row Tishrei, blessed in the Elul before it. next wraps from
// the year's last month to Nisan, and the loop ends after Elul's row. In a leap year the rows run
// 7..13 and then 1..6.
void MoladotWriter::Write() {
    WriteHead();
    const int32_t last = LastMonthOfHebrewYear(y_);
    int32_t m = 6;
    for (;;) {
        const int32_t next = m + 1 > last ? 1 : m + 1;
        WriteRow(m, next);
        m = next;
        if (next == 6) break;
    }
    WriteFooter();
}

// On the web page this writes a styled heading, the notes and a ten-column table header, then
// returns. Otherwise it writes the same notes as single quoted fields and a sixteen-column header,
// which adds Month# and separate Azimuth and Arc columns for each crescent.
void MoladotWriter::WriteHead() {
    const std::string kind = progressive_ ? "Progressive" : "Traditional";
    const std::string region = CurrentLocation.OutsideIsrael ? "Diaspora" : "Israel";
    const std::string title = kind + " Moladot for Hebrew Year " + std::to_string(y_);
    const std::string caption = LocationDescription(CurrentLocation);
    const std::string zone = ZoneText();
    const std::string& i = m_.i;
    const std::string& i_ = m_.i_;

    const std::string moladNote = i + "Molad" + i_ +
                                  " time is counted from mean sunset, as specified by " + i + "Rambam" + i_ +
                                  ", not midnight. Don't convert this to ''civil'' time, any time zone adjustments "
                                  "are pointless,";
    // The link is read from the settings store with the built-in article as fallback, and it is
    // escaped only for the web page.
    const std::string article =
        platform().GetSetting(kProductName, "Links", "MoladDaylightSaving", kDefaultMoladArticle);
    const std::string link = web_ ? "&lt;<A HREF=\"" + HtmlEscape(article) + "\" target=_blank>" + HtmlEscape(article) +
                                        "</A>&gt;"
                                  : "<" + article + ">";
    const std::string dstNote = "and it never makes sense to add an hour to the announced " + i + "molad" + i_ +
                                " time for ''Daylight Saving'' (see " + link + ").";
    const std::string oldNote =
        "''Last Old Crescent'' = calculated last visibility of old lunar crescent before sunrise if local conditions "
        "permit, with direction measured clockwise from true north (east = 90" + m_.deg + ").";
    const std::string newNote =
        "''First New Crescent'' = calculated first visibility of new lunar crescent after sunset if local conditions "
        "permit, with direction measured clockwise from true north (west = 270" + m_.deg + ").";

    if (web_) {
        file_.WriteHtmlHeader(title, title, true, 0, "");
        const std::string webKind = progressive_ ? "<i>Progressive</i>" : kind;
        // The substring from " for" reuses the title's tail, "for Hebrew Year" and the year, after
        // the styled kind.
        file_.WriteLine("<h2>" + webKind + " <i>Moladot</i>" + title.substr(title.find(" for")) + "</h2>");
        file_.WriteLine("<p>" + m_.small + PostponeReason(y_, " ", true, true) + "<br>");
        file_.WriteLine(HebrewYearType(y_, true, " ", "<i>", "</i>") + " &mdash; " +
                        MapLink(CurrentLocation, HtmlLocaleCaption(), true) + m_.small_ + "</p>");
        file_.WriteLine("<p>" + m_.small + moladNote + "<br>");
        file_.WriteLine(dstNote + "<br>");
        file_.WriteLine(oldNote + "<br>" + newNote + m_.small_ + "</p>");
        file_.WriteLine(kReportTableOpen);
        file_.WriteLine(
            "<tr align=left><th><small><i>Shabbat<br>Mivarchim</i></small></th><th><small>" + region +
            " <i>Parshah</i>,<br>Special <i>Maftir</i></small></th><th NOWRAP><I>Molad Yom</I><br>and "
            "Time</th><th>New<br>Month</th><th><i>Rosh Chodesh</i><br>on <i>Yom</i></th><th NOWRAP>Last "
            "Old<br>Crescent</th><th NOWRAP>Actual New Moon<br>" +
            zone + "</th><th NOWRAP>First New<br>Crescent</th><th NOWRAP>Actual Full Moon<br>" + zone +
            "</th><th NOWRAP>Duration<br>" + m_.small + "&gt;29 days" + m_.small_ + "</th></tr>");
        return;
    }
    file_.WriteLine(file_.Field(title));
    file_.WriteLine("");
    file_.WriteLine(file_.Field(PostponeReason(y_, " ", false, true)));
    file_.WriteLine(file_.Field(HebrewYearType(y_, true, " ", "", "")));
    file_.WriteLine("");
    file_.WriteLine(file_.Field(caption));
    file_.WriteLine(file_.Field(MapLink(CurrentLocation, "", true)));
    file_.WriteLine("");
    file_.WriteLine(file_.Field(moladNote));
    file_.WriteLine(file_.Field(dstNote));
    file_.WriteLine(file_.Field(oldNote));
    file_.WriteLine(file_.Field(newNote));
    file_.WriteLine("");
    file_.WriteRow({"Month#", "Shabbat Mivarchim", "Torah Parshah (" + region + "), Special Maftir",
                    kind + " Molad Date" + (progressive_ ? " (Traditional Calendar)" : ""), "Molad Time", "Month",
                    "Rosh Chodesh on Yom", "Last Old Crescent", "Azimuth", "Arc", "Actual New Moon " + zone,
                    "First New Crescent", "Azimuth", "Arc", "Actual Full Moon " + zone, "Duration >29d"});
}

// Each cell here is led by the separator. On the web page the date and azimuth share one cell and
// the arc is left out. Otherwise they fill three fields. A Never crescent gives "never" and two
// empty fields, so the columns stay aligned.
std::string MoladotWriter::CrescentCells(double local, double hebrewDay, double arc) const {
    if (local == Never) return s_ + m_.plain + Text("never") + s_ + s_ + m_.cellEnd;
    HebrewDayRecord r;
    FixedToHebrewRecord(hebrewDay, false, r);
    const std::string date = HebrewDateText(r, false, web_, false);
    const std::string azimuth = FixedText(lunar::Azimuth(local), 0) + m_.deg;
    std::string cells = s_ + m_.plain + m_.small;
    cells += web_ ? date + ", " + azimuth : file_.Field(date) + s_ + file_.Field(azimuth);
    cells += m_.small_ + m_.cellEnd;
    if (!web_) cells += m_.plain + s_ + file_.Field(AngleToDMString(arc)) + m_.cellEnd;
    return cells;
}

void MoladotWriter::WriteRow(int32_t m, int32_t next) {
    // The first row's blessing month, Elul, belongs to the Hebrew year before y_.
    const int32_t yearOfM = m == 6 ? y_ - 1 : y_;
    const int16_t lastDay = LastDayOfHebrewMonth(yearOfM, m);
    // This is the fixed day of the 30th of m, whether m has one or not. For a 29-day month it is
    // the day after the last day, that is, the 1st of next.
    const double day30 = HebrewToFixed(yearOfM, m, lastDay) + 30 - lastDay;

    // The Shabbat that blesses the month, and its portion.
    const double shabbat = KDayBefore(6, day30);
    HebrewDayRecord sr;
    FixedToHebrewRecord(shabbat, true, sr);
    const std::string shabbatDate = HebrewDateText(sr, false, web_, false);
    std::string portion = TorahPortion(sr, true);
    if (web_) portion = HtmlEscape(portion);
    const std::string br = web_ ? "<br>" : " ";
    // next's blessing Shabbat precedes day30 of m. For Tevet that puts it in Kislev, so Day - 24
    // counts Chanukah days from 25 Kislev = 1; for example, 27 Kislev gives 3.
    if (sr.IsChanukah) portion += "," + br + "Chanukah " + std::to_string(sr.Day - 24);
    if (!sr.SpecialShabbat.empty()) portion += "," + br + (web_ ? HtmlEscape(sr.SpecialShabbat) : sr.SpecialShabbat);

    // The molad.
    const int32_t lunation = ElapsedMonths19(y_, next);
    const double molad = progressive_ ? ProgressiveMolad(lunation) : TraditionalMolad(lunation);
    HebrewDayRecord mr;
    // The molad is evening-based, so its whole part is the fixed day of its Hebrew day.
    FixedToHebrewRecord(Floor(molad), false, mr);
    // The traditional molad's time comes from its whole parts, so it never rounds to 1080 parts.
    const std::string moladTime = progressive_ ? TimeString(molad, MoladTimeFormat, true)
                                               : TimeString(static_cast<double>(TraditionalMoladParts(lunation).parts) /
                                                                25920.0,
                                                            MoladTimeFormat, true);

    // The sky.
    const double newMoon = next == 7 ? NewMoonAfter(molad - 10) : nextNewMoon_;
    // Ten days after this new moon is still before the next one. The result feeds both the
    // Duration column and the following row.
    nextNewMoon_ = NewMoonAfter(newMoon + 10);
    const double local = StandardToDaylight(UniversalToStandard(newMoon));
    // A crescent seen on the new moon's own date belongs to this lunation.
    const double newMoonDay = UniversalToStandard(newMoon);
    const double oldCrescent = StandardToDaylight(lunar::LastOldCrescentBeforeNewMoon(newMoonDay));
    const double newCrescent = StandardToDaylight(lunar::FirstCrescentAfterNewMoon(newMoonDay));
    const double full = StandardToDaylight(UniversalToStandard(PhaseAfter(newMoon, 180)));

    std::string line = m_.rowStart;
    // The Month# column appears only in the comma-separated file.
    if (!web_) line += std::to_string(lunation + 1) + s_;
    line += m_.plain + m_.small + Text(open_ + shabbatDate + close_) + m_.small_ + m_.cellEnd + s_;
    if (portion.empty()) {
        line += m_.plain + m_.empty + m_.cellEnd + s_;
    } else {
        line += m_.plain + m_.small + Text(open_ + m_.i + portion + m_.i_ + close_) + m_.small_ + m_.cellEnd + s_;
    }
    // After the first row, the Shabbat and portion cells carry no brackets.
    open_.clear();
    close_.clear();
    if (web_) {
        // On the web page the weekday and the molad time share one cell, which the time's cellEnd
        // closes.
        line += m_.plain + m_.i + WithoutYom(mr.WeekdayName) + m_.i_ + " ";
    } else {
        line += m_.plain + Text(HebrewDateText(mr, true, false, false)) + m_.cellEnd + s_;
    }
    line += Text(moladTime) + m_.cellEnd + s_;
    line += m_.plain + Text(m_.i + HebrewMonthNameOfYear(y_, next) + m_.i_) + m_.cellEnd + s_;
    // substr(4) drops the first four characters of the weekday name.
    std::string roshChodesh = HebrewWeekdayName(day30).substr(4);
    // Rosh Chodesh spans two days when m has a 30th day: its 30th and the 1st of next. For
    // Tishrei, both days of Rosh Hashanah are shown.
    if (lastDay == 30 || next == 7) roshChodesh += "-" + HebrewWeekdayName(day30 + 1).substr(4);
    line += m_.plain + Text(m_.i + roshChodesh + m_.i_) + m_.cellEnd;
    // The arc is computed only for a crescent that is seen. DaylightToStandard undoes the daylight
    // shift, because the visibility functions take standard time.
    line += CrescentCells(oldCrescent, oldCrescent,
                          oldCrescent == Never ? 0 : lunar::VisibleOldCrescent(DaylightToStandard(oldCrescent)));
    line += s_ + m_.plain + m_.small + Text(TimeString(local, 2, false) + " " +
                                             GregorianDateText(FixedToGregorian(local, false), 0)) +
            m_.small_ + m_.cellEnd;
    // The new crescent's date is shown as the Hebrew day one day after its moment.
    line += CrescentCells(newCrescent, newCrescent + 1,
                          newCrescent == Never ? 0 : lunar::VisibleCrescent(DaylightToStandard(newCrescent)));
    line += s_ + m_.plain + m_.small +
            Text(TimeString(full, 2, false) + " " + GregorianDateText(FixedToGregorian(full, false), 0)) + m_.small_ +
            m_.cellEnd;
    // Duration is the gap between this new moon and the next, for example 29 days plus
    // TimeString's hours and minutes.
    line += s_ + m_.centred + TimeString(nextNewMoon_ - newMoon, 2, false) + m_.cellEnd;
    file_.WriteLine(line + m_.rowEnd);
}

// drift is the traditional molad minus the progressive one at Tishrei of y_, in days. angle adds a
// fixed base to that drift turned into degrees at 360 per day and rounded half-even to whole arc
// minutes. For example, a drift of 0.01 day adds 216 arc minutes, 3.6 degrees.
void MoladotWriter::WriteFooter() {
    const int32_t l7 = ElapsedMonths19(y_, 7);
    const double drift = TraditionalMolad(l7) - ProgressiveMolad(l7);
    const double angle = DayFractionToDegrees(0.011111111111111113) + RoundHalfEven(drift * 360 * 60) / 60;
    const double msm = LunationToMSM(l7);
    // Positive when the mean synodic month is shorter than the traditional interval; the sign
    // picks "shorter" or "longer" below.
    const double secs = (kMoladInterval - msm) * 86400;
    const std::string& i = m_.i;
    const std::string& i_ = m_.i_;
    const std::string& b = m_.b;
    const std::string& b_ = m_.b_;
    const std::string molad = i + "molad" + i_;

    // 793 parts are 44 1/18 minutes at 18 parts a minute. 29 days 13753 parts are 29 × 25920 +
    // 13753 = 765433 parts, out of 25920 a day.
    int32_t n1 = 1, d1 = 18, n2 = 765433, d2 = 25920;
    const std::string line1 = "In the era of the Maccabees, the traditional " + molad +
                              " interval (29 days 12 hours 793 parts = 29 days 12 hours 44+" +
                              FractionString(n1, d1, false, web_, true) +
                              " minutes = " + FractionString(n2, d2, false, web_, true) + " days";
    const std::string line2 =
        "= " +
        std::string(web_ ? "29.530594<span style=\"text-decoration: overline\">135802469</span>..."
                         : "about 29.5305941358") +
        " days) equaled the mean lunar cycle duration (synodic month), and the traditional " + molad +
        " corresponded to the mean new moon";
    const std::string line3 =
        "(lunar conjunction) at " + b +
        MapLink(Presets[14], "midway between the Nile River and the end of the Euphrates River", web_) + b_ + " (4" +
        m_.deg + " east of Jerusalem = Jerusalem local mean time +16m).";
    const std::string line4 =
        "Tidal transfer of angular momentum from Earth to Moon causes the mean synodic month to get progressively "
        "shorter (in terms of mean solar days),";
    const std::string line5 = "so since the Hasmonean dynasty the accumulating " + molad +
                              " interval excess causes its reference meridian to drift eastward at an accelerating "
                              "rate.";
    const double absSecs = std::abs(secs);
    // Differences of 0.1 second or less print as "<0.1", escaped on the web page.
    const std::string difference = absSecs > 0.1 ? "about " + NumberText(RoundPlaces(absSecs, 2))
                                                  : (web_ ? "&lt;0.1" : "<0.1");
    const std::string line6 = "As of" + i + " Tishrei " + i_ + std::to_string(y_) + " the mean synodic month " +
                              (web_ ? " &asymp; " : " = about ") + NumberText(RoundPlaces(msm, 10)) +
                              " mean solar days or " + difference + " seconds " +
                              (msm < kMoladInterval ? "short" : "long") + "er than the traditional " + molad +
                              " interval,";
    int16_t dd = 0, mm = 0;
    double ss = 0;
    std::string place = b + DegreesToDMS(angle, dd, mm, ss) + " east of Jerusalem" + b_;
    if (web_) {
        // The meridian the traditional molad now keeps: Jerusalem's latitude, that far east.
        Location meridian = Presets[13];
        meridian.FullName = "Traditional molad meridian";
        meridian.Longitude = Presets[13].Longitude + angle;
        meridian.East = meridian.Longitude >= 0;
        meridian.West = !meridian.East;
        place = MapLink(meridian, place, true);
    }
    const std::string line7 = "and the traditional " + molad + " = mean lunar conjunction at " + place +
                              " = Jerusalem local mean time +" + b + TimeString(angle / 360, 1, false) + b_ + ".";

    if (web_) {
        file_.WriteLine("</table>");
        file_.WriteLine("<p>" + m_.small + line1 + "<br>");
        for (const std::string* line : {&line2, &line3, &line4, &line5, &line6}) file_.WriteLine(*line + "<br>");
        file_.WriteLine(line7 + m_.small_ + "</p>");
        return;
    }
    file_.WriteLine("");
    const std::string* lines[] = {&line1, &line2, &line3, &line4, &line5, &line6, &line7};
    // A blank line follows the third and the fifth note line, grouping the notes as on the web
    // page.
    for (size_t k = 0; k < 7; ++k) {
        file_.WriteLine(file_.Field(*lines[k]));
        if (k == 2 || k == 4) file_.WriteLine("");
    }
}

}  // namespace

std::string MoladTimeFormatString() {
    return std::string("Molad Times in ") +
           (MoladTimeFormat == 7 ? kMoladHoursPartsCaption : kMoladHoursMinutesPartsCaption);
}

// Returns false when the dialog returns an empty path or the file fails to open. Otherwise it
// returns FinishReport's result under the same title the heading uses.
bool ReportMoladot(bool progressive) {
    const int32_t y = CurrentHebrewDay.Year;
    const std::string kind = progressive ? "Progressive" : "Traditional";
    const std::string region = CurrentLocation.OutsideIsrael ? "Diaspora" : "Israel";
    const std::string defaultName =
        kind + " Moladot " + region + " " + std::to_string(y) + " " + CurrentLocation.ShortName;
    const std::string path = SaveAsDialog("", "", defaultName, true, MoladTimeFormatString());
    if (path.empty()) return false;
    ReportFile file(path);
    if (!file.Open()) return false;
    MoladotWriter(progressive, file, y).Write();
    return file.FinishReport(kind + " Moladot for Hebrew Year " + std::to_string(y), true, "hebrew/molad.htm");
}

}  // namespace orv
