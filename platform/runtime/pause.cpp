#include <chrono>

#include "platform/runtime/runtime_core.h"

// The pause: the emulated PC stands still (no input reaches it, its clock and delays leave
// the time out) while the display stays served and signals are acted on.

namespace platform {

void Runtime::hold_while_paused() {
  const auto from = Clock::now();
  while (paused_) {
    update_title();
    display_->take_input(*this, std::chrono::milliseconds(100));
    check_signals();
    present_if_due(Clock::now());  // a redraw only: nothing changes
  }
  paused_for_ += Clock::now() - from;
  machine.clock_held = std::chrono::duration_cast<std::chrono::seconds>(paused_for_).count();
  // Pacing starts afresh rather than catching up.
  pixels_at_ = paced_pixels();
  paced_at_ = Clock::now();
  update_title();
}

}  // namespace platform
