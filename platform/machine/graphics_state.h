#pragma once
/// @file
/// The graphics library's state as the machine holds it: mode, viewport, position, colours.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// A viewport: its corners in screen pixels, both inside, and whether drawing is clipped to it.
struct Viewport {
  int left;    ///< the first column
  int top;     ///< the first row
  int right;   ///< the last column
  int bottom;  ///< the last row
  int clip;    ///< nonzero: drawing is clipped to the viewport
};

/// A fill: its pattern (kEmptyFill, kSolidFill) and colour index.
struct FillSettings {
  int pattern;  ///< 0 fills with colour 0, any other solid
  int color;    ///< the colour index a solid fill uses
};

/// A driver registered by the program, with the function that detects its mode.
struct UserDriver {
  std::string name;     ///< the name it was installed under
  int16_t (*detect)();  ///< gives the mode to use
};

/// The graphics library's state: the mode's size, the viewport, the position and colours.
struct GraphicsState {
  bool active = false;                   ///< a graphics mode is on
  int width = 320;                       ///< the mode's columns
  int height = 200;                      ///< the mode's rows
  Viewport viewport{0, 0, 319, 199, 1};  ///< the viewport in force
  int x = 0;                             ///< current position's column, viewport pixels
  int y = 0;                             ///< current position's row, viewport pixels
  int color = 255;                       ///< the current colour index
  FillSettings fill{1, 255};             ///< solid in 255
  int result = 0;                        ///< the last failure, until read
  std::vector<UserDriver> user_drivers;  ///< installuserdriver's drivers, in order
};

}  // namespace platform
