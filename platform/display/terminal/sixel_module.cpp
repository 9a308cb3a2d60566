// What the sixel module exports: libsixel's pictures behind one table.

#include "platform/display/terminal/pixel_modules.h"
#include "platform/display/terminal/sixel_picture.h"

extern "C" __attribute__((visibility("default"))) const platform::terminal::SixelModule*
land1_sixel_module() {
  using namespace platform::terminal;
  static const SixelModule table{kSixelModuleInterface, sixel_picture};
  return &table;
}
