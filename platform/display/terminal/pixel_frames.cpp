#include "platform/display/terminal/pixel_frames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/screenshot/capture_scale.h"

namespace platform::terminal {
namespace {

// The brightness of palette entry `i`, 0-765.
int brightness(const Picture& p, uint8_t i) {
  return p.palette[3u * i] + p.palette[3u * i + 1] + p.palette[3u * i + 2];
}

// The index of the brightest or the darkest palette entry.
uint8_t extreme(const Picture& p, bool brightest) {
  uint8_t best = 0;
  for (int i = 1; i < 256; ++i) {
    const int b = brightness(p, uint8_t(i)), have = brightness(p, best);
    if (brightest ? b > have : b < have) best = uint8_t(i);
  }
  return best;
}

}  // namespace

Picture picture_at_size(const Picture& picture, Size size, std::optional<Point> pointer) {
  Picture out;
  out.width = std::max(size.width, 0);
  out.height = std::max(size.height, 0);
  out.palette = picture.palette;
  out.pixels.assign(std::size_t(out.width) * std::size_t(out.height), 0);
  if (out.pixels.empty() || picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < std::size_t(picture.width) * std::size_t(picture.height))
    return out;
  stretch_pixels(picture.pixels.data(), {picture.width, picture.height}, out.pixels.data(), size);
  if (!pointer) return out;
  // A cross two mode pixels long each way, each scaled pixel of it as large as a mode pixel.
  const uint8_t light = extreme(picture, true), dark = extreme(picture, false);
  const int px = std::clamp(pointer->x, 0, picture.width - 1);
  const int py = std::clamp(pointer->y, 0, picture.height - 1);
  auto mark = [&](int mx, int my) {
    if (mx < 0 || my < 0 || mx >= picture.width || my >= picture.height) return;
    const int64_t x0 = int64_t(mx) * out.width / picture.width;
    const int64_t x1 = int64_t(mx + 1) * out.width / picture.width;
    const int64_t y0 = int64_t(my) * out.height / picture.height;
    const int64_t y1 = int64_t(my + 1) * out.height / picture.height;
    const uint8_t under =
        picture.pixels[std::size_t(my) * std::size_t(picture.width) + std::size_t(mx)];
    const uint8_t ink = brightness(picture, under) > 382 ? dark : light;
    for (int64_t y = y0; y < std::max(y1, y0 + 1) && y < out.height; ++y)
      for (int64_t x = x0; x < std::max(x1, x0 + 1) && x < out.width; ++x)
        out.pixels[std::size_t(y) * std::size_t(out.width) + std::size_t(x)] = ink;
  };
  for (int d = -2; d <= 2; ++d) {
    mark(px + d, py);
    if (d != 0) mark(px, py + d);
  }
  return out;
}

std::vector<Rect> changed_bands(const Picture& before, const Picture& after, int band_height,
                                int column_step) {
  std::vector<Rect> out;
  const int w = after.width, h = after.height;
  if (w <= 0 || h <= 0) return out;
  band_height = std::max(band_height, 1);
  column_step = std::max(column_step, 1);
  const bool all = before.width != w || before.height != h || before.palette != after.palette ||
                   before.pixels.size() != after.pixels.size();
  for (int top = 0; top < h; top += band_height) {
    const int bottom = std::min(top + band_height, h);
    int left = w, right = -1;
    if (all) {
      left = 0;
      right = w - 1;
    } else {
      for (int y = top; y < bottom; ++y) {
        const uint8_t* a = &before.pixels[std::size_t(y) * std::size_t(w)];
        const uint8_t* b = &after.pixels[std::size_t(y) * std::size_t(w)];
        int l = 0, r = w - 1;
        while (l < w && a[l] == b[l]) ++l;
        if (l == w) continue;
        while (a[r] == b[r]) --r;
        left = std::min(left, l);
        right = std::max(right, r);
      }
    }
    if (right < left) continue;
    left = left / column_step * column_step;
    right = std::min(w - 1, (right / column_step + 1) * column_step - 1);
    out.push_back(Rect::from_corners(left, top, right, bottom - 1));
  }
  return out;
}

std::vector<Rect> changed_tiles(const Picture& before, const Picture& after, int band_height,
                                int tile_width) {
  std::vector<Rect> out;
  tile_width = std::max(tile_width, 1);
  for (const Rect& band : changed_bands(before, after, band_height, 1)) {
    const bool all = before.width != after.width || before.height != after.height ||
                     before.palette != after.palette || before.pixels.size() != after.pixels.size();
    int run_left = -1, run_right = -1;
    auto flush = [&] {
      if (run_left >= 0)
        out.push_back(Rect::from_corners(run_left, band.top(), run_right, band.bottom()));
      run_left = -1;
    };
    for (int left = band.left() / tile_width * tile_width; left <= band.right();
         left += tile_width) {
      const int right = std::min(left + tile_width, after.width) - 1;
      bool changed = all;
      for (int y = band.top(); y <= band.bottom() && !changed; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(after.width);
        changed =
            std::memcmp(&before.pixels[row + std::size_t(left)],
                        &after.pixels[row + std::size_t(left)], std::size_t(right - left + 1)) != 0;
      }
      if (!changed) {
        flush();
        continue;
      }
      if (run_left < 0) run_left = left;
      run_right = right;
    }
    flush();
  }
  return out;
}

std::string synchronized(std::string_view body) {
  std::string out =
      "\x1b[?2026h\x1b"
      "7";
  out += body;
  out +=
      "\x1b"
      "8\x1b[?2026l";
  return out;
}

std::string move_to_cell(int col, int row) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

}  // namespace platform::terminal
