// The yerm-era report end to end (month sequence, era search, report rows and era file): the
// mean-conjunction analysis of 183,567 mean new moons and the traditional molad analysis.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "almanac/startup_state.h"
#include "almanac/yerm_era_report.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

void RunReport(benchmark::State& state, double offset) {
    ResetSharedState();
    BuildPresets();
    CurrentLocation = Presets[kPresetGreenwich];
    ScopedScriptedPlatform platform;
    const fs::path folder = fs::temp_directory_path() / ("orv_yerm_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path report = folder / "Eras.csv";
    for (auto _ : state) {
        platform->saveAsAnswers.push_back(SaveAsAnswer{report.string(), 0});
        int16_t phase = 0;
        ReportYermEras(phase, offset, {});
        state.PauseTiming();
        fs::remove(report);
        fs::remove(folder / "Eras.txt");
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}

void BM_YermErasMeanConjunction(benchmark::State& state) { RunReport(state, 0); }
BENCHMARK(BM_YermErasMeanConjunction)->Unit(benchmark::kMillisecond);

void BM_YermErasMolad(benchmark::State& state) { RunReport(state, kYermMoladMonth); }
BENCHMARK(BM_YermErasMolad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
