// The magnet row four samples at a time in AVX2. This file alone is compiled for AVX2: it
// uses no inline function that other files share, so none compiled here can stand in for
// theirs on a processor without it.

#include <immintrin.h>

#include "landscape/lane_rows.h"

namespace land1::lane_rows {

void row_avx2(const GridProjection& g, const Magnet& m, int16_t ky_first, int rows,
              HeightField& land, uint16_t* plot_offset, uint8_t* plot_color) {
  // Everything the loop reads, as locals and unaliased pointers, so that no store into the
  // row makes the compiler load them again.
  const __m256d level = _mm256_set1_pd(double(m.h));
  const __m256d strength = _mm256_set1_pd(double(m.strength));
  const __m256d ih = _mm256_set1_pd(g.view.I.h), top = _mm256_set1_pd(g.top);
  const __m256d fifty = _mm256_set1_pd(50.0), thirty = _mm256_set1_pd(30.0);
  const __m256d sign = _mm256_set1_pd(-0.0);
  const __m128i indefinite = _mm_set1_epi32(INT32_MIN), width = _mm_set1_epi16(320);
  // The low 16 bits, and the low byte, of each 32-bit lane side by side.
  const __m128i words = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i bytes = _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  // (kx - m.x)^2 for every column, the same in every row.
  alignas(16) int32_t across[kLaneRow];
  for (int kx = 0; kx < kLaneRow; ++kx) across[kx] = (kx - m.x) * (kx - m.x);
  const double* __restrict dx = g.dx;
  // First every height, then every pixel: each pass's chain from load to store is half the
  // whole, so the processor keeps more samples in flight and the divider busy.
  for (int r = 0; r < rows; ++r) {
    const int dy = ky_first - r - m.y;
    const __m128i dy2 = _mm_set1_epi32(dy * dy);
    float* __restrict heights = land.row(ky_first - r);
    for (int kx = 0; kx < kLaneRow; kx += 4) {
      // (kx - m.x)^2 + dy^2 as 16-bit integers, then as doubles.
      const __m128i sum =
          _mm_add_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(across + kx)), dy2);
      const __m256d grid = _mm256_cvtepi32_pd(_mm_srai_epi32(_mm_slli_epi32(sum, 16), 16));
      const __m256d old = _mm256_cvtps_pd(_mm_load_ps(heights + kx));
      const __m256d height = _mm256_sub_pd(old, level);
      const __m256d divisor = _mm256_add_pd(_mm256_mul_pd(height, height), grid);
      const __m256d valore = _mm256_div_pd(strength, divisor);
      // Narrowing by the processor rounds to nearest and past the float range to infinity.
      _mm_store_ps(heights + kx, _mm256_cvtpd_ps(_mm256_sub_pd(old, valore)));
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
    for (int kx = 0; kx < kLaneRow; kx += 4) {
      const __m128 fresh = _mm_load_ps(heights + kx);
      const __m256d h = _mm256_mul_pd(_mm256_xor_pd(_mm256_cvtps_pd(fresh), sign), fifty);
      const __m256d shade = _mm256_add_pd(h, thirty);
      const __m256d sy = _mm256_add_pd(
          top, _mm256_div_pd(_mm256_mul_pd(_mm256_sub_pd(ih, h), _mm256_load_pd(slope + kx)),
                             _mm256_load_pd(dx + kx)));
      // 32-bit truncations: where in range their low bits are those of the exact ones.
      const __m128i color = _mm256_cvttpd_epi32(shade), y = _mm256_cvttpd_epi32(sy);
      const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(screen_x + kx));
      const __m128i offset = _mm_add_epi16(_mm_mullo_epi16(y, width), x);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(offsets + kx), _mm_shuffle_epi8(offset, words));
      const int shades = _mm_cvtsi128_si32(_mm_shuffle_epi8(color, bytes));
      __builtin_memcpy(colors + kx, &shades, sizeof shades);
      if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi32(color, indefinite),
                                         _mm_cmpeq_epi32(y, indefinite))) != 0) [[unlikely]] {
        // Out of the 32-bit range (or -2^31 itself): the exact conversions decide, below.
        _mm256_store_pd(exact_y + kx, sy);
        _mm256_store_pd(exact_shade + kx, shade);
        exact |= uint64_t(0xf) << kx;
      }
    }
    if (exact != 0) [[unlikely]]
      plot_exactly(exact, exact_y, exact_shade, screen_x, offsets, colors);
  }
}

}  // namespace land1::lane_rows
