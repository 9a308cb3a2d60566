#include "platform/speaker/speaker.h"

#include <algorithm>
#include <thread>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"

namespace platform {

void sound(unsigned hz) { display().speaker(hz); }

void nosound() { display().speaker(0); }

void delay(unsigned ms) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  // In slices short enough for a frame to be presented and a signal acted on in time.
  constexpr auto kSlice = std::chrono::milliseconds(10);
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    std::this_thread::sleep_until(std::min(end, now + kSlice));
    check_signals();
    display().service();
  }
}

}  // namespace platform
