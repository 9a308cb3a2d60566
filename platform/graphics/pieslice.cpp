#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/graphics/drawing.h"

namespace platform {
namespace {

struct Sector {
  long r2;  // a pixel belongs to the disc when dx² + dy² <= r² + r, i.e. within r + ½
  bool full;
  double start, end;  // degrees in [0, 360), counter-clockwise from the right

  bool contains(long dx, long dy) const {
    if (dx * dx + dy * dy > r2) return false;
    if (full || (dx == 0 && dy == 0)) return true;
    double a = std::atan2(double(-dy), double(dx)) * 180.0 / std::numbers::pi;
    if (a < 0) a += 360.0;
    return start <= end ? (a >= start && a <= end) : (a >= start || a <= end);
  }
};

double normalized(int degrees) {
  const int d = degrees % 360;
  return d < 0 ? d + 360 : d;
}

}  // namespace

void pieslice(int x, int y, int start_angle, int end_angle, int radius) {
  const GraphicsState& g = graphics_state();
  const Surface screen = machine.screen();
  const Rect clip = clip_rect();
  const long r = std::labs(long(radius));
  const Sector s{r * r + r, std::labs(long(end_angle) - start_angle) >= 360,
                 normalized(start_angle), normalized(end_angle)};
  const long cx = g.viewport.left + long(x), cy = g.viewport.top + long(y);
  const uint8_t fill = fill_color(), outline = uint8_t(g.color);
  for (long dy = -r; dy <= r; ++dy) {
    if (cy + dy < clip.top() || cy + dy > clip.bottom()) continue;
    const long from = std::max(-r, clip.left() - cx), to = std::min(r, clip.right() - cx);
    for (long dx = from; dx <= to; ++dx) {
      if (!s.contains(dx, dy)) continue;
      // The outline is the sector's own edge: its pixels that touch one outside it.
      const bool edge = !s.contains(dx + 1, dy) || !s.contains(dx - 1, dy) ||
                        !s.contains(dx, dy + 1) || !s.contains(dx, dy - 1);
      plot(screen, clip, {int(cx + dx), int(cy + dy)}, edge ? outline : fill);
    }
  }
  note_draw();
}

}  // namespace platform
