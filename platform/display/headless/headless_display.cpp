#include "platform/display/headless/headless_display.h"

#include "platform/console/keyboard.h"

namespace platform {

HeadlessDisplay::HeadlessDisplay(std::vector<ScriptedKey> script) : script_(std::move(script)) {}

void HeadlessDisplay::on_poll(uint64_t poll, bool idle) {
  while (next_ < script_.size() && script_[next_].poll <= poll) push_key(script_[next_++].key);
  if (next_ == script_.size() && idle && !key_waiting()) push_key(27);
}

uint64_t HeadlessDisplay::next_poll_event() const {
  return next_ < script_.size() ? script_[next_].poll : UINT64_MAX;
}

// Nothing can arrive by waiting: the next scripted key comes at once, or Esc.
void HeadlessDisplay::on_starved() {
  if (next_ < script_.size())
    push_key(script_[next_++].key);
  else
    push_key(27);
}

// Keys come only at their polls (or to getch): waiting brings none early.
void HeadlessDisplay::wait_for_input(int) {}

void HeadlessDisplay::speaker(unsigned hz) {
  if (speaker_log_.size() < kSpeakerLogLimit)
    speaker_log_.push_back({std::chrono::steady_clock::now(), hz});
}

}  // namespace platform
