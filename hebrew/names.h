// Names of the Hebrew weekdays and months and the date texts of a Hebrew day record: the long
// text of the window and the reports ("Yom Shlishi, 15 Nisan, 5784") and the short one of the
// events list ("15 Nisan, 5784"). Also the rulers of the planetary hours and the planets of the
// weekdays that the zmanim and the month grid show.
//
// Entry 12 of a month table names Adar: "Adar" in a common year, "Adar Rishon" in a leap year.
// The arithmetic renames it for every year it lays out from Tishrei to Nisan, so a text formatted
// right after a record was built names the Adar of that record's year.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "hebrew/arithmetic.h"

namespace orv {

// Shared variables of the names, kept beside them; ResetHebrewArithmeticState (called by
// ResetHebrewState) sets InHebrew and refills the tables (LoadHebrewNames).
// The Hebrew-script display switch (false; nothing sets it). It changes the name tables and the
// order of the date texts, which are then written for a font that shows Latin letters as Hebrew.
extern bool InHebrew;

// Index = DayOfWeek (0 = Sunday): "Rishon" ... "Shabbat".
extern std::array<std::string, 7> HebrewWeekdayNames;
// Index = Nisan-based month number; 0 = "All", 12 = the year's Adar, 13 = "Adar Sheini".
extern std::array<std::string, 14> HebrewMonthNames;
// The same names for the alternative calendar modes.
extern std::array<std::string, 14> AstroHebrewMonthNames;
// Rulers of the planetary hours, indexes 1 to 7 (index 0 unused): "Shabbtai (Saturn)" ...
extern std::array<std::string, 8> PlanetaryHourRulers;
// Planets of the weekdays, index 0 = Sunday: "Chamah = Sun" ... "Shabbtai = Saturn".
extern std::array<std::string, 7> WeekdayPlanets;

// Fills the weekday, planet and month tables for the current InHebrew.
void LoadHebrewNames();
void LoadHebrewMonthNames(std::array<std::string, 14>& monthNames);
// Entry 12: "Adar Rishon" when isLeap, else "Adar".
void SetAdarName(std::array<std::string, 14>& monthNames, bool isLeap);

// "Yom " and the weekday name of Floor(fixedDate), e.g. "Yom Shabbat".
std::string HebrewWeekdayName(double fixedDate);
// Long date text: [weekday ", "] day " " month [", " year]; with italics the weekday and month
// names are wrapped in <i> and </i>.
std::string HebrewDateText(const HebrewDayRecord& dayRec, bool showWeekday, bool italics, bool showYear);
// Short date text: day " " month [", " year], always from the traditional month table.
std::string HebrewShortDateText(const HebrewDayRecord& dayRec, bool showYear);
// "15 Nisan": the short text of the day without its year.
std::string FixedToHebrewShortDate(double fixedDate);
// "Yom Shlishi, 15 Nisan, 5784".
std::string FixedToHebrewString(double fixedDate);
// Second when First is empty, else First ", " Second.
std::string CommaJoin(const std::string& first, const std::string& second);

}  // namespace orv
