#pragma once
// The console's text as the screen still shows it: of the bytes the console wrote into a row
// of 8 x 8 text cells, those whose glyphs the cells' pixels still show, as terminal text
// (UTF-8). A cleared or drawn-over cell needs no bookkeeping of its own, and no picture is
// ever read as text.

#include <string>

#include "platform/machine/frame_view.h"

namespace platform::terminal {

// Text row `row` (from 0) of `frame`, without trailing blanks, as code page 437 bytes: what the
// console wrote there, where the pixels still show it; any other cell (never written, cleared,
// drawn over, a control character's glyph) reads as a blank.
std::string text_row(const FrameView& frame, int row);

// `cp437` code page 437 bytes as UTF-8.
std::string utf8_from_cp437(const std::string& cp437);

}  // namespace platform::terminal
