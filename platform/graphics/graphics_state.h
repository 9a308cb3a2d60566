#pragma once
// The graphics library's state, shared by its operations (and read by tests).

#include <cstdint>

#include "platform/graphics/graphics_library.h"

namespace platform {

struct GraphicsState {
  int width = 320, height = 200;
  Viewport viewport{0, 0, 319, 199, 1};
  int x = 0, y = 0;  // current position, viewport-relative
  int color = 255;
  FillSettings fill{kSolidFill, 255};
  int result = kGraphicsOk;
};

GraphicsState& graphics_state();

// Plotting in absolute screen pixels, inside the clip rectangle only.
struct ClipRect {
  int left, top, right, bottom;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The rectangle drawing is confined to: the viewport when clipping is on, else the screen.
ClipRect clip_rect();

// Writes one absolute pixel if it lies in `clip`; does not count as a draw.
inline void plot(const ClipRect& clip, int x, int y, uint8_t color);

// The fill colour that the fill pattern gives.
uint8_t fill_color();

}  // namespace platform

#include "platform/machine/machine.h"

namespace platform {
inline void plot(const ClipRect& clip, int x, int y, uint8_t color) {
  if (clip.contains(x, y))
    video_memory[std::size_t(y) * std::size_t(graphics_state().width) + std::size_t(x)] = color;
}
}  // namespace platform
