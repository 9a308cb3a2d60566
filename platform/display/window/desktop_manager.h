#pragma once
// What the window learns from the desktop's X server itself: whether a window manager looks
// after the window (without one nobody answers a request for full screen, so the window
// does it itself), and the end of the connection when the server goes away.

#include <SDL.h>

namespace platform::window {

// From now on a lost connection to the X server says so in one line and ends the program
// through its exit path (as a hang-up does); the presenter's thread, which found it out,
// waits there for the end. Call on the presenter's thread.
void watch_connection();

// The connection to the X server was lost: the presenter's thread will not come back.
bool connection_lost();

// False only when the window is on an X server that no window manager runs on.
bool window_manager_present(SDL_Window* window);

}  // namespace platform::window
