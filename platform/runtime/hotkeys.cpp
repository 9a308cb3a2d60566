#include "platform/runtime/runtime_core.h"
#include "platform/runtime/speed_steps.h"

// The platform's own keys: screenshot, recording, pause, speed.

namespace platform {

void Runtime::hotkey(Hotkey key) {
  const auto paced = paced_pixels();
  switch (key) {
    case Hotkey::screenshot:
      if (graphics_) captures_.screenshot(machine.frame(), recipe_line(true));
      break;
    case Hotkey::record:
      if (!graphics_) break;
      captures_.on_screen(machine.frame(), machine.activity.draws, paced, speed_);
      captures_.toggle_recording(machine.frame(), paced, speed_, recipe_line(true));
      pace_in_chunks();
      break;
    case Hotkey::pause:
      paused_ = !paused_;
      break;
    case Hotkey::slower:
    case Hotkey::faster:
      if (!traits_.input_interval.count()) break;
      // What was drawn so far counts at the old speed.
      if (graphics_) captures_.on_screen(machine.frame(), machine.activity.draws, paced, speed_);
      speed_ = key == Hotkey::slower ? slower_speed(speed_) : faster_speed(speed_);
      pace_in_chunks();
      pixels_at_ = paced;
      paced_at_ = Clock::now();
      break;
  }
  update_title();
}

}  // namespace platform
