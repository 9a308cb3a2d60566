#include "platform/console/keyboard.h"

#include <deque>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"

namespace platform {
namespace {

std::deque<uint8_t>& queue() {
  static std::deque<uint8_t> q;
  return q;
}

}  // namespace

void push_key(uint8_t byte) {
  queue().push_back(byte);
  activity.poll_service_at = 0;  // the next poll must see it
}

void push_extended_key(uint8_t scan_code) {
  push_key(0);
  push_key(scan_code);
}

bool key_waiting() { return !queue().empty(); }

void clear_keys() { queue().clear(); }

int kbhit_slow() {
  const bool idle = activity.draws == activity.draws_at_poll;
  activity.draws_at_poll = activity.draws;
  check_signals();
  Display& d = display();
  if (queue().empty()) {
    d.on_poll(activity.polls, idle);
    if (queue().empty() && idle) d.wait_for_input(5);  // waiting costs no CPU
  }
  activity.poll_service_at = queue().empty() ? d.next_poll_event() : 0;
  return !queue().empty();
}

int getch() {
  while (queue().empty()) {
    check_signals();
    display().on_starved();
  }
  const uint8_t k = queue().front();
  queue().pop_front();
  if (queue().empty()) activity.poll_service_at = display().next_poll_event();
  return k;
}

}  // namespace platform
