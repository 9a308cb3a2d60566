#pragma once
// The whole screen of an X server as a test sees it, taken with ImageMagick's import, and the
// PPM files such grabs are written to.

#include <string>

namespace land1_test {

struct XScreen {
  int width = 0, height = 0;
  std::string bytes;  // red, green, blue per pixel, row by row
};

// A binary PPM file of 8-bit channels; empty when it is missing or not one.
XScreen read_ppm(const std::string& path);

// The screen of X display `display`, through the file `path`; empty when it cannot be taken.
XScreen grab_screen(const std::string& display, const std::string& path);

}  // namespace land1_test
