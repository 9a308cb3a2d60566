#include <algorithm>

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
  // The line editor waits for the user: the dialogue asks. A wait for a key once the program
  // has asked is its end, when it said which keys end it.
  if (machine.console.line_editing) {
    state.asking = int(std::min<std::size_t>(machine.input_log.answers.size(), 65535)) + 1;
    state.answers = waits_.answers;
  } else if (machine.input_log.read_attempted) {
    state.end_keys = waits_.end_keys;
  }
  std::string title = title_text(program_name(), state);
  if (title == title_) return;
  title_ = std::move(title);
  display_->set_title(title_);
}

}  // namespace platform
