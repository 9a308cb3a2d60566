#include "platform/screenshot/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>

#include "platform/screenshot/replace_file.h"

namespace platform {
namespace {

struct File {
  std::FILE* f;
  ~File() {
    if (f) std::fclose(f);
  }
};

}  // namespace

bool write_png(const std::string& path, const Picture& picture, std::string& error) {
  return write_png(path, picture, {}, error);
}

bool write_png(const std::string& path, const Picture& picture, const std::vector<PngText>& texts,
               std::string& error) {
  return replace_file(
      path, [&](std::FILE* file, std::string& why) { return write_png(file, picture, texts, why); },
      error);
}

namespace {

// The PNG with `chunks` as its text chunks; made apart from them, as libpng may jump out.
bool write_png_with(std::FILE* file, const Picture& picture, std::vector<png_text>& chunks,
                    std::string& why) {
  // libpng's own messages would come before ours: its errors and warnings are kept.
  png_structp png = png_create_write_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
      [](png_structp, png_const_charp) {});
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    why = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    why = errno ? std::strerror(errno) : "libpng could not write the image";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colors[256];
  for (int i = 0; i < 256; ++i)
    colors[i] = {picture.palette[3 * i], picture.palette[3 * i + 1], picture.palette[3 * i + 2]};
  png_set_PLTE(png, info, colors, 256);
  // A 320 x 200 screen filled a 4:3 tube: its pixels are 5 wide by 6 high.
  // Pixel width / height = (3 * width) / (4 * height) in general: square for 640 x 480.
  const unsigned wide = unsigned(picture.width) * 3, high = unsigned(picture.height) * 4;
  const unsigned g = std::gcd(wide, high);
  png_set_pHYs(png, info, wide / g, high / g, PNG_RESOLUTION_UNKNOWN);
  if (!chunks.empty()) png_set_text(png, info, chunks.data(), int(chunks.size()));
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, picture.pixels.data() + std::size_t(y) * std::size_t(picture.width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(std::FILE* file, const Picture& picture, const std::vector<PngText>& texts,
               std::string& why) {
  std::vector<png_text> chunks(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
    chunks[i].key = const_cast<char*>(texts[i].keyword.c_str());  // libpng only reads them
    chunks[i].text = const_cast<char*>(texts[i].text.c_str());
    chunks[i].text_length = texts[i].text.size();
  }
  return write_png_with(file, picture, chunks, why);
}

namespace {

// libpng's read structures for one open file, destroyed with it. setjmp stays with each
// caller: libpng may only jump back into a frame that is still running.
struct PngReader {
  File file{nullptr};
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }

  // libpng's own messages would come before ours: its errors and warnings are kept.
  bool open(const std::string& path, std::string& error) {
    file.f = std::fopen(path.c_str(), "rb");
    if (!file.f) return error = std::strerror(errno), false;
    png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
        [](png_structp, png_const_charp) {});
    info = png ? png_create_info_struct(png) : nullptr;
    if (!info) return error = "out of memory", false;
    png_init_io(png, file.f);
    return true;
  }
};

}  // namespace

bool read_png(const std::string& path, Picture& picture, std::string& error) {
  PngReader r;
  if (!r.open(path, error)) return false;
  if (setjmp(png_jmpbuf(r.png))) return error = "not a readable PNG", false;
  png_structp png = r.png;
  png_infop info = r.info;
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8)
    return error = "not an 8-bit palette PNG", false;
  picture.width = int(png_get_image_width(png, info));
  picture.height = int(png_get_image_height(png, info));
  png_colorp colors = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colors, &count);
  picture.palette.fill(0);
  for (int i = 0; i < count && i < 256; ++i) {
    picture.palette[3 * i] = colors[i].red;
    picture.palette[3 * i + 1] = colors[i].green;
    picture.palette[3 * i + 2] = colors[i].blue;
  }
  picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height), 0);
  for (int y = 0; y < picture.height; ++y)
    png_read_row(png, picture.pixels.data() + std::size_t(y) * std::size_t(picture.width), nullptr);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace platform
