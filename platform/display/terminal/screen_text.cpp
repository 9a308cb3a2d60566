#include "platform/display/terminal/screen_text.h"

#include <cstdint>

#include "platform/console/cp437.h"
#include "platform/font/font8x8.h"

namespace platform::terminal {
namespace {

// Whether the 8 x 8 cell at `cell` (its top left pixel) shows `glyph`, lit on colour 0.
bool shows(const uint8_t* cell, int width, const Glyph& glyph) {
  for (int y = 0; y < 8; ++y) {
    const uint8_t* p = cell + std::size_t(y) * std::size_t(width);
    uint8_t line = 0;
    for (int x = 0; x < 8; ++x) line = uint8_t(line << 1 | (p[x] != 0));
    if (line != glyph[std::size_t(y)]) return false;
  }
  return true;
}

}  // namespace

std::string text_row(const FrameView& frame, int row) {
  std::string bytes;
  if (!frame.pixels || !frame.console_cells || row < 0 || (row + 1) * 8 > frame.size.height)
    return bytes;
  const int columns = frame.size.width / 8;
  for (int column = 0; column < columns; ++column) {
    const std::size_t index = std::size_t(row) * std::size_t(columns) + std::size_t(column);
    const uint8_t b = frame.console_cells[index];
    const uint8_t* cell =
        frame.pixels + std::size_t(row * 8) * std::size_t(frame.size.width) + column * 8;
    // Control characters' glyphs stay blanks: the row is written to a terminal.
    const bool printable = b >= 32 && b != 127;
    bytes += printable && shows(cell, frame.size.width, font8x8[b]) ? char(b) : ' ';
  }
  while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  return bytes;
}

std::string utf8_from_cp437(const std::string& cp437) {
  std::string out;
  for (char ch : cp437) {
    const char32_t c = unicode_from_cp437(uint8_t(ch));
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace platform::terminal
