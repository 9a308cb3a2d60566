#include "platform/display/terminal/cell_layout.h"

#include <algorithm>
#include <cstdint>

namespace platform::terminal {

CellLayout fit_picture(int cols, int rows, int cell_width, int cell_height) {
  CellLayout l;
  l.cols = std::max(cols, 0);
  l.rows = std::max(rows, 0);
  // Cells of an unlikely shape (a terminal reporting nonsense) count as the usual 1 x 2.
  if (cell_width <= 0 || cell_height <= 0 || cell_height > 4 * cell_width ||
      cell_height < cell_width) {
    cell_width = 1;
    cell_height = 2;
  }
  // A half-cell pixel is cell_width wide and cell_height / 2 high: the 4:3 picture of width
  // w is h = 3 * w * cell_width * 2 / (4 * cell_height) half cells high.
  const int64_t cw = cell_width, ch = cell_height;
  const int64_t grid_h = 2 * int64_t(l.rows);
  int64_t w = std::min<int64_t>(l.cols, grid_h * 4 * ch / (6 * cw));
  int64_t h = (6 * w * cw + 4 * ch / 2) / (4 * ch);
  h = std::min(h, grid_h);
  if (w <= 0 || h <= 0) return l;
  l.width = int(w);
  l.height = int(h);
  l.x0 = int((l.cols - w) / 2);
  l.y0 = int(((grid_h - h) / 2) & ~int64_t(1));
  return l;
}

Point cell_to_pixel(const CellLayout& l, Size picture, int col, int row) {
  if (l.width <= 0 || l.height <= 0) return {0, 0};
  const int pic_width = picture.width, pic_height = picture.height;
  // The middle of the cell in half-cell pixels, doubled to stay whole: (2 col + 1) / 2 across,
  // (2 row + 1) down.
  const int64_t mx = 2 * (int64_t(col) - l.x0) + 1;
  const int64_t my = 2 * int64_t(row) + 1 - l.y0;
  const int64_t px = mx * pic_width / (2 * int64_t(l.width));
  const int64_t py = my * pic_height / int64_t(l.height);
  return {int(std::clamp<int64_t>(mx < 0 ? 0 : px, 0, pic_width - 1)),
          int(std::clamp<int64_t>(my < 0 ? 0 : py, 0, pic_height - 1))};
}

}  // namespace platform::terminal
