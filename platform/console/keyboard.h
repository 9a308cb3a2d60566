#pragma once
// The keyboard: a queue of code page 437 bytes that displays fill, and the two calls a DOS
// program polls it with.

#include <cstdint>

#include "platform/machine/machine.h"

namespace platform {

// Queue one key byte; a key with no character is pushed as 0 followed by its scan code.
void push_key(uint8_t byte);
void push_extended_key(uint8_t scan_code);
bool key_waiting();
void clear_keys();

// Out of line and cold, so that callers' loops keep their registers across the rare call.
[[gnu::cold]] int kbhit_slow();

// Whether a key is waiting; leaves it waiting. The common case (no key, the program is busy
// drawing) costs a counter and two compares; everything else goes to the slow path.
inline int kbhit() {
  if (++activity.polls < activity.poll_service_at && activity.draws != activity.draws_at_poll)
      [[likely]] {
    activity.draws_at_poll = activity.draws;
    return 0;
  }
  return kbhit_slow();
}

// Reads one key without echo, waiting for one if need be.
int getch();

}  // namespace platform
