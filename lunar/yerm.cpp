/*
 * Converts between moments, J2000 lunations and Yerm dates inside one shared era record. Each
 * conversion first brings the record to the era it needs, and the EraOf helpers recompute only
 * when the cached era is for another path, another day numbering or a range that misses the value.
 * The arithmetic then runs from the era's start: an optional 15-month yerm zero, subcycles of two
 * 17-month yerms and one 15-month yerm (49 months), and months alternating 30 and 29 days (59 days
 * per pair). The grid and jump functions build on these conversions, and the jumps move the global
 * CurrentMoment.
 */
#include "lunar/yerm.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "astro/lunations.h"
#include "foundation/checked.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "hebrew/excess_fraction.h"
#include "lunar/lunar_state.h"

namespace orv::lunar {
namespace {

// The information box's line break.
constexpr const char* kLineBreak = "\r\n";

// A cached era counts only if it was computed from the current era path and with the current
// GregorianEpoch.
bool SameSystem(const YermEraRecord& r) { return r.PathKey == YermEraPath && r.EpochKey == GregorianEpoch; }

void EraOfMoment(YermEraRecord& r, double moment) {
    // The range is half-open, and an EraStart of 0 always forces a recomputation.
    if (SameSystem(r) && r.EraStart != 0 && r.EraStart <= moment && moment < r.EraEnd) return;
    ComputeYermEra(r, moment, EraBy::Moment);
}

void EraOfLunation(YermEraRecord& r, double lunation) {
    if (SameSystem(r) && r.EraStartLunation <= lunation && lunation < r.EraEndLunation) return;
    ComputeYermEra(r, lunation, EraBy::Lunation);
}

void EraOfNumber(YermEraRecord& r, int16_t era) {
    if (SameSystem(r) && r.EraNumber == era) return;
    ComputeYermEra(r, era, EraBy::Number);
}

// Yerms 3, 6, 9 … and yerm zero have 15 months; all others have 17.
int16_t MonthsOfYerm(int32_t yerm) { return yerm % 3 == 0 ? 15 : 17; }

// Days from a yerm's first day to the first day of Month (1-based).
int32_t DaysBeforeMonth(int32_t month) { return 59 * ((month - 1) / 2) + 30 * ((month - 1) % 2); }

int16_t FirstYerm(const YermEraRecord& r) { return r.HasYermZero ? 0 : 1; }

std::string Padded(int32_t value, int digits) {
    char buf[32];
    // No yerm field is wider than a handful of digits; the bound keeps the text within the buffer.
    std::snprintf(buf, sizeof buf, "%0*d", std::clamp(digits, 0, 20), static_cast<int>(value));
    return buf;
}

// The month and day of the days left after the whole yerms, 0-based D.
void SetMonthAndDay(YermEraRecord& r, double d) {
    // p is the number of whole 59-day month pairs and o the extra 30-day month. d = 100 gives p =
    // 1, d = 41, o = 1, d = 11, so month 4 of 29 days, day 12; DaysBeforeMonth(4) + 12 - 1 = 100
    // checks it.
    const double p = Floor(d / 59);
    d -= 59 * p;
    const double o = Floor(d / 30);
    d -= 30 * o;
    r.Month = ToInt16(2 * p + o + 1);
    r.DaysInMonth = static_cast<int16_t>(29 + r.Month % 2);
    r.Day = ToInt16(d + 1);
}

}  // namespace

YermEraRecord FixedToYermRecord(YermEraRecord& r, double moment, const LabelRef* postTo) {
    r.DateMoment = moment;
    // Never in the lunation field marks this date as converted from a moment.
    r.DateLunation = Never;
    EraOfMoment(r, moment);
    double d = Floor(moment - r.EraStart);
    // With a yerm zero, the era's first kShortYermDays days are yerm 0 and the count restarts
    // after them.
    if (r.HasYermZero && d < kShortYermDays) {
        r.Yerm = 0;
    } else {
        if (r.HasYermZero) d -= kShortYermDays;
        const double q = Floor(d / kSubcycleDays);
        d -= kSubcycleDays * q;
        const double y = Floor(d / kLongYermDays);
        d -= kLongYermDays * y;
        // Subcycle q holds yerms 3q+1 to 3q+3. With no yerm zero, d = kSubcycleDays +
        // kLongYermDays + 10 gives q = 1, y = 1 and yerm 5, with 10 days left for the month and
        // day.
        r.Yerm = ToInt16(3 * q + y + 1);
    }
    r.MonthsInYerm = MonthsOfYerm(r.Yerm);
    SetMonthAndDay(r, d);
    // The events text is cleared, so it holds only what PostYermEvents adds for this date.
    r.EventsText.clear();
    if (postTo) PostYermEvents(r, *postTo);
    return r;
}

YermEraRecord LunationToYermRecord(YermEraRecord& r, double lunation) {
    r.DateLunation = lunation;
    r.DateMoment = Never;
    EraOfLunation(r, lunation);
    double m = lunation - r.EraStartLunation;
    // This is the same split as the day count, but in months: 15 for the yerm zero, 49 per
    // subcycle and 17 per long yerm.
    if (r.HasYermZero && m < 15) {
        r.Yerm = 0;
    } else {
        if (r.HasYermZero) m -= 15;
        const double q = Floor(m / 49);
        m -= 49 * q;
        const double y = Floor(m / 17);
        m -= 17 * y;
        r.Yerm = ToInt16(3 * q + y + 1);
    }
    r.MonthsInYerm = MonthsOfYerm(r.Yerm);
    // The whole months become the month number, and the fraction left is scaled by that month's
    // length to give the day. For example, m = 3 gives month 4, day 1.
    const double p = Floor(m / 2);
    m -= 2 * p;
    const double o = Floor(m);
    m -= o;
    r.Month = ToInt16(2 * p + o + 1);
    r.DaysInMonth = static_cast<int16_t>(29 + r.Month % 2);
    r.Day = ToInt16(r.DaysInMonth * m + 1);
    r.EventsText.clear();
    return r;
}

double YermDateToFixed(YermEraRecord& r, int16_t era, int16_t yerm, int16_t month, int16_t day) {
    EraOfNumber(r, era);
    const int32_t s = yerm - 1;
    const int32_t n = month - 1;
    // For yerm 0, s is -1 and no yerm days are added (s / 3 truncates to 0). Yerm 5 gives s = 4:
    // one subcycle plus one long yerm, after the yerm zero's days when the era has one.
    const double yerms = s < 0 ? 0 : (r.HasYermZero ? kShortYermDays : 0) + kLongYermDays * (s % 3);
    return r.EraStart + static_cast<double>(kSubcycleDays) * (s / 3) + yerms + 59.0 * (n / 2) + 30.0 * (n % 2) +
           day - 1;
}

std::string YermDateString(const YermEraRecord& r) {
    return std::to_string(r.EraNumber)
        .append(r.Progressive ? "+" : "-")
        .append(Padded(r.Yerm, r.YermDigits))
        .append("(")
        .append(Padded(r.Month, 2))
        .append("(")
        .append(Padded(r.Day, 2));
}

std::string FixedToYermString(double moment) {
    // The lunar window's own record is converted, so its date fields change.
    return YermDateString(FixedToYermRecord(YermCalendarRecord(), moment));
}

std::string YermEventText(const YermEraRecord& r) {
    // Only the first day of month 1 has an event.
    if (r.Day != 1 || r.Month != 1) return {};
    std::string text;
    // Yerms above 1 give their month count. A progressive era's first yerm gives the era line. A
    // fixed cycle's yerm 0 or 1 gives the cycle line. A progressive yerm 1 after a yerm zero gives
    // no text.
    if (r.Yerm > 1)
        text = "Yerm " + std::to_string(r.Yerm) + " = 1" + (r.Yerm % 3 == 0 ? "5" : "7") + " months";
    else if (r.Progressive && r.Yerm == FirstYerm(r))
        text = "Era " + std::to_string(r.EraNumber) + " = " + std::to_string(r.EraYerms) + " yerms";
    else if (!r.Progressive)
        text = "Cycle " + std::to_string(r.EraNumber) + " = 52 yerms";
    return text.empty() ? text : "First Day of " + text;
}

void PostYermEvents(YermEraRecord& r, const LabelRef& colors) {
    const std::string text = YermEventText(r);
    if (!text.empty()) EventsAdd("Yerm Lunar", YermDateString(r), r.EventsText, text, colors);
}

void JumpYerm(YermEraRecord& r, int16_t plusOrMinus) {
    FixedToYermRecord(r, CurrentMoment);
    // k is the number of days since the yerm's first day.
    const int32_t k = DaysBeforeMonth(r.Month) + r.Day - 1;
    if (plusOrMinus < 0) {
        // Away from the first day, the jump goes back to it. On the first day, it goes back by the
        // previous yerm's length. Before yerm 1 that is the yerm zero when there is one, otherwise
        // a long yerm. For yerm 0, (0 - 1) % 3 is -1 in C++, so it also steps back a long yerm.
        if (k > 0)
            CurrentMoment -= k;
        else if (r.Yerm == 1)
            CurrentMoment -= r.HasYermZero ? kShortYermDays : kLongYermDays;
        else
            CurrentMoment -= (r.Yerm - 1) % 3 == 0 ? kShortYermDays : kLongYermDays;
    } else {
        // The jump returns to the yerm's first day, then adds this yerm's length.
        CurrentMoment = CurrentMoment - k + (r.Yerm % 3 == 0 ? kShortYermDays : kLongYermDays);
    }
    // Progressive days start at midnight. Fixed-cycle days snap to the latest noon at or before
    // the moment: 100.2 goes to 99.5 and 100.7 to 100.5.
    CurrentMoment = r.Progressive ? Floor(CurrentMoment) : Floor(CurrentMoment + 0.5) - 0.5;
}

void JumpYermEra(YermEraRecord& r, int16_t plusOrMinus) {
    FixedToYermRecord(r, CurrentMoment);
    const double k = r.DateMoment - r.EraStart;
    if (plusOrMinus < 0) {
        // Inside the era, the jump goes back to its start. At the start, the record moves to the
        // previous era and the jump steps back that era's length, so the record is left in that
        // era.
        if (k > 0) {
            CurrentMoment -= k;
        } else {
            ComputeYermEra(r, r.EraNumber - 1, EraBy::Number);
            CurrentMoment -= r.EraDays;
        }
    } else {
        CurrentMoment = CurrentMoment - k + r.EraDays;
    }
}

int16_t NormalizeYerm(YermEraRecord& r, int32_t& yerm) {
    // Yerm numbers of an era run from its first yerm (0 when it has a yerm zero) for EraYerms yerms.
    while (yerm < FirstYerm(r)) {
        // A yerm below the era's first is counted back from the previous era's end. In an era
        // starting at yerm 1, yerm -1 lies 2 below, so a previous era numbered 0 to 52 gives 0 +
        // 53 - 2 = 51.
        const int32_t below = FirstYerm(r) - yerm;
        ComputeYermEra(r, r.EraNumber - 1, EraBy::Number);
        yerm = FirstYerm(r) + r.EraYerms - below;
    }
    while (yerm > FirstYerm(r) + r.EraYerms - 1) {
        // A yerm past the era's last is carried into the next era. In an era numbered 0 to 52,
        // yerm 55 is 2 beyond, so it becomes the next era's first yerm + 2.
        const int32_t beyond = yerm - (FirstYerm(r) + r.EraYerms);
        ComputeYermEra(r, r.EraNumber + 1, EraBy::Number);
        yerm = FirstYerm(r) + beyond;
    }
    return MonthsOfYerm(yerm);
}

std::vector<std::string> YermMonthNames(YermEraRecord& r, int32_t yerm) {
    // The caller's yerm number stays as it is, but the record is still stepped to the yerm's era.
    int32_t copy = yerm;
    const int16_t n = NormalizeYerm(r, copy);
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back("Month " + std::to_string(i) + " of " + std::to_string(n));
    return names;
}

void YermDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) {
    abbrev = {"Moon", "Tues", "Wens", "Thurs", "Fri", "Satur", "Soon"};
    for (size_t i = 0; i < 7; ++i) full[i] = abbrev[i] + "night";
}

