// Speed of the Hebrew year reports, each written whole into a temporary folder: the
// postponements for 1000 years, the birthdays (121 rows) and yahrzeits lists, and the tekufot.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "almanac/startup_state.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/state.h"
#include "hebrew/anniversaries_report.h"
#include "hebrew/arithmetic.h"
#include "hebrew/names.h"
#include "hebrew/postponements_report.h"
#include "hebrew/tekufot_report.h"
#include "platform/testing/scripted_platform.h"

namespace {

// All setup runs once, before the loop, and timing is never paused. Each timed pass queues that
// report's answers and then writes the whole report.
void RunReport(benchmark::State& state, const char* extension, bool asksTitle, const std::function<void()>& report) {
    orv::ResetSharedState();
    // The Hebrew arithmetic state is reset and the names are loaded before any report runs.
    orv::ResetHebrewArithmeticState();
    orv::LoadHebrewNames();
    orv::ScopedScriptedPlatform platform;
    platform->programFolder = std::filesystem::temp_directory_path().string();
    // Fixes the platform clock to 20 November 2024, the same day as the current moment set below,
    // so every run sees the same date.
    platform->clock = {2024, 11, 20, 12, 0, 0, 0};
    orv::CurrentLocation = orv::MakeLocation("Jerusalem", "Jerusalem, Israel", 31.778, 35.235, 754, 2.0, false, false);
    const double day = orv::GregorianToFixed(2024, 11, 20);
    orv::CurrentMoment = day + 0.5;
    // Fills the current Hebrew day from that date without its events, so reports that start from
    // the current day begin there.
    orv::FixedToHebrewRecord(day, false, orv::CurrentHebrewDay);
    // There is one file per process, with the report's extension; each pass writes over the file
    // from the pass before.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("orv_hebrew_report_bench_" + std::to_string(::getpid()) + "." + extension);
    for (auto _ : state) {
        platform->saveAsAnswers.push_back(orv::SaveAsAnswer{path.string(), 0});
        // Only the reports that ask for a title get the "List" answer, queued on each pass next to
        // the save-as path.
        if (asksTitle) platform->inputAnswers.push_back(std::string("List"));
        report();
    }
    // Removes the file and resets the shared state, so later benchmarks do not start from
    // Jerusalem and this moment.
    std::filesystem::remove(path);
    orv::ResetSharedState();
}

void BM_Postponements1000Web(benchmark::State& state) {
    RunReport(state, "htm", false, [] { orv::ReportPostponements(1000); });
}
BENCHMARK(BM_Postponements1000Web)->Unit(benchmark::kMillisecond);

void BM_Postponements1000Csv(benchmark::State& state) {
    // Identical to the web run except for the extension of the answered path: csv instead of htm.
    RunReport(state, "csv", false, [] { orv::ReportPostponements(1000); });
}
BENCHMARK(BM_Postponements1000Csv)->Unit(benchmark::kMillisecond);

void BM_BirthdaysWeb(benchmark::State& state) {
    RunReport(state, "htm", true, [] { orv::ReportAnniv(orv::AnnivKind::Birthday, false); });
}
BENCHMARK(BM_BirthdaysWeb)->Unit(benchmark::kMillisecond);

void BM_YahrzeitsText(benchmark::State& state) {
    RunReport(state, "tab", true, [] { orv::ReportAnniv(orv::AnnivKind::Yahrzeit, true); });
}
BENCHMARK(BM_YahrzeitsText)->Unit(benchmark::kMillisecond);

void BM_TekufotApparentWeb(benchmark::State& state) {
    RunReport(state, "htm", false, [] { orv::ReportTekufot(2, orv::TekufotPanelTexts{}); });
}
BENCHMARK(BM_TekufotApparentWeb)->Unit(benchmark::kMillisecond);

}  // namespace
