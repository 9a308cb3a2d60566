#pragma once
/// @file
/// A run of pixel stores with a keyboard poll after each, as a program's loop of
/// `poke(offset, color); if (kbhit()) break;` does it, with the same counts at every moment
/// the platform looks at them, but with the counters kept in registers between those moments.

#include <algorithm>
#include <cstdint>

#include "platform/console/keyboard.h"
#include "platform/machine/machine.h"

namespace platform {

/// Stores color[i] at offset[i] for i from 0, polling the keyboard after each store; returns
/// true as soon as a poll finds a key waiting (the pixels after that one are not stored).
inline bool poke_and_poll(const uint16_t* offset, const uint8_t* color, int count) {
  Activity& a = machine.activity;
  int i = 0;
  while (i < count) {
    // The pixels before the next service or slow poll take both fast paths: nothing but the
    // counters happens for them, so they are stored in one go and counted at the end.
    const uint64_t draws = a.draws, polls = a.polls;
    const uint64_t draw_room = a.service_at > draws + 1 ? a.service_at - draws - 1 : 0;
    const uint64_t poll_room = a.poll_service_at > polls + 1 ? a.poll_service_at - polls - 1 : 0;
    const bool busy = draws + 1 != a.draws_at_poll;
    const auto run = busy ? int(std::min({draw_room, poll_room, uint64_t(count - i)})) : 0;
    // Unrolled: the loop's own count and branch cost as much as the store otherwise.
#pragma GCC unroll 8
    for (int end = i + run; i < end; ++i) machine.video_memory[offset[i]] = Pixel(color[i]);
    if (run > 0) {
      a.draws = draws + uint64_t(run);
      a.polls = polls + uint64_t(run);
      a.draws_at_poll = a.draws;
    }
    if (i == count) break;
    // This one meets a service, a slow poll or a key: the ordinary way.
    poke(offset[i], color[i]);
    if (kbhit()) return true;
    ++i;
  }
  return false;
}

}  // namespace platform
