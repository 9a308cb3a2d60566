// The magnet run at full speed against the plain loop: the same arithmetic and the same byte
// stores as plain C++ (plain casts, a plain byte array, no platform call), the limit a sample
// can cost. A second baseline is that loop with the program's exact conversions, to show
// what they cost apart from the platform.

#include <benchmark/benchmark.h>

#include "bench/plain_magnet_loop.h"
#include "landscape/land1.h"
#include "landscape/lanes.h"
#include "landscape/magnet_row.h"
#include "platform/crt/crt.h"
#include "platform/machine/machine.h"
#include "platform/test_access/test_access.h"

namespace {

constexpr int16_t kSteps = 20;  // time_m 19: from 3 to 20 steps, drawn alike every run

void BM_MagnetRun(benchmark::State& state) {
  platform::test_access::start_machine(0);
  uint64_t samples = 0;
  for (auto _ : state) {
    platform::srand(1);
    land1::erase_land();
    land1::num_m = 1, land1::mg = 10, land1::time_m = kSteps - 1, land1::min_h = 5;
    const uint64_t before = platform::machine.activity.polls;
    land1::move_land();
    samples += platform::machine.activity.polls - before;
  }
  state.counters["ns_per_sample"] = benchmark::Counter(
      double(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(int64_t(samples));
}
BENCHMARK(BM_MagnetRun)->Unit(benchmark::kMicrosecond);

float bare_land[45][45];
alignas(64) uint8_t bare_screen[65536];

void BM_BareLoop(benchmark::State& state) {
  uint64_t samples = 0;
  for (auto _ : state) {
    for (auto& row : bare_land)
      for (float& v : row) v = 0.0f;
    samples += plain_loop::move_land({1, 10, kSteps - 1, 5}, 1, bare_land, bare_screen);
    benchmark::DoNotOptimize(bare_screen);
  }
  state.counters["ns_per_sample"] = benchmark::Counter(
      double(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(int64_t(samples));
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMicrosecond);

// The same samples by the program's formulas and conversions, still into the byte array.
void BM_BareLoopExactConversions(benchmark::State& state) {
  const prospettiva p(0, 0, 319, 199);
  uint64_t samples = 0;
  for (auto _ : state) {
    platform::srand(1);
    for (auto& row : bare_land)
      for (float& v : row) v = 0.0f;
    const int16_t mg = 10, time_m = kSteps - 1, min_h = 5;
    const auto mx = int16_t(land1::random(45));
    const auto my = int16_t(land1::random(45));
    const auto mh = int16_t(min_h + land1::random(min_h));
    for (int32_t j = 0; j <= int16_t(time_m - land1::random(int16_t(time_m - 1))); ++j) {
      for (int16_t ky = 44; ky >= 0; --ky) {
        for (int16_t kx = 0; kx <= 44; ++kx) {
          const auto grid = int16_t((kx - mx) * (kx - mx) + (ky - my) * (ky - my));
          const double height = double(bare_land[kx][ky]) - double(mh);
          const double valore = double(mg) / (height * height + double(grid));
          bare_land[kx][ky] = platform::to_float32(double(bare_land[kx][ky]) - valore);
          punto P1(double(int16_t(kx * 7)), double(int16_t(ky * 7)),
                   -double(bare_land[kx][ky]) * 50.0);
          P1.color = land1::sample_color(P1.h);
          const punto2D real = p.pro(P1);
          bare_screen[pixel_offset(platform::truncate_to_int16(real.x),
                                   platform::truncate_to_int16(real.y))] = uint8_t(P1.color);
          ++samples;
        }
      }
    }
    benchmark::DoNotOptimize(bare_screen);
  }
  state.counters["ns_per_sample"] = benchmark::Counter(
      double(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(int64_t(samples));
}
BENCHMARK(BM_BareLoopExactConversions)->Unit(benchmark::kMicrosecond);

// A time step's rows of the run's arithmetic alone, one sample at a time and in each width of
// lanes: no plotting, no polls.
void BM_MagnetRow(benchmark::State& state) {
  const auto lanes = land1::Lanes(state.range(0));
  if (lanes > land1::widest_lanes()) {
    state.SkipWithError("this processor has no such lanes");
    return;
  }
  state.SetLabel(land1::lanes_name(lanes));
  const land1::RowFunction row = land1::row_in(lanes);
  const land1::GridProjection projection(prospettiva(0, 0, 319, 199));
  const land1::Magnet magnet{20, 30, 7, 10};
  static land1::StepPlot plot;
  static land1::HeightField heights;
  heights.erase();
  for (auto _ : state) {
    row(projection, magnet, 44, 45, heights, plot.offset, plot.color);
    benchmark::DoNotOptimize(plot);
  }
  state.counters["ns_per_sample"] =
      benchmark::Counter(double(state.iterations()) * 45 * 45,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MagnetRow)->DenseRange(0, 3);

}  // namespace
