#pragma once
// The screen as a picture, and its PNG file: an 8-bit palette image whose pixels are the
// video memory bytes and whose palette is the colour registers.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine/frame_view.h"

namespace platform {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;         // width * height palette indices, row by row
  std::array<uint8_t, 768> palette{};  // 8-bit red, green, blue per index
};

// 6-bit colour register level to 8 bits, so that 63 is full brightness.
constexpr uint8_t level_to_8bit(uint8_t v) { return uint8_t((v << 2) | (v >> 4)); }

// The frame's pixels with its colour registers as the palette (the cursor is not drawn).
Picture to_picture(const FrameView& frame);

// What the machine's screen shows now.
Picture capture_picture();

// Writes `picture` as a PNG with its pixel aspect (5:6 for 320 x 200). On failure returns
// false with a reason in `error`.
bool write_png(const std::string& path, const Picture& picture, std::string& error);

// A text chunk (tEXt): a Latin-1 keyword of 1 to 79 characters and its text. png_texts.h
// reads them back.
struct PngText {
  std::string keyword, text;
};

// The same, with `texts` as text chunks before the image data.
bool write_png(const std::string& path, const Picture& picture, const std::vector<PngText>& texts,
               std::string& error);

// The PNG written to the open `file` at its position (the file stays the caller's, unflushed);
// for a file put in place otherwise, as Replacement::open_new does.
bool write_png(std::FILE* file, const Picture& picture, const std::vector<PngText>& texts,
               std::string& error);

// Reads a palette PNG written by write_png (tests compare pictures with it).
bool read_png(const std::string& path, Picture& picture, std::string& error);

}  // namespace platform
