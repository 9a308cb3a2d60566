// The magnet row two samples at a time in the page's wasm SIMD: the two-lane row, written for
// wasm's own instructions (SSE2's header would emulate some of them).

#include <wasm_simd128.h>

#include <cstdint>

#include "landscape/lane_rows.h"

namespace land1::lane_rows {
namespace {

// Truncated toward zero to 32 bits, both lanes in the low half: what has no 32-bit value
// (NaN, infinities, out of range) gives INT32_MIN, as the x86 instruction does. wasm saturates
// instead, so the range is checked on the side (NaN fails both compares).
inline v128_t truncate32(v128_t v) {
  const v128_t in_range = wasm_v128_and(wasm_f64x2_gt(v, wasm_f64x2_splat(-2147483649.0)),
                                        wasm_f64x2_lt(v, wasm_f64x2_splat(2147483648.0)));
  // The 64-bit masks narrowed to the two low 32-bit lanes; the high lanes stay 0.
  const v128_t keep = wasm_i32x4_shuffle(in_range, wasm_i32x4_splat(-1), 0, 2, 4, 5);
  return wasm_v128_bitselect(wasm_i32x4_trunc_sat_f64x2_zero(v), wasm_i32x4_splat(INT32_MIN), keep);
}

// A pair of samples on their way to the screen.
struct Pixels {
  v128_t shade, a, y, y_high, color;
};

}  // namespace

void row_sse2(const GridProjection& g, const Magnet& m, int16_t ky_first, int rows,
              HeightField& land, uint16_t* plot_offset, uint8_t* plot_color) {
  const v128_t level = wasm_f64x2_splat(double(m.h)),
               strength = wasm_f64x2_splat(double(m.strength));
  const v128_t ih = wasm_f64x2_splat(g.view.I.h), top = wasm_f64x2_splat(g.top);
  const v128_t fifty = wasm_f64x2_splat(50.0), thirty = wasm_f64x2_splat(30.0);
  const v128_t indefinite = wasm_i32x4_splat(INT32_MIN), width = wasm_i32x4_splat(320);
  const v128_t lowest = wasm_f64x2_splat(-2147483648.0), highest = wasm_f64x2_splat(2147483648.0);
  const v128_t slack = wasm_f64x2_splat(0x1p-40);
  const double* __restrict dx = g.dx;
  const double* __restrict reciprocal = g.reciprocal_dx;
  // (kx - m.x)^2 for every column, the same in every row.
  alignas(16) int32_t across[kLaneRow];
  for (int kx = 0; kx < kLaneRow; ++kx) across[kx] = (kx - m.x) * (kx - m.x);
  uint64_t exact = 0;  // a row's samples the exact conversions plot
  alignas(16) double exact_y[kLaneRow], exact_shade[kLaneRow];
  // First every height, then every pixel: each pass's chain from load to store is half the
  // whole, so the processor keeps more samples in flight and the divider busy.
  for (int r = 0; r < rows; ++r) {
    const int dy = ky_first - r - m.y;
    const v128_t dy2 = wasm_i32x4_splat(dy * dy);
    float* __restrict heights = land.row(ky_first - r);
    for (int kx = 0; kx < kLaneRow; kx += 2) {
      // (kx - m.x)^2 + dy^2 as 16-bit integers, then as doubles.
      const v128_t sum = wasm_i32x4_add(wasm_v128_load64_zero(across + kx), dy2);
      const v128_t grid = wasm_f64x2_convert_low_i32x4(wasm_i32x4_shr(wasm_i32x4_shl(sum, 16), 16));
      const v128_t old = wasm_f64x2_promote_low_f32x4(wasm_v128_load64_zero(heights + kx));
      const v128_t height = wasm_f64x2_sub(old, level);
      const v128_t divisor = wasm_f64x2_add(wasm_f64x2_mul(height, height), grid);
      const v128_t valore = wasm_f64x2_div(strength, divisor);
      // Narrowing rounds to nearest and past the float range to infinity.
      wasm_v128_store64_lane(heights + kx,
                             wasm_f32x4_demote_f64x2_zero(wasm_f64x2_sub(old, valore)), 0);
    }
  }
  for (int r = 0; r < rows; ++r) {
    const int ky = ky_first - r;
    const float* __restrict heights = land.row(ky);
    const double* __restrict slope = g.slope[ky];
    const int32_t* __restrict screen_x = g.screen_x[ky];
    uint16_t* __restrict offsets = plot_offset + r * kRow;
    uint8_t* __restrict colors = plot_color + r * kRow;
    // Four samples a round, two pairs whose results are packed and stored together.
    for (int kx = 0; kx < kLaneRow; kx += 4) {
      Pixels p[2];
      // Whether every truncation below is inside the 32-bit range (so none is -2^31), in
      // 64-bit lanes.
      v128_t inside = wasm_i32x4_splat(-1);
      for (int half = 0; half < 2; ++half) {
        const int at = kx + 2 * half;
        Pixels& q = p[half];
        const v128_t h = wasm_f64x2_mul(
            wasm_f64x2_neg(wasm_f64x2_promote_low_f32x4(wasm_v128_load64_zero(heights + at))),
            fifty);
        q.shade = wasm_f64x2_add(h, thirty);
        q.a = wasm_f64x2_mul(wasm_f64x2_sub(ih, h), wasm_v128_load(slope + at));
        // The screen's y is top + a / dx truncated. a times 1 / dx is within a few units in
        // the last place of the quotient: where the truncation is the same from well below it
        // to well above it, it is the quotient's, and the division is not needed.
        const v128_t near = wasm_f64x2_mul(q.a, wasm_v128_load(reciprocal + at));
        const v128_t room = wasm_f64x2_mul(wasm_f64x2_abs(near), slack);
        const v128_t low = wasm_f64x2_add(top, wasm_f64x2_sub(near, room));
        const v128_t high = wasm_f64x2_add(top, wasm_f64x2_add(near, room));
        q.y = wasm_i32x4_trunc_sat_f64x2_zero(low);
        q.y_high = wasm_i32x4_trunc_sat_f64x2_zero(high);
        q.color = wasm_i32x4_trunc_sat_f64x2_zero(q.shade);
        inside = wasm_v128_and(
            inside,
            wasm_v128_and(wasm_v128_and(wasm_f64x2_gt(low, lowest), wasm_f64x2_lt(high, highest)),
                          wasm_f64x2_lt(wasm_f64x2_abs(q.shade), highest)));
      }
      // And the truncations of the bounds of every y the same.
      const bool same = wasm_i32x4_all_true(
          wasm_i32x4_eq(wasm_i32x4_shuffle(p[0].y, p[1].y, 0, 1, 4, 5),
                        wasm_i32x4_shuffle(p[0].y_high, p[1].y_high, 0, 1, 4, 5)));
      const bool sure = wasm_i64x2_bitmask(inside) == 3 && same;
      if (!sure) [[unlikely]] {
        // The exact way, pair by pair: the division, and the x86 truncations.
        for (int half = 0; half < 2; ++half) {
          const int at = kx + 2 * half;
          Pixels& q = p[half];
          const v128_t sy = wasm_f64x2_add(top, wasm_f64x2_div(q.a, wasm_v128_load(dx + at)));
          q.y = truncate32(sy);
          q.color = truncate32(q.shade);
          if ((wasm_i32x4_bitmask(wasm_v128_or(wasm_i32x4_eq(q.color, indefinite),
                                               wasm_i32x4_eq(q.y, indefinite))) &
               3) != 0) {
            // Out of the 32-bit range (or -2^31 itself): the exact conversions decide, below.
            wasm_v128_store(exact_y + at, sy);
            wasm_v128_store(exact_shade + at, q.shade);
            exact |= uint64_t(3) << at;
          }
        }
      }
      // The four samples' 32-bit truncations side by side: where in range their low bits are
      // those of the exact ones.
      const v128_t y = wasm_i32x4_shuffle(p[0].y, p[1].y, 0, 1, 4, 5);
      const v128_t color = wasm_i32x4_shuffle(p[0].color, p[1].color, 0, 1, 4, 5);
      const v128_t offset = wasm_i32x4_add(wasm_i32x4_mul(y, width), wasm_v128_load(screen_x + kx));
      // The low 16 bits of each 32-bit lane, and the low byte, side by side.
      wasm_v128_store64_lane(
          offsets + kx,
          wasm_i8x16_shuffle(offset, offset, 0, 1, 4, 5, 8, 9, 12, 13, 0, 1, 4, 5, 8, 9, 12, 13),
          0);
      wasm_v128_store32_lane(
          colors + kx,
          wasm_i8x16_shuffle(color, color, 0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12), 0);
    }
    if (exact != 0) [[unlikely]]
      plot_exactly(exact, exact_y, exact_shade, screen_x, offsets, colors);
    exact = 0;
  }
}

}  // namespace land1::lane_rows
