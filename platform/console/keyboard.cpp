#include "platform/console/keyboard.h"

#include "platform/machine/host.h"

namespace platform {

void push_key(uint8_t byte) {
  machine.keys.push_back(byte);
  machine.activity.poll_service_at = 0;  // the next poll must see it
}

void push_extended_key(uint8_t scan_code) {
  push_key(0);
  push_key(scan_code);
}

void clear_keys() { machine.keys.clear(); }

int kbhit_slow() {
  Activity& a = machine.activity;
  const bool idle = a.draws == a.draws_at_poll;
  a.draws_at_poll = a.draws;
  Host& h = host();
  h.check_signals();
  if (machine.keys.empty()) h.keyboard_poll(a.polls, idle);
  a.poll_service_at = machine.keys.empty() ? h.next_poll_event() : 0;
  return !machine.keys.empty();
}

int getch() {
  while (machine.keys.empty()) {
    host().check_signals();
    host().key_starved();
  }
  const uint8_t k = machine.keys.front();
  machine.keys.pop_front();
  if (machine.keys.empty()) machine.activity.poll_service_at = host().next_poll_event();
  return k;
}

}  // namespace platform
