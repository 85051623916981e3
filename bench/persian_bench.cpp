// Speed of the Persian new-year search and of a Persian date. Each iteration asks for years the
// few remembered new years do not hold, so every call searches.
#include <benchmark/benchmark.h>

#include "almanac/startup_state.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "solar/persian.h"

namespace {

void BM_Norouz(benchmark::State& state) {
    orv::ResetSharedState();
    orv::BuildPresets();
    int32_t year = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::persian::Norouz(year));
        year = year > 3000 ? year - 2993 : year + 7;
    }
}
BENCHMARK(BM_Norouz)->Unit(benchmark::kMicrosecond);

void BM_FixedToPersianRecord(benchmark::State& state) {
    orv::ResetSharedState();
    orv::BuildPresets();
    const double first = orv::PersianEpoch;
    double day = first;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::persian::FixedToPersianRecord(day, false));
        day += 13 * 365.2425 + 101;  // a new year each time, a different day of it
        if (day > first + 3000 * 365.2425) day -= 2990 * 365.2425;
    }
}
BENCHMARK(BM_FixedToPersianRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
