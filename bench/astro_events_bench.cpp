// Speed of the lunar and solar events report at its largest runs (705 lunations; 1000 years of
// solar events) and of the lunar panel's values and events for one moment, at Jerusalem.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "almanac/startup_state.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/label_ref.h"
#include "foundation/location.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "lunar/astro_events.h"
#include "lunar/lunar_panel.h"
#include "lunar/lunar_state.h"
#include "platform/testing/scripted_platform.h"

namespace {

namespace fs = std::filesystem;

// Puts the shared state back to one known start before each report pass: the presets, Jerusalem as
// the location, lunation offset 953 named "Brown", and 1 June 2024 as the current moment.
void Prepare() {
    orv::ResetSharedState();
    orv::BuildPresets();
    orv::CurrentLocation = orv::MakeLocation("Jerusalem", "Jerusalem, Israel", 31.78, 35.23, 754, 2, true);
    orv::LunationOffset = 953;
    orv::LunationName = "Brown";
    orv::CurrentMoment = orv::GregorianToFixed(2024, 6, 1);
}

void RunReport(benchmark::State& state, const char* description, int32_t count, const char* name) {
    // The folder name carries the process id, so two benchmark processes running at once write to
    // different folders.
    const fs::path folder = fs::temp_directory_path() / ("orv_astro_events_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    orv::ScopedScriptedPlatform platform;
    for (auto _ : state) {
        // Resetting the state, emptying the folder and queueing the answer are kept out of the
        // timed part, so only AstroEvents itself is measured.
        state.PauseTiming();
        Prepare();
        fs::remove_all(folder);
        fs::create_directories(folder);
        // A new save-as answer is queued on each pass, so each report run has a path to take for
        // its file.
        platform->saveAsAnswers.push_back(orv::SaveAsAnswer{(folder / name).string(), 0});
        state.ResumeTiming();
        // A false return marks the run as failed instead of timing a report that wrote nothing.
        if (!orv::lunar::AstroEvents(description, count)) state.SkipWithError("report not written");
    }
    fs::remove_all(folder);
}

void BM_LunarEvents705(benchmark::State& state) {
    RunReport(state, "Triple Metonic (3 x 235 = 705 months)", 705, "lunar.csv");
}
BENCHMARK(BM_LunarEvents705)->Unit(benchmark::kMillisecond);

void BM_SolarEvents1000Years(benchmark::State& state) { RunReport(state, "Solar Events", 1000, "solar.csv"); }
BENCHMARK(BM_SolarEvents1000Years)->Unit(benchmark::kMillisecond);

// A LabelRef with empty texts, zero colours and no panel; only its name, MoonPhase, is set.
class Label : public orv::LabelRef {
public:
    std::string Caption() const override { return ""; }
    std::string Tag() const override { return ""; }
    std::string ToolTip() const override { return ""; }
    std::string Name() const override { return "MoonPhase"; }
    int32_t BackColor() const override { return 0; }
    int32_t ForeColor() const override { return 0; }
    void SetBackColor(int32_t) override {}
    void SetForeColor(int32_t) override {}
    orv::PanelColors* Panel() const override { return nullptr; }
};

// The costliest days: a new moon with its crescent searches, and a quarter moon.
void BM_LunarPanelValues(benchmark::State& state) {
    orv::ScopedScriptedPlatform platform;
    Prepare();
    Label label;
    // Noon on 12 and 18 January 2024, the new-moon day and the quarter-moon day named above.
    const double days[] = {orv::GregorianToFixed(2024, 1, 12) + 0.5, orv::GregorianToFixed(2024, 1, 18) + 0.5};
    size_t i = 0;
    for (auto _ : state) {
        // The events list is emptied on each pass, so events posted by earlier passes do not pile
        // up.
        orv::EventsClear();
        // A different moment each time, so no one-entry cache answers.
        const double moment = days[i % 2] + 0.001 * static_cast<double>(i % 97);
        // For example, i = 5 gives days[1] + 0.005. The pair (i % 2, i % 97) repeats only every
        // 194 passes.
        ++i;
        benchmark::DoNotOptimize(orv::lunar::LunarPanelUpdate(moment, false, label));
    }
}
BENCHMARK(BM_LunarPanelValues)->Unit(benchmark::kMicrosecond);

}  // namespace
