#pragma once
// Turns successive cell grids into the bytes that update a terminal: only the cells that
// changed since the previous frame, each frame one synchronized-output update so that it
// never shows half drawn. Pure: the bytes are returned, not written.

#include <string>

#include "platform/display/terminal/cell_renderer.h"

namespace platform::terminal {

class FrameEncoder {
 public:
  // The bytes that turn the screen from the previous frame into `next`: every cell the first
  // time, after invalidate() or when the grid's size or colour mode changed. Empty when no
  // cell changed. Each frame starts from a known cursor position and colours, so bytes that
  // others wrote between frames do not spoil it.
  std::string encode(const CellGrid& next);

  // The terminal's screen is no longer what was sent (a resize, a clear): redraw it all.
  void invalidate() { valid_ = false; }

 private:
  CellGrid shown_;
  bool valid_ = false;
};

}  // namespace platform::terminal
