#pragma once
// The picture as terminal cells: each cell is an upper half block whose foreground is the
// upper half-cell pixel and whose background is the lower one. Pure: no terminal needed.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/terminal/cell_layout.h"
#include "platform/display/terminal/color_match.h"
#include "platform/screenshot/screenshot.h"

namespace platform::terminal {

// A colour as the terminal is told it: 0xRRGGBB in truecolor, an index 16-255 in cube256,
// 0-15 in ansi16.
using TermColor = uint32_t;

struct Cell {
  TermColor upper = 0, lower = 0;
  bool operator==(const Cell&) const = default;
};

struct CellGrid {
  int cols = 0, rows = 0;
  ColorMode mode = ColorMode::truecolor;
  std::vector<Cell> cells;  // row by row
  const Cell& at(int col, int row) const { return cells[std::size_t(row) * cols + col]; }
};

// `picture` scaled into `layout` by area averaging (every picture pixel counts by the area it
// covers, so thin lines dim rather than vanish); outside the picture black. When `pointer`
// holds a picture pixel, the cell over it is drawn inverted (the mouse cursor).
CellGrid render_cells(const Picture& picture, const CellLayout& layout, ColorMode mode,
                      std::optional<std::pair<int, int>> pointer = std::nullopt);

}  // namespace platform::terminal
