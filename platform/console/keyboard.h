#pragma once
/// @file
/// The keyboard: the machine's queue of code page 437 bytes, and the two calls a DOS program
/// polls it with.

#include <cstdint>

#include "platform/machine/machine.h"

namespace platform {

/// Queue one key byte; a key with no character is pushed as 0 followed by its scan code.
void push_key(uint8_t byte);
/// Queues a key with no character: 0, then its PC scan code.
void push_extended_key(uint8_t scan_code);
/// Whether a key byte is in the queue; polls nothing.
inline bool key_waiting() { return !machine.keys.empty(); }
/// Empties the key queue.
void clear_keys();

/// Out of line and cold, so that callers' loops keep their registers across the rare call.
[[gnu::cold]] int kbhit_slow();

/// Whether a key is waiting; leaves it waiting. The common case (no key, the program is busy
/// drawing) costs a counter and two compares; everything else goes to the slow path.
inline int kbhit() {
  Activity& a = machine.activity;
  if (++a.polls < a.poll_service_at && a.draws != a.draws_at_poll) [[likely]] {
    a.draws_at_poll = a.draws;
    return 0;
  }
  return kbhit_slow();
}

/// Reads one key without echo, waiting for one if need be.
int getch();

}  // namespace platform
