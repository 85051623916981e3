// The arithmetic astronomy of Maimonides' laws of the new moon: the Sun's mean and true longitude
// from a mean motion, a slowly moving apogee and a correction table, the moment the true Sun
// reaches a longitude, and the arithmetic tekufot (seasons) of Shmuel (91 days 7 1/2 hours),
// Rav Adda (91 days 7 hours 519 parts 31 moments) and the 91/293-day rule. Also the Moon's mean
// longitude, anomaly, node, true longitude and latitude of the same rules.
//
// Time counts from RMBM_Epoch (the evening that begins Thursday 3 Nisan 4938); longitudes are
// degrees reduced to [0, 360).
#pragma once

#include <cstdint>
#include <string>

namespace orv {

double RMBM_SolarMeanLongitude(double moment);
double RMBM_ApogeeLongitude(double moment);
double RMBM_SolarTrueLongitude(double moment);
// The correction of the mean Sun for a course (mean Sun - apogee) in degrees: from the table of
// ten-degree steps with interpolation, or from a fitted polynomial; negative above 180 degrees.
double RMBM_SolarLongitudeAdjust(double course, bool useTable);
// The first moment at or after Moment at which the true Sun's longitude is Lambda.
double RMBM_SolarLongitudeAfter(double moment, double lambda);

// The tekufah at solar longitude Angle (0 Nisan, 90 Tammuz, 180 Tishrei, 270 Tevet) of Hebrew
// year Year; the Tishrei and Tevet tekufot precede the year's Nisan. Moments counted from
// midnight, like the molad.
double RMBM_TekufatShmuel(int32_t year, int16_t angle);
double RMBM_TekufatAdda(int32_t year, int16_t angle);
double RMBM_TekufatDorwinde(int32_t year, int16_t angle);

double RMBM_LunarMeanLongitude(double moment);
double RMBM_LunarPathMeanLongitude(double moment);  // the mean course (anomaly)
double RMBM_LunarRoshLongitude(double moment);      // ascending node
double RMBM_LunarZanavLongitude(double moment);     // descending node
double RMBM_LunarTrueLongitude(double moment);
double RMBM_LunarLatitude(double moment, bool useTable);
// Table entries in degrees for courses 0, 10, ... 180 degrees (Index 0 to 18).
double RMBM_LunarLatitudeTable(int16_t index);
double RMBM_LunarAngleOfCourseTable(int16_t index);
double RMBM_SolarAngleOfCourseTable(int16_t index);
// "Taurus 12° 30' 0.0\"": the sign and the degrees into it.
std::string RMBM_DegreesInConstellation(double longitude);

}  // namespace orv
