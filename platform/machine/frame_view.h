#pragma once
// One frame as the machine shows it: the mode's pixels, the colour registers, the mouse
// cursor and the console's text cursor. A view: it points into the machine and is valid
// until the machine changes.

#include <cstdint>
#include <optional>

#include "platform/machine/geometry.h"

namespace platform {

struct FrameView {
  Size size;                          // the mode's pixels
  const uint8_t* pixels = nullptr;    // size.width * size.height bytes, row by row
  const uint8_t (*dac)[3] = nullptr;  // 256 colour registers, levels 0-63
  std::optional<Point> cursor;        // the mouse driver's arrow points at this pixel
  bool mouse_in_use = false;          // a program has reset the mouse driver
  uint64_t serial = 0;                // counts the frames presented, from 1
  uint64_t moment = 0;                // the program's own draws so far
  Point text_cell;                    // the console's text cursor, in 8 x 8 text cells
  bool line_editing = false;          // the line editor waits for a key at text_cell
  bool text_cursor_on = false;        // its blinking cursor is in the shown half of a blink
  // The byte the console last wrote into each 8 x 8 text cell of the mode, size.width / 8 to
  // a row, 0 where it wrote none (the pixels may show something else by now); null: none.
  const uint8_t* console_cells = nullptr;

  // Where the blinking text cursor is to be drawn now, if anywhere.
  std::optional<Point> text_cursor() const {
    if (!line_editing || !text_cursor_on) return std::nullopt;
    return text_cell;
  }
};

}  // namespace platform
