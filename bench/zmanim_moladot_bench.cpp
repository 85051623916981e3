// Speed of the Hebrew reports: the zmanim of a whole (leap) year written as a set of web pages
// (an index and thirteen month pages) and the moladot of a year, for Jerusalem and New York,
// through the scripted platform's Save As answer.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "almanac/startup_state.h"
#include "foundation/location.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/festivals.h"
#include "hebrew/moladot_report.h"
#include "hebrew/zmanim_report.h"
#include "platform/testing/scripted_platform.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder and the displayed day 1 Nisan 5784 at the chosen locale, outside the timing.
fs::path Prepare(orv::ScriptedPlatform& platform, const std::string& file, int preset) {
    const fs::path folder = fs::temp_directory_path() / ("orv_hebrew_bench_" + std::to_string(::getpid()));
    orv::ResetSharedState();
    orv::BuildPresets();
    orv::CurrentLocation = orv::Presets[static_cast<size_t>(preset)];
    orv::LastOutsideIsrael = orv::CurrentLocation.OutsideIsrael;
    orv::CurrentMoment = orv::HebrewToFixed(5784, 1, 1) + 0.5;
    orv::FixedToHebrewRecord(orv::CurrentMoment, false, orv::CurrentHebrewDay);
    // Each round writes a fresh set, so no replacement question is asked.
    fs::remove_all(folder);
    fs::create_directories(folder);
    platform.saveAsAnswers.push_back(orv::SaveAsAnswer{(folder / file).string(), 0});
    return folder;
}

void BM_ZmanimYearWebPages(benchmark::State& state) {
    orv::ScopedScriptedPlatform platform;
    fs::path folder;
    for (auto _ : state) {
        state.PauseTiming();
        folder = Prepare(*platform, "index.htm", static_cast<int>(state.range(0)));
        state.ResumeTiming();
        if (!orv::ReportZmanim(true, true)) state.SkipWithError("report not written");
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_ZmanimYearWebPages)->Arg(orv::kPresetJerusalem)->Arg(28)->Unit(benchmark::kMillisecond);

void BM_MoladotYear(benchmark::State& state) {
    orv::ScopedScriptedPlatform platform;
    fs::path folder;
    for (auto _ : state) {
        state.PauseTiming();
        folder = Prepare(*platform, "moladot.htm", static_cast<int>(state.range(0)));
        state.ResumeTiming();
        if (!orv::ReportMoladot(false)) state.SkipWithError("report not written");
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_MoladotYear)->Arg(orv::kPresetJerusalem)->Arg(28)->Unit(benchmark::kMillisecond);

}  // namespace
