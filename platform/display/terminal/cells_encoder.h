#pragma once
// The picture in colour character cells, two half-cell pixels each, area-averaged to the
// terminal's size: the drawing every terminal can show.

#include "platform/display/terminal/cell_layout.h"
#include "platform/display/terminal/color_match.h"
#include "platform/display/terminal/frame_encoder.h"
#include "platform/display/terminal/picture_encoder.h"

namespace platform::terminal {

class CellsEncoder final : public PictureEncoder {
 public:
  explicit CellsEncoder(ColorMode colors) : colors_(colors) {}

  void lay_out(int cols, int rows, Size cell, Size mode) override;
  std::string encode(const Picture& picture, std::optional<Point> pointer) override;
  int status_row() const override { return status_row_; }
  bool reduced() const override;
  Point pixel_at(int col, int row) const override;
  void invalidate() override { frames_.invalidate(); }

 private:
  ColorMode colors_;
  CellLayout layout_;
  Size mode_{320, 200};
  int status_row_ = -1;
  FrameEncoder frames_;
};

}  // namespace platform::terminal
