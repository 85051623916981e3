/*
 * Computes on which weekdays a Hebrew date falls: exactly over the full cycle from fourteen sample
 * years, and approximately over the years around the displayed one. kYearTypes packs each sample
 * as "year=character:count", and TypeEntry splits it apart. PossibleWeekdays converts the date in
 * each selected sample year to a fixed day, skips years lacking the date, and adds the type's
 * count to that weekday. The result is a bare list, plain text of fractions and percentages, or
 * HTML cells shaded by ReduceAndShade. PossibleWeekdayStatistics instead counts real years one by
 * one.
 */
#include "hebrew/possible_weekdays.h"

#include <array>
#include <string_view>

#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "hebrew/arithmetic.h"
#include "hebrew/year_character.h"

namespace orv {

namespace {

// kCommonYears + kLeapYears = kFullCycle (435456 + 254016 = 689472). Each is the denominator when
// only its kind of year is selected.
constexpr int32_t kFullCycle = 689472;
constexpr int32_t kCommonYears = 435456;
constexpr int32_t kLeapYears = 254016;

// One sample year of each of the 14 types: sample year=character:count in the cycle. Entries 1
// to 7 are the common types, 8 to 14 the leap types.
constexpr std::array<std::string_view, 15> kYearTypes = {
    "",
    "5773=2D3:39369",  "5781=7D1:29853",  "5786=3N5:43081",  "5772=5N7:124416", "5780=2P5:81335",
    "5832=5P1:22839",  "5791=7P3:94563",  "5793=2D5*:40000", "5812=5D1*:26677", "5801=7D3*:40000",
    "5782=3N7*:36288", "5779=2P7*:32576", "5771=5P3*:45899", "5858=7P5*:32576"};

// year fits int16_t because every sample is a four-digit year. character views into a string
// literal of kYearTypes, so it stays valid for the whole run.
struct YearType {
    int16_t year = 0;
    std::string_view character;
    int32_t count = 0;
};

int32_t ParseInt(std::string_view text) {
    int32_t n = 0;
    // Expects decimal digits only; for example, "39369" gives 39369.
    for (const char c : text) n = n * 10 + (c - '0');
    return n;
}

YearType TypeEntry(int index) {
    // Index 0 is the empty entry, so only 1 to 14 are meaningful. Entry 1, "5773=2D3:39369",
    // yields year 5773, character "2D3" and count 39369.
    const std::string_view entry = kYearTypes[static_cast<size_t>(index)];
    const size_t eq = entry.find('=');
    const size_t colon = entry.find(':');
    return {static_cast<int16_t>(ParseInt(entry.substr(0, eq))), entry.substr(eq + 1, colon - eq - 1),
            ParseInt(entry.substr(colon + 1))};
}

// Whether the Hebrew date M/D, counted to the fixed day Fixed, exists in its year.
bool DateExists(int32_t m, int16_t d, double fixed) {
    // Days 1 to 29 of months 1 to 12 exist every year. Only a day 30 or month 13 needs the round
    // trip through a record, which does not match when the year lacks that date.
    if (d >= 1 && d <= 29 && m >= 1 && m <= 12) return true;
    HebrewDayRecord rec;
    FixedToHebrewRecord(fixed, false, rec);
    return rec.Month == m && rec.Day == d;
}

}  // namespace

// The shade is chosen from the denominator as passed, not the reduced one, and for two
// denominators also from the numerator. An unlisted fraction gets an unshaded cell. The cell is
// opened here and left unclosed.
std::string ReduceAndShade(int32_t numerator, int32_t denominator, bool web) {
    const std::string text = FractionString(numerator, denominator, false, web, false);
    if (!web) return text;
    const char* color = nullptr;
    switch (denominator) {
        case 7: color = "yellow"; break;
        case 19: color = "Bisque"; break;
        case 133: color = "Beige"; break;
        case 3969: color = "pink"; break;
        case 8512: color = "Tan"; break;
        case 10773: color = "LightBlue"; break;
        case 12096: color = "Cornsilk"; break;
        case 36288: color = numerator == 11161 ? "Aquamarine" : "GreenYellow"; break;
        case 57456: color = "cyan"; break;
        case 84672: color = "PaleTurquoise"; break;
        case 98496: color = "SpringGreen"; break;
        case 229824: color = "PaleGreen"; break;
        case 344736: color = "Plum"; break;
        case 689472: color = numerator == 79369 ? "Gold" : numerator == 127139 ? "Lavender" : "MistyRose"; break;
        default: break;
    }
    std::string cell = "<TD NOWRAP";
    if (color != nullptr) cell += std::string(" bgcolor=\"") + color + "\"";
    return cell + ">" + text;
}

std::string PossibleWeekdays(int32_t hMonth, int16_t hDay, int16_t leapYears, std::optional<double> statistics,
                             bool web) {
    // count and codes are indexed by weekday 1 to 7; index 0 is unused.
    std::array<int32_t, 8> count{};
    std::array<std::string, 8> codes;
    // Each weekday has a two-character slot, with digit w at position 2w-2. Weekdays 2 and 5 give
    // "_,2,_,_,5,_,_,", which cleans up to "2,5".
    std::string marker = "_,_,_,_,_,_,_,";

    int32_t denominator = kFullCycle;
    int firstEntry = 1, lastEntry = 14, passes = 1;
    // beforeNisan counts month 13 in leap years and Adar, month 12, in common years.
    const bool beforeNisan = leapYears == -2 && hMonth == 13;
    if (leapYears == 0) {
        denominator = kCommonYears;
        lastEntry = 7;
    } else if (leapYears > 0) {
        denominator = kLeapYears;
        firstEntry = 8;
    } else if (beforeNisan) {
        // Pass 1 tries month 13 in every type, and DateExists drops the years lacking it. Pass 2
        // then adds the common types with month 12.
        passes = 2;
    }

    for (int pass = 1; pass <= passes; ++pass) {
        int32_t month = hMonth;
        int last = lastEntry;
        if (pass == 2) {
            month = 12;
            last = 7;
        }
        for (int entry = firstEntry; entry <= last; ++entry) {
            // With -3, the leap types (8 to 14) switch to month 12 for the rest of the loop. Month
            // 11 of common years and month 12 of leap years then both count as the month before
            // the month before Nisan.
            if (leapYears == -3 && entry == 8) month = 12;
            const YearType type = TypeEntry(entry);
            const double fixed = HebrewToFixed(type.year, month, hDay);
            if (!DateExists(month, hDay, fixed)) continue;
            // Converts DayOfWeek's 0 to 6 into 1 to 7, with 1 = Sunday.
            const int32_t w = DayOfWeek(fixed) + 1;
            marker[static_cast<size_t>(2 * w - 2)] = static_cast<char>('0' + w);
            // Each type adds its full-cycle count, so the weekday counts sum to the denominator
            // when the date exists in every selected year.
            count[static_cast<size_t>(w)] += type.count;
            std::string& c = codes[static_cast<size_t>(w)];
            if (!c.empty()) c += ";";
            c += type.character;
        }
    }

    if (!statistics) {
        // Removing the empty slots and the trailing comma leaves the list; if no weekday was hit,
        // the result is empty.
        ReplaceAll(marker, "_,", "");
        if (!marker.empty()) marker.pop_back();
        return marker;
    }
    const double stat = *statistics;
    std::string text;
    for (size_t w = 1; w <= 7; ++w) {
        if (count[w] > 0) {
            if (!web) {
                if (!text.empty()) text += ",";
                text += std::to_string(w) + ") ";
            }
            // stat picks the parts: below zero, the fraction only; zero, both with "=" between
            // them; above zero, the percentage only.
            if (stat <= 0) text += ReduceAndShade(count[w], denominator, web);
            if (stat == 0) text += web ? "=" : " = ";
            if (stat >= 0) text += PercentText(static_cast<double>(count[w]) / denominator);
            if (web) text += ":" + codes[w];
        } else if (web) {
            if (w > 1) text += "</td>";
            text += "<td>";
        }
    }
    if (!web) {
        ReplaceAll(text, ",", ", ");
        return text;
    }
    // The ":" before the year codes becomes a line break, and ";" between codes becomes ",". An
    // "=" directly after a tag's ">" becomes " ≈ ".
    ReplaceAll(text, ":", "<br>");
    ReplaceAll(text, ";", ",");
    ReplaceAll(text, ">=", "> &asymp; ");
    // An empty cell that is followed by a shaded cell gets its closing tag here.
    ReplaceAll(text, "<td><TD", "<td></td><TD");
    return text + "</td>";
}

int32_t YearTypeAfter(const std::string& yearType, int32_t startYear) {
    for (int32_t y = startYear + 1; y <= startYear + 100; ++y) {
        if (HebrewYearCharacter(y) == yearType) return y;
    }
    return 0;
}

std::string PossibleWeekdayStatistics(int32_t hMonth, int16_t hDay, bool useTabs) {
    const int32_t y0 = CurrentHebrewDay.Year;
    // checked is true only for a date that some years may lack. Slot 0 then counts the years
    // without the date, and it is included in the output.
    const bool checked = !(hDay >= 1 && hDay <= 29 && hMonth >= 1 && hMonth <= 12);
    const size_t first = checked ? 0 : 1;
    std::array<double, 8> a{}, b{};
    double n = 0;
    // Walks 988 years, from y0 - 494 to y0 + 493; a holds the running counts per weekday.
    for (int32_t y = y0 - 494; y <= y0 + 493; ++y) {
        const double fixed = HebrewToFixed(y, hMonth, hDay);
        const bool exists = !checked || DateExists(hMonth, hDay, fixed);
        a[exists ? static_cast<size_t>(DayOfWeek(fixed) + 1) : 0] += 1;
        n += 1;
        // For each of the 494 years from y0 on, the running share a[k] / n is added, so b[k] / 494
        // is the mean of those shares. At y0, n is already 495.
        if (y >= y0) {
            for (size_t k = first; k <= 7; ++k) b[k] += a[k] / n;
        }
    }
    std::string text;
    if (useTabs) {
        for (size_t k = 0; k <= 7; ++k) {
            if (k > 0) text += "\t";
            // Tabbed output always has eight columns, blank where the count is zero, so rows line
            // up.
            if (a[k] != 0) text += PercentText(b[k] / 494);
        }
        return text;
    }
    for (size_t k = first; k <= 7; ++k) {
        if (a[k] <= 0) continue;
        if (!text.empty()) text += ", ";
        text.append(std::to_string(k)).append("=").append(PercentText(b[k] / 494));
    }
    return text;
}

}  // namespace orv
