/*
 * Draws pixels, lines, outlines and bars by shifting viewport coordinates to screen pixels and
 * clipping there. Lines and outlines share one routine that tests each pixel, while bars are cut
 * to the clip rectangle first and then filled row by row. Lines, outlines and bars count as one
 * draw per call; single pixels are noted separately.
 */
#include <algorithm>
#include <cstdlib>

#include "platform/graphics/drawing.h"
#include "platform/graphics/graphics_queries.h"

namespace platform {
namespace {

// Bresenham's line in absolute pixels, both ends drawn, clipped pixel by pixel.
void draw_line(const Surface& s, const Rect& clip, long x1, long y1, long x2, long y2,
               uint8_t color) {
  // A line whose bounding box misses the clip rectangle is dropped here; any other is walked in
  // full, its outside pixels included.
  if (std::max(x1, x2) < clip.left() || std::min(x1, x2) > clip.right() ||
      std::max(y1, y2) < clip.top() || std::min(y1, y2) > clip.bottom())
    return;
  const long dx = std::labs(x2 - x1), dy = -std::labs(y2 - y1);
  const long sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  long err = dx + dy;
  for (;;) {
    plot(s, clip, {int(x1), int(y1)}, color);
    if (x1 == x2 && y1 == y2) break;
    // Both tests use the error from before the step, so x and y can advance together. From (0, 0)
    // to (4, 2) the pixels are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    const long e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

}  // namespace

void putpixel(int x, int y, int color) {
  const Point o = viewport_origin();
  plot(machine.screen(), clip_rect(), {o.x + x, o.y + y}, uint8_t(color));
  note_pixel();
}

unsigned get_pixel(int x, int y) {
  const Point o = viewport_origin();
  const long ax = long(o.x) + x, ay = long(o.y) + y;
  const Surface s = machine.screen();
  // Reading is bounded by the screen and not by the viewport, even with clipping on.
  if (ax < 0 || ay < 0 || ax >= s.width() || ay >= s.height()) return 0;
  return s.at({int(ax), int(ay)});
}

void line(int x1, int y1, int x2, int y2) {
  const Point o = viewport_origin();
  const long l = o.x, t = o.y;
  draw_line(machine.screen(), clip_rect(), l + x1, t + y1, l + x2, t + y2,
            uint8_t(graphics_state().color));
  note_draw();
}

void rectangle(int left, int top, int right, int bottom) {
  const Point o = viewport_origin();
  const Surface s = machine.screen();
  const Rect clip = clip_rect();
  const long l = o.x + long(left), t = o.y + long(top);
  const long r = o.x + long(right), b = o.y + long(bottom);
  const auto c = uint8_t(graphics_state().color);
  draw_line(s, clip, l, t, r, t, c);
  draw_line(s, clip, r, t, r, b, c);
  draw_line(s, clip, r, b, l, b, c);
  draw_line(s, clip, l, b, l, t, c);
  note_draw();
}

void bar(int left, int top, int right, int bottom) {
  const Point o = viewport_origin();
  const Surface s = machine.screen();
  const Rect clip = clip_rect();
  long l = o.x + long(left), t = o.y + long(top);
  long r = o.x + long(right), b = o.y + long(bottom);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  l = std::max<long>(l, clip.left()), r = std::min<long>(r, clip.right());
  t = std::max<long>(t, clip.top()), b = std::min<long>(b, clip.bottom());
  const uint8_t c = fill_color();
  // A bar wholly outside ends up inverted, such as l = 400 and r = 319; the l <= r test then keeps
  // a negative count from the fill.
  for (long y = t; y <= b && l <= r; ++y) std::fill_n(&s.at({int(l), int(y)}), r - l + 1, c);
  note_draw();
}

}  // namespace platform
