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
  // While waiting: the dialogue asks for answer number `asking` (from 1) of `answers` (0: the
  // program did not say how many); 0: it does not ask.
  int asking = 0;
  int answers = 0;
  // While waiting and not asking: the wait is the program's end, which these keys bring
  // ("Esc or q"); empty: a wait for a key like any other.
  std::string end_keys;
};

// What a program tells of its waits for the user, for the window's and terminal's title.
struct ProgramWaits {
  int answers = 0;       // the numbers its dialogue asks for; 0: not told
  std::string end_keys;  // once it has asked, a wait for a key is its end, which these keys
                         // bring ("Esc or q"); empty: not told
};

// "LAND1 — 20000 px/s — recording", "LAND1 — asking answer 2 of 4", "LAND1 — finished: Esc or q
// ends it", and so on, without control characters.
std::string title_text(const std::string& program, const TitleState& state);

// `text` fit for a terminal's title sequence, which no byte may end or extend: without the C0
// and C1 controls (raw 0x80..0x9F, or U+0080..U+009F in UTF-8), DEL and bytes of no character.
std::string without_controls(std::string_view text);

// The running program's own name ("LAND1" for land1).
std::string program_name();

}  // namespace platform
