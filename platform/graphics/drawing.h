#pragma once
// What the graphics library's operations share: the machine's graphics state, the clip
// rectangle and the plot of one clipped pixel.

#include <cstdint>

#include "platform/machine/machine.h"

namespace platform {

inline GraphicsState& graphics_state() { return machine.graphics; }

// The rectangle drawing is confined to: the viewport when clipping is on, else the screen.
Rect clip_rect();

// The viewport's top left corner in screen pixels.
inline Point viewport_origin() {
  return {machine.graphics.viewport.left, machine.graphics.viewport.top};
}

// Writes one absolute pixel if it lies in `clip`; does not count as a draw.
inline void plot(const Surface& s, const Rect& clip, Point p, uint8_t color) {
  if (clip.contains(p)) s.at(p) = color;
}

// The fill colour that the fill pattern gives.
uint8_t fill_color();

}  // namespace platform
