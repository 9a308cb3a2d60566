#include "platform/display/terminal/cells_encoder.h"

#include <utility>

#include "platform/display/terminal/cell_renderer.h"
#include "platform/display/terminal/status_row.h"

namespace platform::terminal {

void CellsEncoder::lay_out(int cols, int rows, Size cell, Size mode) {
  mode_ = mode;
  // Only the cells' shape counts: 1 x 2 when the terminal does not say.
  const int cw = cell.width > 0 && cell.height > 0 ? cell.width : 1;
  const int ch = cell.width > 0 && cell.height > 0 ? cell.height : 2;
  const CellLayout full = fit_picture(cols, rows, cw, ch);
  status_row_ = -1;
  layout_ = full;
  // A picture too small for its text gets the row under it for the console's line.
  if (wants_status_row(full) && rows >= 2) {
    status_row_ = rows - 1;
    layout_ = fit_picture(cols, rows - 1, cw, ch);
  }
  frames_.invalidate();
}

std::string CellsEncoder::encode(const Picture& picture, std::optional<Point> pointer) {
  std::optional<std::pair<int, int>> at;
  if (pointer) at = std::pair(pointer->x, pointer->y);
  return frames_.encode(render_cells(picture, layout_, colors_, at));
}

bool CellsEncoder::reduced() const { return layout_.width < mode_.width; }

Point CellsEncoder::pixel_at(int col, int row) const {
  return cell_to_pixel(layout_, mode_, col, row);
}

}  // namespace platform::terminal
