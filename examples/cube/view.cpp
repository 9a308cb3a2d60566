#include "examples/cube/view.h"

#include <algorithm>

namespace {

// Angles stay in 0..359, so that turning back and forth gives the same view exactly.
int wrapped(int degrees) { return ((degrees % 360) + 360) % 360; }

View turned(View v, int xy, int yh) {
  v.turn_xy = wrapped(v.turn_xy + xy);
  v.turn_yh = wrapped(v.turn_yh + yh);
  return v;
}

}  // namespace

View after_key(View v, int key, int scan) {
  constexpr int kLeft = 75, kRight = 77, kUp = 72, kDown = 80;
  if (key == 0) {
    if (scan == kLeft) return turned(v, -kTurnStep, 0);
    if (scan == kRight) return turned(v, kTurnStep, 0);
    if (scan == kUp) return turned(v, 0, kTurnStep);
    if (scan == kDown) return turned(v, 0, -kTurnStep);
    return v;
  }
  switch (key) {
    case 'a':
      return turned(v, -kTurnStep, 0);
    case 'd':
      return turned(v, kTurnStep, 0);
    case 'w':
      return turned(v, 0, kTurnStep);
    case 's':
      return turned(v, 0, -kTurnStep);
    case '+':
      v.eye_depth = std::min<int16_t>(kEyeFarthest, int16_t(v.eye_depth + kEyeStep));
      return v;
    case '-':
      v.eye_depth = std::max<int16_t>(kEyeNearest, int16_t(v.eye_depth - kEyeStep));
      return v;
    default:
      return v;
  }
}

View after_drag(View v, int dx, int dy) { return turned(v, dx, dy); }

View after_pointer(View v, Pointer& last, Pointer now) {
  if (now.down && !last.down) last.x = now.x, last.y = now.y;  // the drag starts here
  if (now.down || last.down) v = after_drag(v, now.x - last.x, now.y - last.y);
  last = now;
  return v;
}
