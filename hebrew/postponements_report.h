// The Rosh Hashanah postponements report: for a run of Hebrew years from the displayed one, the
// molad of Tishrei (day, weekday, hours and parts from the evening), how many days the new year
// lies after it, the year's length, character and Gregorian new-year date, which of the four
// postponement rules took part and why.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// What one row of the report shows for Hebrew year Year.
struct PostponementRow {
    int32_t year = 0;
    int32_t yearOf19 = 0;     // 1 to 19
    int32_t lunation = 0;     // months elapsed before Tishrei of the year
    int64_t moladDay = 0;     // the fixed day whose Hebrew day holds the molad
    int32_t yom = 0;          // weekday of that day, 1 = Yom Rishon .. 7 = Shabbat
    int32_t hours = 0;        // 0 to 23, counted from 18:00 of the evening before
    int32_t parts = 0;        // 0 to 1079
    int32_t delay = 0;        // days from the molad's day to Rosh Hashanah: 0, 1 or 2
    int32_t days = 0;         // length of the year
    std::string character;    // "5N7", "2D3*" ...
    std::string gregorian;    // "2024.10.03 Thu"
    bool rules[4] = {false, false, false, false};  // R1 .. R4 took part
    std::string reason;       // the reason in words; Web puts the Hebrew words in italics
};
PostponementRow PostponementRowOf(int32_t year, bool web);

// "Postponements 5785-5803": the default file name of a run of Years years from First.
std::string PostponementsName(int32_t first, int32_t years);

// Asks for the file and writes YearsToReport rows (at least 1) from the Hebrew year of the
// displayed day; nothing happens when the dialog is cancelled. True when the file was written.
bool ReportPostponements(int32_t yearsToReport);

}  // namespace orv
