#pragma once
/// @file
/// The console: text written at the text cursor on the graphics screen like the BIOS
/// teletype, integers read from standard input or typed on the display's keyboard.

#include <cstdint>
#include <string_view>

namespace platform {

/// The colour index that console text is drawn in.
inline constexpr uint8_t kTextColor = 15;

/// Writes bytes at the text cursor: a line break goes to column 1 of the next row, text
/// wraps at the right edge and scrolls at the bottom. The bytes also go unchanged to
/// standard output when that is not a terminal, when graphics are off, and always headless.
void put_text(std::string_view bytes);

/// Places the text cursor; column and row count from 1. Positions off the screen are ignored.
void gotoxy(int column, int row);
/// The text cursor's column, from 1.
int wherex();
/// The text cursor's row, from 1.
int wherey();

/// Home position, on every start of graphics.
void reset_text_cursor();

/// Reads one integer (see IntegerReader) into `value`. False when none could be read; then
/// `value` is unchanged and every later read fails at once too.
bool read_int(int16_t& value);

/// Writes pending output to standard output.
void flush_output();

}  // namespace platform
