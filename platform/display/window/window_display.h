#pragma once
// The window display: the screen in an SDL2 window, its keyboard, mouse and speaker.

#include <cstdint>
#include <memory>

#include "platform/display/display.h"

namespace platform {

// Whether a window can be opened here: a desktop to talk to (DISPLAY or WAYLAND_DISPLAY)
// whose video SDL can start.
bool window_display_available();

// The window display, or null when window_display_available() is false.
std::unique_ptr<Display> make_window_display(const Settings& settings);

// Frames the window display has presented since the process started (for measurements).
uint64_t window_frames_presented();

}  // namespace platform
