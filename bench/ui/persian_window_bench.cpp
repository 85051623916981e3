// The Persian window's Update alone (target: under 0.5 ms), a new day each time.
#include <benchmark/benchmark.h>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/window_registry.h"

namespace {

void BM_PersianUpdate(benchmark::State& state) {
    orv::ScopedScriptedPlatform platform;
    platform->clock = {2024, 6, 20, 12, 0, 0, 0};
    orv::ResetSharedState();
    orv::Application app;
    app.Start();
    orv::OrvendalMDI* mdi = orv::Windows().mdi;
    for (const char* item : {"ShowEvents", "PersianCal"})
        if (!mdi->WindowItemChecked(item)) mdi->ClickWindowItem(item);
    orv::RefreshedWindow* window = orv::Windows().persian;
    double day = orv::GregorianToFixed(2024, 1, 1);
    for (auto _ : state) {
        orv::EventsClear();
        orv::CurrentMoment = day;
        // A new day each time, across new years too (every 73rd day jumps a year ahead).
        day += static_cast<int64_t>(day) % 73 == 0 ? 366 : 1;
        window->Update();
    }
    orv::ResetSharedState();
}
BENCHMARK(BM_PersianUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
