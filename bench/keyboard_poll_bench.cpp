// One keyboard poll with no key waiting while the program draws (as during the run): the
// loop bumps the draw counter as a pixel store does, and the baseline does only that.

#include <benchmark/benchmark.h>

#include "platform/console/keyboard.h"
#include "platform/test_access/test_access.h"

namespace {

void BM_DrawCounterOnly(benchmark::State& state) {
  platform::test_access::start_machine(0);
  for (auto _ : state) {
    platform::note_pixel();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawCounterOnly);

void BM_KeyboardPoll(benchmark::State& state) {
  platform::test_access::start_machine(0);
  int keys = 0;
  for (auto _ : state) {
    platform::note_pixel();
    keys += platform::kbhit();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(keys);
}
BENCHMARK(BM_KeyboardPoll);

}  // namespace
