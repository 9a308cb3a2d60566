#pragma once
// The emulated PC's time as a recording counts it: each paced pixel 1 / speed seconds (as at
// 20000 a second when the PC runs at full speed), a delay its length, a wait for a key its
// real length but at most 2 s.

#include <algorithm>
#include <cstdint>

namespace platform {

class EmulatedTime {
 public:
  static constexpr uint64_t kFullSpeedAs = 20000;    // pixels a second
  static constexpr uint64_t kLongestWait = 2000000;  // microseconds

  uint64_t microseconds() const { return us_; }

  // `paced` single-pixel writes so far in the whole run, at `speed` (0: full speed). The first
  // call only sets where counting starts.
  void pixels(uint64_t paced, uint64_t speed) {
    if (!counting_) {
      counting_ = true;
      paced_ = paced;
      return;
    }
    const uint64_t rate = speed ? speed : kFullSpeedAs;
    if (rate != rate_) {
      rate_ = rate;
      rest_ = 0;
    }
    // Whole microseconds, the remainder carried in pixel-microseconds: no drift, no overflow.
    const uint64_t n = paced >= paced_ ? paced - paced_ : 0;
    paced_ = paced;
    us_ += n / rate * 1000000;
    rest_ += n % rate * 1000000;
    us_ += rest_ / rate;
    rest_ %= rate;
  }

  // `us` microseconds pass (a delay).
  void add(uint64_t us) { us_ += us; }

  // The program waited `us` for a key with the screen at draw count `draws`; one wait (the
  // same draws) counts at most kLongestWait in all.
  void waited(uint64_t us, uint64_t draws) {
    if (draws != wait_draws_) {
      wait_draws_ = draws;
      waited_ = 0;
    }
    const uint64_t credit = std::min(us, kLongestWait - waited_);
    waited_ += credit;
    us_ += credit;
  }

 private:
  uint64_t us_ = 0;
  bool counting_ = false;
  uint64_t paced_ = 0, rate_ = 0, rest_ = 0;
  uint64_t wait_draws_ = UINT64_MAX, waited_ = 0;
};

}  // namespace platform
