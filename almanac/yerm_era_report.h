// The yerm-era analysis: a lunar calendar of full (30-day) and deficient (29-day) months, each
// starting on the day of a mean lunar phase at a locale (or of the traditional molad), cut into
// yerms and eras; the report of its eras, and the progressive era file beside the report that
// the Yerm calendar then reads (lunar/yerm_eras.h).
//
// Vocabulary: a yerm is an odd run of alternating F and D months starting and ending with F, of
// 17 months (502 days) or 15 months (443 days). A subcycle is 17 + 17 + 15 months (1447 days).
// An era is an optional 15-month yerm zero, N subcycles and one final 17-month yerm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/location.h"

namespace orv {

class ReportFile;

// The month length of the traditional molad; an offset equal to it selects the molad analysis.
inline constexpr double kYermMoladMonth = 29.53059413580247;
// The Hebrew month count of J2000 lunation 0.
inline constexpr int32_t kHebrewMonthOfJ2000 = 71233;

// What one analysis works with.
struct YermEraParams {
    bool molad = false;      // the traditional molad analysis
    int16_t phase = 0;       // mean lunar phase in degrees: 0, 90, 180 or 270
    double offset = 0;       // day-start offset in days
    double fraction = 0;     // phase / 360: the lunation fraction of the phase
    std::string phaseName;   // "Conjunction", "First Quadrature", "Opposition", "Last Quadrature"
    Location locale;         // the current locale, or the Nile-Euphrates midpoint for the molad
    double x = 0;            // the locale's mean-time offset in days (longitude / 360, east positive)
    double dayShift = 0;     // x + offset + 0.5
    int32_t start = 0;       // first and last analysed lunation (J2000 count)
    int32_t end = 0;
};

// The parameters of an analysis. An offset equal to the molad month bit for bit selects the molad
// analysis, which sets Phase and the offset to 0.
YermEraParams YermEraParamsOf(int16_t& phase, double offset);

// "UT Conjunction Yerm Eras", "Jerusalem Conjunction-plus6h Yerm Eras", "Traditional Molad Yerm Eras".
std::string YermEraShortTitle(const YermEraParams& p);
// "Yerm Era Analysis of Progressive Mean Lunar Oppositions"; in the molad analysis "Yerm Era
// Analysis of Traditional Hebrew Molad Days", the word Molad in italics on a web page.
std::string YermEraLongTitle(const YermEraParams& p, bool web);
// The era file beside a report: the report's path up to its last "." and "txt" (".txt" added to
// a name without an extension, or to a report that is itself a ".txt" file).
std::string YermEraFilePath(const std::string& reportPath);
// Line 1 of the era file: "Greenwich Observatory UK, UT at 0°, Conjunction+0h".
std::string YermEraFileDescription(const YermEraParams& p);

// First day (fixed) of month L (a J2000 lunation number).
double YermMonthStart(const YermEraParams& p, int32_t lunation);

// The month sequence: one "F" or "D" per month from Start to End. Tick is called before each
// month with its lunation and stops the build when it answers false.
enum class MonthSequenceResult { Complete, Stopped, BadMonth };
MonthSequenceResult BuildMonthSequence(const YermEraParams& p, std::string& sequence,
                                       const std::function<bool(int32_t lunation)>& tick);

// One era of the analysis, with the report's columns.
struct YermEra {
    int16_t number = 0;       // Era#
    double monthNumber = 0;   // Month#: months from era 0's first month
    double dayNumber = 0;     // Day#: days from era 0's first day
    int32_t firstLunation = 0;  // L, without the phase fraction
    double firstDay = 0;      // fixed day of the era's first day
    int32_t subcycles = 0;    // N
    int32_t days = 0;
    int32_t yerms = 0;
    int32_t n29 = 0;
    int32_t n30 = 0;
    int32_t months = 0;
    double excess = 0;        // seconds beyond 29 days 12 hours 44 minutes, to 8 decimals
    bool yermZero = false;
};

// Where the eras of a month sequence begin. Era 0 is the last era that starts with a yerm zero
// (when any does), else the first era found; earlier eras get negative numbers.
struct YermEraSearch {
    bool found = false;          // any era boundary at all
    bool yermZero = false;       // boundaries with a yerm zero were found
    size_t loopStart = 0;        // 0-based position in the sequence of the first era
    size_t eraZeroPosition = 0;
    int32_t counterStart = 0;    // the first era's number less one
    int32_t eraZeroLunation = 0;
    double eraZeroDay = 0;
};
YermEraSearch FindYermEraZero(const YermEraParams& p, const std::string& sequence);
// Calls Each for every era from the search's first, in order, with its 0-based position (eras
// that end on or before the Hebrew epoch are left out of the molad analysis, unnumbered); an
// answer of false stops the walk. The last era is the last one whose end the sequence shows.
void WalkYermEras(const YermEraParams& p, const std::string& sequence, const YermEraSearch& s,
                  const std::function<bool(const YermEra& era, size_t position)>& each);

// The progressive era file's text (CR LF line ends): the description, the meridian in arc-seconds,
// GregorianEpoch, the first written era's first lunation, then the first day of every era with
// Era# >= 0 whose yerm count differs from the era before it, and the day after the last era.
class YermEraFileText {
public:
    explicit YermEraFileText(const YermEraParams& p);
    // Called for every era in order.
    void Add(const YermEra& era);
    // The file's text, closed by the day after the last era added.
    std::string Text() const;
    bool Empty() const { return !started_; }

private:
    std::string head_;
    std::string body_;
    bool started_ = false;
    int32_t previousYerms_ = -1;
    double end_ = 0;
};

// The number text of the era file: plain decimal, up to 15 significant digits, no exponent.
std::string EraFileNumber(double x);

// What the report needs from the windows: the lunar window's refresh, and the caption of the main
// window's "Length of the Lunar Cycle" item.
struct YermEraReportHooks {
    std::function<void()> refreshLunar;
    std::string lunarCycleCaption = "Length of the Lunar Cycle";
};

// The whole report: Save As, the question about an existing era file, the month sequence, the era
// search, the report, the era file and its installing. The report and its era file replace an
// earlier pair only together: a cancel or a failure leaves both as they were and installs nothing.
// Phase comes back 0 in the molad analysis.
void ReportYermEras(int16_t& phase, double offset, const YermEraReportHooks& hooks);

}  // namespace orv
