#pragma once
// Keys of the window as the program's keyboard sees them: code page 437 bytes, PC scan codes
// for keys without a character, and the platform's own hot key.

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/runtime/display.h"

namespace platform::window {

struct KeyAction {
  // interrupt: Ctrl+C or Ctrl+Break, which end the program as Ctrl+C does in a terminal.
  enum Kind { none, byte, extended, toggle_fullscreen, interrupt, hotkey } kind = none;
  uint8_t code = 0;  // the byte, the scan code of an extended key, or the Hotkey
};

// A key went down. Keys with a character arrive as text instead (text_to_cp437), except
// those that the text path leaves out: Enter, Backspace, Esc, Tab and Ctrl+letter.
// Ctrl+C and Ctrl+Break (Ctrl+Pause) interrupt the program instead. The platform's hot keys
// come out as such and never reach the program.
KeyAction translate_key(SDL_Keycode key, uint16_t modifiers);

// Text typed in the window (UTF-8) as code page 437 bytes; characters the code page lacks
// and control characters are dropped.
std::vector<uint8_t> text_to_cp437(std::string_view utf8);

}  // namespace platform::window
