#include "platform/runtime/key_script.h"

#include "platform/console/keyboard.h"

namespace platform {

void KeyScript::on_poll(uint64_t poll, bool idle) {
  while (next_ < script_.size() && script_[next_].poll <= poll) push_key(script_[next_++].key);
  if (next_ == script_.size() && idle && !key_waiting()) push_key(27);
}

uint64_t KeyScript::next_poll_event() const {
  return next_ < script_.size() ? script_[next_].poll : UINT64_MAX;
}

void KeyScript::on_starved() {
  if (next_ < script_.size())
    push_key(script_[next_++].key);
  else
    push_key(27);
}

}  // namespace platform
