/*
 * Fills a region by horizontal runs. A stack holds seed pixels; each one still open when popped
 * grows left and right into a run, which is marked and painted, then seeds the rows above and
 * below. A start outside the clip rectangle draws nothing.
 */
#include <vector>

#include "platform/graphics/drawing.h"

namespace platform {

void floodfill(int x, int y, int border) {
  const Surface screen = machine.screen();
  const Rect clip = clip_rect();
  const Point o = viewport_origin();
  const long sx = o.x + long(x), sy = o.y + long(y);
  if (sx < clip.left() || sx > clip.right() || sy < clip.top() || sy > clip.bottom()) return;
  const int w = clip.right() - clip.left() + 1, h = clip.bottom() - clip.top() + 1;
  const auto stop = uint8_t(border);
  const uint8_t color = fill_color();
  auto at = [&](int px, int py) -> uint8_t& { return screen.at({px, py}); };
  // Visited marks, since the fill colour may equal colours already inside the region.
  std::vector<bool> seen(std::size_t(w) * std::size_t(h));
  // Callers keep px and py inside the clip rectangle, since the index into `seen` is not checked
  // here.
  auto fresh = [&](int px, int py) {
    return at(px, py) != stop &&
           !seen[std::size_t(py - clip.top()) * std::size_t(w) + std::size_t(px - clip.left())];
  };
  std::vector<std::pair<int, int>> todo{{int(sx), int(sy)}};
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    if (!fresh(px, py)) continue;
    int l = px, r = px;
    while (l > clip.left() && fresh(l - 1, py)) --l;
    while (r < clip.right() && fresh(r + 1, py)) ++r;
    for (int i = l; i <= r; ++i) {
      seen[std::size_t(py - clip.top()) * std::size_t(w) + std::size_t(i - clip.left())] = true;
      at(i, py) = color;
    }
    for (int ny : {py - 1, py + 1}) {
      if (ny < clip.top() || ny > clip.bottom()) continue;
      // Pushes one seed per open stretch: with columns 3-5 and 8-9 open under a run 2-9, the seeds
      // are 3 and 8.
      for (int i = l; i <= r; ++i)
        if (fresh(i, ny) && (i == l || !fresh(i - 1, ny))) todo.push_back({i, ny});
    }
  }
  note_draw();
}

}  // namespace platform
