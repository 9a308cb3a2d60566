#include "platform/display/terminal/screen_text.h"

#include <cstdint>
#include <unordered_map>

#include "platform/console/cp437.h"
#include "platform/font/font8x8.h"

namespace platform::terminal {
namespace {

uint64_t bits_of(const Glyph& g) {
  uint64_t v = 0;
  for (uint8_t row : g) v = v << 8 | row;
  return v;
}

// The byte for each glyph's bits; where glyphs look alike, the printable ASCII one wins.
const std::unordered_map<uint64_t, uint8_t>& glyph_bytes() {
  static const auto* map = [] {
    auto* m = new std::unordered_map<uint64_t, uint8_t>;
    for (int b = 32; b < 127; ++b) m->emplace(bits_of(font8x8[std::size_t(b)]), uint8_t(b));
    for (int b = 128; b < 256; ++b) m->emplace(bits_of(font8x8[std::size_t(b)]), uint8_t(b));
    return m;
  }();
  return *map;
}

}  // namespace

std::string text_row(const FrameView& frame, int row) {
  std::string bytes;
  if (!frame.pixels || row < 0 || (row + 1) * 8 > frame.size.height) return bytes;
  const auto& glyphs = glyph_bytes();
  for (int column = 0; (column + 1) * 8 <= frame.size.width; ++column) {
    uint64_t bits = 0;
    for (int y = 0; y < 8; ++y) {
      const uint8_t* p =
          frame.pixels + std::size_t(row * 8 + y) * std::size_t(frame.size.width) + column * 8;
      uint8_t line = 0;
      for (int x = 0; x < 8; ++x) line = uint8_t(line << 1 | (p[x] != 0));
      bits = bits << 8 | line;
    }
    const auto it = glyphs.find(bits);
    bytes += it == glyphs.end() ? ' ' : char(it->second);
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
