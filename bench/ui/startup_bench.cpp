// Start-up up to the end of its first complete refresh pass, on the offscreen platform, with an
// empty settings store (a first start) and with a store saved by an earlier run.
#include <benchmark/benchmark.h>

#include <memory>

#include "almanac/startup_state.h"
#include "platform/testing/scripted_platform.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/window_registry.h"

namespace {

void StartUp(benchmark::State& state, bool savedStore) {
    orv::ScopedScriptedPlatform platform;
    platform->clock = {2024, 6, 20, 12, 0, 0, 0};
    if (savedStore) {
        orv::Application app;
        app.Start();
        orv::Windows().mdi->MenuExit_Click();
    }
    const auto store = platform->settings;
    for (auto _ : state) {
        state.PauseTiming();
        platform->settings = store;
        auto app = std::make_unique<orv::Application>();
        state.ResumeTiming();
        app->Start();
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    orv::ResetSharedState();
}

void BM_StartUpFirstRun(benchmark::State& state) { StartUp(state, false); }
void BM_StartUpSavedPreferences(benchmark::State& state) { StartUp(state, true); }
BENCHMARK(BM_StartUpFirstRun)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartUpSavedPreferences)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
