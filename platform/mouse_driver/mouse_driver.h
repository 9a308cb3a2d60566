#pragma once
// The mouse driver: programs reach it through interrupt 33h; the runtime feeds it the
// pointer that displays report.

#include "platform/machine/cpu_registers.h"
#include "platform/machine/geometry.h"

namespace platform {

// The pointer is over `pixel` of the current mode. The driver's position follows, kept
// inside its limits.
void mouse_moved_to_pixel(Point pixel);
// Button 0 left, 1 right, 2 middle went down or up at the current position.
void mouse_button_changed(int button, bool down);

// Whether the driver's cursor is shown, and the pixel under its position.
bool mouse_cursor_shown();
Point mouse_cursor_pixel();

// Serves interrupt 33h: functions 0000h-0008h and 0021h with their registers; any other
// function leaves the registers unchanged. Installed from start-up on.
void mouse_interrupt(Registers& regs);

// Graphics changed to a mode of `width` x `height` pixels: the limits become the whole new
// screen and the position is kept inside them. The horizontal range is 0-639 in both the
// 320- and the 640-pixel-wide mode, the vertical one the rows.
void mouse_video_mode_set(int width, int height);

}  // namespace platform
