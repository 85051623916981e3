// Speed of the Moon's longitude, of a numbered new moon, of a phase search and of moonrise and
// moonset. Each iteration takes a new moment or number so that the one-entry caches do not answer.
#include <benchmark/benchmark.h>

#include "almanac/startup_state.h"
#include "astro/moon_position.h"
#include "astro/moonrise.h"
#include "astro/new_moons.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"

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

// One search from the start of each day of two years at a mid-latitude locale, as the lunar panel
// and the twilight report run it: every phase and every height of the Moon in turn.
template <double (*Search)(double)>
void SearchEveryDay(benchmark::State& state) {
    orv::ResetSharedState();
    orv::CurrentLocation = orv::MakeLocation("Jerusalem", "Jerusalem, Israel", 31.78, 35.23, 754, 2, true);
    const double first = orv::GregorianToFixed(2024, 1, 1);
    double day = first;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Search(orv::StandardToUniversal(day)));
        day = day + 1 < first + 731 ? day + 1 : first;
    }
}

void BM_Moonrise(benchmark::State& state) { SearchEveryDay<&orv::lunar::Moonrise>(state); }
BENCHMARK(BM_Moonrise)->Unit(benchmark::kMicrosecond);

void BM_Moonset(benchmark::State& state) { SearchEveryDay<&orv::lunar::Moonset>(state); }
BENCHMARK(BM_Moonset)->Unit(benchmark::kMicrosecond);

}  // namespace
