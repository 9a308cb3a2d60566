#pragma once
// Pictures at a whole multiple of their 4:3 size (LAND1_CAPTURE_SCALE), for viewers that
// ignore the pixel aspect: 320 x 200 at 2 is 640 x 480, each screen pixel a block of rows and
// columns of the nearest source pixel.

#include <cstdint>

#include "platform/machine/geometry.h"
#include "platform/screenshot/screenshot.h"

namespace platform {

// The size pictures of a `mode` screen get at `scale`; 0 keeps them one byte per pixel.
Size capture_size(Size mode, int scale);

// Fills `out` (out_size.width * out_size.height bytes) with `pixels` of `mode` stretched to
// `out_size` by nearest source pixel.
void stretch_pixels(const uint8_t* pixels, Size mode, uint8_t* out, Size out_size);

// `picture` at `scale` (0: unchanged).
Picture scaled_picture(const Picture& picture, int scale);

}  // namespace platform
