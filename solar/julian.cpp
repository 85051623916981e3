/*
 * Converts between fixed days and Julian dates, by the classic leap rule or, when the caller
 * allows it and JulianRevise is on, by the revised rule. It also derives Roman (Kalends, Nones,
 * Ides), AUC and Olympiad dates and their texts. Year labels skip 0 unless a caller says
 * otherwise: AstronomicalYear maps label -1 to 0 before any arithmetic, and NextLabel and
 * PreviousLabel step over 0. FixedToJulian estimates the year and then finds the month and day by
 * undoing JulianToFixed. FixedToRoman works from the classic Julian date and RomanToFixed.
 * DominicalLetters keeps its last answer in shared state.
 */
#include "solar/julian.h"

#include <cstdlib>

#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "solar/orthodox.h"
#include "solar/solar_state.h"

namespace orv {

// LatinMonths is indexed by month - 1, LatinWeekdays by DayOfWeek with Sunday first, and
// RomanEventNames by event - 1.
const std::array<std::string, 12> LatinMonths = {"Ianuarius", "Februarius", "Martius", "Aprilis",
                                                 "Maius",     "Junius",     "Julius",  "Augustus",
                                                 "September", "October",    "November", "December"};
const std::array<std::string, 7> LatinWeekdays = {"Solis dies",   "Lunæ dies",     "Martis dies", "Mercurii dies",
                                                  "Iovis dies",   "Veneris dies",  "Saturni dies"};
const std::array<std::string, 3> RomanEventNames = {"kalendas", "nonas", "idus"};

namespace {

// Astronomical year of a label (labels below 0 move up by one when there is no year 0).
double AstronomicalYear(int32_t jYear, bool skipYearZero) {
    // With skipYearZero, label -1 becomes 0 and -44 becomes -43; positive labels are unchanged.
    return (jYear < 0 && skipYearZero) ? double(jYear) + 1 : double(jYear);
}

bool Revised(bool allowRectify) { return allowRectify && JulianRevise; }

// The neighbouring year labels, skipping 0.
int32_t NextLabel(int32_t year) { return year == -1 ? 1 : year + 1; }
int32_t PreviousLabel(int32_t year) { return year == 1 ? -1 : year - 1; }

std::string FirstThree(const std::string& s) { return s.substr(0, 3); }

// Posts a Kalends, Nones or Ides to the events list under the calendar name "Roman".
void AddRomanEvent(const std::string& dateText, const std::string& newEvent) {
    std::string none;
    AddDayEvent("Roman", dateText, none, newEvent, EventColorLabel::TheRomanDate);
}

}  // namespace

// Under the revised rule a century year is leap only when its century number leaves 2 or 6 by 9:
// 2000 (20, remainder 2) and 2900 (29, remainder 2) are leap, while 1900 and 2800 are not. All
// other years follow the divisible-by-4 rule on the astronomical year, so label -1 (year 0) is
// leap.
bool isJulianLeapYear(int32_t jYear, bool allowRectify, bool skipYearZero) {
    const double y = AstronomicalYear(jYear, skipYearZero);
    if (Revised(allowRectify) && Modulo(y, 100) == 0) {
        const double r = Modulo(y / 100, 9);
        return r == 2 || r == 6;
    }
    return Modulo(y, 4) == 0;
}

double JulianToFixed(int32_t jYear, int16_t jMonth, int16_t jDay, bool allowRectify, bool skipYearZero) {
    const double y = AstronomicalYear(jYear, skipYearZero);
    double k = 0;
    // Quotient(367m - 362, 12) counts February as 30 days, so from March on 2 days are taken off
    // in a common year and 1 in a leap year. For 1 March of a common year: 61 + 1 - 2 = 60, which
    // is day 60 of the year.
    if (jMonth > 2) k = isJulianLeapYear(jYear, allowRectify, skipYearZero) ? 1 : 2;
    double f = JulianEpoch - 1 + 365 * (y - 1) + Floor((y - 1) / 4) + Quotient(367.0 * jMonth - 362, 12) + jDay - k;
    if (Revised(allowRectify)) {
        // The revised count drops the classic century leap days and adds back those of the
        // centuries whose number leaves 2 or 6 by 9; it starts on the Gregorian 1 January of 1.
        const double c = Floor((y - 1) / 100);
        // In year 1, c = 0, so the offset is 2 - 0 + 0 = 2 days.
        f += 2 - c + Floor((2 * c + 6) / 9);
    }
    return f;
}

namespace {

// Year label of a day under the revised rule.
int32_t RevisedYearOfDay(double d) {
    // From the Gregorian epoch on, the day is split into centuries of 36524 days, then four-year
    // groups of 1461 days, then years. A remainder of 0 modulo 365 means the last day of the
    // previous year: x = 365 first gives year 2, which is corrected to 1.
    if (d >= GregorianEpoch) {
        const double x = d - GregorianEpoch + 1;
        const double c = Floor(x / 36524);
        const double x1 = x - 36524 * c - Floor((2 * c + 6) / 9);
        const double g = Floor(x1 / 1461);
        const double r = Modulo(x1, 1461);
        double year = 4 * g + 100 * c + Floor(r / 365) + 1;
        if (Modulo(r, 365) == 0) year -= 1;  // the last day of the year before
        return ToInt32(year);
    }
    // Before year 1: the largest label whose revised 1 January is on or before the day, found
    // from the classic estimate, which is at most a few years off.
    const double a = Quotient(4 * (d - GregorianEpoch) + 1464, 1461);
    // A non-positive estimate is an astronomical year, and moves down one to its label (0 becomes
    // -1). The two loops below then step by labels, so they never land on 0.
    int32_t year = a <= 0 ? ToInt32(a) - 1 : ToInt32(a);
    while (JulianToFixed(year, 1, 1, true, true) > d) year = PreviousLabel(year);
    while (JulianToFixed(NextLabel(year), 1, 1, true, true) <= d) year = NextLabel(year);
    return year;
}

}  // namespace

JulianRecord FixedToJulian(double fixedDate, bool reportEvents, bool allowRectify) {
    const double d = Floor(fixedDate);
    JulianRecord r;
    if (Revised(allowRectify)) {
        r.Year = RevisedYearOfDay(d);
    } else {
        // The classic estimate of the year; a non-positive result becomes a label the same way, so
        // astronomical 0 gives label -1.
        const double a = Quotient(4 * (d - JulianEpoch) + 1464, 1461);
        r.Year = a <= 0 ? ToInt32(a) - 1 : ToInt32(a);
    }
    const double prior = d - JulianToFixed(r.Year, 1, 1, allowRectify, true);
    const double leap = isJulianLeapYear(r.Year, allowRectify, true) ? 1 : 0;
    const double k = prior < 59 + leap ? 0 : 2 - leap;
    // For a common year, prior = 59 (1 March) gives k = 2 and (732 + 373) / 367 = 3. Prior = 58
    // (28 February) gives k = 0 and 1069 / 367 = 2.
    r.Month = ToInt16(Quotient(12 * (prior + k) + 373, 367));
    r.Day = ToInt16(d - JulianToFixed(r.Year, r.Month, 1, allowRectify, true) + 1);
    r.Fixed = d;
    if (reportEvents) OrthodoxFeasts(r);
    return r;
}

// The Ides are the 15th in March, May, July and October and the 13th otherwise; the Nones come
// eight days earlier, on the 7th or the 5th.
int16_t IdesOfMonth(int32_t month) {
    return (month == 3 || month == 5 || month == 7 || month == 10) ? 15 : 13;
}

int16_t NonesOfMonth(int32_t month) { return static_cast<int16_t>(IdesOfMonth(month) - 8); }

// Counts are inclusive, so count 1 is the named day itself. Example: ante diem III Nonas Martias
// is 7 - 3 + 1 = 5 March.
double RomanToFixed(int32_t jYear, int32_t jMonth, int32_t jEvent, int16_t jCount, bool jLeapDay) {
    int16_t day = 1;
    if (jEvent == 2) day = NonesOfMonth(jMonth);
    if (jEvent == 3) day = IdesOfMonth(jMonth);
    const double r = JulianToFixed(jYear, static_cast<int16_t>(jMonth), day, false, true);
    // From 14 to 24 February of a leap year the count before the March Kalends skips the
    // inserted day, which carries the count 6 a second time (bis).
    const bool skipsLeapDay =
        isJulianLeapYear(jYear, false, true) && jMonth == 3 && jEvent == 1 && jCount >= 6 && jCount <= 16;
    // Example for a leap year: count 6 before the March Kalends gives 1 March - 6 = 24 February,
    // and with jLeapDay set it gives the bis day, 25 February. Count 5 gives 26 February.
    return r - jCount + (skipsLeapDay ? 0 : 1) + (jLeapDay ? 1 : 0);
}

// Always uses the classic rule, whatever the Revise setting.
RomanRecord FixedToRoman(double fixedDate, bool reportEvent) {
    const JulianRecord j = FixedToJulian(fixedDate, false, false);
    const double d = j.Fixed;
    const int32_t year = j.Year;
    const int16_t month = j.Month;
    const int16_t day = j.Day;
    // AMod keeps the month in 1 to 12, so December is followed by January of the next label.
    const int16_t nextMonth = ToInt16(AMod(month + 1, 12));
    const int32_t nextYear = nextMonth == 1 ? NextLabel(year) : year;
    const double kalends = RomanToFixed(nextYear, nextMonth, 1, 1, false);
    const bool leap = isJulianLeapYear(year, false, true);

    RomanRecord r;
    r.Fixed = d;
    r.Year = year;
    r.Month = month;
    if (day == 1) {
        r.Event = 1;
        r.Count = 1;
    } else if (day <= NonesOfMonth(month)) {
        r.Event = 2;
        r.Count = static_cast<int16_t>(NonesOfMonth(month) - day + 1);
    } else if (day <= IdesOfMonth(month)) {
        r.Event = 3;
        r.Count = static_cast<int16_t>(IdesOfMonth(month) - day + 1);
    } else if (month != 2 || !leap) {
        r.Year = nextYear;
        r.Month = nextMonth;
        r.Event = 1;
        // Days after the Ides count inclusively to the next Kalends: for 14 January, 1 February -
        // 14 January + 1 = 19.
        r.Count = ToInt16(kalends - d + 1);
    } else {
        r.Month = 3;
        r.Event = 1;
        // February of a leap year never crosses into a new year, so only the month changes. 24
        // February gives count 6, and 25 February gives count 6 again marked as the leap day.
        if (day < 25) {
            r.Count = static_cast<int16_t>(30 - day);
        } else {
            r.Count = static_cast<int16_t>(31 - day);
            r.LeapDay = day == 25;
        }
    }
    // Only the Kalends, Nones and Ides themselves (count 1) are posted.
    if (reportEvent && r.Count == 1) {
        static const char* const kEventNames[] = {"Kalends", "Nones", "Ides"};
        const std::string dateText = RomanEventNames[r.Event - 1] + " " + LatinMonths[r.Month - 1] + " " +
                                     JulianYearString(r.Year, false);
        AddRomanEvent(dateText, kEventNames[r.Event - 1]);
    }
    return r;
}

std::string RomanDateString(const RomanRecord& r) {
    std::string count;
    // Count 1 has no prefix, count 2 is "pridie", and larger counts become "ante diem" with a
    // Roman numeral, preceded by "bis" on the leap day.
    if (r.Count != 1) {
        if (r.LeapDay) count = "bis ";
        count += r.Count == 2 ? "pridie" : "ante diem " + DecimalToRoman(r.Count, " BC", "");
        count += " ";
    }
    return LatinWeekdays[DayOfWeek(r.Fixed)] + ", " + count + RomanEventNames[r.Event - 1] + " " +
           LatinMonths[r.Month - 1] + " " + JulianYearString(r.Year, true);
}

std::string DecimalToRoman(int32_t decNumber, const std::string& negSuffix, const std::string& posSuffix) {
    // Magnitudes of 4000 and above are written in decimal digits, and 0 gives an empty numeral.
    const int64_t n = std::llabs(static_cast<int64_t>(decNumber));
    std::string numeral;
    if (n >= 4000) {
        numeral = std::to_string(n);
    } else {
        static const char kSymbols[] = "MDCLXVI";
        static const int kValues[] = {1000, 500, 100, 50, 10, 5, 1};
        int64_t rest = n;
        for (int i = 0; i < 7; ++i) {
            const int64_t times = rest / kValues[i];
            rest %= kValues[i];
            // A count of four can only occur for C, X and I, so i - 2 always exists. For 9, the V
            // already written is replaced by "IX"; for 4 or 40 the result is "IV" or "XL".
            if (times == 4) {
                // Four of a kind is written subtractively: IIII -> IV, and VIIII -> IX.
                if (!numeral.empty() && numeral.back() == kSymbols[i - 1]) {
                    numeral.pop_back();
                    numeral += kSymbols[i];
                    numeral += kSymbols[i - 2];
                } else {
                    numeral += kSymbols[i];
                    numeral += kSymbols[i - 1];
                }
            } else {
                numeral.append(static_cast<size_t>(times), kSymbols[i]);
            }
        }
    }
    // The suffix follows the sign of the input, not of the magnitude.
    return numeral + (decNumber < 0 ? negSuffix : posSuffix);
}

int32_t JulianYearToAUC(int32_t year) {
    const int32_t f = YearRomeFounded;
    // For a negative YearRomeFounded f, label f is AUC 1, label -1 is AUC -f and label 1 is AUC 1
    // - f, while label f - 1 is AUC -1, so AUC 0 never occurs.
    return year - f + ((f <= year && year <= -1) ? 1 : 0);
}

int32_t AUCToJulianYear(int32_t auc) {
    const int32_t f = YearRomeFounded;
    // The inverse of JulianYearToAUC: it takes the one back off for AUC 1 through -f.
    return auc + f - ((1 <= auc && auc <= -f) ? 1 : 0);
}

std::string JulianYearString(int32_t year, bool inRomanNumerals) {
    int64_t a = year;
    std::string suffix;
    if (JulianUseAUC) {
        a = JulianYearToAUC(year);
        suffix = a < 0 ? " PUC" : " AUC";
    } else {
        suffix = year >= 0 ? " AD" : " BC";
    }
    const int64_t magnitude = a < 0 ? -a : a;
    // The magnitude is never negative, so the " BC" suffix passed to DecimalToRoman is never
    // appended here.
    const std::string digits = inRomanNumerals ? DecimalToRoman(static_cast<int32_t>(magnitude), " BC", "")
                                               : std::to_string(magnitude);
    return digits + suffix;
}

std::string JulianDateString(const JulianRecord& r) {
    return WeekdayNames[DayOfWeek(r.Fixed)] + ", " + GregorianMonths[r.Month] + " " + std::to_string(r.Day) +
           ", " + JulianYearString(r.Year, false);
}

std::string JulianShortDateString(const JulianRecord& r) {
    return WeekdayAbbrevs[DayOfWeek(r.Fixed)] + ", " + FirstThree(GregorianMonths[r.Month]) + " " +
           std::to_string(r.Day) + ", " + JulianYearString(r.Year, false);
}

// allowRectify is true, so the text follows the current Revise setting.
std::string FixedToJulianShortDate(double fixedDate) {
    return JulianShortDateString(FixedToJulian(fixedDate, false, true));
}

std::string FixedToJulianMonthDay(double fixedDate) {
    const JulianRecord r = FixedToJulian(fixedDate, false, true);
    return FirstThree(GregorianMonths[r.Month]) + " " + std::to_string(r.Day);
}

OlympiadRecord JulianToOlympiad(const JulianRecord& r) {
    const int32_t start = r.Year >= 1896 ? 1896 : OlympiadStart;
    const int32_t y = r.Month < 7 ? r.Year - 1 : r.Year;  // an Olympiad year begins on 1 July
    // The modern count starts at 1896: August 1896 gives n = 0, which is cycle 1, year 1. Positive
    // years take one off to close the gap where year 0 is skipped.
    const int32_t n = y - start - (y < 0 ? 0 : 1) + (start == 1896 ? 1 : 0);
    OlympiadRecord o;
    o.Cycle = ToInt32(Quotient(n, 4) + 1);
    o.YearInCycle = ToInt16(Modulo(n, 4) + 1);
    return o;
}

// Returns empty before OlympiadStart and for 395 to 1895. It uses 1 August so that the Olympiad
// year is the one that began that July.
std::string YearToOlympiadString(double jYear) {
    const int32_t year = ToInt32(jYear);
    if (year < OlympiadStart || (year > 394 && year < 1896)) return "";
    JulianRecord august;
    august.Year = year;
    august.Month = 8;
    august.Day = 1;
    const OlympiadRecord o = JulianToOlympiad(august);
    std::string text = "c";
    text += std::to_string(o.Cycle);
    text += " y";
    text += std::to_string(o.YearInCycle);
    return text;
}

std::string DominicalLetters(int32_t year) {
    // The memory also keys on the rule, so toggling Revise shows the other rule's letters at once.
    if (year == DominicalYear && JulianRevise == DominicalRevised) return DominicalMemo;
    const int32_t k = 7 - DayOfWeek(JulianToFixed(year, 1, 1, true, true) - 1);  // 1 to 7
    std::string letters(1, static_cast<char>(64 + k));
    if (isJulianLeapYear(year, true, true)) letters += "GABCDEF"[k - 1];
    DominicalYear = year;
    DominicalRevised = JulianRevise;
    DominicalMemo = letters;
    return letters;
}

int16_t JulianGregDiff(double fixedDate) {
    const JulianRecord r = FixedToJulian(fixedDate, false, true);
    // The label is turned into an astronomical year, and the same month and day are read as a
    // Gregorian date. The difference of the two fixed days is the offset between the calendars.
    const int32_t y = r.Year < 0 ? r.Year + 1 : r.Year;
    double diff = Floor(fixedDate) - GregorianToFixed(y, r.Month, r.Day);
    // Julian 29 February of a Gregorian common century year converts to 1 March.
    if (r.Year >= 300 && r.Year % 100 == 0 && r.Year % 400 != 0 && r.Month == 2 && r.Day == 29) diff += 1;
    return ToInt16(diff);
}

std::string JulianCalendarTitle() { return JulianRevise ? "Revised Julian" : "Julian"; }

}  // namespace orv