ViewDate YermViewDate(YermEraRecord& r) {
    // The grid shows the Yerm day the panel shows: the one that holds the moment itself.
    FixedToYermRecord(r, CurrentMoment);
    // This is the start of the Yerm day that holds CurrentMoment: the era start plus whole days.
    const double dayStart = r.EraStart + Floor(CurrentMoment - r.EraStart);
    // Day 1 begins at midnight (progressive) or at noon (fixed cycle); either way its column is
    // the weekday of the first midnight it holds.
    const double firstCivilDay = Floor(dayStart - (r.Day - 1) + 0.5);
    ViewDate v;
    v.year = r.Yerm;
    v.month = r.Month;
    v.day = r.Day;
    v.daysInMonth = r.DaysInMonth;
    v.column = static_cast<int16_t>(DayOfWeek(firstCivilDay - 1));
    return v;
}

double YermViewToFixed(YermEraRecord& r, int32_t yerm, int16_t month, int16_t day) {
    const int16_t n = NormalizeYerm(r, yerm);
    // The month is cut to the yerm's month count but the day is not, so a day past the month's end
    // runs on into the next month.
    const double start = YermDateToFixed(r, r.EraNumber, ToInt16(yerm), std::min(month, n), day);
    // A fixed-cycle day starts at noon, and the half day brings it to the civil midnight it holds.
    return r.Progressive ? start : start + 0.5;
}

