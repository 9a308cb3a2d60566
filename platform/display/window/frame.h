#pragma once
// One frame for the window: video memory seen through the colour registers as 32-bit
// pixels, with the mouse cursor's arrow laid over it (video memory itself is not touched).

#include <cstdint>
#include <vector>

namespace platform::window {

// 0xAARRGGBB for colour register levels (0-63 each).
uint32_t argb_from_levels(const uint8_t rgb[3]);

// Fills `out` (width * height pixels, row by row) from the first width * height bytes of
// `memory` through the 256 colour registers `dac`.
void build_frame(const uint8_t* memory, const uint8_t (*dac)[3], int width, int height,
                 std::vector<uint32_t>& out);

// Draws the mouse arrow with its tip at pixel (x, y) into a frame, clipped to its edges.
void draw_arrow(std::vector<uint32_t>& frame, int width, int height, int x, int y);

// Draws the text cursor, an underline of the 8 x 8 text cell (column, row) in the inverse of
// what lies there, into a frame, clipped to its edges.
void draw_text_cursor(std::vector<uint32_t>& frame, int width, int height, int column, int row);

}  // namespace platform::window
