// The window display at work (needs a desktop: DISPLAY; bench/window_figures.sh starts a
// private X server): the magnet run at full speed in the window, to set against
// BM_MagnetRun headless, and the frames the window presents during a run at the default
// speed.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/first_output.h"
#include "landscape/land1.h"
#include "platform/crt/crt.h"
#include "platform/display/window/module_loader.h"
#include "platform/graphics/graphics_library.h"
#include "platform/machine/machine.h"
#include "platform/runtime/display.h"
#include "platform/runtime/runtime.h"
#include "platform/test_access/test_access.h"

namespace {

constexpr int16_t kSteps = 20;  // as BM_MagnetRun

// A fresh machine whose graphics are on in a window; false when no window can be opened.
bool start_in_window(bool full_speed) {
  platform::Settings s;
  s.video = "window";
  s.speed_given = full_speed;  // not given: the window's default speed
  if (!platform::test_access::start_machine_on(s)) return false;
  int driver = platform::kDetect, mode = 0;
  platform::initgraph(&driver, &mode, "");
  return true;
}

void run_magnets(int16_t magnets) {
  platform::srand(1);
  land1::erase_land();
  land1::num_m = magnets, land1::mg = 10, land1::time_m = kSteps - 1, land1::min_h = 5;
  land1::move_land();
}

void BM_MagnetRunInWindow(benchmark::State& state) {
  if (!start_in_window(true)) {
    state.SkipWithError("no window can be opened here (DISPLAY?)");
    return;
  }
  uint64_t samples = 0;
  for (auto _ : state) {
    const uint64_t before = platform::machine.activity.polls;
    run_magnets(1);
    samples += platform::machine.activity.polls - before;
  }
  state.counters["ns_per_sample"] = benchmark::Counter(
      double(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(int64_t(samples));
  platform::closegraph();
}
BENCHMARK(BM_MagnetRunInWindow)->Unit(benchmark::kMicrosecond);

void BM_WindowFramesAtDefaultSpeed(benchmark::State& state) {
  if (!start_in_window(false)) {
    state.SkipWithError("no window can be opened here (DISPLAY?)");
    return;
  }
  uint64_t frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    const uint64_t before = platform::window_module::frames_presented();
    const auto start = std::chrono::steady_clock::now();
    run_magnets(3);  // some seconds, so that the first frame does not count much
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += platform::window_module::frames_presented() - before;
  }
  state.counters["frames_per_second"] = double(frames) / seconds;
  platform::closegraph();
}
BENCHMARK(BM_WindowFramesAtDefaultSpeed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// From starting the process to its first prompt on standard output, which comes once the
// window is open and its first frame presented.
void BM_StartupToFirstFrameInWindow(benchmark::State& state) {
  const char* desktop = std::getenv("DISPLAY");
  if (!desktop) {
    state.SkipWithError("no window can be opened here (DISPLAY?)");
    return;
  }
  land1_bench::time_first_output(state, {"LAND1_VIDEO=window", std::string("DISPLAY=") + desktop},
                                 "the program wrote nothing");
}
BENCHMARK(BM_StartupToFirstFrameInWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
