// The Julian, Persian, Hebrew, oriental, Symmetry and lunar windows' Update alone, a new day each
// time (targets: under 0.3 ms, 0.5 ms, 1 ms, 1 ms, 0.5 ms and 2 ms).
#include <benchmark/benchmark.h>

#include "almanac/startup_state.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/window_registry.h"

namespace {

// The next day, or a year ahead now and then when `yearJumps` is set (so that new years are
// computed too).
double NextDay(double day, bool yearJumps) {
    return day + (yearJumps && static_cast<int64_t>(day) % 73 == 0 ? 366 : 1);
}

// Starts the program with the events list and the window of Window-menu item `item` shown, then
// runs that window's Update once per iteration on the next day.
void UpdateEachDay(benchmark::State& state, const char* item, orv::RefreshedWindow* orv::WindowRegistry::*slot,
                   bool yearJumps = false) {
    orv::ScopedScriptedPlatform platform;
    platform->clock = {2024, 6, 20, 12, 0, 0, 0};
    orv::ResetSharedState();
    orv::Application app;
    app.Start();
    orv::OrvendalMDI* mdi = orv::Windows().mdi;
    for (const char* shown : {"ShowEvents", item})
        if (!mdi->WindowItemChecked(shown)) mdi->ClickWindowItem(shown);
    orv::RefreshedWindow* window = orv::Windows().*slot;
    if (!window) {
        state.SkipWithError("the window does not exist");
        return;
    }
    double day = orv::GregorianToFixed(2024, 1, 1);
    for (auto _ : state) {
        orv::EventsClear();
        orv::CurrentMoment = day;
        day = NextDay(day, yearJumps);
        window->Update();
    }
    orv::ResetSharedState();
}

void BM_JulianUpdate(benchmark::State& state) { UpdateEachDay(state, "JulianCal", &orv::WindowRegistry::julian); }
BENCHMARK(BM_JulianUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PersianUpdate(benchmark::State& state) {
    UpdateEachDay(state, "PersianCal", &orv::WindowRegistry::persian, true);
}
BENCHMARK(BM_PersianUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HebrewUpdate(benchmark::State& state) { UpdateEachDay(state, "HebrewCal", &orv::WindowRegistry::hebrew); }
BENCHMARK(BM_HebrewUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ChineseUpdate(benchmark::State& state) {
    UpdateEachDay(state, "OrientCal", &orv::WindowRegistry::chinese, true);
}
BENCHMARK(BM_ChineseUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
void BM_SymmetryUpdate(benchmark::State& state) {
    UpdateEachDay(state, "SymCal", &orv::WindowRegistry::symmetry, true);
}
BENCHMARK(BM_SymmetryUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LunarUpdate(benchmark::State& state) { UpdateEachDay(state, "LunarWindow", &orv::WindowRegistry::lunar); }
BENCHMARK(BM_LunarUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
