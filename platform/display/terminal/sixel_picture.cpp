#include "platform/display/terminal/sixel_picture.h"

#include <sixel.h>

#include <vector>

namespace platform::terminal {
namespace {

int append(char* data, int size, void* out) {
  static_cast<std::string*>(out)->append(data, std::size_t(size));
  return size;
}

}  // namespace

std::string sixel_picture(const uint8_t* pixels, int width, int height, const uint8_t* palette,
                          int colors) {
  if (width <= 0 || height <= 0 || colors <= 0 || colors > 256) return {};
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, append, &out, nullptr))) return {};
  if (SIXEL_FAILED(sixel_dither_new(&dither, colors, nullptr))) {
    sixel_output_unref(output);
    return {};
  }
  // libsixel takes the buffers as writable; it changes neither.
  std::vector<unsigned char> own_palette(palette, palette + 3 * colors);
  std::vector<unsigned char> own_pixels(pixels, pixels + std::size_t(width) * std::size_t(height));
  sixel_dither_set_palette(dither, own_palette.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
  // Every register as the screen's palette has it: the indices go unchanged.
  sixel_dither_set_optimize_palette(dither, 1);
  const SIXELSTATUS status = sixel_encode(own_pixels.data(), width, height, 8, dither, output);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  if (SIXEL_FAILED(status)) return {};
  // Pixels below the picture in its last six-pixel row are left as they are (P2 = 1), not
  // painted with the background over the cell row underneath.
  if (out.rfind("\x1bPq", 0) == 0) out.replace(0, 3, "\x1bP0;1q");
  return out;
}

}  // namespace platform::terminal
