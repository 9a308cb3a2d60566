#pragma once
// An indexed bitmap to draw into: bytes, width, height, rows. The only place that knows how
// a pixel's position becomes a byte's address.

#include <cstddef>
#include <cstdint>

#include "platform/machine/geometry.h"

namespace platform {

struct Surface {
  uint8_t* bytes = nullptr;
  Size size;

  int width() const { return size.width; }
  int height() const { return size.height; }
  Rect bounds() const { return {{0, 0}, size}; }
  // Row y's first byte; y must lie on the surface.
  uint8_t* row(int y) const { return bytes + std::size_t(y) * std::size_t(size.width); }
  // The pixel at `p`, which must lie on the surface.
  uint8_t& at(Point p) const { return row(p.y)[p.x]; }
};

}  // namespace platform
