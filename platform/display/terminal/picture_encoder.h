#pragma once
// One way of drawing the screen on the terminal: colour cells, sixel pictures or kitty
// graphics images. The display picks one at start and hands it every frame; the encoder lays
// the picture out for the terminal's size and returns the bytes that bring the terminal from
// what it shows to the new frame. Pure: the bytes are returned, not written.

#include <optional>
#include <string>

#include "platform/machine/geometry.h"
#include "platform/screenshot/screenshot.h"

namespace platform::terminal {

class PictureEncoder {
 public:
  virtual ~PictureEncoder() = default;

  // The terminal is `cols` x `rows` cells of `cell` pixels (0 x 0 when it does not say) and
  // the screen's mode `mode` pixels: the picture is laid out anew and drawn whole next time.
  virtual void lay_out(int cols, int rows, Size cell, Size mode) = 0;

  // The bytes that show `picture` (the mode's pixels and palette), with the mouse cursor at
  // `pointer` when it has one; empty when the terminal already shows it.
  virtual std::string encode(const Picture& picture, std::optional<Point> pointer) = 0;

  // The terminal row (from 0) kept for the status line under the picture, or -1.
  virtual int status_row() const = 0;

  // Whether the picture is smaller than the mode's 4:3 size, so that detail is lost.
  virtual bool reduced() const = 0;

  // The mode's pixel under the middle of cell (col, row), both from 0.
  virtual Point pixel_at(int col, int row) const = 0;

  // The terminal's screen is no longer what was sent (a clear, a return from a stop): the
  // next encode draws it all.
  virtual void invalidate() = 0;

  // The bytes that take away what the encoder left in the terminal beyond its text screen
  // (an image the terminal keeps), before the screen is left.
  virtual std::string finish() { return {}; }
};

}  // namespace platform::terminal
