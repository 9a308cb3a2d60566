/*
 * Turns console bytes into cursor moves and 8 x 8 pixel glyphs. teletype informs the listener,
 * then type acts on the byte, using draw_cell for glyphs and new_line for line ends and wrapping.
 * The shared cursor counts from 0, while gotoxy, wherex and wherey count from 1. Pixels and the
 * console's record of its text are changed together, so that they keep matching.
 */
#include "platform/console/teletype.h"

#include <algorithm>
#include <cstring>

#include "platform/console/console.h"
#include "platform/font/font8x8.h"
#include "platform/machine/machine.h"

namespace platform {
namespace {

void new_line() {
  TextCursor& c = text_cursor();
  c.column = 0;
  if (++c.row < text_rows()) return;
  c.row = text_rows() - 1;
  const Surface s = machine.screen();
  // The text rows move up by one cell row; the last one comes back blank.
  uint8_t* first = s.row(0);
  uint8_t* second = s.row(8);
  uint8_t* last = s.row((text_rows() - 1) * 8);
  // One past the last whole text row: with a height of 350 there are 43 rows, so pixel rows 344 to
  // 349 do not scroll.
  uint8_t* end = s.row(text_rows() * 8);
  std::memmove(first, second, std::size_t(end - second));
  std::memset(last, 0, std::size_t(end - last));
  // The console's record of its text moves with it.
  uint8_t* cells = machine.console.cells;
  const std::size_t columns = std::size_t(text_columns());
  const std::size_t used = std::min(columns * std::size_t(text_rows()), kTextCells);
  // Without this check, a record shorter than one row would make the unsigned used - columns wrap
  // to a huge size.
  if (used >= columns) {
    std::memmove(cells, cells + columns, used - columns);
    std::memset(cells + used - columns, 0, columns);
  }
  note_draw();
}

TextListener listener = nullptr;

void type(uint8_t byte);

}  // namespace

void set_text_listener(TextListener l) { listener = l; }

void tell_text_listener(int byte) {
  if (listener) listener(byte);
}

int text_columns() { return machine.graphics.width / 8; }
int text_rows() { return machine.graphics.height / 8; }

void reset_text_cursor() { text_cursor() = {}; }

void draw_cell(int column, int row, uint8_t byte) {
  const Surface s = machine.screen();
  const std::size_t cell = std::size_t(row) * std::size_t(text_columns()) + std::size_t(column);
  // A cell beyond the record's capacity is still drawn, just not recorded.
  if (cell < kTextCells) machine.console.cells[cell] = byte;
  const Glyph& glyph = font8x8[byte];
  for (int y = 0; y < 8; ++y) {
    uint8_t* p = &s.at({column * 8, row * 8 + y});
    // The highest bit of a glyph byte is its leftmost pixel.
    for (int x = 0; x < 8; ++x) p[x] = ((glyph[std::size_t(y)] >> (7 - x)) & 1) ? kTextColor : 0;
  }
  note_draw();
}

void teletype(uint8_t byte) {
  tell_text_listener(byte);
  type(byte);
}

namespace {

void type(uint8_t byte) {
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
      // At least one blank is typed: column 5 advances to 8, and column 8 to 16. Wrapping sets the
      // column to 0, which also ends the loop. Calling type directly means the listener hears one
      // tab, not the blanks.
      do type(' ');
      while (c.column % 8 != 0);
      return;
    default:
      break;
  }
  draw_cell(c.column, c.row, byte);
  if (++c.column >= text_columns()) new_line();
}

}  // namespace

void gotoxy(int column, int row) {
  if (column < 1 || row < 1 || column > text_columns() || row > text_rows()) return;
  text_cursor() = {column - 1, row - 1};
  tell_text_listener(kTextMoved);
}

int wherex() { return text_cursor().column + 1; }
int wherey() { return text_cursor().row + 1; }

}  // namespace platform
