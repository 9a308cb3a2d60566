#include "platform/display/window/square_wave.h"

namespace platform::window {

void SquareWave::fill(int16_t* out, std::size_t n, unsigned hz) {
  if (hz == 0 || uint64_t(hz) * 2 > rate_) {
    for (std::size_t i = 0; i < n; ++i) out[i] = 0;
    phase_ = 0;
    return;
  }
  const uint64_t step = (uint64_t(hz) << 32) / rate_;
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = (phase_ & 0x80000000u) ? int16_t(-amplitude_) : amplitude_;
    phase_ = (phase_ + step) & 0xFFFFFFFFu;
  }
}

}  // namespace platform::window
