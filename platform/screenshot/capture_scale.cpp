#include "platform/screenshot/capture_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace platform {

int screenshot_scale(int setting) { return setting < 0 ? 0 : setting; }

int recording_scale(int setting, Size mode) {
  if (setting >= 0) return setting;
  if (mode.width <= 0) return 1;
  return std::max(1, (640 + mode.width - 1) / mode.width);
}

Size capture_size(Size mode, int scale) {
  if (scale <= 0) return mode;
  return {mode.width * scale, (mode.width * 3 + 2) / 4 * scale};
}

void stretch_pixels(const uint8_t* pixels, Size mode, uint8_t* out, Size out_size) {
  if (out_size == mode) {
    std::memcpy(out, pixels, std::size_t(mode.width) * std::size_t(mode.height));
    return;
  }
  // Source column of each output column, worked out once per picture.
  std::vector<int> column(std::size_t(out_size.width));
  for (int x = 0; x < out_size.width; ++x)
    column[std::size_t(x)] = int(int64_t(x) * mode.width / out_size.width);
  for (int y = 0; y < out_size.height; ++y) {
    const uint8_t* src =
        pixels + std::size_t(int64_t(y) * mode.height / out_size.height) * std::size_t(mode.width);
    uint8_t* row = out + std::size_t(y) * std::size_t(out_size.width);
    for (int x = 0; x < out_size.width; ++x) row[x] = src[column[std::size_t(x)]];
  }
}

Picture scaled_picture(const Picture& picture, int scale) {
  if (scale <= 0) return picture;
  const Size mode{picture.width, picture.height};
  const Size size = capture_size(mode, scale);
  Picture out;
  out.width = size.width;
  out.height = size.height;
  out.palette = picture.palette;
  out.pixels.resize(std::size_t(size.width) * std::size_t(size.height));
  stretch_pixels(picture.pixels.data(), mode, out.pixels.data(), size);
  return out;
}

}  // namespace platform
