#pragma once
/// @file
/// The platform's own queries and helpers of the graphics library, in names of our own: what
/// the programs here do not call by name, but tests and tools read.

#include <cstdint>

#include "platform/graphics/graphics_library.h"

namespace platform {

/// The result of the last operation that can fail, reset to kGraphicsOk by reading it.
int graphics_result();
/// The screen's last column in the current mode (screen pixels): 319 or 639.
int max_x();
/// The screen's last row: 199 or 479.
int max_y();
/// The largest colour index: 255.
int max_color();

/// The viewport in force: its corners in screen pixels and its clip flag.
void get_viewport(Viewport* vp);
/// Moves the current position to viewport pixel (x, y).
void move_to(int x, int y);
/// The current position's column, viewport pixels.
int current_x();
/// The current position's row, viewport pixels.
int current_y();
/// The fill pattern and colour in force.
void get_fill_settings(FillSettings* fill);

/// The width of `text` in the 8 x 8 font, pixels: 8 per character.
int text_width(const char* text);
/// The height of `text` in pixels: 8.
int text_height(const char* text);

/// The pixel at viewport point (x, y); 0 off the screen.
unsigned get_pixel(int x, int y);

}  // namespace platform
