#include "platform/display/terminal/sixel_encoder.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "platform/display/terminal/pixel_frames.h"

namespace platform::terminal {

std::string fit_registers(const std::string& pixels, const uint8_t* palette, int registers) {
  if (registers <= 0 || registers >= 256) return pixels;
  std::array<uint64_t, 256> uses{};
  for (char c : pixels) ++uses[uint8_t(c)];
  std::array<int, 256> order{};
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return uses[a] > uses[b]; });
  if (uses[std::size_t(order[std::size_t(registers)])] == 0) return pixels;
  std::array<uint8_t, 256> to{};
  for (int i = 0; i < 256; ++i) {
    const int c = order[std::size_t(i)];
    if (i < registers) {
      to[std::size_t(c)] = uint8_t(c);
      continue;
    }
    int best = order[0];
    int64_t best_d = INT64_MAX;
    for (int k = 0; k < registers; ++k) {
      const int o = order[std::size_t(k)];
      int64_t d = 0;
      for (int ch = 0; ch < 3; ++ch) {
        const int64_t e = int64_t(palette[3 * c + ch]) - palette[3 * o + ch];
        d += e * e;
      }
      if (d < best_d) best_d = d, best = o;
    }
    to[std::size_t(c)] = uint8_t(best);
  }
  std::string out = pixels;
  for (char& c : out) c = char(to[uint8_t(c)]);
  return out;
}

void SixelEncoder::lay_out(int cols, int rows, Size cell, Size mode) {
  mode_ = mode;
  layout_ = fit_pixels(cols, rows, cell, mode, largest_);
  shown_valid_ = false;
}

std::string SixelEncoder::encode(const Picture& picture, std::optional<Point> pointer) {
  if (layout_.picture.width <= 0 || layout_.picture.height <= 0) return {};
  Picture next = picture_at_size(picture, layout_.picture, pointer);
  std::vector<Rect> bands = changed_bands(shown_valid_ ? shown_ : Picture{}, next,
                                          layout_.cell.height, layout_.cell.width);
  if (bands.empty()) return {};
  // Neighbouring changed cell rows go as one picture, as wide as both.
  std::vector<Rect> merged;
  for (const Rect& r : bands) {
    if (!merged.empty() && merged.back().bottom() + 1 == r.top()) {
      Rect& m = merged.back();
      m = Rect::from_corners(std::min(m.left(), r.left()), m.top(), std::max(m.right(), r.right()),
                             r.bottom());
    } else {
      merged.push_back(r);
    }
  }
  std::string body;
  const Point cell0{layout_.col0, layout_.row0};
  for (const Rect& r : merged) {
    std::string pixels;
    pixels.reserve(std::size_t(r.size.width) * std::size_t(r.size.height));
    for (int y = r.top(); y <= r.bottom(); ++y)
      pixels.append(
          reinterpret_cast<const char*>(
              &next.pixels[std::size_t(y) * std::size_t(next.width) + std::size_t(r.left())]),
          std::size_t(r.size.width));
    pixels = fit_registers(pixels, next.palette.data(), registers_);
    const std::string sixel = sixel_(reinterpret_cast<const uint8_t*>(pixels.data()), r.size.width,
                                     r.size.height, next.palette.data(), 256);
    if (sixel.empty()) return {};
    body += move_to_cell(cell0.x + r.left() / layout_.cell.width,
                         cell0.y + r.top() / layout_.cell.height);
    body += sixel;
  }
  shown_ = std::move(next);
  shown_valid_ = true;
  return synchronized(body);
}

}  // namespace platform::terminal
