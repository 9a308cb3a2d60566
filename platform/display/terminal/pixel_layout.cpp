#include "platform/display/terminal/pixel_layout.h"

#include <algorithm>
#include <cstdint>

#include "platform/screenshot/capture_scale.h"

namespace platform::terminal {

PixelLayout fit_pixels(int cols, int rows, Size cell, Size mode, Size largest) {
  PixelLayout l;
  l.cols = std::max(cols, 0);
  l.rows = std::max(rows, 0);
  // A cell larger than any screen's is a terminal's nonsense.
  if (cell.width <= 0 || cell.height <= 0 || cell.width > 1000 || cell.height > 1000)
    cell = kDefaultCell;
  l.cell = cell;
  const Size four_three = capture_size(mode, 1);
  if (l.rows < 2 || four_three.width <= 0 || four_three.height <= 0) return l;
  const int64_t area_w = int64_t(l.cols) * cell.width, area_h = int64_t(l.rows - 1) * cell.height;
  // The picture's room: the text area above the status row, within the terminal's limit.
  const int64_t room_w = largest.width > 0 ? std::min<int64_t>(area_w, largest.width) : area_w;
  const int64_t room_h = largest.height > 0 ? std::min<int64_t>(area_h, largest.height) : area_h;
  const int64_t scale = std::min(room_w / four_three.width, room_h / four_three.height);
  int64_t w, h;
  if (scale >= 1) {
    l.scale = int(std::min<int64_t>(scale, 64));
    const Size s = capture_size(mode, l.scale);
    w = s.width;
    h = s.height;
  } else {
    // Smaller than the 4:3 size: the largest 4:3 rectangle, some pixels left out.
    w = std::min(room_w, room_h * four_three.width / four_three.height);
    h = w * four_three.height / four_three.width;
  }
  if (w <= 0 || h <= 0) return l;
  l.picture = {int(w), int(h)};
  l.col0 = int((area_w - w) / 2 / cell.width);
  l.row0 = int((area_h - h) / 2 / cell.height);
  return l;
}

Point pixel_under_cell(const PixelLayout& l, Size mode, int col, int row) {
  if (l.picture.width <= 0 || l.picture.height <= 0) return {0, 0};
  const Point o = l.origin();
  const int64_t x = int64_t(col) * l.cell.width + l.cell.width / 2 - o.x;
  const int64_t y = int64_t(row) * l.cell.height + l.cell.height / 2 - o.y;
  const int64_t px = x * mode.width / l.picture.width, py = y * mode.height / l.picture.height;
  return {int(std::clamp<int64_t>(x < 0 ? 0 : px, 0, mode.width - 1)),
          int(std::clamp<int64_t>(y < 0 ? 0 : py, 0, mode.height - 1))};
}

}  // namespace platform::terminal
