// Texts of times of day, durations, angles and temporal hours. Rounding to whole units and to
// decimal places is to the nearest, halves to even. The never value prints as "never".
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// Time of day of a moment in [0, 1): the moment rounded to 12 decimal places, less the greatest
// integer not above it.
double TimeOfDayFraction(double moment);
// The time of day of a moment in one of the styles 0 to 14 (seconds, minutes, Hebrew hours,
// parts and moments, decimal minutes and hours, tenths of seconds); any other style gives "".
std::string TimeString(double moment, int32_t style, bool compact);
// Whole days ("2 days ", "2d ") when above zero, then TimeString of the duration.
std::string DurationString(double duration, int32_t style, bool compact);
// Angle in degrees as degrees, arc-minutes and arc-seconds to a tenth ("-(12° 30')" for -12.5);
// writes the whole degrees, minutes and the seconds of the reduced absolute angle.
std::string DegreesToDMS(double angle, int16_t& deg, int16_t& min, double& sec);
// DegreesToDMS of the angle rounded to whole arc-minutes.
std::string AngleToDMString(double angle);
// Time of day as an angle: 0 at midnight, 180 at noon.
double DayFractionToDegrees(double moment);
// Length of a temporal hour (days) in the style of TemporalHourFormat.
std::string TemporalHourString(double length);

}  // namespace orv
