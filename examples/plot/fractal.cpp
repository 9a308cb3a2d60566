#include "examples/plot/fractal.h"

int16_t escape_steps(double cx, double cy, int16_t limit) {
  double x = 0, y = 0;
  int16_t n = 0;
  while (n < limit && x * x + y * y <= 4) {
    const double t = x * x - y * y + cx;
    y = 2 * x * y + cy;
    x = t;
    ++n;
  }
  return n;
}

int16_t escape_color(int16_t steps, int16_t limit) {
  if (steps >= limit) return 0;
  constexpr int16_t kFirstHue = 32, kHues = 24;  // the default registers' bright hue ring
  return int16_t(kFirstHue + steps % kHues);
}
