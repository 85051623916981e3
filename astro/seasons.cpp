#include "astro/seasons.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "astro/astro_state.h"
#include "astro/astro_tables.h"
#include "astro/equinox_file.h"
#include "astro/solar.h"
#include "astro/time_scales.h"
#include "foundation/checked.h"
#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "platform/platform.h"

namespace orv {
namespace {

// Mean solar year, days of TT.
constexpr double MeanSolarYear = 365.242194;
// Progressive year: the mean Sun's daily motion r0 at 1 January AD 1 (degrees per day) and its
// growth k per day elapsed; 2 r0, r0 squared and 720 k as the inverse uses them.
constexpr double ProgressiveRate = 0.9856469813365;
constexpr double ProgressiveGrowth = 5.55894094157348E-13;
constexpr double TwiceProgressiveRate = 1.971293962673;
constexpr double ProgressiveRateSquared = 0.9714999718177547;
constexpr double ProgressiveGrowth720 = 4.0024374779329054E-10;

// Two-entry cache of SeasonMoment, most recent first. The value is the moment minus J2000, so an
// entry stays right when the day numbering changes.
struct SeasonEntry {
    bool full = false;
    int32_t year = 0;
    double lambda = 0;
    double value = 0;
};
// Global cache; ResetSeasonCaches (called by ResetAstroState and SetDeltaTDisabled) empties it.
SeasonEntry seasonCache[2];

std::string YearText(double year) { return std::to_string(ToInt64(year)); }

void YearOutOfRange(long long year, const char* phrase, double limit) {
    MessageRequest box;
    box.title = "Year Out-of-Range";
    box.icon = MsgIcon::Critical;
    box.buttons = MsgButtons::OK;
    box.text = "Requested year " + std::to_string(year) + phrase + YearText(limit) + " in the SOLEX \"" +
               EquinoxFileName + "\" database.";
    platform().MessageBox(box);
}

// Field of a record for a longitude that is a whole multiple of 90 degrees (360 is the March
// equinox again).
int SeasonField(double lambda) {
    if (!std::isfinite(lambda) || Modulo(lambda, 90) != 0)
        throw std::invalid_argument("equinox data file: longitude " + NumberText(lambda) + " is no season");
    return static_cast<int>(Modulo(lambda / 90, 4));
}

// The 24 periodic terms of the equinoxes by columns, two to a pair.
struct PeriodicColumns {
    Double2 a[12], b[12], c[12];
};
const PeriodicColumns& Periodic() {
    static const PeriodicColumns columns = [] {
        PeriodicColumns t{};
        for (size_t i = 0; i < EquinoxPeriodicTerms.size(); ++i) {
            t.a[i / 2][i % 2] = EquinoxPeriodicTerms[i].a;
            t.b[i / 2][i % 2] = EquinoxPeriodicTerms[i].b;
            t.c[i / 2][i % 2] = EquinoxPeriodicTerms[i].c;
        }
        return t;
    }();
    return columns;
}

}  // namespace

void ResetSeasonCaches() {
    seasonCache[0] = SeasonEntry{};
    seasonCache[1] = SeasonEntry{};
}

double SolexEquinoxSolstice(int32_t year, double lambda) {
    if (EqSolstFile == 0) OpenEquinoxFile(platform().ProgramFolder());
    long long y = year;
    if (lambda < 0) {
        lambda = -lambda;
        y -= 1;
    }
    const int field = SeasonField(lambda);
    const auto computed = [&] { return SolarLongitudeAfter(MeanSolarYearToMoment(static_cast<double>(y)), lambda); };
    if (EqSolstFile < 0) return computed();
    if (static_cast<double>(y) < EqSolstHeader.field[0]) {
        YearOutOfRange(y, " is prior to the earliest year ", EqSolstHeader.field[0]);
        return Never;
    }
    if (static_cast<double>(y) > EqSolstHeader.field[1]) {
        YearOutOfRange(y, " is after the last year ", EqSolstHeader.field[1]);
        return Never;
    }
    // A record that cannot be read, or holds no number, gives the computed moment instead.
    if (!ReadEquinoxRecord(static_cast<int32_t>(y)) || !std::isfinite(SolexData.field[field])) return computed();
    double tt = SolexData.field[field];
    const double epochShift = GregorianEpoch - EqSolstHeader.field[2];
    if (epochShift != 0) tt += epochShift;
    return DynamicalToUniversal(tt);
}

double SeasonMoment(int32_t year, double lambda, double offset) {
    if (EqSolstFile > 0 && Modulo(std::fabs(lambda), 90) == 0) return SolexEquinoxSolstice(year, lambda) + offset;
    for (const SeasonEntry& e : seasonCache)
        if (e.full && e.year == year && e.lambda == lambda) return J2000 + e.value + offset;
    seasonCache[1] = seasonCache[0];
    SeasonEntry& entry = seasonCache[0];
    entry = SeasonEntry{true, year, lambda, 0};
    double y = year;
    if (lambda < 0) y -= 1;
    const double lon = std::fabs(lambda);
    // Start from the progressive year's estimate: the longitude as a fraction of a revolution
    // plus 0.2 year, modulo one year.
    const double est = ProgressiveYearToMoment(y + Modulo(lon * 0.00277777777777 + 0.2, 1));
    const double moment = SolarLongitudeAfter(est - 2, Modulo(lon, 360));
    entry.value = moment - J2000;
    return moment + offset;
}

double EquinoxSolsticeMeeus(int32_t year, int16_t season, bool periodic) {
    if (season != 0 && season != 90 && season != 180 && season != 270)
        throw std::invalid_argument("EquinoxSolsticeMeeus: season " + std::to_string(season) + " is not 0, 90, 180 or 270");
    if (year < -1000 || year > 4000) return MeanSeasonMoment(year, season);
    const int row = season / 90;
    const MeanEquinoxPolynomial& p = year < 1000 ? MeanEquinoxTableA[row] : MeanEquinoxTableB[row];
    const double y = year < 1000 ? year / 1000.0 : (year - 2000) / 1000.0;
    const double jde0 = p[0] + p[1] * y + p[2] * y * y + p[3] * y * y * y + p[4] * y * y * y * y;
    double jde = jde0;
    if (periodic) {
        const double t = (jde0 - 2451545.0) / 36525;
        const double w = 35999.373 * t - 2.47;
        const double dl = 1 + 0.0334 * CosDegrees(w) + 0.0007 * CosDegrees(2 * w);
        const PeriodicColumns& terms = Periodic();
        Double2 sum = {0, 0};
        for (int i = 0; i < 12; ++i) sum += terms.a[i] * SeriesCosDegrees2(terms.b[i] + terms.c[i] * t);
        jde = jde0 + (sum[0] + sum[1]) / (100000 * dl);
    }
    return DynamicalToUniversal(JDToFixed(jde));
}

double MeanSeasonMoment(int32_t year, double lambda) {
    // From ten days earlier for 280 degrees, so that each search finds the passage near 1 January.
    const double d = lambda == 280 ? 10 : 0;
    double sum = 0;
    for (const double y : {year - 50.0, static_cast<double>(year), year + 50.0})
        sum += SolarLongitudeAfter(ProgressiveYearToMoment(y) - d, lambda);
    return sum / 3;
}

double MomentToMeanSolarYear(double moment) {
    return (UniversalToDynamical(moment) - GregorianEpoch) / MeanSolarYear + 1;
}

double MeanSolarYearToMoment(double year) {
    return DynamicalToUniversal((year - 1) * MeanSolarYear + GregorianEpoch);
}

double MomentToProgressiveYear(double moment) {
    const double t = moment - GregorianEpoch;
    return (TwiceProgressiveRate * t + ProgressiveGrowth * t * t) / 720 + 1;
}

double ProgressiveYearToMoment(double year) {
    return (std::sqrt((year - 1) * ProgressiveGrowth720 + ProgressiveRateSquared) - ProgressiveRate) /
               ProgressiveGrowth +
           GregorianEpoch;
}

double ProgressiveYearLength(double moment) {
    const double t = moment - GregorianEpoch;
    return 360 / (ProgressiveRate + ProgressiveGrowth * t);
}

double ClampToSupportedRange(double moment) {
    // Written so that a moment that is not a number fails the in-range test and goes to a limit.
    if (moment >= MinFixedDay && moment <= MaxFixedDay) return moment;
    platform().Beep();
    return moment > MaxFixedDay ? static_cast<double>(MaxFixedDay) : static_cast<double>(MinFixedDay);
}

double AddProgressiveYears(double moment, double years) {
    return ProgressiveYearToMoment(MomentToProgressiveYear(moment) + years);
}

double AddSolarYears(double moment, double years) {
    double target = SolarLongitude(moment, true, false);
    const double f = years - std::trunc(years);
    if (f != 0) target = Modulo(target + 360 * f, 360);
    const double start = ClampToSupportedRange(moment + years * 365.242189 - 30);
    return SolarLongitudeAfter(start, target);
}

}  // namespace orv
