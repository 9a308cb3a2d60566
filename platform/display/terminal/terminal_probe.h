#pragma once
// What the terminal says it can draw, asked once: the query batch to write, and the parsing of
// what came back. The answers end with the reply to the primary device attributes request,
// which every terminal of the VT100 family gives, so that reply means "all answers are in".
// Pure: the display writes the queries and hands the bytes it read back here.

#include <string>
#include <string_view>

#include "platform/machine/geometry.h"

namespace platform::terminal {

// The id of the one-pixel image the graphics query names; its reply carries it.
inline constexpr int kProbeImageId = 31;

// How long the answers are awaited: enough for a 150 ms round trip over ssh and a busy
// terminal, short enough not to be felt when a terminal never answers.
inline constexpr int kProbeTimeoutMs = 500;

struct TerminalAnswers {
  bool complete = false;    // the device attributes reply came: nothing more is coming
  bool kitty = false;       // the graphics query was answered OK
  bool sixel = false;       // the device attributes list sixel graphics (4)
  int sixel_registers = 0;  // colour registers, 0 when not said
  Size sixel_max{0, 0};     // the largest sixel picture, 0 x 0 when not said
  Size cell{0, 0};          // one character cell in pixels, 0 x 0 when not said
  Size text_area{0, 0};     // the whole text area in pixels, 0 x 0 when not said
  std::string version;      // the terminal's name and version, when it says them
};

// The whole batch: the graphics query, the sixel colour registers and geometry, the cell and
// text area sizes, the terminal's version, then the device attributes request.
std::string probe_queries();

// Only the sizes again (after a resize), ending with the device attributes request.
std::string size_queries();

// The answers found in `bytes` (replies and anything else mixed in, such as typed keys, which
// are ignored here). Replies cut short at the end are not counted.
TerminalAnswers parse_answers(std::string_view bytes);

}  // namespace platform::terminal
