// One terminal frame: the 320 x 200 picture scaled into cells, and the cells into bytes.
// A frame costs what the display spends per frame at most 30 times a second.

#include <benchmark/benchmark.h>

#include "platform/display/terminal/cell_renderer.h"
#include "platform/display/terminal/frame_encoder.h"

namespace {

using namespace platform::terminal;

platform::Picture test_picture(uint32_t seed) {
  platform::Picture p;
  p.width = 320;
  p.height = 200;
  p.pixels.resize(320 * 200);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) p.palette[std::size_t(3 * i + c)] = uint8_t(i * (c + 1));
  for (std::size_t i = 0; i < p.pixels.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    p.pixels[i] = uint8_t((i % 320) / 2 + (seed >> 29));  // smooth bands with some noise
  }
  return p;
}

void BM_RenderCells(benchmark::State& state) {
  const platform::Picture p = test_picture(1);
  const CellLayout layout = fit_picture(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(render_cells(p, layout, ColorMode::truecolor));
}
BENCHMARK(BM_RenderCells)->Args({80, 24})->Args({160, 50})->Args({300, 90});

// Every cell new (the first frame, a resize): the most a frame sends.
void BM_EncodeWholeFrame(benchmark::State& state) {
  const CellGrid g = render_cells(test_picture(1), fit_picture(160, 50), ColorMode(state.range(0)));
  FrameEncoder enc;
  std::size_t bytes = 0;
  for (auto _ : state) {
    enc.invalidate();
    bytes = enc.encode(g).size();
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EncodeWholeFrame)->Arg(int(ColorMode::truecolor))->Arg(int(ColorMode::cube256));

// Nothing changed: the frame is compared and nothing is sent.
void BM_EncodeUnchangedFrame(benchmark::State& state) {
  const CellGrid g = render_cells(test_picture(1), fit_picture(160, 50), ColorMode::truecolor);
  FrameEncoder enc;
  enc.encode(g);
  for (auto _ : state) benchmark::DoNotOptimize(enc.encode(g));
}
BENCHMARK(BM_EncodeUnchangedFrame);

}  // namespace
