#pragma once
// An animated GIF written through giflib to an open file as it is made: the header, a
// looping animation of 8-bit palette frames, comments, the trailer. Nothing of the file is
// kept in memory, so a run of any length costs the same few buffers.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/geometry.h"

struct GifFileType;

namespace platform {

using GifPalette = std::array<uint8_t, 768>;  // 8-bit red, green, blue per index

// One frame as it goes into the file.
struct GifImage {
  Rect rect;                     // where on the logical screen it draws
  std::vector<uint8_t> indices;  // rect.size.width * rect.size.height, row by row
  // Empty: the global table; else its own table, 3 bytes an entry, 2 to 256 entries and a
  // power of two.
  std::vector<uint8_t> local_table;
  int transparent = -1;  // the index that leaves the picture below as it was; -1: none
  int code_bits = 8;     // LZW's first code width, 2 to 8: every index below 1 << code_bits
  uint16_t delay_cs = 0;
};

class GifEncoder {
 public:
  GifEncoder() = default;
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;
  ~GifEncoder();

  // Starts an animation in `out` (left open; the caller closes it) at its current position:
  // a `screen`-sized logical screen whose pixels are `aspect_byte` (the GIF field: 0 square
  // or unknown), a global table of 256 entries, looping for ever. The table is `global` as
  // it is now; in a file that can seek (seekable()), finish() writes it again as it is then,
  // so that entries may be filled in while the animation goes. False with a reason when
  // giflib or the file refuses.
  bool open(std::FILE* out, Size screen, uint8_t aspect_byte, const GifPalette& global,
            std::string& error);

  // Whether finish() can still change the global table.
  bool seekable() const { return header_at_ >= 0; }

  // Appends `image` (a frame's control block and the frame).
  bool add_frame(const GifImage& image, std::string& error);

  // Appends a comment extension holding `text` (cut into blocks as GIF wants) at the current
  // position of the stream.
  bool add_comment(std::string_view text, std::string& error);

  // Writes the trailer and, where the file can seek, `global` over the table written at
  // open(), then flushes the file. The encoder is closed afterwards, whatever the result.
  bool finish(const GifPalette& global, std::string& error);

  // Drops the animation, writing nothing more to the file.
  void abandon();

 private:
  bool fail(std::string& error);

  GifFileType* gif_ = nullptr;
  std::FILE* out_ = nullptr;
  long long header_at_ = -1;  // where the file starts; -1: the file cannot seek
  bool write_failed_ = false;
  std::vector<uint8_t> codes_;  // a frame's code stream, kept for the next frame's
};

// The GIF aspect byte of a `mode` screen shown on a 4:3 tube (5:6 pixels for 320 x 200: 38);
// 0 for square pixels.
uint8_t gif_aspect_byte(Size mode);

}  // namespace platform
