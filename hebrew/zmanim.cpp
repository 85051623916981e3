/*
 * Wraps the dawn and dusk calculations with fixed solar depressions, converts a seasonal hour into
 * a standard-time moment by choosing for each part of the day the event to count from and the hour
 * length to use, finds the planetary-hour ruler of a moment and forms the day titles used for
 * end-of-day labels.
 */
#include "hebrew/zmanim.h"

#include "astro/sun_events.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "hebrew/names.h"

namespace orv {

double JewishRecognition(double date) { return Dawn(date, 10.2); }
double Dawn16Deg02(double date) { return Dawn(date, 16 + 2.0 / 60); }
double Dawn19Deg46(double date) { return Dawn(date, 19 + 46.0 / 60); }
double Dusk4Deg40(double date) { return Dusk(date, 4 + 40.0 / 60); }
double Dusk5Deg55(double date) { return Dusk(date, 5 + 55.0 / 60); }
double Dusk8Deg30(double date) { return Dusk(date, 8.5); }
double Dusk16Deg02(double date) { return Dusk(date, 16 + 2.0 / 60); }
double Dusk19Deg46(double date) { return Dusk(date, 19 + 46.0 / 60); }

// SundialToStandard is asked for sundial hour 10.
double TenthSundialHour(double date) { return SundialToStandard(date, 10); }

double ZmanToStandard(double date, double hour) {
    // Hours below 4.5 count forward from the midnight beginning the day, using the pre-dawn hour
    // length.
    if (hour == 0) return Midnight(date);
    if (hour < 4.5) return AddTemporalHours(Midnight(date), hour, PreDawnTemporalHour(date));
    // From 4.5 up to 7 the count runs from sunrise, negative before it (hour 5 is one hour before
    // sunrise), using the longer of the pre-dawn and morning hours, or Never when either is Never.
    if (hour < 7) {
        const double preDawn = PreDawnTemporalHour(date), morning = MorningTemporalHour(date);
        const double length = preDawn == Never || morning == Never ? Never : MaxValue(preDawn, morning);
        return AddTemporalHours(Sunrise(date), hour - 6, length);
    }
    // Morning hours count back from midday, e.g. hour 9 is three morning hours before it.
    if (hour < 12) return AddTemporalHours(Midday(date), -(12 - hour), MorningTemporalHour(date));
    if (hour == 12) return Midday(date);
    if (hour <= 17) return AddTemporalHours(Midday(date), hour - 12, AfternoonTemporalHour(date));
    // Above 17 and below 19.5 the count runs from sunset with the longer of the afternoon and
    // evening hours; later hours count back from the next midnight with the evening hour.
    if (hour < 19.5) {
        const double afternoon = AfternoonTemporalHour(date), evening = EveningTemporalHour(date);
        const double length = afternoon == Never || evening == Never ? Never : MaxValue(afternoon, evening);
        return AddTemporalHours(Sunset(date), hour - 18, length);
    }
    return AddTemporalHours(Midnight(date + 1), -(24 - hour), EveningTemporalHour(date));
}

int32_t MomentToMazzal(double moment) {
    // Adding a quarter day shifts the count so that 18:00 of the evening before becomes hour 0 of
    // the day.
    const double m = moment + 0.25;
    const auto h = static_cast<int32_t>(Floor(TimeOfDayFraction(m) * 24));
    const int32_t w = DayOfWeek(m) + 4;
    // Each day adds 24 ≡ 3 (mod 7) to the sequence, and the result always falls in 1..7.
    return (24 * w + h) % 7 + 1;
}

std::string MomentToMazzalName(double moment) { return PlanetaryHourRulers[MomentToMazzal(moment)]; }

std::string DayTitle(const HebrewDayRecord& day, bool fullNames) {
    std::string title;
    // Later assignments overwrite earlier ones, giving festival over fast over minor festival.
    if (fullNames && !day.MinorFestivals.empty()) title = StripParen(day.MinorFestivals);
    if (!day.Fasts.empty()) title = fullNames ? StripParen(day.Fasts) : "Fast";
    if (!day.YomTov.empty()) title = fullNames ? StripParen(day.YomTov) : "Yom Tov";
    if (day.Weekday == 7) {
        if (!fullNames) return "Shabbat";
        std::string shabbat = "Shabbat";
        if (!day.SpecialShabbat.empty()) shabbat += " " + day.SpecialShabbat;
        if (!title.empty()) shabbat += ", " + title;
        title = shabbat;
    }
    return title;
}

std::string StripParen(const std::string& text) {
    const size_t p = text.find(" (");
    // A text that starts with " (" is kept whole rather than cut to nothing.
    return p == std::string::npos || p == 0 ? text : text.substr(0, p);
}

}  // namespace orv
