#pragma once
// Pictures at a whole multiple of their 4:3 size (LAND1_CAPTURE_SCALE), for viewers that
// ignore the pixel aspect: 320 x 200 at 2 is 640 x 480, each screen pixel a block of rows and
// columns of the nearest source pixel.

#include <cstdint>

#include "platform/machine/geometry.h"
#include "platform/screenshot/screenshot.h"

namespace platform {

// LAND1_CAPTURE_SCALE unset: screenshots exact, recordings 4:3 (a recording is for people to
// watch, and viewers ignore a GIF's pixel aspect).
constexpr int kDefaultCaptureScale = -1;

// The scale screenshots get for the setting (0: exact).
int screenshot_scale(int setting);
// The scale a recording of a `mode` screen gets for the setting: unset, the smallest multiple
// of the 4:3 size at least 640 pixels wide (640 x 480 for 320 x 200 and for 640 x 480).
int recording_scale(int setting, Size mode);

// The size pictures of a `mode` screen get at `scale`; 0 keeps them one byte per pixel.
Size capture_size(Size mode, int scale);

// Fills `out` (out_size.width * out_size.height bytes) with `pixels` of `mode` stretched to
// `out_size` by nearest source pixel.
void stretch_pixels(const uint8_t* pixels, Size mode, uint8_t* out, Size out_size);

// `picture` at `scale` (0: unchanged).
Picture scaled_picture(const Picture& picture, int scale);

}  // namespace platform
