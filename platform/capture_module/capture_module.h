#pragma once
// The captures' module (captures.so): what needs libpng, zlib and giflib (writing and reading
// PNG files, the GIF encoder, the text chunks and comments a capture's recipe lies in) behind
// one table, so that a run loads those libraries only when a screenshot, a recording or a
// replay first needs them. The program's side (capture_loader.cpp) defines the functions of
// screenshot.h, png_texts.h, gif_encoder.h and gif_comments.h, each through this table; a
// build without modules (the web page) links the module's sources directly instead.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/modules/optional_module.h"
#include "platform/recorder/gif_encoder.h"
#include "platform/screenshot/screenshot.h"

namespace platform::capture_module {

// Changes whenever the table below does: a module built for another table is refused.
inline constexpr uint32_t kInterface = 1;

// As the headers named above have them; the encoder's members on an encoder the program holds.
struct Entries {
  uint32_t interface;  // kInterface
  bool (*write_png)(const std::string& path, const Picture& picture,
                    const std::vector<PngText>& texts, std::string& error);
  bool (*write_png_to)(std::FILE* file, const Picture& picture, const std::vector<PngText>& texts,
                       std::string& error);
  bool (*read_png)(const std::string& path, Picture& picture, std::string& error);
  bool (*read_png_texts)(std::FILE* file, const std::string& keyword, std::size_t longest,
                         std::vector<std::string>& texts, std::string& error);
  bool (*read_gif_comments)(std::FILE* file, std::size_t longest,
                            std::vector<std::string>& comments, std::string& error);
  bool (*gif_open)(GifEncoder& gif, std::FILE* out, Size screen, uint8_t aspect_byte,
                   const GifPalette& global, std::string& error);
  bool (*gif_add_frame)(GifEncoder& gif, const GifImage& image, std::string& error);
  bool (*gif_add_comment)(GifEncoder& gif, std::string_view text, std::string& error);
  bool (*gif_finish)(GifEncoder& gif, const GifPalette& global, std::string& error);
  void (*gif_abandon)(GifEncoder& gif);
  uint8_t (*gif_aspect_byte)(Size mode);
};

// The module's one exported symbol: extern "C" const Entries* land1_capture_module().
inline constexpr modules::ModuleSpec kSpec = {
    "captures.so", "land1_capture_module", kInterface, "libpng16-16, zlib1g and libgif7",
    "the land1 package, or LAND1 again (its captures' module comes with every native build)"};

}  // namespace platform::capture_module
