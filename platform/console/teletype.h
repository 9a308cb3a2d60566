#pragma once
// Text on the graphics screen in 8 x 8 cells, like the BIOS teletype.

#include <cstdint>

namespace platform {

struct TextCursor {
  int column = 0, row = 0;  // from 0
};

TextCursor& text_cursor();
int text_columns();
int text_rows();

// Draws one byte at the cursor and moves on (controls: line feed, carriage return,
// backspace moves left, tab to the next multiple of 8, bell ignored).
void teletype(uint8_t byte);

// Draws the glyph of `byte` into cell (column, row), glyph in kTextColor on colour 0.
void draw_cell(int column, int row, uint8_t byte);

}  // namespace platform
