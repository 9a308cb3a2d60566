// The default run (5 10 5 5, fixed clock) headless, as the whole program runs it in-process,
// unrecorded and recorded to a GIF: the recording's cost is the ratio of the two, and the
// GIF's size is reported as a counter.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "landscape/land1.h"
#include "platform/runtime/runtime.h"
#include "platform/test_access/test_access.h"

namespace {

void default_run(benchmark::State& state, bool recorded) {
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(LAND1_SOURCE_DIR);  // the palette file
  const std::string gif = (std::filesystem::temp_directory_path() /
                           ("land1_bench_" + std::to_string(::getpid()) + ".gif"))
                              .string();
  for (auto _ : state) {
    platform::Settings s;
    s.video = "headless";
    s.clock = 1000;
    if (recorded) s.record = gif;
    platform::test_access::start_machine_on(s);
    platform::test_access::set_input("5 10 5 5\n");
    land1::uscita = 0;
    land1::main();
    platform::stop_runtime();
  }
  if (recorded) {
    state.counters["gif_bytes"] = double(std::filesystem::file_size(gif));
    std::filesystem::remove(gif);
  }
  std::filesystem::current_path(here);
}

void BM_DefaultRunHeadless(benchmark::State& state) { default_run(state, false); }
BENCHMARK(BM_DefaultRunHeadless)->Unit(benchmark::kMillisecond);

void BM_DefaultRunRecorded(benchmark::State& state) { default_run(state, true); }
BENCHMARK(BM_DefaultRunRecorded)->Unit(benchmark::kMillisecond);

}  // namespace
