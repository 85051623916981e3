// Speed of the Sun's longitude, the longitude search and the season moments. Each iteration asks
// for a new moment or year, so the one-entry caches never answer.
#include <benchmark/benchmark.h>

#include "foundation/seasons.h"
#include "foundation/solar.h"
#include "foundation/state.h"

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

void BM_SolarLongitudeAfter(benchmark::State& state) {
    orv::ResetSharedState();
    double m = 730000.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::SolarLongitudeAfter(m, 90));
        m += 17.3;
    }
}
BENCHMARK(BM_SolarLongitudeAfter)->Unit(benchmark::kMicrosecond);

void BM_SeasonMoment(benchmark::State& state) {
    orv::ResetSharedState();
    int32_t year = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::SeasonMoment(year, 270, 0));
        year = year >= 3000 ? 1000 : year + 1;
    }
}
BENCHMARK(BM_SeasonMoment)->Unit(benchmark::kMicrosecond);

}  // namespace
