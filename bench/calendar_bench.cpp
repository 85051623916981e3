// Speed of the Gregorian and ISO conversions and of the time-of-day text, which every refresh,
// month-grid page and report row runs many times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "almanac/startup_state.h"
#include "foundation/gregorian.h"
#include "foundation/time_text.h"

namespace {

// A few centuries of days, walked in order as a report or a month page does (the year cache
// answers for every day but the first of its year) or in a shuffled order (it hardly ever does).
constexpr double kFirstDay = 700000;
constexpr double kDays = 100000;

std::vector<double> ShuffledDays() {
    std::vector<double> days;
    for (double d = kFirstDay; d < kFirstDay + kDays; ++d) days.push_back(d);
    std::shuffle(days.begin(), days.end(), std::mt19937_64(20240229));
    return days;
}

void BM_FixedToGregorian(benchmark::State& state) {
    orv::ResetSharedState();
    double d = kFirstDay;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::FixedToGregorian(d, false));
        d = d + 1 < kFirstDay + kDays ? d + 1 : kFirstDay;
    }
}
BENCHMARK(BM_FixedToGregorian);

void BM_FixedToGregorianShuffled(benchmark::State& state) {
    orv::ResetSharedState();
    const std::vector<double> days = ShuffledDays();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::FixedToGregorian(days[i], false));
        i = i + 1 < days.size() ? i + 1 : 0;
    }
}
BENCHMARK(BM_FixedToGregorianShuffled);

void BM_GregorianToFixed(benchmark::State& state) {
    orv::ResetSharedState();
    int32_t year = 1900;
    int16_t month = 1, day = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::GregorianToFixed(year, month, day));
        if (++day > 28) {
            day = 1;
            if (++month > 12) {
                month = 1;
                year = year < 2200 ? year + 1 : 1900;
            }
        }
    }
}
BENCHMARK(BM_GregorianToFixed);

void BM_FixedToISO(benchmark::State& state) {
    orv::ResetSharedState();
    double d = kFirstDay;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::FixedToISO(d));
        d = d + 1 < kFirstDay + kDays ? d + 1 : kFirstDay;
    }
}
BENCHMARK(BM_FixedToISO);

void BM_TimeString(benchmark::State& state) {
    orv::ResetSharedState();
    const auto style = static_cast<int32_t>(state.range(0));
    double t = 737610.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::TimeString(t, style, false));
        t += 0.0123456789;
    }
}
BENCHMARK(BM_TimeString)->DenseRange(0, 14);

}  // namespace
