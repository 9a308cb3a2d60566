// Start-up to the first prompt, headless: from starting the process to the first byte of
// the dialogue on standard output; beside it the plain-loop program's whole life with no
// magnets (its only output comes at its end), the least a process of this kind costs; and the
// two in turn, for their ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The two starts taken in turn, so that a busy machine slows both alike: each iteration times
// the headless start; `ratio` is its median over the plain program's median.
void BM_StartupAgainstPlainProgram(benchmark::State& state) {
  std::vector<double> land1, plain;
  for (auto _ : state) {
    const auto ours = land1_bench::seconds_to_first_output({"LAND1_VIDEO=headless"});
    const auto theirs = land1_bench::seconds_to_first_output({}, LAND1_PLAIN_PROGRAM, "0 0 0 0\n");
    if (!ours || !theirs) return state.SkipWithError("no output");
    land1.push_back(*ours);
    plain.push_back(*theirs);
    state.SetIterationTime(*ours);
  }
  state.counters["land1_ms"] = median(land1) * 1e3;
  state.counters["plain_ms"] = median(plain) * 1e3;
  state.counters["ratio"] = median(land1) / median(plain);
}
BENCHMARK(BM_StartupAgainstPlainProgram)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
