#include "platform/display/window/picture_geometry.h"

#include <algorithm>
#include <cstdint>

namespace platform::window {

Size picture_size(Size mode) {
  // Every mode is shown 4:3, as a monitor of the time showed it.
  return {mode.width, mode.width * 3 / 4};
}

int default_zoom(Size picture, Size desktop) {
  if (picture.width <= 0 || picture.height <= 0) return 1;
  // Room for a title bar and a panel, and a tenth of the desktop left free.
  const int64_t room_w = int64_t(desktop.width) * 9 / 10;
  const int64_t room_h = int64_t(desktop.height) * 9 / 10 - 40;
  int zoom = 1;
  while (int64_t(zoom + 1) * picture.width <= room_w &&
         int64_t(zoom + 1) * picture.height <= room_h)
    ++zoom;
  return zoom;
}

Rect picture_rect(Size picture, Size window) {
  if (picture.width <= 0 || picture.height <= 0 || window.width <= 0 || window.height <= 0)
    return {};
  // Width limited by the window's width or by its height, whichever is tighter; exact
  // integer arithmetic so that a window of a whole zoom gets exactly that zoom.
  int64_t w = window.width;
  int64_t h = w * picture.height / picture.width;
  if (h > window.height) {
    h = window.height;
    w = h * picture.width / picture.height;
  }
  w = std::max<int64_t>(w, 1);
  h = std::max<int64_t>(h, 1);
  return {{int((window.width - w) / 2), int((window.height - h) / 2)}, {int(w), int(h)}};
}

Point window_point_to_pixel(const Rect& rect, Size mode, Point p) {
  if (rect.size.width <= 0 || rect.size.height <= 0 || mode.width <= 0 || mode.height <= 0)
    return {0, 0};
  auto map = [](int64_t offset, int64_t extent, int64_t pixels) {
    return int(std::clamp<int64_t>(offset * pixels / extent, 0, pixels - 1));
  };
  return {map(int64_t(p.x) - rect.origin.x, rect.size.width, mode.width),
          map(int64_t(p.y) - rect.origin.y, rect.size.height, mode.height)};
}

}  // namespace platform::window
