// Texts the Hebrew reports share: the locale caption of a web page, the short Gregorian date of a
// day, the month name of a year, italics that leave a festival's day number upright, and the
// parts of a chosen report path.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The opening tag of a report's bordered table on a web page.
inline constexpr const char* kReportTableOpen =
    "<table border=1 cellpadding=4 cellspacing=0 "
    "style=\"border-style:solid;border-collapse:collapse;border-color:silver;\">";

// The time panel's caption (the current locale's description) escaped for a web page, its
// degree signs as "&deg;".
std::string HtmlLocaleCaption();
// A plain text (a locale description) for a web page: escaped, each degree sign an entity.
std::string WebCaption(const std::string& caption);
// "Sat Apr 12, 2025": the weekday and month abbreviated to three letters.
std::string ShortGregorianText(double fixed);
// The time panel's daylight-saving box is enabled (the locale observes it) and ticked.
bool DaylightSavingApplies();

// The name of month Month (Nisan = 1) in Hebrew year Year: month 12 is "Adar" in a common year
// and "Adar Rishon" in a leap year.
std::string HebrewMonthNameOfYear(int32_t year, int32_t month);

// "<i>" Text "</i>"; a text ending in a digit keeps its last two characters (" 2") after the
// closing tag. Empty stays empty.
std::string ItalicExceptDayNumber(const std::string& text);

// Wraps the first occurrence of Word in Text in "<i>" and "</i>".
std::string ItalicizeFirst(const std::string& text, const std::string& word);

// The lower-cased text after the last "." of the path's file name ("" without one).
std::string LowerExtension(const std::string& path);
// The path up to and including its last "/" or "\" ("" without one).
std::string FolderOf(const std::string& path);
// The part of the path after its last "/" or "\".
std::string FileNameOf(const std::string& path);

}  // namespace orv
