#include "platform/machine/fpu.h"

#include <gtest/gtest.h>

#include <limits>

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

}  // namespace
