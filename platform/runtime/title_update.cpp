#include "platform/runtime/runtime_core.h"
#include "platform/runtime/title.h"

// The title follows what the emulated PC does; the display hears of it only on a change.

namespace platform {

void Runtime::update_title() {
  if (!display_ || !traits_.input_interval.count()) return;
  TitleState state;
  state.paused = paused_;
  state.waiting = waiting_at_ == machine.activity.draws;
  state.recording = captures_.recording();
  state.speed = speed_;
  state.written = captures_.just_written(Clock::now());
  std::string title = title_text(program_name(), state);
  if (title == title_) return;
  title_ = std::move(title);
  display_->set_title(title_);
}

}  // namespace platform
