// Equinoxes, solstices and the solar years. Years are astronomical Gregorian years (0 = 1 BCE);
// a negative longitude argument means that longitude in the year before. Moments are universal
// time in the current day numbering.
#pragma once

#include <array>
#include <cstdint>

namespace orv {

// The names and the colours the reports give the equinoxes, the solstices and the Besselian new
// year, by the Sun's longitude in degrees.
struct SolarEventName {
    int16_t longitude;
    const char* name;
    const char* colour;
};
inline constexpr std::array<SolarEventName, 5> kSolarEventNames{{{0, "Northward Equinox", "GREEN"},
                                                                 {90, "North Solstice", "RED"},
                                                                 {180, "Southward Equinox", "BROWN"},
                                                                 {270, "South Solstice", "BLUE"},
                                                                 {280, "Besselian New Year", "PURPLE"}}};

// UT moment at which the Sun reaches longitude lambda (0, 90, 180, 270 or 360, or the negative
// of one) in year, read from the equinox data file; the computed moment while the file is
// absent; Never after the "Year Out-of-Range" message for a year the file does not hold.
double SolexEquinoxSolstice(int32_t year, double lambda);

// Moment at which the Sun reaches lambda degrees in year, plus offset days (from the data file
// at multiples of 90 degrees once it is open, else computed and kept in a two-entry cache).
double SeasonMoment(int32_t year, double lambda, double offset);

// UT moment of the March equinox (season 0), June solstice (90), September equinox (180) or
// December solstice (270) by Meeus' mean-equinox polynomials, with the periodic terms when
// periodic is true. Throws std::invalid_argument for any other season.
double EquinoxSolsticeMeeus(int32_t year, int16_t season, bool periodic);

// Mean of the moments at which the Sun reaches lambda in year - 50, year and year + 50.
double MeanSeasonMoment(int32_t year, double lambda);

// Mean solar year of 365.242194 TT days counted from 1 January AD 1 (year 1 starts there).
double MomentToMeanSolarYear(double moment);
double MeanSolarYearToMoment(double year);

// Progressive year: a mean Sun whose daily motion grows steadily, in UT days from 1 January AD 1.
double MomentToProgressiveYear(double moment);
double ProgressiveYearToMoment(double year);
// Length in days of the progressive year at moment.
double ProgressiveYearLength(double moment);

// Moment, or the nearer limit of MinFixedDay..MaxFixedDay with a beep; a moment that is not a
// number beeps and gives MinFixedDay.
double ClampToSupportedRange(double moment);

// Moment moved by years progressive years.
double AddProgressiveYears(double moment, double years);
// The moment near moment + years * 365.242189 days at which the Sun's apparent longitude is that
// of moment plus the fraction of years times 360 degrees.
double AddSolarYears(double moment, double years);

// Empties the two-entry season-moment cache.
void ResetSeasonCaches();

}  // namespace orv
