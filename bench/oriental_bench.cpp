// The oriental calendar's conversion of a day: in a year not yet looked at, and another day of a
// year already converted.
#include <benchmark/benchmark.h>

#include "foundation/gregorian.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "lunar/oriental.h"

namespace {

void BM_FixedToOrientUncachedYear(benchmark::State& state) {
    orv::ResetSharedState();
    orv::BuildPresets();
    const double first = orv::GregorianToFixed(1800, 3, 1);
    double d = first;
    for (auto _ : state) {
        // Each step lands three years on, in a suì and years no cache holds.
        d += 1100;
        if (d > first + 110000) d = first + 17;
        benchmark::DoNotOptimize(orv::oriental::FixedToOrient(d, false));
    }
}
BENCHMARK(BM_FixedToOrientUncachedYear)->Unit(benchmark::kMicrosecond);

void BM_FixedToOrientCachedYear(benchmark::State& state) {
    orv::ResetSharedState();
    orv::BuildPresets();
    const double first = orv::GregorianToFixed(2020, 2, 1);
    double d = first;
    orv::oriental::FixedToOrient(d, false);
    for (auto _ : state) {
        if (++d > first + 300) d = first;
        benchmark::DoNotOptimize(orv::oriental::FixedToOrient(d, false));
    }
}
BENCHMARK(BM_FixedToOrientCachedYear)->Unit(benchmark::kMicrosecond);

}  // namespace
