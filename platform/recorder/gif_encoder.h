#pragma once
// An animated GIF built in memory through giflib: a looping animation of 8-bit palette
// frames, each a rectangle of the logical screen with its delay and, where it differs from
// the first, its own colour table.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/geometry.h"

struct GifFileType;

namespace platform {

using GifPalette = std::array<uint8_t, 768>;  // 8-bit red, green, blue per index

class GifEncoder {
 public:
  GifEncoder() = default;
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;
  ~GifEncoder();

  // A new animation of a `screen`-sized logical screen whose pixels are `aspect_byte` (the
  // GIF field: 0 square or unknown) with `palette` as the global colour table, looping for
  // ever. False with a reason when giflib refuses.
  bool open(Size screen, uint8_t aspect_byte, const GifPalette& palette, std::string& error);

  // One frame: `rect` of the screen, `pixels` its rows one after another, shown for
  // `delay_cs` hundredths of a second; `palette` becomes a local table when it differs from
  // the global one.
  bool add_frame(const Rect& rect, const uint8_t* pixels, const GifPalette& palette,
                 uint16_t delay_cs, std::string& error);

  // A comment extension with `text` (ASCII), after the frames so far.
  bool add_comment(std::string_view text, std::string& error);

  // Ends the file; the bytes() are then a whole GIF.
  bool finish(std::string& error);

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  void close();

  GifFileType* gif_ = nullptr;
  GifPalette global_{};
  std::vector<uint8_t> bytes_;
};

// The GIF aspect byte of a `mode` screen shown on a 4:3 tube (5:6 pixels for 320 x 200: 38);
// 0 for square pixels.
uint8_t gif_aspect_byte(Size mode);

}  // namespace platform
