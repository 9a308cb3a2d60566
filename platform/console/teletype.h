#pragma once
// Text on the graphics screen in 8 x 8 cells, like the BIOS teletype.

#include <cstdint>

#include "platform/machine/machine.h"

namespace platform {

inline TextCursor& text_cursor() { return machine.text_cursor; }
int text_columns();
int text_rows();

// Draws one byte at the cursor and moves on (controls: line feed, carriage return,
// backspace moves left, tab to the next multiple of 8, bell ignored).
void teletype(uint8_t byte);

// Whoever shows the console's text somewhere besides the screen (a page's text for screen
// readers) hears every byte the teletype is given, kTextErased for a character the line
// editor erases and kTextMoved when the text cursor is placed elsewhere.
inline constexpr int kTextErased = -1;
inline constexpr int kTextMoved = -2;
using TextListener = void (*)(int byte);
void set_text_listener(TextListener listener);  // nullptr: nobody listens
void tell_text_listener(int byte);

// Draws the glyph of `byte` into cell (column, row), glyph in kTextColor on colour 0.
void draw_cell(int column, int row, uint8_t byte);

}  // namespace platform
