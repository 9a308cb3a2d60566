// What the captures' module exports: the table of capture_module.h over the real functions.

#include "platform/capture_module/capture_module.h"

#include "platform/recorder/gif_comments.h"
#include "platform/screenshot/png_texts.h"

extern "C" __attribute__((visibility("default"))) const platform::capture_module::Entries*
land1_capture_module() {
  using namespace platform;
  static const capture_module::Entries entries{
      capture_module::kInterface,
      [](const std::string& path, const Picture& picture, const std::vector<PngText>& texts,
         std::string& error) { return write_png(path, picture, texts, error); },
      [](std::FILE* file, const Picture& picture, const std::vector<PngText>& texts,
         std::string& error) { return write_png(file, picture, texts, error); },
      read_png,
      read_png_texts,
      read_gif_comments,
      [](GifEncoder& gif, std::FILE* out, Size screen, uint8_t aspect_byte,
         const GifPalette& global,
         std::string& error) { return gif.open(out, screen, aspect_byte, global, error); },
      [](GifEncoder& gif, const GifImage& image, std::string& error) {
        return gif.add_frame(image, error);
      },
      [](GifEncoder& gif, std::string_view text, std::string& error) {
        return gif.add_comment(text, error);
      },
      [](GifEncoder& gif, const GifPalette& global, std::string& error) {
        return gif.finish(global, error);
      },
      [](GifEncoder& gif) { gif.abandon(); },
      gif_aspect_byte};
  return &entries;
}
