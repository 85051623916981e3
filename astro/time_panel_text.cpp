/*
 * Builds the texts a time panel shows or copies for a moment. Each function reads astronomical
 * values (solar longitude, declination, equation of time, Delta T, day numbers, years) from the
 * astro and foundation routines, rounds them and formats them with the shared text helpers.
 * Nothing here keeps state of its own. The output does follow the globals read at call time:
 * DeltaTDisabled, CurrentLocation and AdjustDSTChecked.
 */
#include "astro/time_panel_text.h"

#include <cmath>
#include <cstdio>

#include "astro/apparent_time.h"
#include "astro/seasons.h"
#include "astro/solar.h"
#include "astro/time_scales.h"
#include "foundation/checked.h"
#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"

namespace orv {
namespace {

const char* const kDegree = "\xc2\xb0";
const char* const kEmDash = "\xe2\x80\x94";

// Searches again from the start after each erase, so an occurrence formed by joining the text
// around a removed one is removed too.
std::string RemoveAll(std::string s, const std::string& what) {
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what)) s.erase(p, what.size());
    return s;
}

}  // namespace

std::string FixedDayNumberDescription() {
    return std::string(DeltaTDisabled ? "Atomic" : "Local Mean") + " Days relative to day 1 on " +
           GregorianDateText(FixedToGregorian(1, false), 0) + " (Gregorian) at Midnight";
}

// The difference is rounded to 3 places first. Only exactly 1 takes the singular "day". A negative
// d, where the saved moment is earlier, reads "after"; zero reads "days before".
SavedDifference SavedDifferenceText(double savedMoment, double moment) {
    const double d = RoundPlaces(savedMoment - moment, 3);
    SavedDifference out;
    out.toFrom = std::string("day") + (std::fabs(d) != 1 ? "s " : " ") + (d < 0 ? "after" : "before") + " saved date.";
    out.amount = NumberText(std::fabs(d));
    return out;
}

std::string OneDecimalDegrees(double angle) {
    return FixedText(RoundPlaces(angle, 1), 1) + kDegree;
}

// Rounding comes before the sign test, so -0.04 becomes -0.0, which equals 0 and gets no
// hemisphere letter.
std::string DeclinationDisplay(double declination) {
    const double d = RoundPlaces(declination, 1);
    return OneDecimalDegrees(std::fabs(d)) + (d == 0 ? "" : d < 0 ? "S" : "N");
}

// Only longitudes within 1 degree of a multiple of 90, or of 280, go on. The target is the
// longitude rounded half-even to tens: 89.6 becomes 90, 279.4 becomes 280, and 359.6 becomes 360,
// which reduces to 0. The crossing is searched from two days back and kept only if it falls on the
// moment's own day.
SolarTerm SolarTermOfDay(double moment, double longitude) {
    if (!(Modulo(longitude + 1, 90) <= 2 || Modulo(longitude + 1, 280) <= 2)) return {};
    const int16_t target = ToInt16(Modulo(RoundHalfEven(longitude / 10) * 10, 360));
    const double when = SolarLongitudeAfter(moment - 2, target);
    if (Floor(when) != Floor(moment)) return {};
    const char* name = nullptr;
    switch (target) {
        case 0: name = "Northward Equinox"; break;
        case 90: name = "North Solstice"; break;
        case 180: name = "Southward Equinox"; break;
        case 270: name = "South Solstice"; break;
        case 280: name = "Besselian New Year"; break;
        default: return {};
    }
    return {std::string(name) + " (Solar Longitude " + std::to_string(target) + kDegree + ")", when};
}

// The value is in days, since it is multiplied by 86400 for seconds. The sign is taken out so both
// halves read "minus". Whole days are spelled out only when the magnitude reaches one day.
std::string DeltaTCopyText(double moment) {
    double d = DeltaT(moment, 86400);
    std::string sign;
    if (d < 0) {
        sign = "minus ";
        d = -d;
    }
    const int16_t days = ToInt16(std::trunc(Floor(d)));
    std::string text = sign + NumberText(RoundPlaces(d * 86400, 1)) + "s = " + sign;
    if (days > 0) text += NumberText(days) + " day" + (days > 1 ? "s" : "") + " and ";
    return text + TimeString(d, 14, false);
}

