#pragma once
// The key script as the keyboard's input: key K is waiting just before poll N. When the
// script is used up and the program waits for a key (it polls twice without drawing), the
// keyboard answers Esc, so a run on it always ends by itself.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/runtime/settings.h"

namespace platform {

class KeyScript {
 public:
  explicit KeyScript(std::vector<ScriptedKey> script) : script_(std::move(script)) {}

  // Poll `poll` is answered; `idle` when nothing was drawn since the previous poll.
  void on_poll(uint64_t poll, bool idle);
  // The poll at which on_poll must be called even when nothing is idle.
  uint64_t next_poll_event() const;
  // A key is read and none is waiting: the next scripted key comes at once, or Esc.
  void on_starved();

 private:
  std::vector<ScriptedKey> script_;
  std::size_t next_ = 0;
};

}  // namespace platform
