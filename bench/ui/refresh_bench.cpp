// One complete refresh pass with the time panel, the dawn-to-dusk table and the events list, on
// the offscreen platform.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"
#include "shell/application.h"
#include "shell/guarded_application.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"

namespace {

void BM_RefreshPass(benchmark::State& state) {
    orv::ScopedScriptedPlatform platform;
    platform->clock = {2024, 6, 20, 12, 0, 0, 0};
    orv::ResetSharedState();
    orv::Application app;
    app.Start();
    orv::TimeAstro* panel = orv::Windows().timeAstro;
    double day = orv::GregorianToFixed(2024, 6, 1);
    for (auto _ : state) {
        orv::CurrentMoment = day;
        day += 1;  // a new day each pass, so no value comes from a cache of the last pass
        panel->UpdateStatus();
    }
    orv::ResetSharedState();
}
BENCHMARK(BM_RefreshPass)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    orv::GuardedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
