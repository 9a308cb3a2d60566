// The screen as a picture. Its PNG files are screenshot.cpp's, which natively lie in the
// captures' module, apart from the machine.

#include "platform/machine/machine.h"
#include "platform/screenshot/screenshot.h"

namespace platform {

Picture to_picture(const FrameView& frame) {
  Picture p;
  p.width = frame.size.width;
  p.height = frame.size.height;
  p.pixels.assign(frame.pixels, frame.pixels + std::size_t(p.width) * std::size_t(p.height));
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) p.palette[3 * i + c] = level_to_8bit(frame.dac[i][c]);
  return p;
}

Picture capture_picture() { return to_picture(machine.frame()); }

}  // namespace platform
