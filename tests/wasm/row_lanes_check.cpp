// The page's two-lane row against the scalar row, bit for bit, in node: the heights, each
// sample's pixel and colour, over random views, magnets and heights, the conversions' edges
// among them (the native lane tests cannot run the page's wasm). Exit status 1 on the first
// samples that differ, which it prints.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "landscape/lane_rows.h"
#include "landscape/magnet_row.h"

namespace {

using namespace land1;

uint32_t bits_of(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Heights that take the conversions to their edges, as the native lane tests pick them.
float odd_height(std::mt19937& rng) {
  const float inf = std::numeric_limits<float>::infinity();
  const float pick[] = {
      0.0f,          -0.0f,    inf,         -inf,         std::numeric_limits<float>::quiet_NaN(),
      3.4e38f,       -3.4e38f, 4.294967e7f, -4.294967e7f, 4.2949673e7f,
      -4.2949673e7f, 1e-40f,   0.609375f,   -5.0f,        1e30f,
      2.0f,          -2.0f};
  return pick[rng() % (sizeof pick / sizeof *pick)];
}

}  // namespace

int main() {
  std::mt19937 rng(1992);
  std::uniform_int_distribution<int> point(0, 44), any16(-32768, 32767), level(-20, 20),
      small(-400, 400);
  static HeightField scalar, lanes;
  int differ = 0;
  for (int trial = 0; trial < 2000 && differ == 0; ++trial) {
    prospettiva view(0, 0, 319, 199);
    if (trial % 4 != 0) {
      // Multiples of 7 put the observer on a grid line, where pro() nudges the point.
      const auto on_grid = [&](int v) { return int16_t(trial % 4 == 1 ? 7 * (v % 45) : v); };
      view.osservatore(on_grid(small(rng)), on_grid(small(rng)), int16_t(small(rng)));
    }
    const GridProjection grid(view);
    std::normal_distribution<float> normal(0.0f, trial % 3 == 1 ? 2.0f : 200.0f);
    scalar.erase();
    for (int kx = 0; kx < kRow; ++kx)
      for (int ky = 0; ky < kRow; ++ky)
        scalar[kx][ky] = trial % 3 == 0 ? 0.0f : rng() % 10 == 0 ? odd_height(rng) : normal(rng);
    lanes = scalar;
    const auto strength = int16_t(trial % 2 ? any16(rng) : level(rng));
    const Magnet m{int16_t(point(rng)), int16_t(point(rng)),
                   int16_t(trial % 5 ? level(rng) : any16(rng)), strength};
    for (int step = 0; step < 3; ++step) {
      static StepPlot got;
      lane_rows::row_sse2(grid, m, kRow - 1, kRow, lanes, got.offset, got.color);
      for (int r = 0; r < kRow; ++r) {
        const auto ky = int16_t(kRow - 1 - r);
        RowPlot want;
        magnet_row_scalar(view, m, ky, scalar, want);
        for (int kx = 0; kx < kRow; ++kx) {
          const int at = r * kRow + kx;
          if (bits_of(lanes[kx][ky]) == bits_of(scalar[kx][ky]) &&
              got.offset[at] == want.offset[kx] && got.color[at] == want.color[kx])
            continue;
          if (++differ <= 10)
            std::printf(
                "trial %d step %d sample %d,%d: height %a not %a, pixel %u not %u, colour %u not "
                "%u\n",
                trial, step, kx, ky, double(lanes[kx][ky]), double(scalar[kx][ky]), got.offset[at],
                want.offset[kx], got.color[at], want.color[kx]);
        }
      }
    }
  }
  if (differ != 0) return 1;
  std::printf("the two-lane row answers as the scalar row\n");
  return 0;
}
