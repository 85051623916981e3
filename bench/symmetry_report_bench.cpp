// Speed of the leap-year report: the standard rule's 14 cycles, the largest range (12 cycles of
// 3150 years), a rule without a cycle and the Persian calendar, written as web pages into a
// temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "almanac/startup_state.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"
#include "solar/solar_state.h"
#include "solar/symmetry_leap_report.h"
#include "solar/symmetry_rules.h"

namespace {

// Chooses a leap rule, then writes the leap-year report once per iteration. whatType defaults to
// the Symmetry report; the start year is 1401 for the Persian report and 2001 for any other.
void RunLeapReport(benchmark::State& state, const char* rule, int16_t whatType = orv::kLeapReportSymmetry) {
    orv::ResetSharedState();
    orv::ScopedScriptedPlatform platform;
    orv::SymControls.SymSoupMix = true;
    // SuspendUpdates is raised only while the leap choices are set up and the rule is chosen, and
    // is lowered again before timing, back to its earlier count.
    ++orv::SuspendUpdates;
    orv::InitLeapChoices(false);
    orv::SetSymLeapChoice(rule);
    --orv::SuspendUpdates;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("orv_leap_bench_" + std::to_string(::getpid()) + ".htm");
    for (auto _ : state) {
        // One Save As answer is queued per report, always with the same path, so each iteration
        // overwrites the same file.
        platform->saveAsAnswers.push_back(orv::SaveAsAnswer{path.string(), 0});
        orv::ReportLeapYears(whatType == orv::kLeapReportPersian ? 1401 : 2001, whatType);
    }
    // Removed after the loop, then the shared state is reset so the chosen rule does not carry
    // into later benchmarks.
    std::filesystem::remove(path);
    orv::ResetSharedState();
}

void BM_LeapReport52of293(benchmark::State& state) { RunLeapReport(state, "52/293"); }
BENCHMARK(BM_LeapReport52of293)->Unit(benchmark::kMillisecond);

void BM_LeapReport559of3150(benchmark::State& state) { RunLeapReport(state, "559/3150"); }
BENCHMARK(BM_LeapReport559of3150)->Unit(benchmark::kMillisecond);

void BM_LeapReportBesselian(benchmark::State& state) { RunLeapReport(state, "BNY"); }
BENCHMARK(BM_LeapReportBesselian)->Unit(benchmark::kMillisecond);

// The rule choice is still 52/293; only the report type and its start year differ from the first
// benchmark.
void BM_LeapReportPersian(benchmark::State& state) { RunLeapReport(state, "52/293", orv::kLeapReportPersian); }
BENCHMARK(BM_LeapReportPersian)->Unit(benchmark::kMillisecond);

}  // namespace
