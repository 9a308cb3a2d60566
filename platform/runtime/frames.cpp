#include <chrono>

#include "platform/runtime/runtime_core.h"

// Frames: graphics opened and closed, and the screen presented to the display when a frame
// is due; the recording sees every state the display could have shown.

namespace platform {

FrameView frame_at(std::chrono::steady_clock::time_point now) {
  constexpr auto kBlinkHalf = std::chrono::milliseconds(250);
  FrameView frame = machine.frame();
  frame.moment = machine.input_log.program_draws(machine.activity.draws);
  frame.text_cursor_on = (now.time_since_epoch() / kBlinkHalf) % 2 == 0;
  return frame;
}

void Runtime::present_if_due(Clock::time_point now, bool record) {
  if (!graphics_) return;
  FrameView frame = frame_at(now);
  if (record) captures_.on_screen(frame, machine.activity.draws, paced_pixels(), speed_);
  const Overlays overlays = Overlays::of(frame);
  if (!frames_.due(now, machine.activity.draws, overlays)) return;
  frame.serial = frames_.shown(now, machine.activity.draws, overlays);
  display_->present(frame);
}

void Runtime::present_last() {
  if (!graphics_ || !frames_.enabled()) return;
  const auto now = Clock::now();
  FrameView frame = frame_at(now);
  const Overlays overlays = Overlays::of(frame);
  if (!frames_.changed(machine.activity.draws, overlays)) return;
  frame.serial = frames_.shown(now, machine.activity.draws, overlays);
  display_->present(frame);
}

void Runtime::serve_display(Clock::time_point now, bool record) {
  if (traits_.input_interval.count() > 0 && now - input_at_ >= traits_.input_interval) {
    input_at_ = now;
    take_input(std::chrono::milliseconds(0));
    update_title();
  }
  present_if_due(now, record);
}

void Runtime::graphics_opened(Size) {
  start();
  graphics_ = true;
  const auto now = Clock::now();
  FrameView first = frame_at(now);
  first.serial = frames_.shown(now, machine.activity.draws, Overlays::of(first));
  update_title();  // the window opens with it
  display_->open(first);
  start_recording_if_due();
  if (settings_.from && !recorded_) schedule_service();
  update_title();
}

void Runtime::graphics_closed() {
  if (!graphics_) return;
  closed_picture_ = capture_picture();
  captures_.stop_recording(machine.frame(), paced_pixels(), speed_, recipe_line(false));
  graphics_ = false;
  display_->close();
}

}  // namespace platform
