// One complete refresh pass with the time panel, the dawn-to-dusk table and the events list, on
// the offscreen platform; and one with every window of the Window menu shown (target: under 6 ms).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <cstdlib>

#include "almanac/startup_state.h"
#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"
#include "shell/application.h"
#include "shell/guarded_application.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"

namespace {

// Starts the program, with every window of the Window menu shown when EveryWindow is set, and
// runs one refresh pass per iteration.
void RefreshPasses(benchmark::State& state, bool everyWindow) {
    orv::ScopedScriptedPlatform platform;
    platform->clock = {2024, 6, 20, 12, 0, 0, 0};
    orv::ResetSharedState();
    orv::Application app;
    app.Start();
    // Whatever windows the program has: every Window-menu item that can be checked is.
    if (everyWindow)
        for (QAction* item : orv::Windows().mdi->menu("WindowMenu")->actions())
            if (item->isCheckable() && item->isEnabled() && !item->isChecked()) item->trigger();
    int shown = 0;
    for (const QMdiSubWindow* frame : orv::Windows().mdi->area()->subWindowList()) shown += frame->isVisible() ? 1 : 0;
    state.counters["windows"] = shown;
    orv::TimeAstro* panel = orv::Windows().timeAstro;
    double day = orv::GregorianToFixed(2024, 6, 1);
    for (auto _ : state) {
        orv::CurrentMoment = day;
        day += 1;  // a new day each pass, so no value comes from a cache of the last pass
        panel->UpdateStatus();
    }
    orv::ResetSharedState();
}

void BM_RefreshPass(benchmark::State& state) { RefreshPasses(state, false); }
BENCHMARK(BM_RefreshPass)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RefreshPassEveryWindow(benchmark::State& state) { RefreshPasses(state, true); }
BENCHMARK(BM_RefreshPassEveryWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    orv::GuardedApplication app(argc, argv);
    orv::ResetSharedState();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
