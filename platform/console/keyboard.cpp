#include "platform/console/keyboard.h"

#include "platform/machine/host.h"

namespace platform {
namespace {

// The bytes in the queue the program has not seen before count as waiting just before
// keyboard poll `poll`.
void log_new_keys(uint64_t poll) {
  InputLog& log = machine.input_log;
  for (std::size_t i = log.queued_seen; i < machine.keys.size(); ++i)
    log.keys.push_back({poll, machine.keys[i]});
  log.queued_seen = machine.keys.size();
}

}  // namespace

void push_key(uint8_t byte) {
  machine.keys.push_back(byte);
  machine.activity.poll_service_at = 0;  // the next poll must see it
}

void push_extended_key(uint8_t scan_code) {
  push_key(0);
  push_key(scan_code);
}

void clear_keys() {
  machine.keys.clear();
  machine.input_log.queued_seen = 0;
}

int kbhit_slow() {
  Activity& a = machine.activity;
  const bool idle = a.draws == a.draws_at_poll;
  a.draws_at_poll = a.draws;
  Host& h = host();
  h.check_signals();
  if (machine.keys.empty()) h.keyboard_poll(a.polls, idle);
  log_new_keys(a.polls);
  a.poll_service_at = machine.keys.empty() ? h.next_poll_event() : 0;
  return !machine.keys.empty();
}

int getch() {
  while (machine.keys.empty()) {
    host().check_signals();
    host().key_starved();
  }
  // A key read without a poll that saw it came after the last poll; keys typed into the line
  // editor are integer input, which the log keeps as the numbers read.
  if (!machine.console.line_editing) log_new_keys(machine.activity.polls + 1);
  const uint8_t k = machine.keys.front();
  machine.keys.pop_front();
  InputLog& log = machine.input_log;
  if (log.queued_seen > 0) --log.queued_seen;
  if (machine.keys.empty()) machine.activity.poll_service_at = host().next_poll_event();
  return k;
}

}  // namespace platform
