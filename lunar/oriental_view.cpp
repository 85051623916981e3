/*
 * Turns oriental records into the oriental window's labels and into the month grid's years, month
 * list, weekday heads and dates. A grid year is the oriental year that holds Gregorian 1 May of
 * it. Its month list puts a leap month right after the month it repeats, so GridMonthNames,
 * GridDate and GridToFixed all shift later months one place down in the same way. Names follow the
 * global OrientUseEnglish and OrientVariant settings.
 */
#include "lunar/oriental_view.h"

#include "astro/solar.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "lunar/lunar_state.h"
#include "lunar/oriental_names.h"

namespace orv::oriental {

namespace {

// The characters of a UTF-8 text from character `first` (0-based) on, at most `count` of them.
std::string Characters(const std::string& s, size_t first, size_t count = std::string::npos) {
    // i is a byte offset and n a character count; skip steps past a lead byte and its continuation
    // bytes (top bits 10). When first lies past the last character the result is empty.
    size_t i = 0;
    size_t n = 0;
    auto skip = [&s](size_t at) {
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
        return at;
    };
    while (i < s.size() && n < first) {
        i = skip(i);
        ++n;
    }
    size_t end = i;
    for (size_t taken = 0; end < s.size() && taken < count; ++taken) end = skip(end);
    return s.substr(i, end - i);
}

size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string BeforeFirstBlank(const std::string& s) { return s.substr(0, s.find(' ')); }

// The leap month of a record's year, 0 for a 12-month year.
int16_t LeapOf(const OrientRecord& r) { return r.LeapYear ? LeapMonthOfYear(r.Cycle, r.Year) : 0; }

}  // namespace

std::string OrientDateText(const OrientRecord& r) {
    return " Year " + SexagesimalName(r.Year, true) + " (" + YearName(r.Year) + "), month " + std::to_string(r.Month) +
           (r.LeapMonth ? "+" : "") + ", day " + std::to_string(r.Day);
}

std::string SexDayText(double moment) { return std::string(" ").append(DayName(moment, true)).append(" (").append(DayName(moment, false)) + ")"; }

std::string SolarTermsText(const OrientRecord& r) {
    return std::to_string(r.MajorTerm) + "-" + std::to_string(r.MinorTerm);
}

std::string MidnightLongitudeText(double moment) {
    return NumberText(RoundPlaces(SolarLongitude(OrientMidnight(moment)), 1)) + "°";
}

std::string ZoneLabelText(double zoneHours) {
    return "Midnight Solar Longitude at Time Zone UT+" + TimeString(zoneHours / 24, 1, false) + ":";
}

std::string LeapMonthCaption(const OrientRecord& r) {
    if (!r.LeapYear) return "Month";
    return "Month " + std::to_string(LeapMonthOfYear(r.Cycle, r.Year));
}

double NewYearJump(const OrientRecord& r, double moment, int16_t plusOrMinus) {
    const double y = NewYear(r.Cycle, r.Year, 0);
    // Multiplying both sides by plusOrMinus makes one test serve both directions: for +1 it asks
    // whether the New Year is still ahead, for -1 whether it is behind; a moment exactly on it
    // goes on to the neighbouring New Year.
    if (plusOrMinus * moment < plusOrMinus * y) return y;
    return NewYear(r.Cycle, r.Year, plusOrMinus);
}

OrientRecord GridYearRecord(int32_t theYear) { return FixedToOrient(GregorianToFixed(theYear, 5, 1), false); }

std::vector<std::string> GridMonthNames(int32_t theYear) {
    const OrientRecord r = GridYearRecord(theYear);
    const int16_t leap = LeapOf(r);
    const OrientNameTables& names = OrientNames();
    std::vector<std::string> list;
    for (int16_t n = 1; n <= 12; ++n) {
        const std::string& name = names.Months[static_cast<size_t>(n - 1)];
        list.push_back(OrientUseEnglish ? name : std::to_string(n) + " " + name);
        // The leap entry is built from the entry just pushed: "Leap " before it in English,
        // otherwise the month table's thirteenth entry after it.
        if (n == leap) list.push_back(OrientUseEnglish ? "Leap " + list.back() : list.back() + " " + names.Months[12]);
    }
    return list;
}

void GridDayNames(std::array<std::string, 7>& weekdays, std::array<std::string, 7>& abbrevs) {
    static constexpr const char* kVietnameseEnglish[7] = {"Lord", "2nd", "3rd", "4th", "5th", "6th", "7th"};
    const OrientNameTables& names = OrientNames();
    for (size_t i = 0; i < 7; ++i) {
        const std::string& name = names.Weekdays[i];
        weekdays[i] = name;
        std::string& a = abbrevs[i];
        switch (OrientVariant) {
            case 0:
                a = OrientUseEnglish ? (i == 0 ? "Sun" : "( " + std::to_string(i) + " )") : Characters(name, 7);
                break;
            case 1:
                if (OrientUseEnglish) {
                    a = BeforeFirstBlank(name);
                } else {
                    // Drops the last four characters (five for index 5): a 9-character name keeps
                    // 5, and a name no longer than the cut gives an empty abbreviation.
                    const size_t cut = i == 5 ? 5 : 4;
                    const size_t n = CharacterCount(name);
                    a = Characters(name, 0, n > cut ? n - cut : 0);
                }
                break;
            case 2:
                a = OrientUseEnglish ? (i == 0 ? "Sun" : "( " + std::to_string(i) + " )") : BeforeFirstBlank(name);
                break;
            default:
                a = OrientUseEnglish ? kVietnameseEnglish[i] : (i == 0 ? Characters(name, 0, 4) : Characters(name, 4));
                break;
        }
    }
}

int32_t GridYearOf(double day) { return FixedToOrient(day, false).WesternYear; }

ViewDate GridDate(const OrientRecord& r) {
    ViewDate v;
    v.year = r.WesternYear;
    const int16_t leap = LeapOf(r);
    v.month = r.Month;
    // With leap month 4, the leap month 4 takes position 5 and month 5 takes position 6, while
    // month 3 stays at 3.
    if (leap != 0 && (r.LeapMonth || r.Month > leap)) ++v.month;
    v.day = r.Day;
    v.daysInMonth = r.MonthLength;
    // Day 1's weekday, the record's weekday stepped back Day - 1 days: weekday 3 on day 10 gives
    // Modulo(-6, 7) = 1.
    v.column = static_cast<int16_t>(Modulo(r.Weekday - r.Day + 1, 7));
    return v;
}

double GridToFixed(int32_t theYear, int16_t theMonth, int16_t theDay) {
    const OrientRecord r = GridYearRecord(theYear);
    int16_t month = theMonth;
    bool leap = false;
    if (r.LeapYear) {
        // k is the leap month's list position. With leap month 4, position 5 maps to the leap
        // month 4 and position 6 to month 5.
        const int16_t k = static_cast<int16_t>(LeapMonthOfYear(r.Cycle, r.Year) + 1);
        if (theMonth >= k) month = static_cast<int16_t>(theMonth - 1);
        leap = theMonth == k;
    }
    return OrientToFixed(r.Cycle, r.Year, month, leap, theDay);
}

}  // namespace orv::oriental
