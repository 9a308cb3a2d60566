#pragma once
// What the window learns from the desktop's X server itself: whether a window manager looks
// after the window (without one nobody answers a request for full screen, so the window
// does it itself), and the end of the connection when the server goes away; and the window's
// title as UTF-8, which SDL gets right only in a UTF-8 locale.

#include <SDL.h>

#include <functional>
#include <string>

namespace platform::window {

// From now on a lost connection to the X server says so in one line and ends the program
// through its exit path (as a hang-up does); the presenter's thread, which found it out,
// calls `on_lost` and then waits there for the end. A request the server refuses is one line
// the first time and never ends the program; one refused because another client destroyed
// `window` says nothing and makes window_destroyed() true. Call on the presenter's thread.
void watch_connection(SDL_Window* window, std::function<void()> on_lost);

// The connection to the X server was lost: the presenter's thread will not come back.
bool connection_lost();

// Another client destroyed the watched window: it is closed for good.
bool window_destroyed();

// False only when the window is on an X server that no window manager runs on.
bool window_manager_present(SDL_Window* window);

// Gives the window on an X server the UTF-8 `title` as its _NET_WM_NAME and WM_NAME, both typed
// UTF8_STRING, whatever the C library's locale; call after each SDL_SetWindowTitle (and after
// creating the window), on the presenter's thread. Elsewhere nothing to do.
void write_title(SDL_Window* window, const std::string& title);

}  // namespace platform::window
