// The oriental calendar's conversion of a day (in a year not yet looked at, and another day of a
// year already converted) and its year-events report (with the Symmetry column, as the window
// writes it).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "almanac/startup_state.h"
#include "foundation/gregorian.h"
#include "foundation/presets.h"
#include "lunar/oriental.h"
#include "lunar/oriental_report.h"
#include "platform/testing/scripted_platform.h"
#include "solar/symmetry_texts.h"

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

namespace {

// The year-events report of a 13-month year with the stem-branch day column, as a web page.
void BM_OrientYearEventsReport(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("orv_oriental_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    orv::ScopedScriptedPlatform platform;
    for (auto _ : state) {
        state.PauseTiming();
        orv::ResetSharedState();
        orv::BuildPresets();
        fs::remove_all(folder);
        fs::create_directories(folder);
        platform->saveAsAnswers.push_back(orv::SaveAsAnswer{(folder / "year.htm").string(), 0});
        const orv::oriental::OrientRecord current =
            orv::oriental::FixedToOrient(orv::GregorianToFixed(2020, 6, 1), false);
        orv::oriental::EmptyOrientCaches();
        state.ResumeTiming();
        if (!orv::oriental::ReportEvents(current, -1, {orv::SymWindowTitle(), &orv::FixedToSymShortDate})) state.SkipWithError("report not written");
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_OrientYearEventsReport)->Unit(benchmark::kMillisecond);

}  // namespace
