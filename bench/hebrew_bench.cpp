#include <benchmark/benchmark.h>

#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"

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

}  // namespace
}  // namespace orv
