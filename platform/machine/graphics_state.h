#pragma once
// The graphics library's state as the machine holds it: mode, viewport, position, colours.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Viewport {
  int left, top, right, bottom, clip;
};

struct FillSettings {
  int pattern, color;
};

// A driver registered by the program, with the function that detects its mode.
struct UserDriver {
  std::string name;
  int16_t (*detect)();
};

struct GraphicsState {
  bool active = false;  // a graphics mode is on
  int width = 320, height = 200;
  Viewport viewport{0, 0, 319, 199, 1};
  int x = 0, y = 0;  // current position, viewport-relative
  int color = 255;
  FillSettings fill{1, 255};  // solid in 255
  int result = 0;             // the last failure, until read
  std::vector<UserDriver> user_drivers;
};

}  // namespace platform
