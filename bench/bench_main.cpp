// The core benchmarks' main: the program's start-up state first, as the program's start sets it.
#include <benchmark/benchmark.h>

#include "almanac/startup_state.h"

int main(int argc, char** argv) {
    orv::ResetSharedState();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
