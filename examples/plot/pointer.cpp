#include "examples/plot/pointer.h"

#include "platform/bios/registers.h"
#include "platform/graphics/graphics_queries.h"

namespace {

// Driver units per pixel horizontally: two on the 320-wide screen, one on wider ones.
int16_t units_per_pixel() { return platform::max_x() + 1 < 640 ? 2 : 1; }

}  // namespace

PointerPixel pointer_pixel() {
  platform::Registers r;
  r.ax = 0x0003;
  platform::int86(0x33, r);
  return {int16_t(int16_t(r.cx) / units_per_pixel()), int16_t(r.dx)};
}

void place_pointer(int16_t x, int16_t y) {
  platform::Registers r;
  r.ax = 0x0004;
  r.cx = uint16_t(uint16_t(x) * uint16_t(units_per_pixel()));
  r.dx = uint16_t(y);
  platform::int86(0x33, r);
}
