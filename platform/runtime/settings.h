#pragma once
// The environment variables the platform reads, parsed once at start-up.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screenshot/capture_scale.h"

namespace platform {

// Key `key` is waiting just before keyboard poll number `poll` (counted from 1).
struct ScriptedKey {
  uint64_t poll;
  uint8_t key;
};

struct Settings {
  std::string video;  // the display's name; empty: the default choice
  // Single-pixel writes per second; empty means as fast as possible.
  std::optional<uint64_t> speed;
  bool speed_given = false;
  std::optional<int64_t> clock;
  std::vector<ScriptedKey> keys;  // sorted by poll
  bool keys_given = false;        // LAND1_KEYS set: the script is the keyboard on every display
  std::string screenshot;         // empty: none
  std::optional<int> scale;
  // The window shows each pixel square, at whole multiples (LAND1_ASPECT=square); else 4:3.
  bool square_pixels = false;
  std::string record;  // empty: no recording
  // How the terminal draws the picture (LAND1_TERMINAL): "kitty", "sixel" or "cells";
  // empty: what the terminal answers it can do.
  std::string terminal_pictures;
  // Pictures at N times the 4:3 size; 0 (exact): one byte per pixel; unset: each kind of
  // picture its default.
  int capture_scale = kDefaultCaptureScale;
  // The integer input, given beforehand; empty: the user's or standard input's.
  std::optional<std::vector<int16_t>> answers;
  // The run ends once the program has drawn this often and seen every scripted key.
  std::optional<uint64_t> stop;
  // The moment shown first, in the program's draws: the recording starts there.
  std::optional<uint64_t> from;
  std::string replay;       // LAND1_REPLAY: the file whose recipe gives clock, answers, keys, stop
  bool clock_exact = true;  // false when a replayed recipe's clock was not exact
};

struct ParsedSettings {
  Settings settings;
  std::string error;  // one line naming the variable and what it accepts; empty when fine
};

using Environment = std::function<const char*(const char* name)>;

// Reads every variable; LAND1_VIDEO must name one of `displays`.
ParsedSettings parse_settings(const Environment& getenv, const std::vector<std::string>& displays);

// `value` fit for a one-line message: control bytes and broken UTF-8 escaped (\n, \x1b),
// backslashes doubled, cut after `limit` characters with "..." added.
inline constexpr std::size_t kShownValueLength = 60;
// A path in a message is shown whole unless it is absurdly long.
inline constexpr std::size_t kShownPathLength = 4096;
std::string printable_value(std::string_view value, std::size_t limit = kShownValueLength);

// LAND1_ANSWERS: whole numbers from -32768 to 32767, separated by spaces or commas (or both).
std::optional<std::vector<int16_t>> parse_answers(std::string_view text);

// A whole number of decimal digits (no sign) up to `limit`; leading zeros change nothing.
std::optional<uint64_t> whole_number(std::string_view s, uint64_t limit);

// A key script N:K,N:K,... in the order written (LAND1_KEYS's notation); false when an item
// is not one.
bool parse_key_script(std::string_view s, std::vector<ScriptedKey>& out);

// A key's name in a key script: the character itself when it is printable ASCII, else esc,
// enter, space, comma or 0xHH.
std::string key_label(uint8_t key);

// "a, b or c".
std::string spoken_list(const std::vector<std::string>& names);

}  // namespace platform
