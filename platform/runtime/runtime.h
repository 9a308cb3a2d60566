#pragma once
// The life of the process on the platform: settings read at first use, the display, the
// signals, and the one exit path that every way of ending goes through.

#include <cstdint>
#include <memory>

#include "platform/runtime/settings.h"

namespace platform {

class Display;

// The settings; the first call reads them, and a value that cannot be used ends the
// program here with one line on standard error and status 2.
const Settings& settings();

// The display in use, chosen on first use.
Display& display();

// Ends the program through the normal exit path: the screenshot is written, the display
// closed, the terminal restored, standard output flushed.
[[noreturn]] void exit(int status);

// Ends the program now if a signal asked for it (SIGINT, SIGTERM: 128 + signal; SIGHUP: 0).
void check_signals();

// Graphics mode changed; the runtime keeps what the screenshot must show.
void graphics_opened(int width, int height);
void graphics_closed();
bool graphics_active();
int screen_width();
int screen_height();

// Pacing of single-pixel writes (LAND1_SPEED); 0 is as fast as possible.
uint64_t pixels_per_second();

namespace testing_hooks {
// Replaces the display and settings, resetting the exit machinery (tests only).
void install(std::unique_ptr<Display> display, Settings settings);
}  // namespace testing_hooks

}  // namespace platform
