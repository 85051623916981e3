// Speed of a first start's search for a layout (shell/placement_arranger.h) with the seven frames a
// first start shows, in the document areas it meets: maximised under a window manager on the common
// screens (800 x 600, 1024 x 768, 1280 x 800, 1366 x 768, 1920 x 1080, 2560 x 1440), restored at the
// main window's first size, with a panel besides (800 x 531), and on the offscreen platform, where
// the start-up benchmarks run. A start searches once, and again as the window system sizes the main
// window. Counter: positions, the positions the search looked at.
#include <benchmark/benchmark.h>

#include <vector>

#include "shell/placement_arranger.h"
#include "tests/support/first_start_frames.h"

namespace {

using orv::placement::Piece;
using orv::placement::Size;

std::vector<Piece> FirstStartPieces() {
    std::vector<Piece> pieces;
    for (const auto& f : orv::testing::placement::FirstStartFrames())
        pieces.push_back({f.size, orv::testing::placement::kFirstStartTitle, f.home, f.turn});
    return pieces;
}

void BM_ArrangeAFirstStart(benchmark::State& state) {
    const std::vector<Piece> pieces = FirstStartPieces();
    const Size area{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    int64_t positions = 0;
    for (auto _ : state) {
        const auto arrangement = orv::placement::ArrangeFully(pieces, area);
        positions = arrangement ? arrangement->positions : 0;
        benchmark::DoNotOptimize(arrangement);
    }
    state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(BM_ArrangeAFirstStart)
    ->ArgNames({"width", "height"})
    ->Args({800, 562})
    ->Args({1024, 730})
    ->Args({1280, 762})
    ->Args({1366, 730})
    ->Args({1920, 1042})
    ->Args({2560, 1402})
    ->Args({1024, 701})
    ->Args({800, 531})
    ->Args({796, 701})
    ->Args({796, 777})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
