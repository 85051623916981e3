// The Gregorian and ISO window's Update alone, and a refresh pass with the time panel, the events
// list and the Gregorian window shown (target: under 0.3 ms and under 2 ms).
#include <benchmark/benchmark.h>

#include <QAction>

#include "almanac/startup_state.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"

namespace {

// Start-up with the events list and the Gregorian window shown, the month grid closed.
void StartWithGregorian(orv::Application& app) {
    app.Start();
    orv::OrvendalMDI* mdi = orv::Windows().mdi;
    for (const char* item : {"ShowEvents", "GregCal"})
        if (!mdi->WindowItemChecked(item)) mdi->ClickWindowItem(item);
    if (mdi->WindowItemChecked("CalendarMonth")) mdi->ClickWindowItem("CalendarMonth");
}

// Runs Step once per iteration on a new day each time (holidays, Easter and the ISO date computed
// afresh), with the program started as StartWithGregorian leaves it.
template <typename Step>
void EachDay(benchmark::State& state, Step step) {
    orv::ScopedScriptedPlatform platform;
    platform->clock = {2024, 6, 20, 12, 0, 0, 0};
    orv::ResetSharedState();
    orv::Application app;
    StartWithGregorian(app);
    double day = orv::GregorianToFixed(2024, 1, 1);
    for (auto _ : state) {
        orv::CurrentMoment = day;
        day += 1;
        step();
    }
    orv::ResetSharedState();
}

void BM_GregorianUpdate(benchmark::State& state) {
    EachDay(state, [] {
        orv::EventsClear();
        orv::Windows().gregorian->Update();
    });
}
BENCHMARK(BM_GregorianUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RefreshPassWithGregorian(benchmark::State& state) {
    EachDay(state, [] { orv::Windows().timeAstro->UpdateStatus(); });
}
BENCHMARK(BM_RefreshPassWithGregorian)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
