/*
 * Keeps the viewport, position, colour and fill settings, and derives from them the clip rectangle
 * and fill colour that the drawing operations ask for on each call.
 */
#include <algorithm>

#include "platform/graphics/drawing.h"
#include "platform/graphics/graphics_queries.h"

namespace platform {

Rect clip_rect() {
  const GraphicsState& g = graphics_state();
  // Turning clipping off widens the limits to the screen, but coordinates still count from the
  // viewport's corner.
  if (g.viewport.clip)
    return Rect::from_corners(g.viewport.left, g.viewport.top, g.viewport.right, g.viewport.bottom);
  return {{0, 0}, {g.width, g.height}};
}

uint8_t fill_color() {
  const GraphicsState& g = graphics_state();
  return g.fill.pattern == kEmptyFill ? 0 : uint8_t(g.fill.color);
}

void setviewport(int left, int top, int right, int bottom, int clip) {
  GraphicsState& g = graphics_state();
  // Everything is checked before anything changes; clearviewport relies on these bounds, as it
  // fills rows without clipping.
  if (left < 0 || top < 0 || right >= g.width || bottom >= g.height || left > right ||
      top > bottom) {
    g.result = kGraphicsError;
    return;
  }
  g.viewport = {left, top, right, bottom, clip};
  g.x = g.y = 0;
}

void get_viewport(Viewport* vp) {
  if (vp) *vp = graphics_state().viewport;
}

void clearviewport() {
  GraphicsState& g = graphics_state();
  const Viewport& v = g.viewport;
  const Surface s = machine.screen();
  for (int y = v.top; y <= v.bottom; ++y)
    std::fill_n(&s.at({v.left, y}), v.right - v.left + 1, uint8_t(0));
  g.x = g.y = 0;
  note_draw();
}

void move_to(int x, int y) {
  graphics_state().x = x;
  graphics_state().y = y;
}
int current_x() { return graphics_state().x; }
int current_y() { return graphics_state().y; }

// Stored whole and cut to 8 bits when drawing: 256 draws in colour 0, yet getcolor returns 256.
void setcolor(int color) { graphics_state().color = color; }
int getcolor() { return graphics_state().color; }

void setfillstyle(int pattern, int color) { graphics_state().fill = {pattern, color}; }
void get_fill_settings(FillSettings* fill) {
  if (fill) *fill = graphics_state().fill;
}

}  // namespace platform
