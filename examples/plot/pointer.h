#pragma once
// The mouse pointer in screen pixels of the current mode. The mouse library counts for the
// 320-wide screen, where the driver counts every pixel twice; on wider modes the driver
// counts pixels one to one, so the example asks the driver itself.

#include <cstdint>

struct PointerPixel {
  int16_t x = 0, y = 0;
};

// The pixel under the driver's position (0003h).
PointerPixel pointer_pixel();

// Puts the driver's position on pixel (x, y) (0004h; the driver keeps it inside its limits).
void place_pointer(int16_t x, int16_t y);
