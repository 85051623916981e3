// Speed of the day's holidays (asked on every refresh) and of Gregorian Easter.
#include <benchmark/benchmark.h>

#include "almanac/startup_state.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "solar/gregorian_holidays.h"
#include "solar/julian.h"
#include "solar/orthodox.h"

namespace {

// The holidays of one day, posted to an emptied events list as a refresh pass does, with the
// year's Easter already cached: a walk through 2024.
void BM_HolidaysOfOneDay(benchmark::State& state) {
    orv::ResetSharedState();
    const double first = orv::GregorianToFixed(2024, 1, 1);
    int offset = 0;
    for (auto _ : state) {
        orv::EventsClear();
        orv::GregorianRecord r = orv::FixedToGregorian(first + offset, true);
        benchmark::DoNotOptimize(r);
        offset = (offset + 1) % 366;
    }
}
BENCHMARK(BM_HolidaysOfOneDay);

// Gregorian Easter Sunday of a different year at every call (the one-year cache never helps).
void BM_GregorianEaster(benchmark::State& state) {
    orv::ResetSharedState();
    int32_t year = 1583;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::EasterSunday(year, false));
        year = year == 9999 ? 1583 : year + 1;
    }
}
BENCHMARK(BM_GregorianEaster);

// Orthodox Easter of a different year at every call.
void BM_OrthodoxEaster(benchmark::State& state) {
    orv::ResetSharedState();
    int32_t year = 1583;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::OrthodoxEaster(year));
        year = year == 9999 ? 1583 : year + 1;
    }
}
BENCHMARK(BM_OrthodoxEaster);

// The Julian window's dates of one day: Julian with its Orthodox events, and Roman.
void BM_JulianAndRomanOfOneDay(benchmark::State& state) {
    orv::ResetSharedState();
    const double first = orv::GregorianToFixed(2024, 1, 1);
    int offset = 0;
    for (auto _ : state) {
        orv::EventsClear();
        orv::JulianRecord j = orv::FixedToJulian(first + offset, true, true);
        orv::RomanRecord r = orv::FixedToRoman(first + offset, true);
        benchmark::DoNotOptimize(j);
        benchmark::DoNotOptimize(r);
        offset = (offset + 1) % 366;
    }
}
BENCHMARK(BM_JulianAndRomanOfOneDay);

}  // namespace