int32_t YermViewYearOf(const YermEraRecord& record, double day) {
    // The conversions run on copies of the record; the windows' titles follow the record itself.
    auto& hook = YermEraAppliedHook();
    struct HeldBack {
        std::function<void(const YermEraRecord&)>& hook;
        std::function<void(const YermEraRecord&)> kept;
        ~HeldBack() { hook = std::move(kept); }
    } held{hook, std::exchange(hook, nullptr)};
    YermEraRecord r = record;
    FixedToYermRecord(r, Floor(day));
    // The yerm's place in its era, then the yerms of the eras between its era and the record's.
    int64_t yerms = int64_t{r.Yerm} - FirstYerm(r);
    const int32_t from = std::min(r.EraNumber, record.EraNumber);
    const int32_t to = std::max(r.EraNumber, record.EraNumber);
    // A later era adds the yerms of the eras from the record's era up to the day's era. An earlier
    // era subtracts the yerms of the eras from the day's era up to the record's. With the record
    // in era 20 and the day in era 22, yerm 3, in eras of 52 yerms from 1, the result is 2 + 104 +
    // 1 = 107, which NormalizeYerm carries back to era 22, yerm 3.
    const int sign = r.EraNumber > record.EraNumber ? 1 : -1;
    if (!r.Progressive && !record.Progressive) {
        yerms += int64_t{sign} * kFixedEraYerms * (to - from);
    } else {
        YermEraRecord era = record;
        for (int32_t e = from; e < to; ++e) {
            // The eras are stepped on a copy, so the record itself is left unchanged.
            ComputeYermEra(era, e, EraBy::Number);
            yerms += int64_t{sign} * era.EraYerms;
        }
    }
    return ToInt32(static_cast<double>(yerms + FirstYerm(record)));
}

