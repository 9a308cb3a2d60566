#pragma once
// The libraries the pixel modes need, each in a small module of its own (sixel.so: libsixel;
// deflate.so: zlib) that the program loads only when a run first needs it, so that a run in
// cells, or headless, loads no more than before. Each module exports one function by a C
// name that gives its table.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display/terminal/kitty_encoder.h"
#include "platform/display/terminal/sixel_encoder.h"

namespace platform::terminal {

// Change whenever a table below does: a module built for another table is refused.
inline constexpr uint32_t kSixelModuleInterface = 1;
inline constexpr uint32_t kDeflateModuleInterface = 1;

struct SixelModule {
  uint32_t interface;  // kSixelModuleInterface
  SixelPicture picture;
};

struct DeflateModule {
  uint32_t interface;  // kDeflateModuleInterface
  Compress compress;
};

inline constexpr const char* kSixelModuleFile = "sixel.so";
inline constexpr const char* kSixelModuleSymbol = "land1_sixel_module";
inline constexpr const char* kDeflateModuleFile = "deflate.so";
inline constexpr const char* kDeflateModuleSymbol = "land1_deflate_module";

// The sixel pictures' maker, loaded on the first call; null with `why` set when it cannot be.
SixelPicture load_sixel(std::string& why);

// zlib's compression, loaded on the first call; null with `why` set when it cannot be.
Compress load_deflate(std::string& why);

}  // namespace platform::terminal