// A negative value takes the kEmDash sign instead of "+". Removing "0h " keeps short values free
// of an empty hour part.
std::string EquationOfTimeCopyText(double moment) {
    double e = EquationOfTime(moment);
    std::string sign = "+";
    if (e < 0) {
        sign = kEmDash;
        e = -e;
    }
    return sign + NumberText(RoundPlaces(e * 86400, 1)) + "s = " + sign + "(" +
           RemoveAll(TimeString(e, 14, false), "0h ") + ")";
}

// Rounding to 4 places comes before the sign test, so a tiny declination counts as 0, with no
// hemisphere and no decimal alternative.
std::string DeclinationCopyText(double moment) {
    double d = RoundPlaces(SolarDeclination(moment), 4);
    std::string hemisphere;
    if (d < 0) {
        hemisphere = " S";
        d = -d;
    } else if (d > 0) {
        hemisphere = " N";
    }
    std::string text = AngleToDMString(d) + hemisphere;
    if (d != 0) text += " or " + NumberText(RoundPlaces(d, 2)) + kDegree + hemisphere;
    return text;
}

std::string SolarLongitudeCopyText(double moment) {
    const double l = SolarLongitude(moment, true, false);
    return AngleToDMString(l) + " or " + NumberText(RoundPlaces(l, 2)) + kDegree;
}

// Local mean time is used when UseLMT is set. Standard time is used unless DST is in effect and
// none of the settings rule it out; otherwise DST. The separate local mean part is left out when
// it would repeat the first time.
std::string LocalTimesCopyText(double moment, const std::string& tag, const std::string& caption) {
    const double localMean = UniversalToLocal(moment);
    std::string name;
    double zoneTime;
    if (CurrentLocation.UseLMT) {
        name = "Local Mean";
        zoneTime = localMean;
    } else if (!isDaylightSavingTime(moment) || !AdjustDSTChecked || CurrentLocation.NoDST || DeltaTDisabled) {
        name = "Standard";
        zoneTime = UniversalToStandard(moment);
    } else {
        name = "DST";
        zoneTime = StandardToDaylight(UniversalToStandard(moment));
    }
    std::string text = tag + " " + caption + ", " + name + " " + TimeString(zoneTime, 0, false);
    if (!CurrentLocation.UseLMT) text += ", Local Mean " + TimeString(localMean, 0, false);
    text += ", Local Apparent " + TimeString(LocalToApparent(localMean), 0, false);
    return text;
}

std::string SavedDifferenceCopyText(double moment, double savedMoment, const std::string& dayNumberTag,
                                    const std::string& toFromCaption) {
    // The absolute difference is used, so the direction comes only from the caption.
    const double a = std::fabs(moment - savedMoment);
    return dayNumberTag + " = " + NumberText(Floor(a)) + " days " + TimeString(a, 14, true) + " = " + NumberText(a) +
           " " + toFromCaption;
}

std::string OrbitalOrRAYText(double moment, bool rotationAdjusted) {
    const double y = rotationAdjusted ? MomentToMeanSolarYear(moment) : MomentToProgressiveYear(moment);
    return RoundedText(y, 5);
}

std::string JulianDayText(double moment, bool modified) {
    return NumberText(RoundPlaces(modified ? FixedToMJD(moment) : FixedToJD(moment), 2));
}

// Days times 1440 gives minutes.
std::string EquationOfTimeMinutesText(double moment) {
    return SignedString(RoundPlaces(EquationOfTime(moment) * 1440, 1));
}

std::string DeltaTSecondsText(double moment) {
    return NumberText(RoundPlacesThenSignificant(DeltaT(moment, 86400) * 86400, 1, 5));
}

}  // namespace orv
