// Speed of the possible-weekdays report: its print and view pages together (target: under 0.5 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "almanac/startup_state.h"
#include "hebrew/possible_weekdays_report.h"
#include "platform/testing/scripted_platform.h"

namespace {

// Each iteration queues one Save As answer naming the print page before the report runs, so every
// call of ListPossibleWeekdayStats has an answer of its own.
void BM_PossibleWeekdaysReport(benchmark::State& state) {
    orv::ResetSharedState();
    orv::ScopedScriptedPlatform platform;
    const auto folder = std::filesystem::temp_directory_path();
    // The process id in the name keeps two runs at once from writing the same file.
    const std::string print = (folder / ("orv_bench_" + std::to_string(::getpid()) + "-print.htm")).string();
    for (auto _ : state) {
        platform->saveAsAnswers.push_back(orv::SaveAsAnswer{print, 0});
        orv::ListPossibleWeekdayStats();
    }
    // The view page's path is derived from the print page's, so both pages are removed after the
    // loop.
    std::filesystem::remove(print);
    std::filesystem::remove(orv::PossibleWeekdaysViewPath(print));
    // Resetting again keeps the state the report left from reaching later benchmarks.
    orv::ResetSharedState();
}
BENCHMARK(BM_PossibleWeekdaysReport)->Unit(benchmark::kMillisecond);

}  // namespace
