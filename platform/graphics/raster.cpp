#include <algorithm>
#include <cstdlib>

#include "platform/graphics/graphics_state.h"

namespace platform {
namespace {

// Bresenham's line in absolute pixels, both ends drawn, clipped pixel by pixel.
void draw_line(const ClipRect& clip, long x1, long y1, long x2, long y2, uint8_t color) {
  if (std::max(x1, x2) < clip.left || std::min(x1, x2) > clip.right ||
      std::max(y1, y2) < clip.top || std::min(y1, y2) > clip.bottom)
    return;
  const long dx = std::labs(x2 - x1), dy = -std::labs(y2 - y1);
  const long sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  long err = dx + dy;
  for (;;) {
    if (clip.contains(int(x1), int(y1))) plot(clip, int(x1), int(y1), color);
    if (x1 == x2 && y1 == y2) break;
    const long e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

}  // namespace

void putpixel(int x, int y, int color) {
  const GraphicsState& g = graphics_state();
  plot(clip_rect(), g.viewport.left + x, g.viewport.top + y, uint8_t(color));
  note_pixel();
}

unsigned get_pixel(int x, int y) {
  const GraphicsState& g = graphics_state();
  const long ax = long(g.viewport.left) + x, ay = long(g.viewport.top) + y;
  if (ax < 0 || ay < 0 || ax >= g.width || ay >= g.height) return 0;
  return video_memory[std::size_t(ay) * std::size_t(g.width) + std::size_t(ax)];
}

void line(int x1, int y1, int x2, int y2) {
  const GraphicsState& g = graphics_state();
  const long l = g.viewport.left, t = g.viewport.top;
  draw_line(clip_rect(), l + x1, t + y1, l + x2, t + y2, uint8_t(g.color));
  note_draw();
}

void rectangle(int left, int top, int right, int bottom) {
  const GraphicsState& g = graphics_state();
  const ClipRect clip = clip_rect();
  const long l = g.viewport.left + long(left), t = g.viewport.top + long(top);
  const long r = g.viewport.left + long(right), b = g.viewport.top + long(bottom);
  const auto c = uint8_t(g.color);
  draw_line(clip, l, t, r, t, c);
  draw_line(clip, r, t, r, b, c);
  draw_line(clip, r, b, l, b, c);
  draw_line(clip, l, b, l, t, c);
  note_draw();
}

void bar(int left, int top, int right, int bottom) {
  const GraphicsState& g = graphics_state();
  const ClipRect clip = clip_rect();
  long l = g.viewport.left + long(left), t = g.viewport.top + long(top);
  long r = g.viewport.left + long(right), b = g.viewport.top + long(bottom);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  l = std::max<long>(l, clip.left), r = std::min<long>(r, clip.right);
  t = std::max<long>(t, clip.top), b = std::min<long>(b, clip.bottom);
  const uint8_t c = fill_color();
  for (long y = t; y <= b && l <= r; ++y)
    std::fill_n(video_memory + std::size_t(y) * std::size_t(g.width) + std::size_t(l), r - l + 1,
                c);
  note_draw();
}

}  // namespace platform
