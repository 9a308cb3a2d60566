#include "platform/console/teletype.h"

#include <algorithm>
#include <cstring>

#include "platform/console/console.h"
#include "platform/font/font8x8.h"
#include "platform/graphics/graphics_state.h"

namespace platform {
namespace {

void new_line() {
  TextCursor& c = text_cursor();
  c.column = 0;
  if (++c.row < text_rows()) return;
  c.row = text_rows() - 1;
  const GraphicsState& g = graphics_state();
  const std::size_t row_bytes = std::size_t(g.width) * 8;
  const std::size_t screen = std::size_t(g.width) * std::size_t(text_rows()) * 8;
  std::memmove(video_memory, video_memory + row_bytes, screen - row_bytes);
  std::memset(video_memory + screen - row_bytes, 0, row_bytes);
  note_draw();
}

}  // namespace

TextCursor& text_cursor() {
  static TextCursor c;
  return c;
}

int text_columns() { return graphics_state().width / 8; }
int text_rows() { return graphics_state().height / 8; }

void reset_text_cursor() { text_cursor() = {}; }

void draw_cell(int column, int row, uint8_t byte) {
  const GraphicsState& g = graphics_state();
  const Glyph& glyph = font8x8[byte];
  for (int y = 0; y < 8; ++y) {
    uint8_t* p =
        video_memory + std::size_t(row * 8 + y) * std::size_t(g.width) + std::size_t(column) * 8;
    for (int x = 0; x < 8; ++x) p[x] = ((glyph[std::size_t(y)] >> (7 - x)) & 1) ? kTextColor : 0;
  }
  note_draw();
}

void teletype(uint8_t byte) {
  TextCursor& c = text_cursor();
  switch (byte) {
    case '\n':
      new_line();
      return;
    case '\r':
      c.column = 0;
      return;
    case '\b':
      c.column = std::max(0, c.column - 1);
      return;
    case '\a':
      return;
    case '\t':
      do teletype(' ');
      while (c.column % 8 != 0);
      return;
    default:
      break;
  }
  draw_cell(c.column, c.row, byte);
  if (++c.column >= text_columns()) new_line();
}

void gotoxy(int column, int row) {
  if (column < 1 || row < 1 || column > text_columns() || row > text_rows()) return;
  text_cursor() = {column - 1, row - 1};
}

int wherex() { return text_cursor().column + 1; }
int wherey() { return text_cursor().row + 1; }

}  // namespace platform
