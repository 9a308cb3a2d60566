#include "platform/display/window/picture_geometry.h"

#include <algorithm>
#include <cstdint>

namespace platform::window {

Size picture_size(Size mode, bool square) {
  if (square) return mode;
  // Every mode is shown 4:3, as a monitor of the time showed it.
  return {mode.width, mode.width * 3 / 4};
}

namespace {

// The largest whole zoom of `picture` within room_w x room_h; at least 1.
int largest_zoom(Size picture, int64_t room_w, int64_t room_h) {
  if (picture.width <= 0 || picture.height <= 0) return 1;
  int zoom = 1;
  while (zoom < 16384 && int64_t(zoom + 1) * picture.width <= room_w &&
         int64_t(zoom + 1) * picture.height <= room_h)
    ++zoom;
  return zoom;
}

}  // namespace

int default_zoom(Size picture, Size desktop) {
  // Room for the window's title bar and frame, and a little desktop around it.
  constexpr int kMargin = 64;
  return largest_zoom(picture, int64_t(desktop.width) - kMargin, int64_t(desktop.height) - kMargin);
}

int fitting_zoom(Size picture, Size desktop) {
  return largest_zoom(picture, desktop.width, desktop.height);
}

Rect picture_rect(Size picture, Size window, bool whole_multiples) {
  if (picture.width <= 0 || picture.height <= 0 || window.width <= 0 || window.height <= 0)
    return {};
  if (whole_multiples) {
    const int zoom = std::min(window.width / picture.width, window.height / picture.height);
    if (zoom >= 1) {
      const int w = zoom * picture.width, h = zoom * picture.height;
      return {{(window.width - w) / 2, (window.height - h) / 2}, {w, h}};
    }
  }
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
