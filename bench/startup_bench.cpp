// Start-up to the first prompt, headless: from starting the process to the first byte of
// the dialogue on standard output.

#include <benchmark/benchmark.h>

#include "bench/first_output.h"

namespace {

void BM_StartupToFirstPrompt(benchmark::State& state) {
  for (auto _ : state) {
    const auto seconds = land1_bench::seconds_to_first_output({"LAND1_VIDEO=headless"});
    if (!seconds) {
      state.SkipWithError("no prompt");
      return;
    }
    state.SetIterationTime(*seconds);
  }
}
BENCHMARK(BM_StartupToFirstPrompt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
