#include <algorithm>

#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_core.h"

// The run's moments (the program's own draws): the stop that ends it, the moment a recording
// starts, and the moments a film display holds the program at.

namespace platform {

void Runtime::schedule_service() {
  Activity& a = machine.activity;
  a.service_at = a.draws + chunk_;
  // Echo draws do not count: a moment's draw count lies that much further on.
  // While an echo is under way its length is not known yet: the next draw is served.
  const auto serve_at = [&](uint64_t moment) {
    const uint64_t at =
        machine.input_log.echoing ? a.draws + 1 : moment + machine.input_log.echo_draws;
    if (at > a.draws) a.service_at = std::min(a.service_at, at);
  };
  if (settings_.stop) serve_at(*settings_.stop);
  if (settings_.from && !recorded_ && !settings_.record.empty()) serve_at(*settings_.from);
  if (traits_.film && display_) {
    const uint64_t watched = display_->watched_moment();
    if (watched < UINT64_MAX / 2) serve_at(watched);
  }
}

void Runtime::start_recording_if_due() {
  if (settings_.record.empty() || recorded_ || !graphics_) return;
  if (settings_.from && moment() < *settings_.from) return;
  recorded_ = true;
  captures_.start_recording(settings_.record, frame_at(Clock::now()), paced_pixels());
  pace_in_chunks();
}

void Runtime::hold_for_film(Display::Moment what) {
  if (what == Display::Moment::watched && moment() < display_->watched_moment()) return;
  if (graphics_ || !closed_picture_)
    return display_->at_moment(moment(), machine.frame(), what, machine.random_moments.moments);
  // Graphics closed: the picture as they closed, its palette back in register levels.
  uint8_t dac[256][3];
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) dac[i][c] = uint8_t(closed_picture_->palette[3 * i + c] >> 2);
  FrameView screen;
  screen.size = {closed_picture_->width, closed_picture_->height};
  screen.pixels = closed_picture_->pixels.data();
  screen.dac = dac;
  display_->at_moment(moment(), screen, what, machine.random_moments.moments);
}

void Runtime::check_stop() {
  if (!settings_.stop || process_ending_) return;
  const InputLog& log = machine.input_log;
  if (log.program_draws(machine.activity.draws) < *settings_.stop) return;
  // Keys the capture's run took after its last draw still come first.
  if (script_ && script_->next_poll_event() != UINT64_MAX) return;
  if (log.keys.size() < settings_.keys.size()) return;
  ended_from_outside_ = true;
  platform::exit(0);
}

}  // namespace platform
