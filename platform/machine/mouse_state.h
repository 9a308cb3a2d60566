#pragma once
// The mouse driver's state as the machine holds it: position in driver units, limits, the
// hide counter, buttons, and (for tests) a log of the calls.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/machine/cpu_registers.h"
#include "platform/machine/geometry.h"

namespace platform {

inline constexpr int kMouseButtons = 3;

struct MouseButton {
  bool down = false;
  int16_t presses = 0, releases = 0;  // since the last 0005h / 0006h call for this button
  int16_t press_x = 0, press_y = 0, release_x = 0, release_y = 0;
};

// One interrupt 33h call with the registers it got and the ones it gave back.
struct MouseCall {
  Registers in, out;
};

struct MouseState {
  int width = 320, height = 200;  // the mode's pixels
  int16_t x = 320, y = 100;       // driver units: horizontal 0-639 in both modes; a freshly
                                  // loaded driver starts in the middle
  int16_t min_x = 0, max_x = 639, min_y = 0, max_y = 199;
  int16_t hide = -1;    // the cursor shows at 0
  bool in_use = false;  // a program reset the driver (0000h, 0021h): it uses the mouse
  MouseButton buttons[kMouseButtons];
  bool log = false;
  std::vector<MouseCall> calls;

  // Driver units per pixel horizontally: the 320-wide mode counts every pixel twice.
  int scale() const { return width < 640 ? 2 : 1; }
  // The pixel under the position (a negative position too).
  Point pixel() const {
    const int s = scale();
    return {x >= 0 ? x / s : -((-x + s - 1) / s), y};
  }
  // The pixel the cursor points at while it is shown.
  std::optional<Point> cursor() const {
    if (hide != 0) return std::nullopt;
    return pixel();
  }
};

}  // namespace platform
