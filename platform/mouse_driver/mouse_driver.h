#pragma once
// The mouse driver: programs reach it through interrupt 33h; displays feed it the pointer
// and read back the cursor they draw.

#include <cstdint>
#include <vector>

#include "platform/bios/registers.h"

namespace platform {

// The pointer is over pixel (x, y) of the current mode (displays call this as it moves).
// The driver's position follows, kept inside its limits.
void mouse_moved_to_pixel(int x, int y);
// Button 0 left, 1 right, 2 middle went down or up at the current position.
void mouse_button_changed(int button, bool down);

// Whether the driver's cursor is shown, and the pixel it points at: displays draw it over
// the picture, never into video memory.
bool mouse_cursor_shown();
void mouse_cursor_pixel(int& x, int& y);

// Serves interrupt 33h: functions 0000h-0008h and 0021h with their registers; any other
// function leaves the registers unchanged. Installed from start-up on.
void mouse_interrupt(Registers& regs);

// Graphics changed to a mode of `width` x `height` pixels: the limits become the whole new
// screen and the position is kept inside them. The horizontal range is 0-639 in both the
// 320- and the 640-pixel-wide mode, the vertical one the rows.
void mouse_video_mode_set(int width, int height);

namespace testing_hooks {
// One interrupt 33h call with the registers it got and the ones it gave back.
struct MouseCall {
  Registers in, out;
};
// A freshly loaded driver in the 320 x 200 mode (nothing pressed, cursor hidden, no log);
// `log` records every call from now on (tests only: a program's log would grow forever).
void reset_mouse_driver(bool log);
const std::vector<MouseCall>& mouse_calls();
void clear_mouse_calls();
// The driver's position in its own units, limits ignored.
void set_mouse_position(int16_t x, int16_t y);
}  // namespace testing_hooks

}  // namespace platform