double YermClickMoment(const YermEraRecord& r, double dayMidnight, double moment) {
    const double dayStart = r.Progressive ? dayMidnight : dayMidnight - 0.5;
    // This keeps the time since the Yerm day's start. In the fixed cycle, with midnight 100 and a
    // moment at .8, the start is 99.5 and the result is 99.8; a moment at .2 gives 100.2.
    return dayStart + Modulo(moment - dayStart, 1);
}

std::string YermInfoTitle(const YermEraRecord& r) {
    return YermTitlesOf(r).title + (r.Progressive ? " Calendar" : "") + (r.Extrapolated ? " (extrapolated)" : "");
}

double YermExcessSeconds(const YermEraRecord& r) {
    return RoundPlaces((static_cast<double>(r.EraDays) / r.EraMonths - 29.530555555555555) * 86400, 8);
}

std::string YermInfoText(const YermEraRecord& r) {
    const std::string br = kLineBreak;
    const std::string kind = r.Progressive ? "era " : "cycle ";
    const std::string reportHint = "Use the 'Report' --> 'Yerm Eras for Mean Lunar...' menu command" + br +
                                   "to generate a progressive yerm era series for any selected locale.";
    std::string t = "The Yerm Lunar Calendar counts lunar months of 30 and 29 days in yerms of 17 and 15 months," +
                    br + "as its designer defined it in the published description of the calendar." + br + br;
    if (r.Progressive) {
        // PathKey is split at its last slash or backslash. The folder part keeps the separator,
        // and with no separator the folder is empty.
        const size_t slash = r.PathKey.find_last_of("/\\");
        const std::string folder = slash == std::string::npos ? "" : r.PathKey.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? r.PathKey : r.PathKey.substr(slash + 1);
        t += "The designer's fixed 52-yerm cycle returns with the Options menu item \"Revert to Fixed 52-Yerm "
             "Cycle\"." + br + br + "This progressive era variant uses the following era list:" + br + folder + br +
             name + br;
        if (!r.Description.empty()) t += br + "Description from first line of file:" + br + r.Description + br;
        t += br + reportHint + br + br;
    }
    t += (r.Extrapolated ? "Extrapolated " : "The active ") + kind + std::to_string(r.EraNumber) + " has " +
         std::to_string(r.EraDays) + " days, " + std::to_string(r.EraYerms) + " yerms (starting from yerm " +
         (r.HasYermZero ? "0)," : "1),") + br;
    if (r.HasYermZero) t += "a 15-month yerm zero because its mean month is > 29+26/49 days," + br;
    // The months left after the closing 17-month yerm and any yerm zero, in 49-month subcycles.
    // For example, 654 months with no yerm zero give (654 - 17) / 49 = 13.
    const double subcycles = RoundHalfEven((r.EraMonths - 17.0 - (r.HasYermZero ? 15 : 0)) / 49);
    t += NumberText(subcycles) + " subcycles (17+17+15=49 months per subcycle), and ends with" + br +
         "one 17-month yerm." + br + br;
    t += "The " + kind + "has " + std::to_string(r.EraMonths) + " months and a mean month of 29+" +
         std::to_string(r.FullMonths) + "/" + std::to_string(r.EraMonths) + " days" + br;
    const double excess = YermExcessSeconds(r);
    // Only the size of the excess is passed on, and a negative excess is shown with the word
    // "less".
    t += "or 29 days 12 hours 44 minutes" + std::string(excess >= 0 ? " " : " less ") +
         ExcessFract(std::fabs(excess), r.EraMonths, false, true) + " seconds.";
    if (!r.Progressive) t += br + br + reportHint;
    return t;
}

