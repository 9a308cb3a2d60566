// The magnet row two samples at a time in SSE2, which every x86-64 has.

#include <emmintrin.h>

#include "landscape/lane_rows.h"

namespace land1::lane_rows {

void row_sse2(const GridProjection& g, const Magnet& m, int16_t ky_first, int rows,
              HeightField& land, uint16_t* plot_offset, uint8_t* plot_color) {
  // Everything the loop reads, as locals and unaliased pointers, so that no store into the
  // row makes the compiler load them again.
  const __m128d level = _mm_set1_pd(double(m.h)), strength = _mm_set1_pd(double(m.strength));
  const __m128d ih = _mm_set1_pd(g.view.I.h), top = _mm_set1_pd(g.top);
  const __m128d fifty = _mm_set1_pd(50.0), thirty = _mm_set1_pd(30.0);
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128i indefinite = _mm_set1_epi32(INT32_MIN), width = _mm_set1_epi16(320);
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
    for (int kx = 0; kx < kLaneRow; kx += 2) {
      // (kx - m.x)^2 + dy^2 as 16-bit integers, then as doubles.
      const __m128i sum =
          _mm_add_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(across + kx)), dy2);
      const __m128d grid = _mm_cvtepi32_pd(_mm_srai_epi32(_mm_slli_epi32(sum, 16), 16));
      const __m128d old =
          _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<__m128i*>(heights + kx))));
      const __m128d height = _mm_sub_pd(old, level);
      const __m128d divisor = _mm_add_pd(_mm_mul_pd(height, height), grid);
      const __m128d valore = _mm_div_pd(strength, divisor);
      // Narrowing by the processor rounds to nearest and past the float range to infinity.
      const __m128 fresh = _mm_cvtpd_ps(_mm_sub_pd(old, valore));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(heights + kx), _mm_castps_si128(fresh));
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
    for (int kx = 0; kx < kLaneRow; kx += 2) {
      const __m128 fresh =
          _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(heights + kx)));
      const __m128d h = _mm_mul_pd(_mm_xor_pd(_mm_cvtps_pd(fresh), sign), fifty);
      const __m128d shade = _mm_add_pd(h, thirty);
      const __m128d sy = _mm_add_pd(
          top,
          _mm_div_pd(_mm_mul_pd(_mm_sub_pd(ih, h), _mm_load_pd(slope + kx)), _mm_load_pd(dx + kx)));
      // 32-bit truncations: where in range their low bits are those of the exact ones.
      const __m128i color = _mm_cvttpd_epi32(shade), y = _mm_cvttpd_epi32(sy);
      const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(screen_x + kx));
      const __m128i offset = _mm_add_epi16(_mm_mullo_epi16(y, width), x);
      // The low 16 bits of each 32-bit lane, side by side.
      const auto both = uint32_t(_mm_cvtsi128_si32(_mm_shufflelo_epi16(offset, 0x08)));
      __builtin_memcpy(offsets + kx, &both, sizeof both);
      colors[kx] = uint8_t(_mm_cvtsi128_si32(color));
      colors[kx + 1] = uint8_t(_mm_extract_epi16(color, 2));
      if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi32(color, indefinite),
                                         _mm_cmpeq_epi32(y, indefinite))) != 0) [[unlikely]] {
        // Out of the 32-bit range (or -2^31 itself): the exact conversions decide, below.
        _mm_store_pd(exact_y + kx, sy);
        _mm_store_pd(exact_shade + kx, shade);
        exact |= uint64_t(3) << kx;
      }
    }
    if (exact != 0) [[unlikely]]
      plot_exactly(exact, exact_y, exact_shade, screen_x, offsets, colors);
  }
}

}  // namespace land1::lane_rows
