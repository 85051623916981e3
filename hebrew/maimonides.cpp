/*
 * Computes Sun and Moon positions by arithmetic rules. Each mean longitude grows linearly in days
 * since RMBM_Epoch and is reduced mod 360. A correction comes from a 19-entry course table,
 * interpolated or replaced by a fitted polynomial, and its sign depends on which half of the
 * circle the course lies in. The Sun's true longitude feeds a bisection search for the moment it
 * reaches a longitude. The Moon chain runs from the mean Moon, with a Sun-dependent shift, through
 * a course corrected by the double elongation, to the true longitude, and then to the latitude
 * measured from the node.
 */
#include "hebrew/maimonides.h"

#include <array>
#include <stdexcept>

#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "hebrew/molad.h"

namespace orv {
namespace {

// Each pair gives a mean motion in degrees per day and its value at RMBM_Epoch.
constexpr double kSunPerDay = 0.985647222222222;  // 98°33'53" per 100 days
constexpr double kSunAtEpoch = 7.058888888888889;
constexpr double kApogeePerDay = 4.16666666666667E-05;
constexpr double kApogeeAtEpoch = 86.7522222222222;
constexpr double kMoonPerDay = 13.176397222222223;
constexpr double kMoonAtEpoch = 31.245277777777776;
constexpr double kCoursePerDay = 13.064980555555556;
constexpr double kCourseAtEpoch = 84.47833333333334;
constexpr double kNodePerDay = 0.05295277777777778;
constexpr double kNodeAtEpoch = 180.95777777777778;

// Arc-minutes for courses 0, 10, ... 180 degrees.
constexpr std::array<int16_t, 19> kSunTable = {0,   20,  40,  58,  75,  89, 101, 111, 117, 119,
                                               118, 113, 105, 93,  79,  61, 42,  21,  0};
constexpr std::array<int16_t, 19> kMoonTable = {0,   50,  98,  144, 186, 224, 256, 281, 300, 305,
                                                308, 299, 280, 251, 213, 168, 116, 59,  0};
constexpr std::array<int16_t, 19> kLatitudeTable = {0,   52,  103, 150, 193, 230, 260, 282, 295, 300,
                                                    295, 282, 260, 230, 193, 150, 103, 52,  0};

// Indexed by Floor(longitude / 30), so each sign spans 30 degrees and Aries starts at 0.
constexpr const char* kSigns[] = {"Aries", "Taurus", "Gemini",      "Cancer",    "Leo",      "Virgo",
                                  "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

double Since(double moment) { return moment - RMBM_Epoch; }

// Converts a table entry from arc-minutes to degrees; index 9 of kSunTable gives 119 / 60, about
// 1.983 degrees. Any index outside 0..18 throws std::out_of_range.
double Entry(const std::array<int16_t, 19>& table, int16_t index) {
    if (index < 0 || index > 18) throw std::out_of_range("course table index");
    return table[static_cast<size_t>(index)] / 60.0;
}

// The course folded into 0..180 degrees.
double Folded(double course) { return course > 180 ? 360 - course : course; }

// The table value for a course, interpolated between the ten-degree entries.
double Lookup(double (*table)(int16_t), double course) {
    // Worked example: course 25 gives i = 2, and with the Sun table the result is 40/60 + 5 * (58
    // - 40)/60 / 10 = 49/60 degree.
    const double x = Folded(course);
    const int16_t i = ToInt16(Floor(x / 10));
    const double a = table(i);
    // The strict comparison means that x = 180 returns entry 18 itself and never reads index 19.
    return x > 10 * i ? a + (x - 10 * i) * (table(static_cast<int16_t>(i + 1)) - a) / 10 : a;
}

// Tekufot are evenly spaced quarter-years of 91 days plus f. For year 2: Tishrei (180) gives n = 4
// + 2 - 4 = 2, Tevet 3, Nisan 4 and Tammuz 5, so Tishrei and Tevet come before that year's Nisan.
double TekufahMoment(double epoch, double f, int32_t year, int16_t angle) {
    double n = 4.0 * (static_cast<double>(year) - 1) + Floor(angle / 90.0);
    if (angle > 90) n -= 4;
    return (n * f + n * 91) + epoch;
}

// Arc-minutes added to the mean Moon for a mean Sun S.
double MoonBySun(double s) {
    // Symmetric about 180 degrees: 0 in the band 165 to 195 and around 0/360, negative mirrors in
    // the second half.
    if (s >= 15 && s < 60) return 15;
    if (s >= 60 && s < 120) return 30;
    if (s >= 120 && s < 165) return 15;
    if (s >= 195 && s < 240) return -15;
    if (s >= 240 && s < 300) return -30;
    if (s >= 300 && s < 345) return -15;
    return 0;
}

double DoubleElongation(double moment) {
    // Twice the mean Moon minus the mean Sun, reduced to [0, 360).
    return Mod360(2 * (RMBM_LunarMeanLongitude(moment) - RMBM_SolarMeanLongitude(moment)));
}

// Degrees added to the mean course for a double elongation.
double CourseCorrection(double elongation) {
    // Rounded half to even before the steps: 5.5 becomes 6 and gives 1, and 20 gives 3. Anything
    // above 63 falls through to 0.
    const double e = RoundHalfEven(elongation);
    if (e < 6) return 0;
    if (e <= 11) return 1;
    if (e <= 18) return 2;
    if (e <= 24) return 3;
    if (e <= 31) return 4;
    if (e <= 38) return 5;
    if (e <= 45) return 6;
    if (e <= 51) return 7;
    if (e <= 59) return 8;
    if (e <= 63) return 9;
    return 0;
}

// A correction for a course: from its table, or from the polynomial fitted to the table, in the
// course folded into 0..180 degrees.
double Correction(double (*table)(int16_t), double (*fitted)(double), double course, bool useTable) {
    // Both branches fold the course, so the caller supplies the sign for courses above 180.
    return useTable ? Lookup(table, course) : fitted(Folded(course));
}

double SolarFit(double x) {
    // The polynomial yields arc-minutes; dividing by 60 puts it in degrees, as Entry does for the
    // table.
    return (0.350322446 + 1.93640482 * x + 0.00355765642 * x * x - 0.000151883113 * x * x * x +
            4.01298964E-07 * x * x * x * x) /
           60;
}

double LunarFit(double x) {
    return (((1.535666E-08 * x - 6.38865E-06) * x + 0.0002209192) * x + 0.07737659) * x + 0.02513695;
}

double LunarLongitudeAdjust(double course, bool useTable) {
    const double result = Correction(RMBM_LunarAngleOfCourseTable, LunarFit, course, useTable);
    // The opposite sign to the solar adjust: negative below 180 and added to the mean Moon.
    return course < 180 ? -result : result;
}

double LunarLatitudeFromCourse(double course, bool useTable) {
    // The sine already carries the sign, while the folded table value has to be negated above 180.
    if (!useTable) return 5 * SinDegrees(course);
    const double result = Lookup(RMBM_LunarLatitudeTable, course);
    return course > 180 ? -result : result;
}

}  // namespace

double RMBM_SolarAngleOfCourseTable(int16_t index) { return Entry(kSunTable, index); }
double RMBM_LunarAngleOfCourseTable(int16_t index) { return Entry(kMoonTable, index); }
double RMBM_LunarLatitudeTable(int16_t index) { return Entry(kLatitudeTable, index); }

double RMBM_SolarMeanLongitude(double moment) { return Mod360(Since(moment) * kSunPerDay + kSunAtEpoch); }

double RMBM_ApogeeLongitude(double moment) { return Mod360(Since(moment) * kApogeePerDay + kApogeeAtEpoch); }

// Positive up to 180 and negative above; RMBM_SolarTrueLongitude subtracts it from the mean Sun.
double RMBM_SolarLongitudeAdjust(double course, bool useTable) {
    const double result = Correction(RMBM_SolarAngleOfCourseTable, SolarFit, course, useTable);
    return course > 180 ? -result : result;
}

double RMBM_SolarTrueLongitude(double moment) {
    const double mean = RMBM_SolarMeanLongitude(moment);
    // The course is the mean Sun's distance past the apogee, and the table correction is always
    // used.
    const double course = Mod360(mean - RMBM_ApogeeLongitude(moment));
    return Mod360(mean - RMBM_SolarLongitudeAdjust(course, true));
}

double RMBM_SolarLongitudeAfter(double moment, double lambda) {
    // First guess: the remaining angle divided by the mean daily motion.
    const double estimate = moment + Mod360(lambda - RMBM_SolarTrueLongitude(moment)) / kSunPerDay;
    // The lower end is never before Moment, so the result is at or after it. The bracket spans 5
    // days on each side of the guess.
    double lo = estimate - 5 > moment ? estimate - 5 : moment;
    double hi = estimate + 5;
    for (;;) {
        const double mid = (lo + hi) / 2;
        // Stops when the interval is under 1E-6 day, about 0.09 second, and returns its midpoint.
        if (hi - lo < 1E-6) return mid;
        // A difference under 180 means the Sun has already reached Lambda at mid, so the crossing
        // lies in the lower half.
        if (Mod360(RMBM_SolarTrueLongitude(mid) - lambda) < 180)
            hi = mid;
        else
            lo = mid;
    }
}

double RMBM_TekufatShmuel(int32_t year, int16_t angle) {
    // The epoch is 7 days, 9 hours and 642 parts before molad(1, 1). Only this tekufah is rounded
    // to 4 decimals.
    const double epoch = molad(1, 1) - 7 - 9.0 / 24 - 642.0 / 25920;
    return RoundPlaces(TekufahMoment(epoch, 0.3125, year, angle), 4);
}

double RMBM_TekufatAdda(int32_t year, int16_t angle) {
    const double epoch = molad(1, 1) - 9.0 / 24 - 642.0 / 25920;
    // f is 7 hours and 519 31/76 parts, expressed in days.
    return TekufahMoment(epoch, (7 + (519 + 31.0 / 76) / 1080) / 24, year, angle);
}

double RMBM_TekufatDorwinde(int32_t year, int16_t angle) {
    const double epoch = HebrewEpoch + 195 + 7.0 / 24 + 37.0 / 1440 + 0.6;
    return TekufahMoment(epoch, 91.0 / 293, year, angle);
}

double RMBM_LunarMeanLongitude(double moment) {
    const double sun = RMBM_SolarMeanLongitude(moment);
    return Mod360(Since(moment) * kMoonPerDay + kMoonAtEpoch + MoonBySun(sun) / 60);
}

double RMBM_LunarPathMeanLongitude(double moment) { return Mod360(Since(moment) * kCoursePerDay + kCourseAtEpoch); }

// The node moves backward, so its motion is subtracted from 360.
double RMBM_LunarRoshLongitude(double moment) { return Mod360(360 - (kNodePerDay * Since(moment) + kNodeAtEpoch)); }

// The descending node lies opposite the ascending node.
double RMBM_LunarZanavLongitude(double moment) { return Mod360(RMBM_LunarRoshLongitude(moment) + 180); }

double RMBM_LunarTrueLongitude(double moment) {
    // The corrected course can pass 360 degrees; as an angle it is reduced before the table.
    const double course = Mod360(RMBM_LunarPathMeanLongitude(moment) + CourseCorrection(DoubleElongation(moment)));
    // The signed course correction is added to the mean Moon, which already carries the MoonBySun
    // shift.
    return LunarLongitudeAdjust(course, true) + RMBM_LunarMeanLongitude(moment);
}

double RMBM_LunarLatitude(double moment, bool useTable) {
    // The latitude argument is the true Moon's distance past the ascending node, reduced to [0,
    // 360).
    return LunarLatitudeFromCourse(Mod360(RMBM_LunarTrueLongitude(moment) - RMBM_LunarRoshLongitude(moment)), useTable);
}

std::string RMBM_DegreesInConstellation(double longitude) {
    // For 42.5 degrees, k = 1 gives "Taurus" followed by 12.5 degrees as DMS.
    const double k = Floor(longitude / 30);
    int16_t deg = 0, min = 0;
    double sec = 0;
    const std::string dms = DegreesToDMS(longitude - 30 * k, deg, min, sec);
    // A longitude outside [0, 360) gets only the degrees text, with no sign name.
    if (k < 0 || k > 11) return dms;
    return std::string(kSigns[static_cast<size_t>(k)]) + " " + dms;
}

}  // namespace orv
