#include <benchmark/benchmark.h>

#include "almanac/startup_state.h"
#include "astro/sun_events.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/festivals.h"
#include "hebrew/possible_weekdays.h"
#include "hebrew/torah_portion.h"
#include "hebrew/zmanim.h"

namespace orv {
namespace {

// The Hebrew date of successive fixed days.
void BM_FixedToHebrewRecord(benchmark::State& state) {
    ResetSharedState();
    const double first = GregorianToFixed(1900, 1, 1);
    double day = first;
    HebrewDayRecord rec;
    for (auto _ : state) {
        FixedToHebrewRecord(day, false, rec);
        benchmark::DoNotOptimize(rec.Day);
        day = day + 1 > first + 73000 ? first : day + 1;
    }
}
BENCHMARK(BM_FixedToHebrewRecord);

void BM_HebrewToFixed(benchmark::State& state) {
    ResetSharedState();
    int32_t year = 5000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HebrewToFixed(year, 5, 12));
        year = year >= 6000 ? 5000 : year + 1;
    }
}
BENCHMARK(BM_HebrewToFixed);

// The Hebrew date of successive days with their festivals, fasts and observances.
void BM_FixedToHebrewRecordWithEvents(benchmark::State& state) {
    ResetSharedState();
    LastOutsideIsrael = true;
    const double first = GregorianToFixed(1900, 1, 1);
    double day = first;
    HebrewDayRecord rec;
    for (auto _ : state) {
        FixedToHebrewRecord(day, true, rec);
        benchmark::DoNotOptimize(rec.Observances.data());
        day = day + 1 > first + 73000 ? first : day + 1;
    }
}
BENCHMARK(BM_FixedToHebrewRecordWithEvents);

// The events of every day of one Hebrew year and the Torah portion of every Shabbat in it.
void BM_HebrewYearEventsAndPortions(benchmark::State& state) {
    ResetSharedState();
    CurrentLocation.OutsideIsrael = true;
    LastOutsideIsrael = true;
    int32_t year = 5784;
    HebrewDayRecord rec;
    for (auto _ : state) {
        const double start = HebrewNewYear(year), end = HebrewNewYear(year + 1);
        for (double day = start; day < end; ++day) {
            FixedToHebrewRecord(day, true, rec);
            if (rec.Weekday == 7) benchmark::DoNotOptimize(TorahPortion(rec, false).size());
        }
        year = year >= 5800 ? 5784 : year + 1;
    }
}
BENCHMARK(BM_HebrewYearEventsAndPortions)->Unit(benchmark::kMillisecond);

// The zmanim of one day in Jerusalem: the eight depressions, sunrise, noon and sunset.
void BM_ZmanimOfADay(benchmark::State& state) {
    ResetSharedState();
    CurrentLocation = MakeLocation("Jerusalem", "Jerusalem, Israel", 31.7778, 35.2344, 0, 2.0);
    double day = GregorianToFixed(2024, 1, 1);
    for (auto _ : state) {
        double sum = JewishRecognition(day) + Dawn16Deg02(day) + Dawn19Deg46(day) + Dusk4Deg40(day) +
                     Dusk5Deg55(day) + Dusk8Deg30(day) + Dusk16Deg02(day) + Dusk19Deg46(day);
        sum += Sunrise(day) + Sunset(day) + Midday(day);
        benchmark::DoNotOptimize(sum);
        day = day > GregorianToFixed(2025, 1, 1) ? GregorianToFixed(2024, 1, 1) : day + 1;
    }
}
BENCHMARK(BM_ZmanimOfADay)->Unit(benchmark::kMicrosecond);

// The weekdays of one date over the full cycle with their frequencies, as the cycle box asks.
void BM_PossibleWeekdays(benchmark::State& state) {
    ResetSharedState();
    int16_t day = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PossibleWeekdays(7, day, -1, 0.0, false).size());
        day = day >= 30 ? 1 : static_cast<int16_t>(day + 1);
    }
}
BENCHMARK(BM_PossibleWeekdays)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv
