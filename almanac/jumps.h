// Where the Previous and Next menus, the lunation jumps and the typed-number boxes move the
// displayed moment. Each function takes the displayed moment and returns the new one; the menus
// store it and refresh.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/numeric.h"

namespace orv {

// ---- Typed input -------------------------------------------------------------------------------
// A year BC typed for an option: the answer read as a whole number (halves to even). Refused is
// set when it is a number outside min..max; year is -n when accepted, else 0.
struct BCYearAnswer {
    int16_t year = 0;
    bool refused = false;
};
BCYearAnswer ReadBCYear(const std::string& answer, int16_t max, int16_t min);

// ---- Day and lunation numberings ---------------------------------------------------------------
inline constexpr int kDayNumberingCount = 12;
struct DayNumbering {
    const char* caption;
    double epochMoment;  // where "Fixed Day Number Epoch" jumps to
};
extern const std::array<DayNumbering, kDayNumberingCount + 1> kDayNumberings;  // options 1 to 12
// The day that becomes day 1 under a numbering option, in the numbering in force now.
double DayNumberingDayOne(int32_t option, double currentMoment);

inline constexpr int kLunationNumberingCount = 6;
struct LunationNumbering {
    const char* caption;
    int32_t offset;       // added to a J2000 lunation number
    int32_t epochNumber;  // the number the numbering gives its first lunation
};
extern const std::array<LunationNumbering, kLunationNumberingCount + 1> kLunationNumberings;  // 1 to 6

// Lunation L of a numbering: its new moon, moved on by the fraction's share of 360 degrees.
double LunationMoment(double lunation, int32_t lunationOffset);
// What the lunation box offers: the current lunation (rounded when the Moon is within 2 degrees
// of new), and the supported range.
double DefaultLunationNumber(double moment, int32_t lunationOffset);
inline int32_t MinLunationNumber(int32_t offset) { return offset - 110526; }
inline int32_t MaxLunationNumber(int32_t offset) { return offset + 123682; }

// ---- Previous and Next -------------------------------------------------------------------------
double RefineLunarPhase(double moment, double q);
double LunarEventJump(double cm, int dir);             // Never when a needed sighting is missing
double QuarterJump(double cm, int dir, double q);
double CrescentJump(double cm, int dir, bool old);     // Never when no sighting is found
double MeanLunarApsisJump(double cm, int dir, bool perigee);
double MeanApsisJump(double cm, int dir, bool perihelion);
double SolarEventAfter(double moment, double lambda);
double NextSolarEvent(double cm, double lambda);
double PreviousSolarEvent(double cm, double lambda);
double SolarEventJump(double cm, int dir);             // the nearest equinox or solstice
enum class YearStart { RotationAdjusted, MeanOrbital, Besselian };
double YearStartJump(double cm, int dir, YearStart kind);
// Easter of the displayed moment's Gregorian year, or of the year dir away when that one is not
// ahead (behind) of the moment. The menus pass EasterSunday; tests may pass a table.
using EasterFn = double (*)(int32_t year, bool forceUniform);
double YearlyEventJump(double cm, int dir, bool forceUniform, EasterFn easter);

}  // namespace orv
