#pragma once
// The platform's own queries and helpers of the graphics library, in names of our own: what
// the programs here do not call by name, but tests and tools read.

#include <cstdint>

#include "platform/graphics/graphics_library.h"

namespace platform {

// The result of the last operation that can fail, reset to kGraphicsOk by reading it.
int graphics_result();
int max_x();
int max_y();
int max_color();

void get_viewport(Viewport* vp);
void move_to(int x, int y);
int current_x();
int current_y();
void get_fill_settings(FillSettings* fill);

int text_width(const char* text);
int text_height(const char* text);

// The pixel at viewport point (x, y); 0 off the screen.
unsigned get_pixel(int x, int y);

}  // namespace platform
