// The candle-lighting setting (minutes before sunset) and the candle-lighting time of an evening.
#pragma once

#include <cstdint>
#include <string>

#include "hebrew/arithmetic.h"

namespace orv {

// Stores the minutes (any value, unchecked) and refreshes every window.
void SetCandlesBeforeSunset(int16_t minutesBeforeSunset);
int16_t GetCandlesBeforeSunset();

// The candle-lighting time, on the locale's clock, of the evening that begins Day; Eve is the
// record of the day before (both built with their events), EveSunset and EveNightfall (the 8°30'
// dusk) are standard-time moments of Eve's day or Never. The time carries a mark: before ("<"),
// after (">") or about ("~"), with web the HTML forms "&lt; ", "&gt; " and "~ ". Rule receives
// the words that explain it. Empty (and an empty Rule) when no candles are lit that evening.
std::string CandleLightingText(const HebrewDayRecord& eve, const HebrewDayRecord& day, double eveSunset,
                               double eveNightfall, std::string& rule, bool web);

}  // namespace orv
