// Build tool: the program's own picture made into a square desktop icon with a transparent sky.
// Usage: make_icon PICTURE.png SIZE OUT.png

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/screenshot/screenshot.h"

namespace {

// The part of the picture that is not black sky (index 0).
struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
};

Box drawn_part(const platform::Picture& p) {
  Box b{p.width, p.height, 0, 0};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] != 0) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x + 1);
        b.bottom = std::max(b.bottom, y + 1);
      }
  return b;
}

// size x size RGBA pixels: the drawn part centred in a square, its pixels 6 high for 5 wide as
// the screen showed them. Each icon pixel averages 8 x 8 samples; the sky is transparent, and
// sparse dots count double so that the thin traces stay visible at small sizes.
std::vector<unsigned char> icon(const platform::Picture& p, Box b, int size) {
  constexpr int kSamples = 8;
  constexpr double kPixelHeight = 6.0 / 5.0;
  const double wide = b.right - b.left, high = (b.bottom - b.top) * kPixelHeight;
  const double side = std::max(wide, high);
  const double x0 = b.left - (side - wide) / 2, y0 = b.top - (side - high) / 2 / kPixelHeight;
  std::vector<unsigned char> rgba(std::size_t(size) * std::size_t(size) * 4, 0);
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      double r = 0, g = 0, bl = 0;
      int drawn = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const int x = int(x0 + (i + (sx + 0.5) / kSamples) * side / size);
          const int y = int(y0 + (j + (sy + 0.5) / kSamples) * side / size / kPixelHeight);
          if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
          const unsigned v = p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)];
          if (v == 0) continue;
          r += p.palette[3 * v];
          g += p.palette[3 * v + 1];
          bl += p.palette[3 * v + 2];
          ++drawn;
        }
      unsigned char* out = &rgba[(std::size_t(j) * std::size_t(size) + std::size_t(i)) * 4];
      if (drawn == 0) continue;
      out[0] = (unsigned char)(r / drawn);
      out[1] = (unsigned char)(g / drawn);
      out[2] = (unsigned char)(bl / drawn);
      out[3] = (unsigned char)std::min(255, 2 * 255 * drawn / (kSamples * kSamples));
    }
  return rgba;
}

bool write_rgba(const char* path, const std::vector<unsigned char>& rgba, int size) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  // The page sends the icon over the network: the smallest deflate libpng makes.
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y)
    png_write_row(png, rgba.data() + std::size_t(y) * std::size_t(size) * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_icon PICTURE.png SIZE OUT.png\n");
    return 2;
  }
  platform::Picture picture;
  std::string error;
  if (!platform::read_png(argv[1], picture, error)) {
    std::fprintf(stderr, "make_icon: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const long size = std::strtol(argv[2], nullptr, 10);
  const Box box = drawn_part(picture);
  if (size < 1 || size > 1024 || box.right <= box.left) {
    std::fprintf(stderr, "make_icon: a size from 1 to 1024 and a picture with something drawn\n");
    return 2;
  }
  if (!write_rgba(argv[3], icon(picture, box, int(size)), int(size))) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
