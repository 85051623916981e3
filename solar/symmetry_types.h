// The records the Symmetry calendar keeps: the date of one day, the values of the active leap
// rule, and the state of the Symmetry window's controls as the arithmetic reads them. Plain data
// only; the shared instances live in solar/solar_state.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The Symmetry date of one day.
struct SymRecord {
    double Fixed = 0;            // the whole fixed day
    int16_t DayOfYear = 0;       // 1 to 364, 365 to 371 in the leap week
    bool IsLeap = false;         // the year has a leap week
    int32_t StartWeekday = 0;    // start weekday when the record was made (0 = Sunday)
    int16_t Quarter = 0;         // 1 to 4 (the leap week belongs to quarter 4)
    int16_t DayOfQuarter = 0;    // 1 to 91, 92 to 98 in the leap week
    int16_t WeekOfQuarter = 0;   // 1 to 13, 14 for the leap week
    int16_t MonthInQuarter = 0;  // 1 to 3, 4 for a stand-alone leap week; 0 = never built
    int16_t WeekOfMonth = 0;     // 1 to 5 in the weeks-per-month layout, 0 in days-per-month
    int16_t MonthLength = 0;     // days in the month
    int32_t Year = 0;
    int32_t Month = 0;           // 1 to 12, 13 for a stand-alone leap week
    int16_t Day = 0;             // day of the month
    int32_t Weekday = 0;         // 0 = Sunday
    std::string WeekdayName;
    int16_t WeekOfYear = 0;      // 1 to 52, 53 for the leap week
    int32_t EasterFlag = 0;      // 1 on Good Friday, Easter and Easter Monday of the Gregorian rule
    std::string FeastName;       // the movable feast of the day, when events were looked up
    std::string EventText;       // the day's other observances, joined by ", "
};

// The values of the most recently chosen cycle or ISO rule. Choosing another new-year rule keeps
// L, C and the derived values, and sets Koffset to 0 and SymmetricCycle to false.
struct SymLeapRuleValues {
    double CycleLeapYears = 52;     // L: leap years per cycle
    double CycleYears = 293;        // C: years per cycle
    int16_t Koffset = 146;          // K: offset of the leap formula (L * y + K) mod C < L
    bool SymmetricCycle = true;     // a cycle rule is active
    double MeanYear = 0;            // (7 L + 364 C) / C days
    double CycleDays = 0;           // 7 L + 364 C
    double ExcessDays = 0;          // 7 L - C: days of a cycle beyond C years of 365 days
    double ExcessNumerator = 0;     // ExcessDays and C, both divided by 7 when ExcessDays allows
    double ExcessDenominator = 0;
    double ExcessFraction = 0;      // ExcessNumerator / ExcessDenominator
    int16_t LeapInverse = 0;        // inverse of L modulo C (0 without one, and for the ISO rules)
};

// The Symmetry window's controls and flags that the arithmetic, the texts and the reports read.
// The window drives them; without a window they keep the standard settings.
struct SymmetryControls {
    std::vector<std::string> LeapChoice;  // the items of the leap-rule list (empty = separator)
    int16_t LeapChoiceIndex = -1;         // its selected item, -1 for none
    int16_t SymStartOnIndex = 1;          // selected item of the start-weekday list (= weekday)
    bool SymSoupMix = false;              // "Experiment" checked: the experimental options are free
    bool Zur454 = true;                   // weeks-per-month layout selected (false: Sym010)
    bool SymLeapUseZeb = false;           // main window: "Stand-Alone at End-of-Year" checked
    bool SymLeapLongDec = true;           // main window: "Append to December" checked
    bool UseZeb454 = false;               // leap week stands alone in the weeks-per-month layout
    bool UseZeb010 = true;                // ... and in the days-per-month layout
    bool MuteRuleInfo = false;            // the leap-rule information box stays hidden
    bool SymEvenCycleUseAltK = false;     // even C: K = C / 2 - 1 instead of C / 2
    std::string FixedMeanYearCaption;     // the mean-year label's text
};

}  // namespace orv
