// Paging the month grid by one month: the grid's own work plus the refresh passes it starts, on
// the offscreen platform.
#include <benchmark/benchmark.h>

#include <QComboBox>

#include "almanac/startup_state.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"
#include "shell/application.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/window_registry.h"

namespace {

void BM_MonthGridPaging(benchmark::State& state) {
    orv::ScopedScriptedPlatform platform;
    platform->clock = {2024, 6, 20, 12, 0, 0, 0};
    orv::ResetSharedState();
    orv::Application app;
    app.Start();
    if (!orv::Windows().mdi->WindowItemChecked("CalendarMonth")) orv::Windows().mdi->CalendarMonth_Click();
    auto* grid = dynamic_cast<orv::Monthly*>(orv::Windows().monthly);
    grid->calendars()->setCurrentIndex(orv::Monthly::GregorianEntry);
    orv::CurrentMoment = orv::GregorianToFixed(2024, 1, 15);
    for (auto _ : state) grid->NextMonth_Click();
    orv::ResetSharedState();
}
BENCHMARK(BM_MonthGridPaging)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
