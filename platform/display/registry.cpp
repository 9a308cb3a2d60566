/*
 * Settles an automatic choice first, then builds the display through the same switch as an
 * explicit one. The window is tried before the terminal, and headless needs no probe.
 */
#include <unistd.h>

#include "platform/display/display.h"
#include "platform/display/headless/headless_display.h"
#ifdef LAND1_HAVE_WINDOW
#include "platform/display/window/window_display.h"
#endif
#ifdef LAND1_HAVE_TERMINAL
#include "platform/display/terminal/terminal_display.h"
#endif

namespace platform {

Video automatic_video() {
#ifdef LAND1_HAVE_WINDOW
  if (window_display_available()) return Video::window;
#endif
#ifdef LAND1_HAVE_TERMINAL
  // Both input and output must be terminals; redirecting either one gives headless.
  if (isatty(0) && isatty(1)) return Video::terminal;
#endif
  return Video::headless;
}

std::unique_ptr<Display> make_display(Video video, const Settings& settings) {
  if (video == Video::automatic) video = automatic_video();
  switch (video) {
    case Video::headless:
      return std::make_unique<HeadlessDisplay>(settings.keys);
#ifdef LAND1_HAVE_WINDOW
    case Video::window:
      return make_window_display(settings);
#endif
#ifdef LAND1_HAVE_TERMINAL
    case Video::terminal:
      return make_terminal_display(settings);
#endif
    // A kind not compiled in ends here as null.
    default:
      return nullptr;
  }
}

}  // namespace platform
