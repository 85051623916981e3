#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/numeric.h"

namespace {

// Moments as the calendars see them: six-digit day numbers with a time of day, some of them a
// hair before midnight (where the fifteen-digit rounding decides the day), some whole days,
// some negative (dates before the epoch).
std::vector<double> TypicalMoments() {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> day(-800000.0, 800000.0);
    std::uniform_int_distribution<int> kind(0, 9);
    std::vector<double> moments(4096);
    for (double& m : moments) {
        const double d = day(rng);
        switch (kind(rng)) {
            case 0: m = std::floor(d) - 1e-10; break;  // within rounding noise of midnight
            case 1: m = std::floor(d) - 1e-6; break;   // just before midnight, not noise
            case 2: m = std::floor(d); break;          // midnight exactly
            default: m = d; break;
        }
    }
    return moments;
}

// Fn applied to the moments in turn, as a calendar conversion meets them.
template <typename Fn>
void OverMoments(benchmark::State& state, Fn fn) {
    const std::vector<double> moments = TypicalMoments();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn(moments[i]));
        i = (i + 1) & (moments.size() - 1);
    }
}

void BM_Floor(benchmark::State& state) { OverMoments(state, [](double m) { return orv::Floor(m); }); }
BENCHMARK(BM_Floor);

void BM_Modulo(benchmark::State& state) { OverMoments(state, [](double m) { return orv::Modulo(m, 7); }); }
BENCHMARK(BM_Modulo);

void BM_AMod(benchmark::State& state) { OverMoments(state, [](double m) { return orv::AMod(m, 7); }); }
BENCHMARK(BM_AMod);

}  // namespace
