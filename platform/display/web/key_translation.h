#pragma once
// Keys of the page as the program's keyboard sees them: a browser key name (KeyboardEvent.key)
// to a code page 437 byte or a PC scan code.

#include <cstdint>
#include <string_view>

namespace platform::web {

struct KeyAction {
  enum Kind { none, byte, extended } kind = none;
  uint8_t code = 0;  // the byte, or the scan code of an extended key
};

// A key went down: `key` is the browser's name for it ("a", "è", "Enter", "ArrowUp"...), in
// UTF-8, already following the keyboard's layout.
KeyAction translate_key(std::string_view key, bool ctrl, bool alt);

}  // namespace platform::web
