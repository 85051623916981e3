// Speed of the Symmetry calendar's date of a day under a cycle rule, and of a new year under a
// rule that searches for a solar longitude. Each iteration asks for another day or year, so no
// cache answers.
#include <benchmark/benchmark.h>

#include "almanac/startup_state.h"
#include "foundation/state.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_rules.h"

namespace {

void BM_FixedToSymRecordCycleRule(benchmark::State& state) {
    orv::ResetSharedState();
    double d = 700000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::FixedToSymRecord(d, false));
        d = d >= 800000 ? 700000 : d + 3;
    }
}
BENCHMARK(BM_FixedToSymRecordCycleRule);

void BM_SymNewYearBesselian(benchmark::State& state) {
    orv::ResetSharedState();
    orv::SymControls.SymSoupMix = true;
    ++orv::SuspendUpdates;
    orv::InitLeapChoices(false);
    orv::SetSymLeapChoice("BNY");
    --orv::SuspendUpdates;
    int32_t year = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::SymNewYear(year, false));
        year = year >= 3000 ? 1000 : year + 1;
    }
}
BENCHMARK(BM_SymNewYearBesselian)->Unit(benchmark::kMicrosecond);

}  // namespace
