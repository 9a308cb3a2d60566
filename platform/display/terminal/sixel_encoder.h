#pragma once
// The exact picture in sixel graphics: the screen's palette indices as the sixel colour
// registers, so nothing is quantised or dithered. Only the cell rows that changed are drawn
// again, each frame one synchronized update with the cursor saved and restored; the picture
// ends above the status row, so a sixel never scrolls the screen.

#include <cstdint>
#include <string>

#include "platform/display/terminal/picture_encoder.h"
#include "platform/display/terminal/pixel_layout.h"

namespace platform::terminal {

// One sixel picture (the whole device control string) of `width` x `height` palette indices
// with `colors` registers set from `palette` (8-bit red, green, blue each); empty on failure.
using SixelPicture = std::string (*)(const uint8_t* pixels, int width, int height,
                                     const uint8_t* palette, int colors);

class SixelEncoder final : public PictureEncoder {
 public:
  // `registers`: the terminal's colour registers (0 when it did not say: 256); `largest`: its
  // largest sixel picture (0 x 0 when it did not say).
  SixelEncoder(SixelPicture sixel, int registers, Size largest = {0, 0})
      : sixel_(sixel), registers_(registers), largest_(largest) {}

  void lay_out(int cols, int rows, Size cell, Size mode) override;
  std::string encode(const Picture& picture, std::optional<Point> pointer) override;
  int status_row() const override { return layout_.status_row(); }
  bool reduced() const override { return layout_.scale < 1; }
  Point pixel_at(int col, int row) const override {
    return pixel_under_cell(layout_, mode_, col, row);
  }
  void invalidate() override { shown_valid_ = false; }

 private:
  SixelPicture sixel_;
  int registers_;
  Size largest_;
  PixelLayout layout_;
  Size mode_{320, 200};
  Picture shown_;
  bool shown_valid_ = false;
};

// `pixels` (palette indices) using at most `registers` colours: when more are used, each of
// the less used ones becomes the nearest of the `registers` most used. Returns the indices as
// they are then, and leaves `pixels` alone when they fit.
std::string fit_registers(const std::string& pixels, const uint8_t* palette, int registers);

}  // namespace platform::terminal
