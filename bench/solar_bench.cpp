// Speed of the Sun's longitude, the longitude search and the season moments. "Cold" benchmarks
// ask for a new moment or year at every call, so the one-entry and two-entry caches never answer;
// "Warm" ones repeat a question the cache holds.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "almanac/startup_state.h"
#include "astro/seasons.h"
#include "astro/solar.h"

namespace {

void BM_SolarLongitude(benchmark::State& state) {
    orv::ResetSharedState();
    double m = 730000.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::SolarLongitude(m));
        m += 0.37;
    }
}
BENCHMARK(BM_SolarLongitude);

void BM_SolarLongitudeWarm(benchmark::State& state) {
    orv::ResetSharedState();
    const double m = 730000.25;
    for (auto _ : state) benchmark::DoNotOptimize(orv::SolarLongitude(m));
}
BENCHMARK(BM_SolarLongitudeWarm);

void BM_SolarLongitudeAfter(benchmark::State& state) {
    orv::ResetSharedState();
    double m = 730000.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::SolarLongitudeAfter(m, 90));
        m += 17.3;
    }
}
BENCHMARK(BM_SolarLongitudeAfter)->Unit(benchmark::kMicrosecond);

// One event per call: the December solstice of a new year each time.
void BM_SeasonMoment(benchmark::State& state) {
    orv::ResetSharedState();
    int32_t year = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::SeasonMoment(year, 270, 0));
        year = year >= 3000 ? 1000 : year + 1;
    }
}
BENCHMARK(BM_SeasonMoment)->Unit(benchmark::kMicrosecond);

// A year of events per iteration: the 24 solar terms (every 15 degrees) of one year.
void BM_SeasonMomentYear(benchmark::State& state) {
    orv::ResetSharedState();
    int32_t year = 1000;
    for (auto _ : state) {
        for (int term = 0; term < 24; ++term) benchmark::DoNotOptimize(orv::SeasonMoment(year, 15.0 * term, 0));
        year = year >= 3000 ? 1000 : year + 1;
    }
    state.SetItemsProcessed(state.iterations() * 24);
}
BENCHMARK(BM_SeasonMomentYear)->Unit(benchmark::kMicrosecond);

// The pair of questions the jump menus ask in turn, both held by the cache.
void BM_SeasonMomentWarm(benchmark::State& state) {
    orv::ResetSharedState();
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::SeasonMoment(2024, -280, 0));
        benchmark::DoNotOptimize(orv::SeasonMoment(2025, -280, 0));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SeasonMomentWarm);

// One event per call, cycling through the four seasons and the years of both tables.
void BM_EquinoxSolsticeMeeus(benchmark::State& state) {
    orv::ResetSharedState();
    int32_t year = -1000;
    int16_t season = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::EquinoxSolsticeMeeus(year, season, true));
        season = static_cast<int16_t>(season == 270 ? 0 : season + 90);
        year = year >= 4000 ? -1000 : year + 1;
    }
}
BENCHMARK(BM_EquinoxSolsticeMeeus);

// A year of events per iteration: the two equinoxes and two solstices of one year.
void BM_EquinoxSolsticeMeeusYear(benchmark::State& state) {
    orv::ResetSharedState();
    int32_t year = -1000;
    for (auto _ : state) {
        for (const int16_t season : {0, 90, 180, 270})
            benchmark::DoNotOptimize(orv::EquinoxSolsticeMeeus(year, season, true));
        year = year >= 4000 ? -1000 : year + 1;
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_EquinoxSolsticeMeeusYear);

}  // namespace
