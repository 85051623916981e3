/*
 * Holds the shared Hebrew name tables and builds the date texts from them. LoadHebrewNames fills
 * the tables for the current InHebrew, and it must run before any formatter indexes them, because
 * until then they hold empty strings. SetAdarName rewrites entry 12 of a month table in place, so
 * later texts use the Adar it last set. Every formatter branches on InHebrew: the Hebrew branch
 * puts the year first and separates parts with " ,", while the Latin branch puts the day first.
 */
#include "hebrew/names.h"

#include <span>

#include "foundation/gregorian.h"
#include "foundation/numeric.h"

namespace orv {

bool InHebrew{};

std::array<std::string, 7> HebrewWeekdayNames;
std::array<std::string, 14> HebrewMonthNames;
std::array<std::string, 14> AstroHebrewMonthNames;
std::array<std::string, 8> PlanetaryHourRulers;
std::array<std::string, 7> WeekdayPlanets;

void LoadHebrewNames() {
    // Only the Latin branch fills the planet tables; in Hebrew mode they keep whatever they held
    // before.
    if (InHebrew) {
        FillStringArray(HebrewWeekdayNames, "iuatr", "hba", "hahka", "hghcr", "hahnj", "haa", ",ca");
    } else {
        FillStringArray(HebrewWeekdayNames, "Rishon", "Sheini", "Shlishi", "Rivii", "Chamishi", "Shishi", "Shabbat");
        // subspan(1) starts the fill at index 1 and leaves index 0 untouched, so ruler numbers 1
        // to 7 index the table directly.
        FillStringArray(std::span(PlanetaryHourRulers).subspan(1), "Shabbtai (Saturn)", "Tzedek (Jupiter)",
                        "Ma'adim (Mars)", "Chamah (Sun)", "Nogah (Venus)", "Kochav (Mercury)", "Levanah (Moon)");
        FillStringArray(WeekdayPlanets, "Chamah = Sun", "Levanah = Moon", "Ma'adim = Mars", "Kochav = Mercury",
                        "Tzedek = Jupiter", "Nogah = Venus", "Shabbtai = Saturn");
    }
    // Both month tables start out identical, with entry 12 in its leap-year form, until
    // SetAdarName rewrites each of them on its own.
    LoadHebrewMonthNames(HebrewMonthNames);
    LoadHebrewMonthNames(AstroHebrewMonthNames);
}

void LoadHebrewMonthNames(std::array<std::string, 14>& monthNames) {
    if (InHebrew) {
        FillStringArray(monthNames, "Kol", "ixhb", "rhht", "iuhx", "zun,", "ct", "kukt", "hra,", "iuaj", "ukxf",
                        ",cy", "yca", "iuatr rst", "hba rst");
    } else {
        FillStringArray(monthNames, "All", "Nisan", "Iyar", "Sivan", "Tammuz", "Av", "Elul", "Tishrei", "Cheshvan",
                        "Kislev", "Tevet", "Shevat", "Adar Rishon", "Adar Sheini");
    }
}

void SetAdarName(std::array<std::string, 14>& monthNames, bool isLeap) {
    if (InHebrew) {
        // Only entry 12 changes; entry 13 keeps its second-Adar name even in a common year, which
        // lacks that month.
        monthNames[12] = isLeap ? "iuatr rst" : "rst";
    } else {
        monthNames[12] = isLeap ? "Adar Rishon" : "Adar";
    }
}

std::string HebrewWeekdayName(double fixedDate) {
    // DayOfWeek gives 0 for Sunday, which matches the table order.
    const std::string& name = HebrewWeekdayNames[DayOfWeek(fixedDate)];
    return InHebrew ? name + " ouh" : "Yom " + name;
}

std::string HebrewDateText(const HebrewDayRecord& dayRec, bool showWeekday, bool italics, bool showYear) {
    const std::string& month = HebrewMonthNames[dayRec.Month];
    const std::string day = std::to_string(dayRec.Day);
    std::string text;
    if (InHebrew) {
        // Hebrew order runs year, month, day, weekday, with " ," as the separator; the italics
        // flag has no effect in this branch.
        if (showYear) text = std::to_string(dayRec.Year) + " ,";
        text += month + " " + day;
        if (showWeekday) text += " ," + dayRec.WeekdayName;
        return text;
    }
    // The tags are empty when italics is off, so one concatenation serves both cases. For example,
    // weekday "Yom Shlishi", day 15, Nisan and 5784 give "<i>Yom Shlishi</i>, 15 <i>Nisan</i>,
    // 5784".
    const char* i1 = italics ? "<i>" : "";
    const char* i2 = italics ? "</i>" : "";
    if (showWeekday) text = i1 + dayRec.WeekdayName + i2 + ", ";
    text += day + " " + i1 + month + i2;
    if (showYear) text += ", " + std::to_string(dayRec.Year);
    return text;
}

std::string HebrewShortDateText(const HebrewDayRecord& dayRec, bool showYear) {
    const std::string& month = HebrewMonthNames[dayRec.Month];
    if (InHebrew) {
        return (showYear ? std::to_string(dayRec.Year) + " ," : std::string()) + month + " " + std::to_string(dayRec.Day);
    }
    std::string text = std::to_string(dayRec.Day) + " " + month;
    if (showYear) text += ", " + std::to_string(dayRec.Year);
    return text;
}

std::string FixedToHebrewShortDate(double fixedDate) {
    HebrewDayRecord rec;
    // Only the day and the month of the record are used, because the year is left out.
    FixedToHebrewRecord(fixedDate, false, rec);
    return HebrewShortDateText(rec, false);
}

std::string FixedToHebrewString(double fixedDate) {
    HebrewDayRecord rec;
    FixedToHebrewRecord(fixedDate, false, rec);
    return HebrewDateText(rec, true, false, true);
}

std::string CommaJoin(const std::string& first, const std::string& second) {
    // An empty first part returns the second part alone, with no separator. An empty second part
    // still gets one: ("a", "") gives "a, ".
    if (first.empty()) return second;
    return InHebrew ? second + " ," + first : first + ", " + second;
}

}  // namespace orv
