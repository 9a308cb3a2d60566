#pragma once
// The status row under a picture too small for its 8 x 8 text to be read: the console's
// current line (prompt and what is being typed) as real terminal text, with the line
// editor's blinking cursor. Pure: the bytes are returned, not written.

#include <string>

#include "platform/display/terminal/cell_layout.h"
#include "platform/machine/frame_view.h"

namespace platform::terminal {

// Below this many half-block columns the picture's text cannot be read.
inline constexpr int kReadableColumns = 320;

// Whether a picture laid out as `layout` needs the status row.
inline bool wants_status_row(const CellLayout& layout) { return layout.width < kReadableColumns; }

// The line shown: the console's current line of `frame`, as code page 437 bytes, cut to
// the last `cols` characters that still show the text cursor; `cursor` gets the text
// cursor's column in it, or -1 when the line editor's cursor is not shown now.
std::string status_text(const FrameView& frame, int cols, int& cursor);

// `text` with `hint` after it, at the row's right end, when both fit in `cols`; else `text`.
std::string with_hint(std::string text, const std::string& hint, int cols);

// The bytes that write `text` (from status_text) into terminal row `row` (from 0): plain
// terminal colours, the cursor's cell inverted, the rest of the row cleared.
std::string status_row_bytes(const std::string& text, int cursor, int row);

}  // namespace platform::terminal
