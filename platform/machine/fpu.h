#pragma once
// Conversions out of double with the results the PC's floating-point unit gives, defined
// for every input: NaN, infinities and values past any integer range included.

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

// Truncates toward zero and keeps the low 16 bits. What has no 64-bit integer value (NaN,
// infinities, |v| >= 2^63) gives the FPU's "integer indefinite", 0x8000.
inline int16_t truncate_to_int16(double v) {
  if (!(v >= -0x1p63 && v < 0x1p63)) return INT16_MIN;
  return int16_t(uint16_t(uint64_t(int64_t(v))));
}

// Rounds to the nearest float, past the float range to the infinities, as IEEE 754 does
// (spelled out, since C++ leaves out-of-range narrowing undefined).
inline float to_float32(double v) {
  static_assert(std::numeric_limits<float>::is_iec559);
  constexpr double kMax = double(std::numeric_limits<float>::max());
  if (v > kMax || v < -kMax) {
    // At or past halfway to 2^128 the nearest is infinity.
    const bool to_infinity = std::fabs(v) >= 0x1.ffffffp127;
    const float r =
        to_infinity ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::max();
    return v < 0 ? -r : r;
  }
  return float(v);
}

}  // namespace platform
