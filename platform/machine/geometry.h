#pragma once
// The platform's small vocabulary of places: a point, a size and a rectangle in pixels.

namespace platform {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// `size` pixels from `origin`; empty when either side is 0 or less.
struct Rect {
  Point origin;
  Size size;

  int left() const { return origin.x; }
  int top() const { return origin.y; }
  int right() const { return origin.x + size.width - 1; }  // the last column inside
  int bottom() const { return origin.y + size.height - 1; }
  bool contains(Point p) const {
    return p.x >= left() && p.x <= right() && p.y >= top() && p.y <= bottom();
  }
  bool operator==(const Rect&) const = default;

  // The rectangle from (left, top) to (right, bottom), both corners inside.
  static Rect from_corners(int left, int top, int right, int bottom) {
    return {{left, top}, {right - left + 1, bottom - top + 1}};
  }
};

}  // namespace platform
