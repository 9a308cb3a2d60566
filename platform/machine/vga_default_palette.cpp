#include "platform/machine/vga_default_palette.h"

namespace platform {
namespace {

using Rgb = std::array<uint8_t, 3>;

// One ring of 24 hues from blue over magenta, red, yellow, green and cyan back to blue,
// stepping through five levels from `v[0]` (the floor) to `v[4]` (the peak).
void hue_ring(const std::array<uint8_t, 5>& v, Rgb* out) {
  for (int i = 0; i < 24; ++i) {
    const int t = i % 4;
    const uint8_t up = v[t], down = v[4 - t], lo = v[0], hi = v[4];
    switch (i / 4) {
      case 0:
        out[i] = {up, lo, hi};
        break;
      case 1:
        out[i] = {hi, lo, down};
        break;
      case 2:
        out[i] = {hi, up, lo};
        break;
      case 3:
        out[i] = {down, hi, lo};
        break;
      case 4:
        out[i] = {lo, hi, up};
        break;
      default:
        out[i] = {lo, down, hi};
        break;
    }
  }
}

}  // namespace

std::array<Rgb, 256> vga_default_palette() {
  std::array<Rgb, 256> p{};
  // The sixteen text-mode colours: bit 0 blue, bit 1 green, bit 2 red, bit 3 bright;
  // brown (6) has its green halved.
  for (int i = 0; i < 16; ++i) {
    const uint8_t base = (i & 8) ? 21 : 0, on = (i & 8) ? 63 : 42;
    p[i] = {uint8_t((i & 4) ? on : base), uint8_t((i & 2) ? on : base),
            uint8_t((i & 1) ? on : base)};
  }
  p[6] = {42, 21, 0};
  static constexpr uint8_t greys[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                        28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) p[16 + i] = {greys[i], greys[i], greys[i]};
  static constexpr std::array<uint8_t, 5> rings[9] = {
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  for (int r = 0; r < 9; ++r) hue_ring(rings[r], &p[32 + 24 * r]);
  // 248-255 stay black.
  return p;
}

}  // namespace platform
