// Start-up to the first prompt, headless: from starting the process to the first byte of
// the dialogue on standard output; beside it the plain-loop program's whole life with no
// magnets (its only output comes at its end), the least a process of this kind costs.

#include <benchmark/benchmark.h>

#include "bench/first_output.h"

namespace {

void BM_StartupToFirstPrompt(benchmark::State& state) {
  land1_bench::time_first_output(state, {"LAND1_VIDEO=headless"}, "no prompt");
}
BENCHMARK(BM_StartupToFirstPrompt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlainLoopProgramStartToEnd(benchmark::State& state) {
  land1_bench::time_first_output(state, {}, "no output", LAND1_PLAIN_PROGRAM, "0 0 0 0\n");
}
BENCHMARK(BM_PlainLoopProgramStartToEnd)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
