#include "platform/display/terminal/cell_renderer.h"

#include <algorithm>
#include <array>

namespace platform::terminal {
namespace {

// One output column or row: the source pixels it covers and how much of each, in units
// where the whole span weighs `total`.
struct Span {
  int first = 0;
  std::vector<int> weights;
};

// Output i of n covers [i * src / n, (i + 1) * src / n) of the source; scaled by n, source
// pixel s covers [s * n, (s + 1) * n) and output i covers [i * src, (i + 1) * src).
std::vector<Span> spans(int src, int n) {
  std::vector<Span> out(std::size_t(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    const int64_t lo = int64_t(i) * src, hi = int64_t(i + 1) * src;
    Span& sp = out[std::size_t(i)];
    sp.first = int(lo / n);
    for (int64_t s = sp.first; s * n < hi && s < src; ++s) {
      const int64_t a = std::max(lo, s * n), b = std::min(hi, (s + 1) * n);
      sp.weights.push_back(int(b - a));
    }
  }
  return out;
}

}  // namespace

CellGrid render_cells(const Picture& picture, const CellLayout& layout, ColorMode mode,
                      std::optional<std::pair<int, int>> pointer) {
  CellGrid grid;
  grid.cols = layout.cols;
  grid.rows = layout.rows;
  grid.mode = mode;
  const TermColor black = mode == ColorMode::cube256 ? 16 : 0;
  grid.cells.assign(std::size_t(grid.cols) * std::size_t(grid.rows), Cell{black, black});
  const int pw = picture.width, ph = picture.height;
  if (layout.width <= 0 || layout.height <= 0 || pw <= 0 || ph <= 0 ||
      picture.pixels.size() < std::size_t(pw) * std::size_t(ph))
    return grid;

  const std::vector<Span> xs = spans(pw, layout.width), ys = spans(ph, layout.height);
  const int64_t total = int64_t(pw) * ph;  // weight of one whole output pixel
  std::vector<uint32_t> rgb(std::size_t(layout.width) * std::size_t(layout.height));

  for (int oy = 0; oy < layout.height; ++oy) {
    std::vector<uint64_t> acc(std::size_t(layout.width) * 3, 0);
    const Span& sy = ys[std::size_t(oy)];
    for (std::size_t k = 0; k < sy.weights.size(); ++k) {
      const uint8_t* src = &picture.pixels[std::size_t(sy.first + int(k)) * std::size_t(pw)];
      const uint64_t wy = uint64_t(sy.weights[k]);
      for (int ox = 0; ox < layout.width; ++ox) {
        const Span& sx = xs[std::size_t(ox)];
        uint64_t r = 0, g = 0, b = 0;
        for (std::size_t j = 0; j < sx.weights.size(); ++j) {
          const uint8_t* c = &picture.palette[3 * std::size_t(src[sx.first + int(j)])];
          const uint64_t wx = uint64_t(sx.weights[j]);
          r += wx * c[0];
          g += wx * c[1];
          b += wx * c[2];
        }
        acc[3 * std::size_t(ox)] += wy * r;
        acc[3 * std::size_t(ox) + 1] += wy * g;
        acc[3 * std::size_t(ox) + 2] += wy * b;
      }
    }
    for (int ox = 0; ox < layout.width; ++ox) {
      uint32_t v = 0;
      for (int c = 0; c < 3; ++c)
        v = (v << 8) |
            uint32_t((acc[3 * std::size_t(ox) + c] + uint64_t(total / 2)) / uint64_t(total));
      rgb[std::size_t(oy) * std::size_t(layout.width) + std::size_t(ox)] = v;
    }
  }

  if (pointer) {
    // The whole cell that holds picture pixel (x, y): one half cell would be hard to see.
    const int64_t ox = int64_t(std::clamp(pointer->first, 0, pw - 1)) * layout.width / pw;
    const int64_t oy = int64_t(std::clamp(pointer->second, 0, ph - 1)) * layout.height / ph;
    const int64_t top = ((layout.y0 + oy) & ~int64_t(1)) - layout.y0;
    for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(top + 2, layout.height); ++y)
      rgb[std::size_t(y) * std::size_t(layout.width) + std::size_t(ox)] ^= 0xFFFFFFu;
  }

  auto to_term = [mode](uint32_t v) -> TermColor {
    if (mode == ColorMode::truecolor) return v;
    if (mode == ColorMode::ansi16)
      return nearest_ansi16(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
    return nearest_cube256(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
  };
  for (int oy = 0; oy < layout.height; ++oy) {
    const int gy = layout.y0 + oy;
    if (gy < 0 || gy >= 2 * grid.rows) continue;
    for (int ox = 0; ox < layout.width; ++ox) {
      const int gx = layout.x0 + ox;
      if (gx < 0 || gx >= grid.cols) continue;
      Cell& cell = grid.cells[std::size_t(gy / 2) * std::size_t(grid.cols) + std::size_t(gx)];
      const TermColor t =
          to_term(rgb[std::size_t(oy) * std::size_t(layout.width) + std::size_t(ox)]);
      (gy % 2 == 0 ? cell.upper : cell.lower) = t;
    }
  }
  return grid;
}

}  // namespace platform::terminal
