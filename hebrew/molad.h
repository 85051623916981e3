// The molad (the calendar's mean new moon) as a moment: the traditional molad of the fixed
// calendar, counted in days and parts (25920 to the day, 1080 to the hour), and the progressive
// models whose mean month shortens over the centuries, with the adjustments between them.
//
// Molad numbers (Lunation): 0 = the molad of Tishrei of year 1; a Hebrew month's number is its
// count of elapsed months. A J2000 lunation number is the molad number - 71233.
// Evening-based moments (TraditionalMolad, MyMoladMoment, the progressive moladot) count days
// from 18:00 of the evening before, so their whole part is the day of the molad's Hebrew day and
// their fraction x 24 the traditional hour from 18:00. Midnight-based moments (molad,
// MoladBefore, AdjustedMolad) are 0.25 day smaller. All are in the current day numbering.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The traditional mean month, 29 days 13753 parts.
inline constexpr double kMoladInterval = 29.53059413580247;

// --- Traditional molad ---
// Evening-based molad L x 793 parts + L x 29.5 days after the epoch molad.
double TraditionalMolad(int32_t lunation);
// Midnight-based molad of month hMonth (Nisan = 1) of hYear, with the leap shift LeapMode.
double molad(int32_t hYear, int32_t hMonth);
// The last midnight-based molad at or before a moment.
double MoladBefore(double moment);
// Fractional molad number of an evening-based moment.
double TraditionalMomentToLunation(double tttMoment);
// Evening-based molad from the whole parts of the molad number, plus an offset (days); with
// rectify the rounded progressive adjustment is subtracted.
double MyMoladMoment(bool rectify, int32_t lunation, double offset = 0);
// Fixed day of the molad when days turn at noon.
double MoladDay(bool rectify, int32_t lunation);
// Universal moment of an evening-based traditional molad.
double TraditionalMoladToUniversal(double moladMoment);
// Universal moment of a midnight-based molad of the alternative modes.
double MoladToUniversal(double moladMoment);

// The traditional molad's day and time of day in whole parts: the fixed day whose Hebrew day
// holds the molad, and the parts counted from 18:00 of the evening before (0 to 25919).
struct MoladParts {
    int64_t day = 0;
    int64_t parts = 0;
};
MoladParts TraditionalMoladParts(int32_t lunation);
// The time of the traditional molad in a TimeString style (7 hours and parts, 5 hours, minutes
// and parts), taken from its whole parts: a molad on the hour shows that hour and no parts.
std::string MoladTimeText(int32_t lunation, int32_t style);

// --- Progressive and mean-new-moon models ---
double ProgressiveMolad(int32_t lunation);         // Nile-Euphrates midpoint mean time, evening-based
double MidNileEuphratesLCmolad(int32_t lunation);  // the same
double JerusalemLCmolad(int32_t lunation);         // Jerusalem mean time, evening-based
double ProgressiveMoladToUniversal(double moladMoment);
double NewProgressiveMolad(int32_t lunation);
double AltProgressiveMolad(int32_t lunation);
double VertexProgressiveMolad(int32_t lunation);
double VertexProgressiveMomentToLunation(double tttMoment);
double ProgressiveMomentToLunation(double tttMoment);
double TTmolad(double lunation);
double UTmolad(double lunation);
double TTmoladAdjustment(double lunation);
double UTmoladAdjustment(double lunation);
double TTmeanNewMoon(double lunation);
double UTmeanNewMoon(double lunation);

// --- Molad adjustments (days) ---
// 26 minutes plus a quadratic in the molad number from 50834; with roundParts to whole parts.
double MoladAdjustment(int32_t lunation, bool roundParts = true);
double NewMoladAdjustment(int32_t lunation, bool roundParts = true);
double AverageMoladAdjust(int32_t lunation, bool resetMeridian = true);
double AtomicMoladAdjustment(double lunation);
double RAPmolad(int32_t lunation, bool roundParts = true);
double RAPmoladDay(int32_t lunation);
double AdjustedMolad(int32_t hYear, int32_t hMonth, bool resetMeridian = true);
double AdjustedMoladBefore(double moment);
double AdjustedMoladAfter(double moment);

// --- Mean synodic month models ---
double LunationToMSM(double lunation);
double MSMtoLunation(double msm);
double MoladIntervalDiff(int32_t lunation);  // seconds
double RectifiedMeanYear(double lunation);
double LunationToMSM_Solar(double lunation, bool useJ2000, bool secsGT291244 = false);
double LunationToMSM_Atomic(double lunation, bool useJ2000, bool secsGT291244 = false);
double LunationToMSMrate_Solar(double lunation, bool useJ2000);   // microseconds per lunation
double LunationToMSMrate_Atomic(double lunation, bool useJ2000);  // microseconds per lunation
double MomentToLunarAcceleration(double ttMoment);

}  // namespace orv
