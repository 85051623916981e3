/*
 * Speed of sunrise at Jerusalem and of dawn with depression 18 at New York, each asked for
 * successive days from the start of 2024. Each benchmark sets the shared location after
 * ResetSharedState and before timing, and wraps back to its first day after ten years.
 */
#include <benchmark/benchmark.h>

#include "almanac/startup_state.h"
#include "astro/sun_events.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/state.h"

namespace orv {
namespace {

// Sunrise of successive days, so no cache of the Sun's position can answer from the day before.
void BM_Sunrise(benchmark::State& state) {
    ResetSharedState();
    CurrentLocation = MakeLocation("Jerusalem", "Jerusalem, Israel", 31.7778, 35.2344, 800, 2.0);
    const double first = GregorianToFixed(2024, 1, 1);
    double day = first;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Sunrise(day));
        // Wraps once day + 1 would pass first + 3650: for example, first + 3650 goes back to
        // first, so 3651 distinct days are asked in turn.
        day = day + 1 > first + 3650 ? first : day + 1;
    }
}
BENCHMARK(BM_Sunrise);

void BM_DawnAstronomical(benchmark::State& state) {
    ResetSharedState();
    CurrentLocation = MakeLocation("NY", "New York", 40.7128, -74.006, 10, -5.0);
    const double first = GregorianToFixed(2024, 1, 1);
    double day = first;
    for (auto _ : state) {
        // 18 is the depression passed to Dawn.
        benchmark::DoNotOptimize(Dawn(day, 18));
        day = day + 1 > first + 3650 ? first : day + 1;
    }
}
BENCHMARK(BM_DawnAstronomical);

}  // namespace
}  // namespace orv
