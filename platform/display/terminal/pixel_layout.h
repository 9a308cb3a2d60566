#pragma once
// Where the exact picture lies on a terminal that draws pixels: the largest 4:3 size that fits
// the text area above the status row (a whole multiple of the mode's 4:3 size, as the captures
// scale, whenever one fits), centred, its top left corner on a cell's corner so that the cell
// rows it covers can be redrawn one by one.

#include "platform/machine/geometry.h"

namespace platform::terminal {

// A cell's size in pixels when the terminal does not say.
inline constexpr Size kDefaultCell{10, 20};

struct PixelLayout {
  int cols = 0, rows = 0;  // the terminal, in cells; the last row is the status row
  Size cell;               // one cell in pixels
  int col0 = 0, row0 = 0;  // the cell of the picture's top left corner
  Size picture;            // the picture's size in pixels (0 x 0 when nothing fits)
  int scale = 0;           // the whole multiple of the 4:3 size, 0 when smaller than 1

  int status_row() const { return rows - 1; }
  // The picture's top left corner in pixels of the text area.
  Point origin() const { return {col0 * cell.width, row0 * cell.height}; }
};

// The layout for a mode of `mode` size on a terminal of `cols` x `rows` cells of `cell`
// pixels (kDefaultCell when not given or absurd), the picture at most `largest` where that is
// given (a terminal's largest sixel picture; 0 x 0: no limit).
PixelLayout fit_pixels(int cols, int rows, Size cell, Size mode, Size largest = {0, 0});

// The mode's pixel under the middle of cell (col, row), both from 0; clamped to the picture.
Point pixel_under_cell(const PixelLayout& layout, Size mode, int col, int row);

}  // namespace platform::terminal
