#include "landscape/magnet_row.h"

#include "landscape/land1.h"
#include "platform/machine/fpu.h"

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace land1 {
namespace {

// One sample, as the program's formulas have it.
inline void magnet_sample(const prospettiva& view, const Magnet& m, int16_t kx, int16_t ky,
                          float (&land)[kRow][kRow], RowPlot& plot) {
  const auto grid = int16_t((kx - m.x) * (kx - m.x) + (ky - m.y) * (ky - m.y));
  const double height = double(land[kx][ky]) - double(m.h);
  // A sample at the magnet's own point divides by exactly 0: valore becomes an infinity or
  // NaN, and the conversions below give it a defined colour and pixel.
  const double divisor = height * height + double(grid);
  const double valore = double(m.strength) / divisor;
  land[kx][ky] = platform::to_float32(double(land[kx][ky]) - valore);
  punto P1(double(int16_t(kx * 7)), double(int16_t(ky * 7)), -double(land[kx][ky]) * 50.0);
  P1.color = sample_color(P1.h);
  plot.offset[kx] = view.asm_offset(P1);
  plot.color[kx] = uint8_t(P1.color);
}

}  // namespace

GridProjection::GridProjection(const prospettiva& v)
    : view(v), top(double(v.deltay) - v.I.h), dx{}, slope{}, screen_x{} {
  const punto& I = v.I;
  for (int16_t ky = 0; ky < kRow; ++ky) {
    // pro() up to the height, in its order of operations.
    double y = double(int16_t(ky * 7));
    if (I.y == y) y += 0.0001;
    const double ratio = y / (I.y + y);
    for (int16_t kx = 0; kx < kRow; ++kx) {
      double x = double(int16_t(kx * 7));
      if (I.x == x) x += 0.0001;
      dx[kx] = I.x - x;
      const double rx = ratio * dx[kx];
      slope[ky][kx] = dx[kx] - rx;
      screen_x[ky][kx] = platform::truncate_to_int16(rx + x);
    }
  }
}

void magnet_row_scalar(const prospettiva& view, const Magnet& m, int16_t ky,
                       float (&land)[kRow][kRow], RowPlot& plot) {
  for (int16_t kx = 0; kx < kRow; ++kx) magnet_sample(view, m, kx, ky, land, plot);
}

#if defined(__x86_64__) && defined(__SSE2__)

void magnet_row(const GridProjection& g, const Magnet& m, int16_t ky, float (&land)[kRow][kRow],
                RowPlot& plot) {
  const __m128d level = _mm_set1_pd(double(m.h)), strength = _mm_set1_pd(double(m.strength));
  const __m128d ih = _mm_set1_pd(g.view.I.h), top = _mm_set1_pd(g.top);
  const __m128d fifty = _mm_set1_pd(50.0), thirty = _mm_set1_pd(30.0);
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128i indefinite = _mm_set1_epi32(INT32_MIN), width = _mm_set1_epi16(320);
  const int dy = ky - m.y;
  const __m128i dy2 = _mm_set1_epi32(dy * dy);
  int16_t kx = 0;
  for (; kx + 1 < kRow; kx += 2) {
    const int16_t kx1 = int16_t(kx + 1);
    // (kx - m.x)^2 + dy^2 as 16-bit integers, then as doubles.
    const int gx0 = (kx - m.x) * (kx - m.x), gx1 = (kx1 - m.x) * (kx1 - m.x);
    const __m128i sum = _mm_add_epi32(_mm_setr_epi32(gx0, gx1, 0, 0), dy2);
    const __m128d grid = _mm_cvtepi32_pd(_mm_srai_epi32(_mm_slli_epi32(sum, 16), 16));
    const __m128d old =
        _mm_cvtps_pd(_mm_unpacklo_ps(_mm_set_ss(land[kx][ky]), _mm_set_ss(land[kx1][ky])));
    const __m128d height = _mm_sub_pd(old, level);
    const __m128d divisor = _mm_add_pd(_mm_mul_pd(height, height), grid);
    const __m128d valore = _mm_div_pd(strength, divisor);
    // Narrowing by the processor rounds to nearest and past the float range to infinity.
    const __m128 fresh = _mm_cvtpd_ps(_mm_sub_pd(old, valore));
    land[kx][ky] = _mm_cvtss_f32(fresh);
    land[kx1][ky] = _mm_cvtss_f32(_mm_shuffle_ps(fresh, fresh, 1));
    const __m128d h = _mm_mul_pd(_mm_xor_pd(_mm_cvtps_pd(fresh), sign), fifty);
    const __m128d shade = _mm_add_pd(h, thirty);
    const __m128d sy =
        _mm_add_pd(top, _mm_div_pd(_mm_mul_pd(_mm_sub_pd(ih, h), _mm_loadu_pd(&g.slope[ky][kx])),
                                   _mm_loadu_pd(&g.dx[kx])));
    // 32-bit truncations: where in range their low bits are those of the exact ones.
    const __m128i color = _mm_cvttpd_epi32(shade), y = _mm_cvttpd_epi32(sy);
    const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&g.screen_x[ky][kx]));
    const __m128i offset = _mm_add_epi16(_mm_mullo_epi16(y, width), x);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi32(color, indefinite),
                                       _mm_cmpeq_epi32(y, indefinite))) == 0) [[likely]] {
      plot.offset[kx] = uint16_t(_mm_extract_epi16(offset, 0));
      plot.offset[kx1] = uint16_t(_mm_extract_epi16(offset, 2));
      plot.color[kx] = uint8_t(_mm_extract_epi16(color, 0));
      plot.color[kx1] = uint8_t(_mm_extract_epi16(color, 2));
    } else {
      // Out of the 32-bit range (or -2^31 itself): the exact conversions decide.
      const double ys[2] = {_mm_cvtsd_f64(sy), _mm_cvtsd_f64(_mm_unpackhi_pd(sy, sy))};
      const double cs[2] = {_mm_cvtsd_f64(shade), _mm_cvtsd_f64(_mm_unpackhi_pd(shade, shade))};
      for (int i = 0; i < 2; ++i) {
        plot.offset[kx + i] =
            pixel_offset(int16_t(g.screen_x[ky][kx + i]), platform::truncate_to_int16(ys[i]));
        plot.color[kx + i] = uint8_t(platform::truncate_to_int16(cs[i]));
      }
    }
  }
  for (; kx < kRow; ++kx) magnet_sample(g.view, m, kx, ky, land, plot);
}

#else

void magnet_row(const GridProjection& g, const Magnet& m, int16_t ky, float (&land)[kRow][kRow],
                RowPlot& plot) {
  magnet_row_scalar(g.view, m, ky, land, plot);
}

#endif

}  // namespace land1
