#include "solar/symmetry_dates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "astro/seasons.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "solar/solar_state.h"
#include "solar/symmetry_observances.h"
#include "solar/symmetry_rules.h"

namespace orv {

namespace {

// The rule families as the new-year arithmetic tells them apart.
enum class Rule : uint8_t { Cycle, ISO, ISOalt, MOY, RAY, BNY, LANEY, LANSY, LASEY, LASSY, LABY };

// The parameters of the linear approximations: the years over which the year length changes,
// the excess fractions of a day at either end, and the offset of year 1's moment.
struct LinearRule {
    Rule rule;
    const char* key;
    int32_t yearBegin;
    int32_t yearEnd;
    double startFraction;
    double endFraction;
    double offset;
};
// 71/293 and 94/389 are the excess days of the 52/293 and 69/389 cycles; the others are whole
// seconds over 86400.
constexpr std::array<LinearRule, 5> kLinearRules = {{
    {Rule::LANEY, "LANEY", 5500, 14000, 0.24232081911262798, 0.24053240740740742, 0.4},
    {Rule::LANSY, "LANSY", 10500, 18200, 0.2416452442159383, 0.24050925925925926, 0.4},
    {Rule::LASEY, "LASEY", -3000, 5200, 0.24346064814814813, 0.24112268518518518, 0.25},
    {Rule::LASSY, "LASSY", 1400, 9250, 0.2429050925925926, 0.24079861111111112, -1.0},
    {Rule::LABY, "LABY", 1600, 9700, 0.24287037037037038, 0.24081018518518518, -1.3},
}};

// The family of a rule key. A key this program does not offer is taken as a cycle rule with the
// values in force, which are always set.
Rule RuleOf(const std::string& key) {
    if (isSymCycleRule(key)) return Rule::Cycle;
    if (key == "ISO") return Rule::ISO;
    if (key == "ISOalt") return Rule::ISOalt;
    if (key == "MOY") return Rule::MOY;
    if (key == "RAY") return Rule::RAY;
    if (key == "BNY") return Rule::BNY;
    for (const LinearRule& r : kLinearRules)
        if (key == r.key) return r.rule;
    return Rule::Cycle;
}

// The new-year moment of year y under a rule that is not a cycle rule.
double NewYearMoment(Rule rule, int32_t y) {
    switch (rule) {
    case Rule::ISO: return GregorianYearEnd(y - 1) + 1;
    case Rule::ISOalt: return KDayNearest(1, GregorianYearEnd(y - 1) + 1);
    case Rule::MOY: return ProgressiveYearToMoment(y);
    case Rule::RAY: return MeanSolarYearToMoment(y);
    case Rule::BNY: return SeasonMoment(y, -280, 0);
    case Rule::Cycle: break;
    default:
        for (const LinearRule& r : kLinearRules)
            if (r.rule == rule)
                return LinApprox(y, r.yearBegin, r.yearEnd, r.startFraction, r.endFraction, r.offset);
        break;
    }
    return SymEpoch + (y - 1.0) * SymRule.MeanYear;
}

// Start weekday as an index 0 to 6 (a stray value counts as Monday).
int32_t StartWeekday() { return SymStartWeekday >= 0 && SymStartWeekday <= 6 ? SymStartWeekday : 1; }

// Index of the quarter structure: 0 "LSS", 1 "SLS", 2 "SSL", -1 any other text.
int StructureIndex() {
    const std::string& s = SymQuarterStructure;
    if (s == "LSS") return 0;
    if (s == "SLS") return 1;
    if (s == "SSL") return 2;
    return -1;
}

// Days before months 1 to 13, by layout (weeks per month, days per month) and structure.
constexpr int16_t kDaysBefore[2][3][13] = {
    {
        {0, 35, 63, 91, 126, 154, 182, 217, 245, 273, 308, 336, 364},
        {0, 28, 63, 91, 119, 154, 182, 210, 245, 273, 301, 336, 364},
        {0, 28, 56, 91, 119, 147, 182, 210, 238, 273, 301, 329, 364},
    },
    {
        {0, 31, 61, 91, 122, 152, 182, 213, 243, 273, 304, 334, 364},
        {0, 30, 61, 91, 121, 152, 182, 212, 243, 273, 303, 334, 364},
        {0, 30, 60, 91, 121, 151, 182, 212, 242, 273, 303, 333, 364},
    },
};

// Month in quarter (1 to 3, 4 in the leap week) and the month's length before the leap-week
// adjustments, from the week and the day of the quarter.
void PlaceInQuarter(SymRecord& r) {
    const int16_t w = r.WeekOfQuarter;
    const int16_t q = r.DayOfQuarter;
    const int s = StructureIndex();
    int16_t m = 0;
    int16_t length = 0;
    if (SymControls.Zur454) {
        length = 28;
        if (s == 0) {
            m = w <= 5 ? 1 : w <= 9 ? 2 : w <= 13 ? 3 : 4;
            if (m == 1) length = 35;
        } else if (s == 1) {
            m = static_cast<int16_t>(Ceiling(2.0 * w / 9));
            length = static_cast<int16_t>(7 * Floor((m % 3) / 2.0) + 28);
        } else if (s == 2) {
            m = w <= 4 ? 1 : w <= 8 ? 2 : w <= 13 ? 3 : 4;
            if (m == 3) length = 35;
        }
    } else {
        length = 30;
        if (s == 0) {
            m = q <= 31 ? 1 : q <= 61 ? 2 : q <= 91 ? 3 : 4;
            if (m == 1) length = 31;
        } else if (s == 1) {
            m = static_cast<int16_t>(Ceiling(q / 30.5));
            length = static_cast<int16_t>(Floor((m % 3) / 2.0) + 30);
        } else if (s == 2) {
            m = q <= 30 ? 1 : q <= 60 ? 2 : q <= 91 ? 3 : 4;
            if (m == 3) length = 31;
        }
    }
    r.MonthInQuarter = m;
    r.MonthLength = length;
}

}  // namespace

double LinApprox(int32_t year, int32_t yearBeginProgressive, int32_t yearEndProgressive, double startFraction,
                 double endFraction, double offset) {
    const int64_t y1 = yearBeginProgressive;
    const int64_t y2 = yearEndProgressive;
    const double f1 = startFraction;
    const double f2 = endFraction;
    const double s = (f2 - f1) / static_cast<double>(y2 - y1);  // change of the fraction per year
    const double b = f1 - static_cast<double>(y1) * s;          // the fraction at year 0
    const double base = GregorianEpoch + offset;
    const int64_t n = static_cast<int64_t>(year) - 1;
    // Whole days of whole years, and squares of year counts, are exact integers.
    const auto days = [](int64_t years) { return static_cast<double>(365 * years); };
    const auto sq = [](int64_t k) { return static_cast<double>(k * k); };
    const auto dn = [](int64_t v) { return static_cast<double>(v); };
    double r = 0;
    if (n > 0) {
        if (y1 >= 1 && n <= y1) {
            r = base + days(n) + dn(n) * f1;
        } else if (y1 >= 1) {
            const int64_t k = std::min(n, y2) - y1;
            r = base + days(y1) + dn(y1) * f1 + days(k) + dn(k) * f1 + s * sq(k) / 2;
        } else {
            const int64_t k = std::min(n, y2);
            r = base + days(k) + dn(k) * b + s * sq(k) / 2;
        }
        if (n > y2) r += days(n - y2) + dn(n - y2) * f2;
    } else if (y1 >= 1) {
        r = base + days(n) + dn(n) * f1;
    } else if (n > y1) {
        r = base + days(n) + dn(n) * b + s * sq(n) / 2;
    } else {
        r = base + days(n - y1) + dn(n - y1) * f1 + days(y1) + dn(y1) * b + s * sq(y1) / 2;
    }
    return r;
}

double SymNewYear(int32_t symYear, bool justTheMoment) {
    const Rule rule = RuleOf(SymLeapRule);
    const double y1 = static_cast<double>(symYear) - 1;
    if (rule == Rule::Cycle) {
        const SymLeapRuleValues& v = SymRule;
        if (justTheMoment) return SymEpoch + 365 * y1 + y1 * v.ExcessDays / v.CycleYears;
        return SymEpoch + 364 * y1 + 7 * Floor((y1 * v.CycleLeapYears + v.Koffset) / v.CycleYears);
    }
    const double m = NewYearMoment(rule, symYear);
    if (justTheMoment) return m;
    return KDayNearest(StartWeekday(), Floor(m));
}

int32_t FixedToSymYear(double fixedDate, double& startOfYear) {
    const double d = Floor(fixedDate);
    const std::string& k = SymLeapRule;
    double estimate = 0;
    if (k == "MOY" || k == "RAY") {
        estimate = Floor(MomentToProgressiveYear(d));
    } else if (!k.empty() && k.back() == 'Y') {
        estimate = std::trunc(MomentToProgressiveYear(d - 8));
    } else if (isSymISORule(k)) {
        estimate = Ceiling((d - GregorianEpoch) / 365.2425);
    } else {
        estimate = Ceiling((d - GregorianEpoch) / SymRule.MeanYear);
    }
    int32_t y = ToInt32(estimate);
    double n = SymNewYear(y, false);
    // The estimates lie within a year of the answer; the loop settles any that does not.
    for (int step = 0; step < 8; ++step) {
        if (n > d) {
            --y;
            n = SymNewYear(y, false);
            continue;
        }
        if (d - n >= 364) {
            const double m = SymNewYear(y + 1, false);
            if (d >= m) {
                ++y;
                n = m;
                continue;
            }
        }
        break;
    }
    startOfYear = n;
    return y;
}

int32_t FixedToSymYear(double fixedDate) {
    double startOfYear = 0;
    return FixedToSymYear(fixedDate, startOfYear);
}

bool isSymLeapYear(int32_t symYear) {
    const SymLeapRuleValues& v = SymRule;
    if (isSymCycleRule(SymLeapRule) && v.Koffset != 0)
        return Modulo(v.CycleLeapYears * symYear + v.Koffset, v.CycleYears) < v.CycleLeapYears;
    return SymNewYear(symYear + 1, false) - SymNewYear(symYear, false) > 364;
}

int16_t SymDaysBeforeMonth(int16_t symMonth) {
    const int s = StructureIndex();
    if (s < 0 || symMonth < 1 || symMonth > 13) return 0;
    return kDaysBefore[SymControls.Zur454 ? 0 : 1][s][symMonth - 1];
}

int16_t SymDayOfYear(int16_t symMonth, int16_t symDay) {
    return static_cast<int16_t>(SymDaysBeforeMonth(symMonth) + symDay);
}

double SymToFixed(int32_t symYear, int16_t symMonth, int16_t symDay) {
    return SymDayOfYear(symMonth, symDay) + SymNewYear(symYear, false) - 1;
}

SymRecord FixedToSymRecord(double fixed, bool withEvents) {
    SymRecord r;
    r.Fixed = Floor(fixed);
    double n = 0;
    r.Year = FixedToSymYear(r.Fixed, n);
    r.IsLeap = isSymLeapYear(r.Year);
    r.DayOfYear = ToInt16(r.Fixed - n + 1);
    r.StartWeekday = SymStartWeekday;
    r.WeekOfYear = static_cast<int16_t>((r.DayOfYear + 6) / 7);
    r.Quarter = static_cast<int16_t>((4 * r.WeekOfYear + 52) / 53);
    r.DayOfQuarter = static_cast<int16_t>(r.DayOfYear - 91 * r.Quarter + 91);
    r.WeekOfQuarter = static_cast<int16_t>((r.DayOfQuarter + 6) / 7);
    PlaceInQuarter(r);
    const bool standsAlone = SymLeapWeekStandsAlone();
    if (r.MonthInQuarter == 4) {
        if (standsAlone)
            r.MonthLength = 7;
        else
            r.MonthInQuarter = 3;
    }
    r.Month = 3 * r.Quarter - 3 + r.MonthInQuarter;
    if (r.Month == 12 && !standsAlone && r.IsLeap) r.MonthLength = static_cast<int16_t>(r.MonthLength + 7);
    r.Day = static_cast<int16_t>(r.DayOfYear - SymDaysBeforeMonth(static_cast<int16_t>(r.Month)));
    r.WeekOfMonth = SymControls.Zur454 ? static_cast<int16_t>((r.Day + 6) / 7) : int16_t{0};
    r.Weekday = DayOfWeek(r.Fixed);
    r.WeekdayName = WeekdayNames[static_cast<size_t>(r.Weekday)];
    if (withEvents) SymHolidays(r);
    return r;
}

const SymRecord& RenewCurrentSymDate() {
    if (CurrentSymDate.Fixed != Floor(CurrentMoment) || CurrentSymDate.MonthInQuarter == 0)
        CurrentSymDate = FixedToSymRecord(CurrentMoment, false);
    return CurrentSymDate;
}

}  // namespace orv
