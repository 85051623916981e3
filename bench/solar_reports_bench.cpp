// Speed of the Easter comparison (25 years as a web page, 100 as text) and of the monthly
// date-conversion sheet with every column (target: each report under 1.5 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "almanac/date_convert_report.h"
#include "almanac/easter_comparison.h"
#include "almanac/startup_state.h"
#include "foundation/gregorian.h"
#include "foundation/presets.h"
#include "platform/testing/scripted_platform.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"

namespace {

std::string ReportPath(const char* name) {
    return (std::filesystem::temp_directory_path() / ("orv_bench_" + std::to_string(::getpid()) + name)).string();
}

void EasterComparison(benchmark::State& state, const char* extension) {
    orv::ResetSharedState();
    orv::BuildPresets();
    orv::ScopedScriptedPlatform platform;
    const std::string path = ReportPath(extension);
    int32_t year = 2000;
    for (auto _ : state) {
        // Another run of years each time, so that no year's values come from a cache.
        orv::CurrentGregorianDate = orv::FixedToGregorian(orv::GregorianToFixed(year, 6, 1), false);
        year = 1000 + (year - 1000 + 100) % 8000;
        platform->saveAsAnswers.push_back(orv::SaveAsAnswer{path, 0});
        orv::ReportEasterComparison(orv::kEasterByGregorian);
    }
    std::filesystem::remove(path);
    orv::ResetSharedState();
}

void BM_EasterComparisonWebPage(benchmark::State& state) { EasterComparison(state, ".htm"); }
BENCHMARK(BM_EasterComparisonWebPage)->Unit(benchmark::kMillisecond);

void BM_EasterComparisonText(benchmark::State& state) { EasterComparison(state, ".csv"); }
BENCHMARK(BM_EasterComparisonText)->Unit(benchmark::kMillisecond);

void BM_DateConvertSheet(benchmark::State& state) {
    orv::ResetSharedState();
    orv::BuildPresets();
    orv::ScopedScriptedPlatform platform;
    const std::string path = ReportPath(".htm");
    int32_t year = 2000;
    for (auto _ : state) {
        orv::CurrentSymDate = orv::FixedToSymRecord(orv::GregorianToFixed(year++, 6, 1), false);
        platform->saveAsAnswers.push_back(orv::SaveAsAnswer{path, 0});
        orv::ReportDateConvertMonthly(true, true);
    }
    std::filesystem::remove(path);
    orv::ResetSharedState();
}
BENCHMARK(BM_DateConvertSheet)->Unit(benchmark::kMillisecond);

}  // namespace
