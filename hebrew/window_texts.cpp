/*
 * Builds the texts of the Hebrew window for the displayed day and the day after it: a line placing
 * the year in the 19-year cycle, the Torah-portion and eve events posted through AddDayEvent, the
 * captions of the Hebrew report items and the eleven zmanim panels. Times are computed in standard
 * time and shown on the locale's clock through StandardToDaylight.
 */
#include "hebrew/window_texts.h"

#include "astro/sun_events.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"
#include "hebrew/candles.h"
#include "hebrew/festivals.h"
#include "hebrew/names.h"
#include "hebrew/torah_portion.h"
#include "hebrew/year_character.h"
#include "hebrew/zmanim.h"

namespace orv {

namespace {

// Hours and minutes on the locale's clock; "never" for Never.
std::string Clock(double standardMoment) { return TimeString(StandardToDaylight(standardMoment), 2, false); }

// Each text goes through AddDayEvent with its own fresh accumulator, so a posted text is never
// appended to an earlier one.
void PostAlone(const HebrewDayRecord& day, const std::string& text) {
    std::string fresh;
    AddDayEvent(day, fresh, text);
}

}  // namespace

// Day of year plus days remaining always equals the year length, e.g. 221 + 162 = 383; the month
// figure is ElapsedMonths19 for this year and month, plus one.
std::string HebrewCycleLine(const HebrewDayRecord& day) {
    const int16_t length = DaysInHebrewYear(day.Year);
    return HebrewYearCharacter(day.Year) + " " + (isHebrewLeapYear19(day.Year) ? "" : "non-") + "leap year " +
           std::to_string(static_cast<int32_t>(AMod(day.Year, 19))) + "/19, day " + std::to_string(day.DayOfYear) +
           "+" + std::to_string(length - day.DayOfYear) + "=" + std::to_string(length) + ", month " +
           std::to_string(ElapsedMonths19(day.Year, day.Month) + 1);
}

std::string TorahPortionEvent(const std::string& portion) {
    if (portion.empty()) return "";
    // A hyphen marks a joined pair, which takes the plural wording.
    return "Torah portion" + std::string(portion.find('-') == std::string::npos ? " is " : "s are ") + portion;
}

void PostHebrewWindowEvents(const HebrewDayRecord& today, const HebrewDayRecord& tomorrow) {
    // Weekdays 2, 5 and 7 are Monday, Thursday and Shabbat; with Flag false a festival or fast day
    // gives an empty portion and so an empty event text.
    if (today.Weekday == 2 || today.Weekday == 5 || today.Weekday == 7)
        PostAlone(today, TorahPortionEvent(TorahPortion(today, false)));
    if (!tomorrow.YomTov.empty()) PostAlone(today, "Erev " + tomorrow.YomTov);
    // A fast whose text equals tomorrow's festival text would repeat the festival eve just posted,
    // so it is skipped.
    if (!tomorrow.Fasts.empty() && tomorrow.Fasts != tomorrow.YomTov) PostAlone(today, "Erev " + tomorrow.Fasts);
    // The eve of a minor festival is posted only when today is not itself a festival.
    if (!tomorrow.MinorFestivals.empty() && today.YomTov.empty()) PostAlone(today, "Erev " + tomorrow.MinorFestivals);
}

std::vector<std::pair<std::string, std::string>> HebrewReportCaptions(const HebrewDayRecord& day) {
    const std::string year = std::to_string(day.Year);
    const std::string yearFor = " for Year " + year;
    // Called only for its effect on the month table; the returned month count is dropped.
    LastMonthOfHebrewYear(day.Year);  // the month table names this year's Adar
    const std::string monthFor = " for &Month of " + HebrewMonthNames[static_cast<size_t>(day.Month)] + ", " + year;
    const std::string dateFor = " for " + HebrewShortDateText(day, true);
    return {{"ReportZmanimMonth", "Zmanim" + monthFor},    {"ReportZmanimYear", "&Zmanim" + yearFor},
            {"ReportTekufot", "&Tekufot" + yearFor},       {"ReportHebrewAnniv", "&Anniversaries" + dateFor},
            {"ReportHebrewBirthdays", "&Birthdays" + dateFor}, {"ReportYahrzeits", "&Yahrzeits" + dateFor},
            {"ReportOmer", "&Omer Count" + yearFor},       {"ReportMoladot", "&Moladot" + yearFor}};
}

ZmanimPanels ComputeZmanimPanels(const HebrewDayRecord& today, const HebrewDayRecord& tomorrow) {
    const double d = today.Fixed;
    const double sunrise = Sunrise(d), sunset = Sunset(d);
    const double hour = DaytimeTemporalHour(d);
    const double nightfall = Dusk8Deg30(d);
    const bool noHour = hour == Never;
    // When the daytime hour is Never, as on a day without sunrise or sunset, every time derived
    // from it reads "never" instead of a clock time.
    const auto orNever = [noHour](double t) { return noHour ? std::string("never") : Clock(t); };

    std::string rule;
    const std::string candles = CandleLightingText(today, tomorrow, sunset, nightfall, rule, false);
    const std::string duskVG = Clock(Dusk4Deg40(d));
    // On Shabbat or a festival the Tzait panel shows the 8°30' nightfall; on other days it repeats
    // the 4°40' dusk.
    const bool holyDay = !today.YomTov.empty() || today.Weekday == 7;
    const std::string title = DayTitle(today, false);

    ZmanimPanels z;
    z.panels = {{
        {"Dawn", Clock(Dawn16Deg02(d)), ""},
        {"Recognition", Clock(JewishRecognition(d)), ""},
        {"Shma", orNever(sunrise + (sunset - sunrise) / 4), ""},
        {"Tefila", orNever(sunrise + (sunset - sunrise) / 3), ""},
        {"EarlyMinhah", orNever(Midday(d) + hour * 0.5), ""},
        {"Plag", orNever(sunset - hour * 1.25), ""},
        {"Candles", candles.empty() ? "---" : candles, rule},
        {"DuskVG", duskVG, ""},
        {"DuskRL", Clock(Dusk5Deg55(d)), ""},
        {"Tzait", holyDay ? Clock(nightfall) : duskVG,
         holyDay ? "Solar depression 8\u00b030' (Rabbi YM Tucazinsky)" : "Solar depression 4\u00b040' Vilna Gaon, 3 bright stars"},
        {"DuskRT", Clock(Dusk19Deg46(d)), ""},
    }};
    // DayTitle without full names gives only "Shabbat", "Yom Tov", "Fast" or empty, so the legend
    // reads e.g. "Shabbat Ends", or "Three Stars" on an ordinary day.
    z.tzaitLegend = title.empty() ? "Three Stars" : title + " Ends";
    return z;
}

std::string ZmanimCopyText(const std::string& description, const std::string& panelText) {
    // "---" is the mark the Candles panel shows when there is no candle lighting.
    if (panelText == "---") return "";
    std::string value;
    // A leading mark is replaced by words, e.g. ">18:05" becomes " after 18:05"; a text without a
    // mark is joined with " = ".
    if (!panelText.empty() && panelText[0] == '>') {
        value = " after " + panelText.substr(1);
    } else if (!panelText.empty() && panelText[0] == '<') {
        value = " before " + panelText.substr(1);
    } else if (!panelText.empty() && panelText[0] == '~') {
        value = " around " + panelText.substr(1);
    } else {
        value = " = " + panelText;
    }
    return description + value;
}

}  // namespace orv
