#pragma once
// The window's and terminal's title: the program's name and what the emulated PC is doing.

#include <cstdint>
#include <string>
#include <string_view>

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

// `text` fit for a terminal's title sequence, which no byte may end or extend: without the C0
// and C1 controls (raw 0x80..0x9F, or U+0080..U+009F in UTF-8), DEL and bytes of no character.
std::string without_controls(std::string_view text);

// The running program's own name ("LAND1" for land1).
std::string program_name();

}  // namespace platform
