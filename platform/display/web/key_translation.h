#pragma once
// Keys of the page as the program's keyboard sees them: a browser key name (KeyboardEvent.key)
// to a code page 437 byte or a PC scan code, or to one of the platform's own keys.

#include <cstdint>
#include <string_view>

#include "platform/runtime/display.h"

namespace platform::web {

struct KeyAction {
  // interrupt: Ctrl+C or Ctrl+Break, which end the program as Ctrl+C does in a terminal.
  enum Kind { none, byte, extended, toggle_fullscreen, interrupt, hotkey } kind = none;
  uint8_t code = 0;  // the byte, the scan code of an extended key, or the Hotkey
};

// A key went down: `key` is the browser's name for it ("a", "è", "Enter", "ArrowUp"...), in
// UTF-8, already following the keyboard's layout. The platform's hot keys never reach the
// program.
KeyAction translate_key(std::string_view key, bool ctrl, bool alt, bool shift = false);

}  // namespace platform::web
