#pragma once
// One frame as the machine shows it: the mode's pixels, the colour registers and the mouse
// cursor. A view: it points into the machine and is valid until the machine changes.

#include <cstdint>
#include <optional>

#include "platform/machine/geometry.h"

namespace platform {

struct FrameView {
  Size size;                          // the mode's pixels
  const uint8_t* pixels = nullptr;    // size.width * size.height bytes, row by row
  const uint8_t (*dac)[3] = nullptr;  // 256 colour registers, levels 0-63
  std::optional<Point> cursor;        // the mouse driver's arrow points at this pixel
  uint64_t serial = 0;                // counts the frames presented, from 1
};

}  // namespace platform
