/*
 * Keeps the candle-lighting lead time in CandlesBeforeSunset and turns an evening's sunset or
 * nightfall into a marked clock time. CandleLightingText reads only the YomTov, Weekday and
 * IsChanukah fields of the two records, so both must have run through the events filler first.
 */
#include "hebrew/candles.h"

#include "astro/sun_events.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"
#include "hebrew/hebrew_state.h"

namespace orv {

void SetCandlesBeforeSunset(int16_t minutesBeforeSunset) {
    CandlesBeforeSunset = minutesBeforeSunset;
    CallHook(Hooks().updateStatus);
}

int16_t GetCandlesBeforeSunset() { return static_cast<int16_t>(CandlesBeforeSunset); }

namespace {

bool IsYomTov(const HebrewDayRecord& d) { return !d.YomTov.empty(); }
bool IsShabbat(const HebrewDayRecord& d) { return d.Weekday == 7; }

// Clock time on the locale's clock, hours and minutes; "never" for Never.
std::string ClockText(double standardMoment) { return TimeString(StandardToDaylight(standardMoment), 2, false); }

}  // namespace

std::string CandleLightingText(const HebrewDayRecord& eve, const HebrewDayRecord& day, double eveSunset,
                               double eveNightfall, std::string& rule, bool web) {
    const std::string before = web ? "&lt; " : "<";
    const std::string after = web ? "&gt; " : ">";
    const std::string about = web ? "~ " : "~";

    if (IsShabbat(day) || IsYomTov(day)) {
        // After the holy day ends: a festival after Shabbat, or the second day of a festival that
        // is not a Shabbat.
        const bool afterEnd = IsYomTov(day) && (IsShabbat(eve) || (IsYomTov(eve) && !IsShabbat(day)));
        double moment;
        if (afterEnd) {
            rule = std::string("after ") + (IsShabbat(eve) ? "Shabbat" : "Yom Tov") + " ends";
            // Nightfall is shifted by minus one minute through MomentDiff, the opposite sign of
            // the lead time given for sunset below.
            moment = MomentDiff(eveNightfall, -Hr(1.0 / 60));
        } else {
            rule = std::to_string(CandlesBeforeSunset) + " minutes before sunset";
            moment = MomentDiff(eveSunset, Hr(CandlesBeforeSunset / 60.0));
        }
        const std::string text = ClockText(moment);
        // The mark is left off a "never" result, which comes back when the sun event does not
        // occur.
        if (text == "never") return text;
        return (afterEnd ? after : before) + text;
    }
    if (day.IsChanukah) {
        const std::string text = ClockText(eveNightfall);
        if (text == "never") return text;
        if (IsShabbat(eve)) {
            rule = "after Shabbat ends";
            return after + text;
        }
        rule = "when stars appear";
        return about + text;
    }
    rule.clear();
    return "";
}

}  // namespace orv
