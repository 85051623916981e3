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

// The rise or set of each local date of two years, as the lunar panel and the twilight report
// ask for it: at Paris, where the search from the estimate finds nearly every event, and at
// Tromso, where the Moon often rises or sets beside that search's window or not at all.
template <double (*OnDate)(double)>
void EveryLocalDate(benchmark::State& state, double latitude, double longitude) {
    orv::ResetSharedState();
    orv::CurrentLocation = orv::MakeLocation("Here", "Here", latitude, longitude, 0, 1, true);
    const double first = orv::GregorianToFixed(2024, 1, 1);
    double day = first;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OnDate(day));
        day = day + 1 < first + 731 ? day + 1 : first;
    }
}

constexpr double kParis[] = {48.8364, 2.3366};
constexpr double kTromso[] = {69.65, 18.96};

void BM_MoonriseDSTParis(benchmark::State& state) {
    EveryLocalDate<&orv::lunar::MoonriseDST>(state, kParis[0], kParis[1]);
}
BENCHMARK(BM_MoonriseDSTParis)->Unit(benchmark::kMicrosecond);

void BM_MoonsetDSTParis(benchmark::State& state) {
    EveryLocalDate<&orv::lunar::MoonsetDST>(state, kParis[0], kParis[1]);
}
BENCHMARK(BM_MoonsetDSTParis)->Unit(benchmark::kMicrosecond);

void BM_MoonriseDSTTromso(benchmark::State& state) {
    EveryLocalDate<&orv::lunar::MoonriseDST>(state, kTromso[0], kTromso[1]);
}
BENCHMARK(BM_MoonriseDSTTromso)->Unit(benchmark::kMicrosecond);

void BM_MoonsetDSTTromso(benchmark::State& state) {
    EveryLocalDate<&orv::lunar::MoonsetDST>(state, kTromso[0], kTromso[1]);
}
BENCHMARK(BM_MoonsetDSTTromso)->Unit(benchmark::kMicrosecond);

}  // namespace
