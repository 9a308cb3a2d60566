#pragma once
// The window's and terminal's title: the program's name and what the emulated PC is doing.

#include <cstdint>
#include <string>

namespace platform {

struct TitleState {
  bool paused = false;
  bool waiting = false;  // the program only waits for a key
  bool recording = false;
  uint64_t speed = 0;   // pixels a second; 0: full speed
  std::string written;  // a file just written, or empty
};

// "LAND1 — 20000 px/s — recording", and so on, without control characters.
std::string title_text(const std::string& program, const TitleState& state);

// The running program's own name ("LAND1" for land1).
std::string program_name();

}  // namespace platform
