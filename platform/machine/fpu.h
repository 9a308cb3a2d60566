#pragma once
/// @file
/// Conversions out of double with the results the PC's floating-point unit gives, defined
/// for every input: NaN, infinities and values past any integer range included.

#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

/// The conversions in portable C++: what every processor without SSE2 uses (the browser
/// build among them), and what the processor's own instructions are checked against.
namespace portable {

inline int16_t truncate_to_int16(double v) {
  if (!(v >= -0x1p63 && v < 0x1p63)) return INT16_MIN;
  return int16_t(uint16_t(uint64_t(int64_t(v))));
}

inline float to_float32(double v) {
  static_assert(std::numeric_limits<float>::is_iec559);
  constexpr double kMax = double(std::numeric_limits<float>::max());
  if (v > kMax || v < -kMax) {
    // At or past halfway to 2^128 the nearest is infinity (spelled out, since C++ leaves
    // out-of-range narrowing undefined).
    const bool to_infinity = std::fabs(v) >= 0x1.ffffffp127;
    const float r =
        to_infinity ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::max();
    return v < 0 ? -r : r;
  }
  return float(v);
}

}  // namespace portable

/// Truncates toward zero and keeps the low 16 bits. What has no 64-bit integer value (NaN,
/// infinities, |v| >= 2^63) gives the FPU's "integer indefinite", 0x8000.
inline int16_t truncate_to_int16(double v) {
#if defined(__x86_64__) && defined(__SSE2__)
  // The processor's truncation answers everything out of range with INT64_MIN, which is
  // also the value of -2^63 itself: only that one result needs a second look.
  const int64_t r = _mm_cvttsd_si64(_mm_set_sd(v));
  if (r == INT64_MIN) [[unlikely]]
    return v == -0x1p63 ? 0 : INT16_MIN;
  return int16_t(uint16_t(uint64_t(r)));
#else
  return portable::truncate_to_int16(v);
#endif
}

/// Rounds to the nearest float, past the float range to the infinities, as IEEE 754 does.
inline float to_float32(double v) {
#if defined(__x86_64__) && defined(__SSE2__)
  return _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), _mm_set_sd(v)));
#else
  return portable::to_float32(v);
#endif
}

}  // namespace platform
