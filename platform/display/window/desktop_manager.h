#pragma once
// Whether a window manager looks after the window: without one (a bare X server) nobody
// answers a request for full screen, so the window does it itself.

#include <SDL.h>

namespace platform::window {

// False only when the window is on an X server that no window manager runs on.
bool window_manager_present(SDL_Window* window);

}  // namespace platform::window
