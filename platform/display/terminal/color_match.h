#pragma once
// Colours for terminals without 24-bit colour: the nearest of the 256-colour palette's fixed
// part (the 6 x 6 x 6 cube and the grey ramp, 16-255) or of the 16 standard colours, nearest
// as the eye sees it (in the OKLab space). And which of these the terminal takes.

#include <cstdint>

namespace platform::terminal {

enum class ColorMode { truecolor, cube256, ansi16 };

// The nearest colour of indices 16-255 of the 256-colour palette. Colours 0-15 are left out:
// terminals' themes change them, so they would not show what was meant.
uint8_t nearest_cube256(uint8_t r, uint8_t g, uint8_t b);

// The nearest of the 16 standard colours (0-7 normal, 8-15 bright), as a VGA shows them.
uint8_t nearest_ansi16(uint8_t r, uint8_t g, uint8_t b);

// The colours a terminal takes, from COLORTERM and TERM (either may be null), without a
// terminal database: 24-bit when COLORTERM says truecolor or 24bit; 256 when COLORTERM is
// set at all, or TERM names a 256-colour or direct-colour terminal; else the 16 colours
// (dumb, vt100, linux, plain xterm and screen, an unset TERM).
ColorMode color_mode_for(const char* colorterm, const char* term);

}  // namespace platform::terminal
