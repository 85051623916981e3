// The texts the time panel shows and copies: the saved difference, the Sun's declination, the
// solar terms, Delta T, the equation of time and the local clocks. Pure functions of the moment
// and the shared state, so the panel only places them.
#pragma once

#include <string>

namespace orv {

// Saved difference D = SavedMoment - moment rounded to 3 decimals: the caption "days before saved
// date." / "day after saved date." and |D| as general number text.
struct SavedDifference {
    std::string toFrom;
    std::string amount;
};
SavedDifference SavedDifferenceText(double savedMoment, double moment);

// The declination shown in the panel: |d| to one decimal with "°" and "N", "S" or nothing.
std::string DeclinationDisplay(double declination);
// "0.0°" pattern: one decimal, halves to even.
std::string OneDecimalDegrees(double angle);

// The solar term the Sun reaches during the universal-time day of Moment, as the event name
// ("North Solstice (Solar Longitude 90°)") with its moment; an empty name when there is none.
// Longitude is the Sun's longitude at Moment.
struct SolarTerm {
    std::string name;
    double moment = 0;
};
SolarTerm SolarTermOfDay(double moment, double longitude);

// The copy texts of the panel's labels.
std::string DeltaTCopyText(double moment);
std::string EquationOfTimeCopyText(double moment);
std::string DeclinationCopyText(double moment);
std::string SolarLongitudeCopyText(double moment);
// "Universal 14:30:00, DST 10:30:00, Local Mean 09:41:12, Local Apparent 09:55:30"; Tag and
// Caption are those of the panel's TimeOfDay label.
std::string LocalTimesCopyText(double moment, const std::string& tag, const std::string& caption);
// "Fixed Day Number = 1 days 12:00:00.0 = 1.5 days before saved date."
std::string SavedDifferenceCopyText(double moment, double savedMoment, const std::string& dayNumberTag,
                                    const std::string& toFromCaption);

// What the day numbers count, as the day-number box's tooltip says it: "Local Mean Days relative
// to day 1 on ... (Gregorian) at Midnight" ("Atomic Days" while Delta T is disabled).
std::string FixedDayNumberDescription();

// The number texts of the solar block.
std::string OrbitalOrRAYText(double moment, bool rotationAdjusted);  // rounded to 5 decimals
std::string JulianDayText(double moment, bool modified);            // rounded to 2 decimals
std::string EquationOfTimeMinutesText(double moment);               // signed, one decimal
std::string DeltaTSecondsText(double moment);                       // 5 significant digits

}  // namespace orv