// ---- Further conversions ----------------------------------------------------------------------

namespace {

// Hebrew month counts run this far ahead of J2000 lunations.
constexpr double kHebrewMonthsAtJ2000 = 71233;

// The hours of the phase offset written after "n+" in an era file's description ("...,
// Conjunction+6h"); 0 when there is none.
double PhaseOffsetHours(const std::string& description) {
    // The first "n+" is used, and the number is read up to the first character that is not part of
    // it, so "Conjunction+6h" gives 6. A failed, empty or non-finite parse gives 0.
    const size_t at = description.find("n+");
    if (at == std::string::npos) return 0;
    const char* first = description.c_str() + at + 2;
    double hours = 0;
    const auto [end, error] = std::from_chars(first, description.c_str() + description.size(), hours);
    return error == std::errc() && end != first && std::isfinite(hours) ? hours : 0;
}

bool SameYermDate(const YermEraRecord& r, int16_t era, int16_t yerm, int16_t month, int16_t day) {
    return r.EraNumber == era && r.Yerm == yerm && r.Month == month && r.Day == day;
}

}  // namespace

double LunationEraToFixed(YermEraRecord& r, double lunation) {
    EraOfLunation(r, lunation);
    double m = lunation - r.EraStartLunation;
    double yermZero = 0;
    if (r.HasYermZero && m > 15) {
        m -= 15;
        yermZero = kShortYermDays;
    }
    const double a = Floor(m / 49);
    m -= 49 * a;
    const double b = Floor(m / 17);
    m -= 17 * b;
    // c counts the 59-day month pairs, and the 0 to 2 months left count 30 days each. For example,
    // m = 3 with no yerm zero gives 59 + 30 = 89 days, the start of month 4.
    const double c = Floor(m / 2);
    m -= 2 * c;
    return r.EraStart + kSubcycleDays * a + kLongYermDays * b + 59 * c + 30 * m + yermZero;
}

double HebrewLunationEraToFixed(YermEraRecord& r, double hebrewMonths) {
    return LunationEraToFixed(r, hebrewMonths - kHebrewMonthsAtJ2000);
}

