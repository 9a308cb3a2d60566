#pragma once
// The magnet run written as plain C++: the same arithmetic and the same byte stores as the
// program's run, with plain casts, a plain byte array and no platform call. It is the limit
// the program's run is measured against, not a reference for its results: its casts are
// undefined where the program's conversions are not (NaN, infinities, huge values).

#include <cstdint>

namespace plain_loop {

struct Answers {
  int magnets, strength, time, distance;
};

// Runs the magnets over `land` into `screen` (64 KiB); returns the samples drawn.
inline uint64_t move_land(const Answers& a, uint32_t seed, float (&land)[45][45],
                          uint8_t (&screen)[65536]) {
  uint32_t next = seed;
  const auto random = [&next](int n) {
    next = next * 1103515245u + 12345u;
    return int((next / 65536u) % 32768u) * n / 32768;
  };
  // The observer and the screen's height, as the program's projector has them.
  const double ix = 160, iy = 170, ih = 100, deltay = 199;
  uint64_t samples = 0;
  for (int k = 0; k < a.magnets; ++k) {
    const int mx = random(45), my = random(45), mh = a.distance + random(a.distance);
    for (int j = 0; j <= a.time - random(a.time - 1); ++j) {
      for (int ky = 44; ky >= 0; --ky) {
        for (int kx = 0; kx <= 44; ++kx) {
          const int grid = (kx - mx) * (kx - mx) + (ky - my) * (ky - my);
          const double height = double(land[kx][ky]) - mh;
          land[kx][ky] = float(land[kx][ky] - a.strength / (height * height + grid));
          double x = kx * 7, y = ky * 7;
          const double h = -double(land[kx][ky]) * 50.0;
          const auto color = uint8_t(int(h + 30.0));
          if (iy == y) y += 0.0001;
          if (ix == x) x += 0.0001;
          const double dx = ix - x;
          const double sx = y / (iy + y) * dx;
          const double sy = (deltay - ih) + (ih - h) * (dx - sx) / dx;
          screen[uint16_t(int(sy) * 320 + int(sx + x))] = color;
          ++samples;
        }
      }
    }
  }
  return samples;
}

}  // namespace plain_loop
