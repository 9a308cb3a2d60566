#pragma once
// The mouse driver's input and cursor, as the displays see it. (Programs reach the driver
// through interrupt 33h.)

namespace platform {

// The pointer is over pixel (x, y) of the current mode (displays call this as it moves).
void mouse_moved_to_pixel(int x, int y);
// Button 0 left, 1 right, 2 middle went down or up at the current position.
void mouse_button_changed(int button, bool down);

// Whether the driver's cursor is shown, and the pixel it points at: displays draw it over
// the picture, never into video memory.
bool mouse_cursor_shown();
void mouse_cursor_pixel(int& x, int& y);

}  // namespace platform
