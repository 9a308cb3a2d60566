#include "platform/display/window/frame.h"

#include <cstddef>

#include "platform/screenshot/screenshot.h"

namespace platform::window {
namespace {

// The arrow, tip at the top left: '#' outline, '.' fill, ' ' the picture shows through.
// clang-format off
constexpr const char* kArrow[] = {
    "#          ",
    "##         ",
    "#.#        ",
    "#..#       ",
    "#...#      ",
    "#....#     ",
    "#.....#    ",
    "#......#   ",
    "#.......#  ",
    "#........# ",
    "#.....#####",
    "#..#..#    ",
    "#.# #..#   ",
    "##  #..#   ",
    "#    #..#  ",
    "     #..#  ",
    "      ##   ",
};
// clang-format on

}  // namespace

uint32_t argb_from_levels(const uint8_t rgb[3]) {
  return 0xFF000000u | uint32_t(level_to_8bit(rgb[0] & 63)) << 16 |
         uint32_t(level_to_8bit(rgb[1] & 63)) << 8 | uint32_t(level_to_8bit(rgb[2] & 63));
}

void build_frame(const uint8_t* memory, const uint8_t (*dac)[3], int width, int height,
                 std::vector<uint32_t>& out) {
  uint32_t colors[256];
  for (int i = 0; i < 256; ++i) colors[i] = argb_from_levels(dac[i]);
  const std::size_t n = std::size_t(width) * std::size_t(height);
  out.resize(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = colors[memory[i]];
}

void draw_arrow(std::vector<uint32_t>& frame, int width, int height, int x, int y) {
  for (int row = 0; row < int(sizeof kArrow / sizeof kArrow[0]); ++row) {
    const int py = y + row;
    if (py < 0 || py >= height) continue;
    for (int col = 0; kArrow[row][col] != '\0'; ++col) {
      const int px = x + col;
      const char c = kArrow[row][col];
      if (px < 0 || px >= width || c == ' ') continue;
      frame[std::size_t(py) * std::size_t(width) + std::size_t(px)] =
          c == '#' ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
}

void draw_text_cursor(std::vector<uint32_t>& frame, int width, int height, int column, int row) {
  // The bottom two of the cell's eight rows, as a PC's text cursor.
  for (int y = row * 8 + 6; y < row * 8 + 8; ++y) {
    if (y < 0 || y >= height) continue;
    for (int x = column * 8; x < column * 8 + 8; ++x) {
      if (x < 0 || x >= width) continue;
      uint32_t& p = frame[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      p ^= 0x00FFFFFFu;
    }
  }
}

}  // namespace platform::window
