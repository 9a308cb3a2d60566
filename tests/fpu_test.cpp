#include "platform/machine/fpu.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <random>
#include <vector>

namespace {

using platform::to_float32;
using platform::truncate_to_int16;

TEST(TruncateToInt16, TruncatesTowardZeroAndKeepsLow16Bits) {
  struct Case {
    double in;
    int16_t out;
  };
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : {Case{-0.7, 0}, Case{319.99, 319}, Case{-1.25, -1}, Case{32767.9, 32767},
                        Case{32768.0, -32768}, Case{65536.0 + 5.5, 5}, Case{-65537.0, -1},
                        Case{0x1p62, 0}, Case{-0x1p63, 0},
                        // no 64-bit value: the FPU's integer indefinite
                        Case{0x1p63, INT16_MIN}, Case{1e300, INT16_MIN}, Case{-1e300, INT16_MIN},
                        Case{inf, INT16_MIN}, Case{-inf, INT16_MIN},
                        Case{std::numeric_limits<double>::quiet_NaN(), INT16_MIN}})
    EXPECT_EQ(truncate_to_int16(c.in), c.out) << c.in;
}

TEST(ToFloat32, RoundsPastTheRangeToInfinityLikeIeee) {
  const float fmax = std::numeric_limits<float>::max();
  EXPECT_EQ(to_float32(0.1), 0.1f);
  EXPECT_EQ(to_float32(1e39), std::numeric_limits<float>::infinity());
  EXPECT_EQ(to_float32(-1e300), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(to_float32(double(fmax) * (1 + 0x1p-30)), fmax) << "below halfway rounds down";
  EXPECT_TRUE(std::isnan(to_float32(std::numeric_limits<double>::quiet_NaN())));
}

// Doubles where the conversions change their answer, and random bit patterns of every
// exponent, NaNs with payloads among them.
std::vector<double> conversion_inputs() {
  std::vector<double> in;
  const double inf = std::numeric_limits<double>::infinity();
  const float fmax = std::numeric_limits<float>::max();
  for (double edge :
       {0x1p63, 0x1p15, 0x1p16, 0x1p31, 0x1p32, 1.0, 0.5, double(fmax), 0x1.ffffffp127, 0x1p128,
        0x1.fffffep127 + 0x1p103, inf, std::numeric_limits<double>::denorm_min(), 0.0,
        std::numeric_limits<double>::quiet_NaN()})
    for (double v : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, inf)})
      for (double s : {v, -v}) in.push_back(s);
  std::mt19937_64 bits(20240601);
  for (int i = 0; i < 200000; ++i) {
    in.push_back(std::bit_cast<double>(bits()));
    // Also a value near the integer and float ranges, where the answers turn.
    in.push_back(std::ldexp(double(int64_t(bits())) / 0x1p63, int(bits() % 140)));
  }
  return in;
}

TEST(Conversions, ProcessorInstructionsAnswerAsThePortableCode) {
  for (double v : conversion_inputs()) {
    ASSERT_EQ(truncate_to_int16(v), platform::portable::truncate_to_int16(v)) << v;
    ASSERT_EQ(std::bit_cast<uint32_t>(to_float32(v)),
              std::bit_cast<uint32_t>(platform::portable::to_float32(v)))
        << v;
  }
}

}  // namespace
