#pragma once
// The speaker's sound: a square wave whose frequency can change between buffers without a
// jump in phase.

#include <cstddef>
#include <cstdint>

namespace platform::window {

class SquareWave {
 public:
  explicit SquareWave(int sample_rate, int16_t amplitude = 6000)
      : rate_(sample_rate > 0 ? uint64_t(sample_rate) : 1), amplitude_(amplitude) {}

  // Fills `n` samples at frequency `hz`; 0 (or a tone above half the sample rate, which
  // cannot be played) is silence.
  void fill(int16_t* out, std::size_t n, unsigned hz);

 private:
  uint64_t rate_;
  int16_t amplitude_;
  uint64_t phase_ = 0;  // 32.32 fixed point cycles; the low 32 bits are the position in one
};

}  // namespace platform::window
