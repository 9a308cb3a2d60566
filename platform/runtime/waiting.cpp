#include <algorithm>
#include <chrono>

#include "platform/console/keyboard.h"
#include "platform/runtime/runtime_core.h"

// Waiting: the program's keyboard polls and reads answered from the key script or from the
// display, and a program that only waits for a key sleeps instead of spinning.

namespace platform {

void Runtime::take_input(std::chrono::milliseconds wait) {
  display_->take_input(*this, wait);
  if (paused_) hold_while_paused();
}

void Runtime::wait_for_input(int ms) {
  // A film's program waits here only for a key that none will give: its run is over.
  if (traits_.film) hold_for_film(Display::Moment::waits);
  const auto wait = std::chrono::milliseconds(std::max(ms, 0));
  auto now = Clock::now();
  take_input(std::chrono::milliseconds(0));
  present_if_due(now);
  if (key_waiting()) return;
  waiting_at_ = machine.activity.draws;
  update_title();
  auto until = wait;
  if (traits_.present_when_waiting) present_last();
  if (graphics_ && frames_.enabled() &&
      frames_.changed(machine.activity.draws, Overlays::of(frame_at(now)))) {
    // Wake up in time for the frame that is due.
    const auto due = std::chrono::ceil<std::chrono::milliseconds>(frames_.next() - now);
    until = std::clamp(due, std::chrono::milliseconds(0), wait);
  }
  const auto paused_before = paused_for_;
  take_input(until);
  captures_.on_wait(Clock::now() - now - (paused_for_ - paused_before), machine.activity.draws);
  input_at_ = now = Clock::now();
  present_if_due(now);
}

void Runtime::keyboard_poll(uint64_t poll, bool idle) {
  start();
  check_stop();
  if (script_) {
    script_->on_poll(poll, idle);
    // While the program only waits, nothing can change before the next scripted key's poll:
    // a far one comes at once instead of after a spin through the polls in between (near ones
    // keep every poll, which costs nothing).
    constexpr uint64_t kSpinLimit = 65536;
    const uint64_t next = script_->next_poll_event();
    if (idle && !key_waiting() && next != UINT64_MAX && next - poll > kSpinLimit)
      machine.activity.polls = next - 1;
  } else {
    serve_display(Clock::now(), false);
  }
  // Waiting costs no CPU; a scripted key still to come is no reason to wait.
  const bool key_to_come = script_ && script_->next_poll_event() != UINT64_MAX;
  if (!key_waiting() && idle && !key_to_come) wait_for_input(5);
}

void Runtime::key_starved() {
  start();
  check_stop();
  if (script_ && !machine.console.line_editing)
    script_->on_starved();
  else
    wait_for_input(50);
}

}  // namespace platform
