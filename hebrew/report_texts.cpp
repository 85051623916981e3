/*
 * Small text helpers shared by the Hebrew reports: web captions, a short Gregorian date, the month
 * name that depends on a leap year, selective italics, and the splitting of a report path into
 * folder, name and extension.
 */
#include "hebrew/report_texts.h"

#include <array>

#include "foundation/distance.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/names.h"

namespace orv {

std::string HtmlLocaleCaption() { return WebCaption(LocationDescription(CurrentLocation)); }

std::string WebCaption(const std::string& caption) {
    std::string text = HtmlEscape(caption);
    ReplaceAll(text, "\u00B0", "&deg;");
    return text;
}

// The month is used directly as an index into GregorianMonths, and both names are cut to three
// characters.
std::string ShortGregorianText(double fixed) {
    const GregorianRecord g = FixedToGregorian(fixed, false);
    return g.WeekdayName.substr(0, 3) + " " + GregorianMonths[static_cast<size_t>(g.Month)].substr(0, 3) + " " +
           std::to_string(g.Day) + ", " + std::to_string(g.Year);
}

bool DaylightSavingApplies() { return AdjustDSTEnabled && AdjustDSTChecked; }

// Month 12 is handled before the range check because its name depends on the year. SetAdarName
// fills a scratch table, and the year counts as leap when its last month is 13. Any other month
// outside 0 to 13 gives "".
std::string HebrewMonthNameOfYear(int32_t year, int32_t month) {
    if (month == 12) {
        std::array<std::string, 14> names;
        SetAdarName(names, LastMonthOfHebrewYear(year) == 13);
        return names[12];
    }
    if (month < 0 || month > 13) return "";
    return HebrewMonthNames[static_cast<size_t>(month)];
}

// For example, "Chanukah 2" becomes "<i>Chanukah</i> 2". A single digit alone is fully italicized,
// because both characters are required before the split.
std::string ItalicExceptDayNumber(const std::string& text) {
    if (text.empty()) return text;
    const char last = text.back();
    if (last >= '0' && last <= '9' && text.size() >= 2)
        return "<i>" + text.substr(0, text.size() - 2) + "</i>" + text.substr(text.size() - 2);
    return "<i>" + text + "</i>";
}

// An empty word or a word that is absent leaves the text unchanged.
std::string ItalicizeFirst(const std::string& text, const std::string& word) {
    const size_t at = text.find(word);
    if (word.empty() || at == std::string::npos) return text;
    return text.substr(0, at) + "<i>" + word + "</i>" + text.substr(at + word.size());
}

namespace {
// Accepts either kind of slash. The result is the index just past the last slash, or 0 when there
// is none.
size_t NameStart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}
}  // namespace

// A dot that lies in the folder rather than in the name does not count, so "a.b/c" gives "".
std::string LowerExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < NameStart(path)) return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

std::string FolderOf(const std::string& path) { return path.substr(0, NameStart(path)); }

std::string FileNameOf(const std::string& path) { return path.substr(NameStart(path)); }

}  // namespace orv
