#pragma once
// Where the picture lies on a terminal of character cells. Each cell shows two pixels of
// its own grid (upper and lower half), so the grid is `cols` wide and 2 * `rows` high; the
// picture takes a 4:3 rectangle of it, as large as fits, centred.

#include "platform/machine/geometry.h"

namespace platform::terminal {

struct CellLayout {
  int cols = 0, rows = 0;     // the terminal, in cells
  int x0 = 0, y0 = 0;         // the picture's top left corner, in half-cell pixels
  int width = 0, height = 0;  // the picture's size, in half-cell pixels (0 when nothing fits)
};

// The picture's place on a terminal of `cols` x `rows` cells whose cells are `cell_width` x
// `cell_height` screen pixels (only their ratio matters; 1 x 2 when the terminal does not
// say). y0 is even, so the picture starts at the top of a cell row.
CellLayout fit_picture(int cols, int rows, int cell_width = 1, int cell_height = 2);

// The picture pixel (of a mode of `picture` size) under the middle of cell (col, row), both
// counted from 0; clamped to the picture.
Point cell_to_pixel(const CellLayout& layout, Size picture, int col, int row);

}  // namespace platform::terminal
