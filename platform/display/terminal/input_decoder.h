#pragma once
// Terminal input bytes as the PC keyboard and mouse would give them: UTF-8 characters as
// code page 437 bytes, escape sequences of arrows and function keys as PC scan codes, SGR
// mouse reports as pointer events, the platform's hot keys in xterm's modified function key
// form (Ctrl+F5 "ESC [ 15 ; 5 ~") and Alt+P as hot keys. A lone Esc is told from the start of a
// sequence by time: an Esc with nothing after it for kEscWaitMs is the Esc key. Pure: time is
// passed in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::terminal {

struct InputEvent {
  enum class Kind { key, extended_key, mouse, hotkey };
  Kind kind = Kind::key;
  // key: the code page 437 byte; extended_key: the scan code; hotkey: the Hotkey.
  uint8_t code = 0;
  // Mouse: the cell (from 0), the button (0 left, 1 right, 2 middle; -1 none) and whether it
  // went down, went up, or the pointer only moved.
  int col = 0, row = 0, button = -1;
  enum class Mouse { move, press, release } action = Mouse::move;
  bool operator==(const InputEvent&) const = default;
};

class InputDecoder {
 public:
  static constexpr int64_t kEscWaitMs = 40;

  // Bytes read from the terminal at time `now_ms`; complete events are appended to `out`.
  void feed(std::string_view bytes, int64_t now_ms, std::vector<InputEvent>& out);

  // Bytes still waiting for more since kEscWaitMs before `now_ms` are given up on: a lone Esc
  // becomes the Esc key, an unfinished sequence Esc and its characters.
  void expire(int64_t now_ms, std::vector<InputEvent>& out);

  // When expire() has something to do: the time by which waiting bytes are given up on.
  std::optional<int64_t> deadline() const;

 private:
  // Decodes from the start of pending_; false when more bytes are needed.
  bool decode_one(std::vector<InputEvent>& out, bool final);

  std::string pending_;
  int64_t pending_since_ = 0;
};

}  // namespace platform::terminal
