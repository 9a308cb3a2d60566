#include "platform/display/window/picture_geometry.h"

#include <algorithm>
#include <cstdint>

namespace platform {

Size picture_size(int mode_width, int mode_height) {
  (void)mode_height;  // every mode is shown 4:3, as a monitor of the time showed it
  return {mode_width, mode_width * 3 / 4};
}

int default_zoom(Size picture, Size desktop) {
  if (picture.w <= 0 || picture.h <= 0) return 1;
  // Room for a title bar and a panel, and a tenth of the desktop left free.
  const int64_t room_w = int64_t(desktop.w) * 9 / 10;
  const int64_t room_h = int64_t(desktop.h) * 9 / 10 - 40;
  int zoom = 1;
  while (int64_t(zoom + 1) * picture.w <= room_w && int64_t(zoom + 1) * picture.h <= room_h) ++zoom;
  return zoom;
}

Rect picture_rect(Size picture, Size window) {
  if (picture.w <= 0 || picture.h <= 0 || window.w <= 0 || window.h <= 0) return {};
  // Width limited by the window's width or by its height, whichever is tighter; exact
  // integer arithmetic so that a window of a whole zoom gets exactly that zoom.
  int64_t w = window.w;
  int64_t h = w * picture.h / picture.w;
  if (h > window.h) {
    h = window.h;
    w = h * picture.w / picture.h;
  }
  w = std::max<int64_t>(w, 1);
  h = std::max<int64_t>(h, 1);
  return {int((window.w - w) / 2), int((window.h - h) / 2), int(w), int(h)};
}

void window_point_to_pixel(const Rect& rect, Size mode, int x, int y, int& px, int& py) {
  if (rect.w <= 0 || rect.h <= 0 || mode.w <= 0 || mode.h <= 0) {
    px = py = 0;
    return;
  }
  auto map = [](int64_t offset, int64_t extent, int64_t pixels) {
    return int(std::clamp<int64_t>(offset * pixels / extent, 0, pixels - 1));
  };
  px = map(int64_t(x) - rect.x, rect.w, mode.w);
  py = map(int64_t(y) - rect.y, rect.h, mode.h);
}

}  // namespace platform
