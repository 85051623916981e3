// Speed of the Moon's longitude, of a numbered new moon and of a phase search. Each iteration
// takes a new moment or number so that the one-entry caches do not answer.
#include <benchmark/benchmark.h>

#include "almanac/startup_state.h"
#include "astro/moon_position.h"
#include "astro/new_moons.h"
#include "foundation/state.h"

namespace {

void BM_MoonLongitude(benchmark::State& state) {
    orv::ResetSharedState();
    double t = orv::J2000;
    for (auto _ : state) {
        t += 0.37;
        benchmark::DoNotOptimize(orv::lunar::Longitude(t));
    }
}
BENCHMARK(BM_MoonLongitude);

void BM_NthNewMoon(benchmark::State& state) {
    orv::ResetSharedState();
    int32_t n = 20000;
    for (auto _ : state) {
        if (++n > 30000) n = 20000;
        benchmark::DoNotOptimize(orv::NthNewMoon(n));
    }
}
BENCHMARK(BM_NthNewMoon);

void BM_MoonPhaseAfter(benchmark::State& state) {
    orv::ResetSharedState();
    double t = orv::J2000;
    double phi = 0;
    for (auto _ : state) {
        t += 1.3;
        phi += 37;
        benchmark::DoNotOptimize(orv::PhaseAfter(t, phi));
    }
}
BENCHMARK(BM_MoonPhaseAfter);

}  // namespace
