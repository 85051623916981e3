// Speed of the twilight report for a whole year written as a set of web pages (an index and
// twelve month pages) for Greenwich, through the scripted platform's Save As answer.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "almanac/startup_state.h"
#include "almanac/twilight_report.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"

namespace {

void BM_TwilightYearWebPages(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("orv_twilight_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    orv::ScopedScriptedPlatform platform;
    for (auto _ : state) {
        state.PauseTiming();
        orv::ResetSharedState();
        orv::BuildPresets();
        orv::CurrentLocation = orv::Presets[orv::kPresetGreenwich];
        orv::CurrentMoment = orv::GregorianToFixed(2024, 6, 1);
        // Each round writes a fresh set, so no replacement question is asked.
        fs::remove_all(folder);
        fs::create_directories(folder);
        platform->saveAsAnswers.push_back(orv::SaveAsAnswer{(folder / "Greenwich.htm").string(), 0});
        state.ResumeTiming();
        if (!orv::ReportTwilight(true, false, false)) state.SkipWithError("report not written");
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_TwilightYearWebPages)->Unit(benchmark::kMillisecond);

}  // namespace