YermEraRecord HebrewMonthCountToYermRecord(YermEraRecord& r, double hebrewMonths, const LabelRef* postTo) {
    LunationToYermRecord(r, hebrewMonths - kHebrewMonthsAtJ2000);
    if (postTo) PostYermEvents(r, *postTo);
    return r;
}

double HCEMtoFixed(YermEraRecord& r, double hebrewMonths) {
    // The era is picked by the nearest whole lunation.
    EraOfLunation(r, RoundHalfEven(hebrewMonths - kHebrewMonthsAtJ2000));
    // 1447 days to 49 months from the same point of the month as the month arithmetic from era 0
    // (TolvarLunationToFixed) takes: the midnight inside each Yerm month's first day.
    return Floor((1447 * hebrewMonths + 257568 - r.EraNumber) / 49) + HebrewEpoch - 5256;
}

double TolvarLunationToFixed(YermEraRecord& r, double lunation) {
    EraOfLunation(r, lunation);
    // The count starts after month 1 of era 0's yerm 1, so the first 1 lunation (16 with a yerm
    // zero) is taken out. The 30 days of that month, plus kShortYermDays with a yerm zero, are
    // added back as whole days.
    const bool z = r.EraZeroHasYermZero;
    const double era = z ? std::abs(r.EraNumber) : r.EraNumber;
    return r.EraZeroStart + 30 + (z ? kShortYermDays : 0) +
           Floor((1447 * (lunation - r.EraZeroLunation - (z ? 16 : 1)) - era) / 49);
}

double YermDateToLunation(YermEraRecord& r, int16_t era, int16_t yerm, int16_t month, int16_t day) {
    EraOfNumber(r, era);
    const int32_t s = yerm - 1;
    const int32_t n = month - 1;
    const double yerms = s < 0 ? 0 : (r.HasYermZero ? 15 : 0) + 17 * (s % 3);
    // The day's fraction of its own month (30 days in odd months, 29 in even ones).
    const double daysInMonth = 29 + Modulo(month, 2);
    // Yerm 5, month 4, day 16 with no yerm zero gives 49 + 17 + 2 + 1 + 15/29 lunations after the
    // era's start.
    return r.EraStartLunation + 49.0 * (s / 3) + yerms + 2.0 * (n / 2) + n % 2 + (day - 1) / daysInMonth;
}

double LunationEraToMoment(YermEraRecord& r, double lunation) {
    // The offset is cached in a global and computed only while it is still 0. MeridianArcSeconds /
    // 1296000 turns arc seconds into a fraction of a full turn, that is of a day.
    if (EraOneMLCoffset == 0) {
        // Yerm 1 of era 1 and its own lunation: with a yerm zero it begins 15 months into the era.
        const double eraOneStart = YermDateToFixed(r, 1, 1, 1, 1);
        const double eraOneLunation = YermDateToLunation(r, 1, 1, 1, 1);
        EraOneMLCoffset = eraOneStart - MeanNewMoonUT(eraOneLunation) - r.MeridianArcSeconds / 1296000 -
                          PhaseOffsetHours(r.Description) / 24;
    }
    // Computing the offset left the record in era 1, so it is brought back to the lunation's era.
    EraOfLunation(r, lunation);
    return r.EraStart + (lunation - r.EraStartLunation) * (29 + r.FullMonthFraction) - EraOneMLCoffset;
}

bool FixedHasValidYermDate(YermEraRecord& r, double moment) {
    FixedToYermRecord(r, moment);
    // This is an exact comparison, so a moment later in the day than the Yerm day's start fails.
    return YermDateToFixed(r, r.EraNumber, r.Yerm, r.Month, r.Day) == moment;
}

bool IsValidYermDate(YermEraRecord& r, int16_t era, int16_t yerm, int16_t month, int16_t day) {
    // A month or day past its end converts to a different date and fails. For example, month 2,
    // day 30 comes back as month 3, day 1.
    FixedToYermRecord(r, YermDateToFixed(r, era, yerm, month, day));
    return SameYermDate(r, era, yerm, month, day);
}

bool IsValidYermLunation(YermEraRecord& r, int16_t era, int16_t yerm, int16_t month, int16_t day) {
    LunationToYermRecord(r, YermDateToLunation(r, era, yerm, month, day));
    return SameYermDate(r, era, yerm, month, day);
}

}  // namespace orv::lunar
