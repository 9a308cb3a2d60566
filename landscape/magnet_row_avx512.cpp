// The magnet row eight samples at a time in AVX-512 (its foundation, its instructions on
// 256-bit vectors, and AVX2 for the 32-bit lanes). This file alone is compiled for it: it uses
// no inline function that other files share, so none compiled here can stand in for theirs on
// a processor without it.

// GCC 12's header leaves the unused destination of some conversions undefined on purpose and
// then warns about it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#pragma GCC diagnostic pop

#include "landscape/lane_rows.h"

namespace land1::lane_rows {

void row_avx512(const GridProjection& g, const Magnet& m, int16_t ky_first, int rows,
                HeightField& land, uint16_t* plot_offset, uint8_t* plot_color) {
  // Everything the loop reads, as locals and unaliased pointers, so that no store into the
  // row makes the compiler load them again.
  const __m512d level = _mm512_set1_pd(double(m.h));
  const __m512d strength = _mm512_set1_pd(double(m.strength));
  const __m512d ih = _mm512_set1_pd(g.view.I.h), top = _mm512_set1_pd(g.top);
  const __m512d fifty = _mm512_set1_pd(50.0), thirty = _mm512_set1_pd(30.0);
  const __m512d sign = _mm512_set1_pd(-0.0);
  const __m256i indefinite = _mm256_set1_epi32(INT32_MIN), width = _mm256_set1_epi16(320);
  const double* __restrict dx = g.dx;
  // (kx - m.x)^2 for every column, the same in every row.
  alignas(32) int32_t across[kLaneRow];
  for (int kx = 0; kx < kLaneRow; ++kx) across[kx] = (kx - m.x) * (kx - m.x);
  // First every height, then every pixel: each pass's chain from load to store is half the
  // whole, so the processor keeps more samples in flight and the divider busy.
  for (int r = 0; r < rows; ++r) {
    const int dy = ky_first - r - m.y;
    const __m256i dy2 = _mm256_set1_epi32(dy * dy);
    float* __restrict heights = land.row(ky_first - r);
    for (int kx = 0; kx < kLaneRow; kx += 8) {
      // (kx - m.x)^2 + dy^2 as 16-bit integers, then as doubles.
      const __m256i sum =
          _mm256_add_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(across + kx)), dy2);
      const __m512d grid = _mm512_cvtepi32_pd(_mm256_srai_epi32(_mm256_slli_epi32(sum, 16), 16));
      const __m512d old = _mm512_cvtps_pd(_mm256_load_ps(heights + kx));
      const __m512d height = _mm512_sub_pd(old, level);
      const __m512d divisor = _mm512_add_pd(_mm512_mul_pd(height, height), grid);
      const __m512d valore = _mm512_div_pd(strength, divisor);
      // Narrowing by the processor rounds to nearest and past the float range to infinity.
      _mm256_store_ps(heights + kx, _mm512_cvtpd_ps(_mm512_sub_pd(old, valore)));
    }
  }
  for (int r = 0; r < rows; ++r) {
    const int ky = ky_first - r;
    const float* __restrict heights = land.row(ky);
    const double* __restrict slope = g.slope[ky];
    const int32_t* __restrict screen_x = g.screen_x[ky];
    uint16_t* __restrict offsets = plot_offset + r * kRow;
    uint8_t* __restrict colors = plot_color + r * kRow;
    uint64_t exact = 0;  // the samples the exact conversions plot
    alignas(64) double exact_y[kLaneRow], exact_shade[kLaneRow];
    for (int kx = 0; kx < kLaneRow; kx += 8) {
      const __m256 fresh = _mm256_load_ps(heights + kx);
      const __m512d h = _mm512_mul_pd(
          _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(_mm512_cvtps_pd(fresh)),
                                               _mm512_castpd_si512(sign))),
          fifty);
      const __m512d shade = _mm512_add_pd(h, thirty);
      const __m512d sy = _mm512_add_pd(
          top, _mm512_div_pd(_mm512_mul_pd(_mm512_sub_pd(ih, h), _mm512_load_pd(slope + kx)),
                             _mm512_load_pd(dx + kx)));
      // 32-bit truncations: where in range their low bits are those of the exact ones.
      const __m256i color = _mm512_cvttpd_epi32(shade), y = _mm512_cvttpd_epi32(sy);
      const __m256i x = _mm256_load_si256(reinterpret_cast<const __m256i*>(screen_x + kx));
      const __m256i offset = _mm256_add_epi16(_mm256_mullo_epi16(y, width), x);
      // Each lane's low 16 bits, and low byte, side by side.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(offsets + kx), _mm256_cvtepi32_epi16(offset));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(colors + kx), _mm256_cvtepi32_epi8(color));
      if ((_mm256_cmpeq_epi32_mask(color, indefinite) | _mm256_cmpeq_epi32_mask(y, indefinite)) !=
          0) [[unlikely]] {
        // Out of the 32-bit range (or -2^31 itself): the exact conversions decide, below.
        _mm512_store_pd(exact_y + kx, sy);
        _mm512_store_pd(exact_shade + kx, shade);
        exact |= uint64_t(0xff) << kx;
      }
    }
    if (exact != 0) [[unlikely]]
      plot_exactly(exact, exact_y, exact_shade, screen_x, offsets, colors);
  }
}

}  // namespace land1::lane_rows
