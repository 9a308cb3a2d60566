#pragma once
// The console's text read back off the screen: a row of 8 x 8 text cells whose pixels show
// the console font's glyphs, as terminal text (UTF-8). What the screen shows is the truth:
// a cleared or scrolled screen needs no bookkeeping of its own.

#include <string>

#include "platform/machine/frame_view.h"

namespace platform::terminal {

// Text row `row` (from 0) of `frame`, without trailing blanks, as code page 437 bytes; a cell
// that shows no glyph of the font (a picture, text off the cell grid) reads as a blank.
std::string text_row(const FrameView& frame, int row);

// `cp437` code page 437 bytes as UTF-8.
std::string utf8_from_cp437(const std::string& cp437);

}  // namespace platform::terminal
