// The tekufot report: the four seasons of the displayed Hebrew year in the year's order (Tishrei,
// Tevet, Nisan, Tammuz), each as the astronomical moment found three ways (the equinox data file
// or the computed solar series, Meeus' mean formula, Maimonides' rules) in zone, local mean or
// local apparent time, followed by the arithmetic tekufot of Rav Adda and of Shmuel.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// What the report reads from the time panel: the Julian-day button's caption ("Julian Day" or
// "Mod Jul Day"), and the tooltips of the Julian-day label and of the day-number box.
struct TekufotPanelTexts {
    std::string jdCaption = "Julian Day";
    std::string jdTip;
    std::string dayTip;
};

// " Zone", " MST" or " LAT" for time modes 0 (zone time), 1 (local mean solar time) and
// 2 (local apparent time).
std::string TekufotModeSuffix(int32_t timeMode);
// The label of the Time column: "UT+05:30, Standard Time", "Home Local Mean Time" ...
std::string TekufotTimeLabel(int32_t timeMode);
// " (year 8 of 19, year 16 of 28)".
std::string TekufotYearText(int32_t year);

// Asks for the file and writes the report for the Hebrew year of the displayed day; nothing
// happens when the dialog is cancelled. True when the file was written.
bool ReportTekufot(int32_t timeMode, const TekufotPanelTexts& panel);

}  // namespace orv
